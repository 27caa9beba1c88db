/*
 * Interprets gender codes and free-form gender words, and builds, switches and expands coded
 * salutation lines. Free text is first reduced to a one-letter code by NormalizeGeschlecht, while
 * the display routines look only at the first character. A salutation keeps its short code in
 * front of the name until ExpandAnredeCode substitutes the full wording.
 */
#include "vz7_str_gender.h"

#include "vz7_str.h"

const QString AnredeCodes[5] = {
    QStringLiteral("SGH"), QStringLiteral("SGF"), QStringLiteral("SGDH"),
    QStringLiteral("SGX"), QStringLiteral("SGE"),
};

// Paired with AnredeCodes by index, so a change of order or length must be made in both arrays and
// in the loop of ExpandAnredeCode.
const QString AnredeExpansions[5] = {
    QStringLiteral("Sehr geehrter Herr"), QStringLiteral("Sehr geehrte Frau"),
    QStringLiteral("Sehr geehrte Damen und Herren"), QStringLiteral("Sehr geehrte Familie"),
    QStringLiteral("Sehr geehrte Eheleute"),
};

namespace {

bool isUpperCode(const QString &code, QChar letter)
{
    // The letter passed in must be upper case; the code may be either case, but a longer text such
    // as "MW" fails.
    return code.size() == 1 && code.at(0).toUpper() == letter;
}

}  // namespace

bool IsMaennlich(const QString &Code)
{
    return isUpperCode(Code, u'M');
}

bool IsWeiblich(const QString &Code)
{
    return isUpperCode(Code, u'W');
}

QString GeschlechtText(const QString &Code)
{
    switch (FirstChar(Code).toUpper().unicode()) {
    case u'D':
        return QStringLiteral("divers");
    case u'M':
        return QStringLiteral("männlich");
    case u'W':
        return QStringLiteral("weiblich");
    case u'X':
        return QStringLiteral("ohne Angabe");
    default:
        return QString();
    }
}

QString GeschlechtTextMW(const QString &Code)
{
    switch (FirstChar(Code).unicode()) {
    case u'M':
        return QStringLiteral("männlich");
    case u'W':
        return QStringLiteral("weiblich");
    default:
        return QString();
    }
}

QString NormalizeGeschlecht(const QString &Text)
{
    static const struct {
        const char16_t *text;
        const char16_t *code;
    } Words[] = {
        {u"W", u"W"}, {u"WEIBLICH", u"W"}, {u"FEMALE", u"W"}, {u"MUTTER", u"W"},
        {u"M", u"M"}, {u"MAENNLICH", u"M"}, {u"MÄNNLICH", u"M"}, {u"MALE", u"M"}, {u"VATER", u"M"},
        {u"X", u"X"}, {u"D", u"D"},
    };
    // The whole word must match, so "Mann" gives an empty code here although GeschlechtText reads
    // it as "männlich".
    for (const auto &w : Words) {
        if (SameTextTrim(Text, QString::fromUtf16(w.text)))
            return QString::fromUtf16(w.code);
    }
    return QString();
}

bool IsWeiblichText(const QString &Text)
{
    return NormalizeGeschlecht(Text) == u"W";
}

bool IsMaennlichText(const QString &Text)
{
    return NormalizeGeschlecht(Text) == u"M";
}

QString AnredeCodeFor(const QString &Gender, const QString &Name)
{
    if (!Name.isEmpty()) {
        if (FirstChar(Gender) == u'M')
            return QStringLiteral("SGH  ") + Name;
        if (FirstChar(Gender) == u'W')
            return QStringLiteral("SGF  ") + Name;
    }
    return QStringLiteral("SGDH ");
}

QString SwitchAnredeCode(const QString &Code, const QString &Anrede, const QString &Name)
{
    if (Anrede.isEmpty())
        return Code + Name;
    // The added blank lets a line holding just "SGH" match the "SGH " searched for below.
    const QString t = Anrede + u' ';
    // A line that already has the wanted code is returned as it was, without the added blank.
    if (t.startsWith(TrimBlanks(Code)))
        return Anrede;
    // Only the code and one blank are replaced, so "SGF  Müller" with Code "SGH " keeps its second
    // blank and becomes "SGH  Müller ".
    if (t.startsWith(QStringLiteral("SGF")))
        return StrReplaceAll(t, QStringLiteral("SGF "), Code);
    if (t.startsWith(QStringLiteral("SGH")))
        return StrReplaceAll(t, QStringLiteral("SGH "), Code);
    return Anrede;
}

QString ExpandAnredeCode(const QString &Anrede)
{
    QString result = Anrede.isEmpty() ? QStringLiteral("SGDH ") : Anrede;
    // The passes do not disturb each other: no code is part of another, and no expansion contains
    // a code.
    for (int i = 0; i < 5; ++i)
        result = StrReplaceAll(result, AnredeCodes[i], AnredeExpansions[i]);
    return result;
}
