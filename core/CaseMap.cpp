#include "CaseMap.h"

namespace {

// Text itself, shared and not copied, when no character changes: most names and keys are
// upper case already.
template <class Map>
QString MapChars(const QString &Text, Map map)
{
    qsizetype i = 0;
    while (i < Text.size() && map(Text.at(i)) == Text.at(i))
        ++i;
    if (i == Text.size())
        return Text;
    QString result = Text;
    for (QChar *c = result.data() + i, *end = result.data() + result.size(); c != end; ++c)
        *c = map(*c);
    return result;
}

}  // namespace

QString UpperChars(const QString &Text)
{
    return MapChars(Text, [](QChar c) { return c.toUpper(); });
}

QString LowerChars(const QString &Text)
{
    return MapChars(Text, [](QChar c) { return c.toLower(); });
}
