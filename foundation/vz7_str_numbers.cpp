/*
 * Turns numbers, amounts, counts and yes/no values into display text, and reads some of them back.
 * Number output is delegated to GermanFormat, and the variants here add padding, a unit, a decimal
 * point or an empty text for unwanted values. A second group works on digits inside texts: it
 * counts up embedded numbers, computes check digits and splits account identifiers into groups.
 * Positions in these texts are 1-based and pass through copyAt, which tolerates positions outside
 * the text.
 */
#include "vz7_str_numbers.h"

#include "vz7_str.h"

#include "GermanFormat.h"

#include <algorithm>

namespace {

// The text from 1-based Index, Count characters; Index below 1 counts from the start.
QString copyAt(const QString &text, qsizetype index, qsizetype count)
{
    if (index < 1)
        index = 1;
    // The count test is needed because mid treats a negative count as "to the end".
    // ReplaceNumberAt passes -1 for Index 0, which must give an empty prefix and not the whole
    // text.
    if (count <= 0 || index > text.size())
        return QString();
    return text.mid(index - 1, count);
}

// The width includes the sign: -5 with width 3 gives "-05". Cutting the sign off the text rather
// than negating n also works for the smallest qint64.
QString zeroPadded(qint64 n, int width)
{
    const QString digits = QString::number(n);
    // The sign goes in front of the zeros; "0-5" would be no number.
    if (n < 0)
        return u'-' + PadLeftZero(digits.mid(1), width - 1);
    return PadLeftZero(digits, width);
}

QString asciiUpper(QString text)
{
    for (QChar &c : text) {
        // Only a to z are changed; umlauts stay as they are, which is enough for the plain ASCII
        // words compared below.
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - 32);
    }
    return text;
}

}  // namespace

QString FormatNumber(double X)
{
    return GermanFormat::formatFloat(X, 2, true);
}

QString FormatEuro(double X)
{
    return FormatNumber(X) + QStringLiteral(" EUR");
}

QString FormatNumberOrEmpty(double X)
{
    // The test sees the unrounded value, so 0.001 is not empty but prints as a rounded zero.
    return X == 0 ? QString() : FormatNumber(X);
}

QString PositiveNumberText(double X)
{
    return X > 0 ? FormatNumber(X) : QString();
}

QString NegativeNumberText(double X)
{
    // The sign is dropped, so the caller has to show by other means that the amount is negative.
    return X < 0 ? FormatNumber(-X) : QString();
}

QString FormatNumber10(double X)
{
    return PadLeft(FormatNumber(X), 10);
}

QString FloatToStr10(double X)
{
    return PadLeft(GermanFormat::formatFloat(X, 2), 10);
}

QString FloatToPointStr10(double X)
{
    return FloatToStr10(X).replace(u',', u'.');
}

QString FloatToPointStr2(double X)
{
    return GermanFormat::formatFloat(X, 2).replace(u',', u'.');
}

QString CurrToPointStr(Currency C)
{
    return GermanFormat::formatFloatGeneral(C.toDouble()).replace(u',', u'.');
}

QString CurrToStr(Currency Value)
{
    QString text = GermanFormat::formatCurrency(Value, 4, false);
    // Zeros go first, then a bare separator. The separator stops the loop, so "100,0000" becomes
    // "100," and then "100", keeping the zeros of the whole number.
    while (text.endsWith(u'0'))
        text.chop(1);
    if (text.endsWith(GermanFormat::DecimalSeparator))
        text.chop(1);
    return text;
}

QString CurrTextOrFill(QChar FillChar, int Count, Currency C)
{
    // Zero counts as an amount and is printed; only negative values give the filler.
    return C >= Currency() ? GermanFormat::formatCurrency(C, 2, true) : FillChars(FillChar, Count);
}

QString TextToNumberText(const QString &Text)
{
    // Text that is no number falls back to 0 and is printed as a formatted zero, not as an empty
    // text.
    const Currency rounded = Currency::fromDouble(TextToFloatDef(Text, 0));
    return GermanFormat::formatCurrency(rounded, 2, true);
}

