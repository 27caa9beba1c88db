#include "CaseMap.h"

QString UpperChars(const QString &Text)
{
    QString result = Text;
    for (QChar &c : result)
        c = c.toUpper();
    return result;
}

QString LowerChars(const QString &Text)
{
    QString result = Text;
    for (QChar &c : result)
        c = c.toLower();
    return result;
}
