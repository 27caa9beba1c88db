/*
 * Turns field values into German text for views and editors. A value takes one of two paths:
 * standardText() for the fixed form of its kind, or formatNumber() and formatDateTime() when a
 * format string is given. Scaled integers and formatted numbers first become a Number, rounded
 * digit texts with the sign kept apart; magnitudeText() then adds separators and drops optional
 * zeros. Rounding comes before the choice of section or sign, so a value that rounds to zero is
 * treated as zero.
 */
#include "FbFieldText.h"

#include "GermanFormat.h"

#include <QStringList>
#include <QTime>

#include <algorithm>
#include <cmath>

namespace {

using Kind = FbValue::Kind;

// A number rounded to a fixed count of decimals, as digit texts without sign.
struct Number {
    bool negative = false;
    QString integer;
    QString fraction;

    bool isZero() const
    {
        return integer == u"0" && std::all_of(fraction.cbegin(), fraction.cend(), [](QChar c) { return c == u'0'; });
    }
};

__int128 powerOfTen(int exponent)
{
    __int128 result = 1;
    for (int i = 0; i < exponent; ++i)
        result *= 10;
    return result;
}

QString digitsOf(unsigned __int128 value)
{
    if (value == 0)
        return QStringLiteral("0");
    QString digits;
    for (; value > 0; value /= 10)
        digits.prepend(QChar(u'0' + static_cast<int>(value % 10)));
    return digits;
}

// An exact NUMERIC value (raw / 10^-scale) with the given decimals, rounded half away from
// zero; 128 bits so that adding decimals cannot overflow.
Number exactNumber(qint64 raw, int scale, int decimals)
{
    __int128 value = raw;
    // scale is the power of ten that belongs to raw, so raw 12345 at scale -3 means 12.345. Four
    // decimals multiply by 10 to 123450; two decimals divide by 10 to 1234 with rest 5, and 2 * 5
    // >= 10 rounds up to 1235, which is 12.35.
    if (scale > -decimals) {
        value *= powerOfTen(scale + decimals);
    } else if (scale < -decimals) {
        const __int128 divisor = powerOfTen(-decimals - scale);
        const __int128 rest = value % divisor;
        value /= divisor;
        // raw gives the direction because value may already be 0: -5 at scale -1 without decimals
        // leaves 0 and rest -5, and becomes -1.
        if (2 * (rest < 0 ? -rest : rest) >= divisor)
            value += raw < 0 ? -1 : 1;
    }
    Number number;
    // Taken after rounding, so -0.004 at two decimals carries no minus.
    number.negative = value < 0;
    const auto magnitude = static_cast<unsigned __int128>(value < 0 ? -value : value);
    const auto unit = static_cast<unsigned __int128>(powerOfTen(decimals));
    number.integer = digitsOf(magnitude / unit);
    // As a number the remainder loses its leading zeros: 1205 in units of 100 gives 12 and 5,
    // padded back to "05".
    if (decimals > 0)
        number.fraction = digitsOf(magnitude % unit).rightJustified(decimals, u'0');
    return number;
}

// Formats the magnitude without thousands separators and cuts the text at the decimal separator;
// without one the fraction stays empty. The sign is set only when the rounded digits are not all
// 0.
Number floatNumber(double value, int decimals)
{
    const QString text = GermanFormat::formatFloat(std::fabs(value), decimals, false);
    Number number;
    number.integer = text.section(GermanFormat::DecimalSeparator, 0, 0);
    number.fraction = text.section(GermanFormat::DecimalSeparator, 1, 1);
    number.negative = value < 0 && !number.isZero();
    return number;
}

Number numberOf(const FbValue &value, int decimals)
{
    if (value.kind == Kind::Integer)
        return exactNumber(value.data.toLongLong(), value.scale, decimals);
    return floatNumber(value.data.toDouble(), decimals);
}

// The magnitude as text: thousands separators when asked, decimals down to minDecimals
// when the last ones are zeros.
QString magnitudeText(const Number &number, int minDecimals, bool thousands)
{
    QString text = number.integer;
    if (thousands) {
        // Works from the right so that one insertion does not move the next position: 1234567
        // takes separators at 4 and at 1 and becomes 1.234.567. The test i > 0 keeps one off the
        // front of 123.
        for (qsizetype i = text.size() - 3; i > 0; i -= 3)
            text.insert(i, GermanFormat::ThousandSeparator);
    }
    QString fraction = number.fraction;
    while (fraction.size() > minDecimals && fraction.endsWith(u'0'))
        fraction.chop(1);
    if (!fraction.isEmpty())
        text += GermanFormat::DecimalSeparator + fraction;
    return text;
}

// One section of a number format: literal text around the digit placeholders.
struct NumberPattern {
    QString prefix;
    QString suffix;
    int minDecimals = 0;
    int maxDecimals = 0;
    bool thousands = false;
    bool hasDigits = false;
};

NumberPattern parseSection(const QString &section)
{
    const auto isPlaceholder = [](QChar c) { return c == u'0' || c == u'#' || c == u'.' || c == u','; };
    NumberPattern pattern;
    // Text before the first and after the last placeholder is literal. In a section without
    // placeholders, such as "-", last ends below first: all of it becomes the prefix, hasDigits
    // stays false and no digits are written.
    qsizetype first = 0;
    while (first < section.size() && !isPlaceholder(section.at(first)))
        ++first;
    qsizetype last = section.size() - 1;
    while (last >= first && !isPlaceholder(section.at(last)))
        --last;
    pattern.prefix = section.left(first);
    pattern.suffix = section.mid(last + 1);
    bool afterPoint = false;
    for (qsizetype i = first; i <= last; ++i) {
        const QChar c = section.at(i);
        if (c == u'.') {
            afterPoint = true;
        } else if (c == u',') {
            pattern.thousands = true;
        } else if (c == u'0' || c == u'#') {
            // Placeholders left of the point only say that digits are wanted; they pad nothing.
            // Right of it, "0.0#" gives minDecimals 1 and maxDecimals 2.
            pattern.hasDigits = true;
            if (afterPoint) {
                ++pattern.maxDecimals;
                if (c == u'0')
                    ++pattern.minDecimals;
            }
        }
    }
    return pattern;
}

QString formatWith(const NumberPattern &pattern, const Number &number, bool sign)
{
    QString text = pattern.prefix;
    if (pattern.hasDigits)
        text += magnitudeText(number, pattern.minDecimals, pattern.thousands);
    text += pattern.suffix;
    return sign ? u'-' + text : text;
}

QString formatNumber(const FbValue &value, const QString &format)
{
    const QStringList sections = format.split(u';');
    const NumberPattern positive = parseSection(sections.at(0));
    // Rounded with the first section's decimals before the zero test, so under ",0.00;-,0.00;-"
    // the value -0.004 shows the third section. A missing or empty section falls back to the
    // first.
    const Number number = numberOf(value, positive.maxDecimals);
    if (number.isZero() && sections.size() > 2 && !sections.at(2).isEmpty())
        return formatWith(parseSection(sections.at(2)), number, false);
    if (number.negative && sections.size() > 1 && !sections.at(1).isEmpty()) {
        // The negative section brings its sign as literal text, so none is added, and its own
        // count of decimals calls for a new rounding.
        const NumberPattern negative = parseSection(sections.at(1));
        return formatWith(negative, numberOf(value, negative.maxDecimals), false);
    }
    return formatWith(positive, number, number.negative);
}

QString twoDigits(int value, qsizetype run)
{
    return run >= 2 ? QString::number(value).rightJustified(2, u'0') : QString::number(value);
}

// Walks the format in runs of one letter, upper and lower case alike, and writes each run as one
// part. In "dd.mm.yyyy hh:mm" the first mm follows a day and is the month; hh sets afterHour, the
// colon leaves it standing, and the second mm becomes the minutes.
QString formatDateTime(TDateTime value, const QString &format)
{
    const QDateTime moment = value.toDateTime();
    const QDate date = moment.date();
    const QTime time = moment.time();
    QString text;
    bool afterHour = false;  // "m" right after an hour means minutes
    for (qsizetype i = 0; i < format.size();) {
        const QChar letter = format.at(i).toLower();
        qsizetype run = 1;
        while (i + run < format.size() && format.at(i + run).toLower() == letter)
            ++run;
        bool hour = false;
        switch (letter.unicode()) {
        case u'd':
            text += twoDigits(date.day(), run);
            break;
        case u'm':
            text += afterHour ? twoDigits(time.minute(), run) : twoDigits(date.month(), run);
            break;
        case u'y':
            text += run <= 2 ? twoDigits(date.year() % 100, 2) : QString::number(date.year()).rightJustified(4, u'0');
            break;
        case u'h':
            text += twoDigits(time.hour(), run);
            hour = true;
            break;
        case u'n':
            text += twoDigits(time.minute(), run);
            break;
        case u's':
            text += twoDigits(time.second(), run);
            break;
        default:
            text += format.mid(i, run);
            i += run;
            continue;  // separators keep an hour's claim on the next "m"
        }
        afterHour = hour;
        i += run;
    }
    return text;
}

// hh:mm, and :ss when the seconds are not 0.
QString clockText(TDateTime value)
{
    const QTime time = value.toTime();
    return time.toString(time.second() == 0 ? QStringLiteral("hh:mm") : QStringLiteral("hh:mm:ss"));
}

QString standardText(const FbField &field, bool thousands)
{
    const FbValue &value = field.value();
    switch (value.kind) {
    case Kind::Null:
        return QString();
    case Kind::Integer: {
        if (value.scale == 0)
            return QString::number(value.data.toLongLong());
        // Decimals equal to the scale mean no rounding, and the same count as the minimum keeps
        // trailing zeros: 123450 at scale -2 gives 1234,50.
        const Number number = exactNumber(value.data.toLongLong(), value.scale, -value.scale);
        const QString text = magnitudeText(number, -value.scale, thousands);
        return number.negative ? u'-' + text : text;
    }
    case Kind::Double:
        return GermanFormat::formatFloatGeneral(value.data.toDouble());
    case Kind::Date:
        return GermanFormat::formatDate(TDateTime(value.data.toDouble()));
    case Kind::Time:
        return clockText(TDateTime(value.data.toDouble()));
    case Kind::Timestamp: {
        const TDateTime moment(value.data.toDouble());
        return GermanFormat::formatDate(moment) + u' ' + clockText(moment);
    }
    case Kind::Boolean:
        return value.data.toBool() ? QStringLiteral("J") : QStringLiteral("N");
    default:
        return field.asText();
    }
}

}  // namespace

namespace FbFieldText {

QString display(const FbField &field, const QString &displayFormat)
{
    if (displayFormat.isEmpty())
        return standardText(field, true);
    const FbValue &value = field.value();
    switch (value.kind) {
    case Kind::Integer:
    case Kind::Double:
        return formatNumber(value, displayFormat);
    case Kind::Date:
    case Kind::Time:
    case Kind::Timestamp:
        return formatDateTime(TDateTime(value.data.toDouble()), displayFormat);
    // Booleans and texts ignore the format, and a value of kind Null stays empty rather than being
    // formatted as 0.
    default:
        return standardText(field, true);
    }
}

QString edit(const FbField &field)
{
    return standardText(field, false);
}

QString numberText(double value, const QString &displayFormat)
{
    const FbValue number = FbValue::of(FbValue::Kind::Double, value);
    // The default has one section, so a negative value gets its minus from formatWith(): -1234.5
    // becomes -1.234,50.
    return ::formatNumber(number, displayFormat.isEmpty() ? QStringLiteral(",0.00") : displayFormat);
}

}  // namespace FbFieldText