QString CountWithNoun(int Count, const QString &Singular, const QString &Plural)
{
    // Only exactly 1 takes the singular; 0 and negative counts take the plural.
    if (Count == 1)
        return QStringLiteral("1 ") + Singular;
    return GermanFormat::formatInteger(Count, true) + u' ' + Plural;
}

QString ByteSizeText(qint64 Size)
{
    if (Size < 0)
        return QStringLiteral("??? Byte");
    if (Size < 1024)
        return QStringLiteral("%1 Byte").arg(Size);
    // The limits are 1024, 1024² and 1024³ bytes. The cast to double keeps the fraction: 1536
    // bytes are 1.5 KB, where integer division would give 1.
    if (Size < 1048576)
        return GermanFormat::formatFloat(double(Size) / 1024, 2, true) + QStringLiteral(" KB");
    if (Size < 1073741824)
        return GermanFormat::formatFloat(double(Size) / 1048576, 2, true) + QStringLiteral(" MB");
    return GermanFormat::formatFloat(double(Size) / 1073741824, 2, true) + QStringLiteral(" GB");
}

double MaxFloat(double A, double B) { return A > B ? A : B; }
double MaxFloatB(double A, double B) { return MaxFloat(A, B); }
double MinFloat(double A, double B) { return A < B ? A : B; }

double MinNonZero(double A, double B)
{
    // Zero stands for "no value" here, so the other argument wins even if it is negative; the
    // result is 0 only when both are 0.
    if (A == 0)
        return B;
    if (B == 0)
        return A;
    return MinFloat(A, B);
}

int MaxInteger(int A, int B) { return std::max(A, B); }
int MinInteger(int A, int B) { return std::min(A, B); }

QString IntToStrZ2(qint64 N) { return zeroPadded(N, 2); }
QString IntToStrZ3(qint64 N) { return zeroPadded(N, 3); }
QString IntToStrZ4(qint64 N) { return zeroPadded(N, 4); }
QString IntToStrZ5(qint64 N) { return zeroPadded(N, 5); }
QString IntToStrZ6(qint64 N) { return zeroPadded(N, 6); }
QString IntToStrZ7(qint64 N) { return zeroPadded(N, 7); }
QString IntToStrZ8(qint64 N) { return zeroPadded(N, 8); }
QString IntToStrZ10(qint64 N) { return zeroPadded(N, 10); }
QString IntToStrZ11(qint64 N) { return zeroPadded(N, 11); }
QString IntToStrZ12(qint64 N) { return zeroPadded(N, 12); }

QString IntToStrOrEmpty(qint64 N)
{
    return N == 0 ? QString() : QString::number(N);
}

QString IntToStrOrEmptyB(qint64 N)
{
    return IntToStrOrEmpty(N);
}

QString ReplaceNumberAt(const QString &Text, int Index, int Count, int Value)
{
    // Prefix, padded number and remainder are joined; widening Index before adding Count avoids an
    // int overflow.
    return copyAt(Text, 1, Index - 1) + PadLeftZero(QString::number(Value), Count)
           + copyAt(Text, qsizetype(Index) + Count, Text.size());
}

QString IncrementNumberAt(const QString &Text, int Index, int Count)
{
    int value = 0;
    // A section that is not a number counts as 0, so it is overwritten with a padded 1.
    if (!GermanFormat::tryParseInt(copyAt(Text, Index, Count), value))
        value = 0;
    return ReplaceNumberAt(Text, Index, Count, value + 1);
}

QString IncrementLastNumber(const QString &Text)
{
    // The last four characters start at size - 3: "RG0099" has size 6, so position 3 is read as 99
    // and the result is "RG0100". For texts under four characters the position drops below 1 and
    // copyAt starts at the first character.
    return IncrementNumberAt(Text, int(Text.size()) - 3, 4);
}

int EanCheckDigit(const QString &Digits)
{
    int sum = 0;
    int weight = 3;
    for (qsizetype i = Digits.size() - 1; i >= 0; --i) {
        const QChar c = Digits.at(i);
        if (c < u'0' || c > u'9')
            return -1;
        sum += weight * (c.unicode() - u'0');
        // The weight alternates 3, 1, 3 from the right, so the last digit always weighs 3 whatever
        // the length. "1234" gives 12 + 3 + 6 + 1 = 22 and check digit 8.
        weight = 4 - weight;
    }
    // The outer remainder turns 10 into 0 when the sum is already a multiple of ten.
    return (10 - sum % 10) % 10;
}

QString AddPruefziffer11(int N)
{
    const QString t = IntToStrZ7(N);
    int sum = 0;
    // The weights run from 8 down to 2: 1234567 sums to 112, remainder 2, so the digit is 9 and
    // the result "12345679".
    for (int i = 0; i < 7 && i < t.size(); ++i)
        sum += (8 - i) * t.at(i).digitValue();
    const int r = sum % 11;
    // Remainder 1 would need the check digit 10, which is not one digit, so such a number gives an
    // empty text.
    if (r == 1)
        return QString();
    return t + QString::number(r == 0 ? 0 : 11 - r);
}

QString FormatIBAN(const QString &Text)
{
    QString result;
    // Five groups of four cover positions 1 to 20, and the rest follows unsplit. Each group adds
    // its blank even when empty, so a short text ends in blanks.
    for (int start = 1; start <= 17; start += 4)
        result += copyAt(Text, start, 4) + u' ';
    return result + copyAt(Text, 21, Text.size());
}

QString FormatGlaeubigerID(const QString &Text)
{
    // Pairs of 1-based start and length that must stay contiguous; together they cover positions 1
    // to 18, and the remainder is taken from 19.
    static constexpr int Groups[][2] = {{1, 4}, {5, 3}, {8, 3}, {11, 4}, {15, 4}};
    QString result;
    for (const auto &group : Groups)
        result += copyAt(Text, group[0], group[1]) + u' ';
    return TrimBlanks(result + copyAt(Text, 19, Text.size()));
}

bool IsJaText(const QString &Text)
{
    static const QStringList YesTexts = {
        QStringLiteral("J"), QStringLiteral("JA"), QStringLiteral("TRUE"),
        QStringLiteral("WAHR"), QStringLiteral("YES"), QStringLiteral("1"),
    };
    // The whole text must match and is not trimmed, so "ja " is not a yes.
    return YesTexts.contains(asciiUpper(Text));
}

bool StrToBoolJa(const QString &Text)
{
    return IsJaText(Text);
}

bool StrToBoolDef(const QString &Text, bool Default)
{
    const QString upper = asciiUpper(Text);
    // "YES" and "1" are not in this list, unlike in IsJaText, so they give Default here.
    if (upper == u"J" || upper == u"JA" || upper == u"TRUE" || upper == u"WAHR")
        return true;
    if (upper == u"N" || upper == u"NEIN" || upper == u"FALSE" || upper == u"FALSCH")
        return false;
    return Default;
}

QString JaNeinFromText(const QString &Text)
{
    return BoolToJaNein(IsJaText(Text));
}

QString BoolToJaNein(bool B) { return B ? QStringLiteral("Ja") : QStringLiteral("Nein"); }
QString JaNeinText(bool B) { return BoolToJaNein(B); }
QString BoolToJaOrEmpty(bool B) { return B ? QStringLiteral("Ja") : QString(); }
QString BoolToWahrFalsch(bool B) { return B ? QStringLiteral("WAHR") : QStringLiteral("FALSCH"); }
QString BoolToJN(bool B) { return B ? QStringLiteral("J") : QStringLiteral("N"); }
int BoolToInt(bool B) { return B ? 1 : 0; }
int BoolToInteger(bool B) { return BoolToInt(B); }
QString TrueIntText() { return QStringLiteral("1"); }
QString FalseIntText() { return QStringLiteral("0"); }
bool IntToBool(int N) { return N != 0; }
bool IntegerToBool(int N) { return N != 0; }
