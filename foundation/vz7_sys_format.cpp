/*
 * Builds a text from a format string with percent placeholders and a list of variants, writing
 * numbers the German way. Format runs through the string once, copies plain characters and reads
 * each placeholder in fixed order: argument index, minus sign, width, precision, type letter. It
 * hands the letter and the argument to convert, which insists on a matching argument type and
 * applies the precision; the width is applied afterwards in Format. Unfit formats, unsuitable
 * arguments and missing arguments end in EConvertError, so no half-finished text is returned.
 */
#include "vz7_sys.h"

#include "Exceptions.h"
#include "GermanFormat.h"

#include <QMetaType>
#include <QVariant>

#include <cmath>

namespace {

// Being noreturn lets convert end a branch with this call and give no value there.
[[noreturn]] void invalidFormat(const QString &fmt)
{
    throw EConvertError(QStringLiteral("Format '") + fmt + QStringLiteral("' ungültig oder inkompatibel mit Argument"));
}

// Checks the stored type itself, not whether it could be converted: the text "12" and a bool are
// refused, although QVariant would turn both into a number.
bool isIntegral(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return true;
    default:
        return false;
    }
}

// Integers count too, so the floating-point letters also accept an int argument.
bool isNumber(const QVariant &value)
{
    return isIntegral(value) || value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float;
}

// Precision is a minimum for integers: "7" with 3 becomes "007", "1234" stays. The -1 for "not
// given" is below any length and changes nothing.
QString withMinimumDigits(QString digits, int precision)
{
    return precision > digits.size() ? digits.rightJustified(precision, u'0') : digits;
}

// "1,23450000000000E+003": the mantissa with Precision significant digits, a three-digit exponent.
QString scientific(double value, int precision)
{
    // QString::number counts the digits after the point, one fewer than the significant ones, so
    // 15 becomes 14. qMax keeps a precision of 0 from turning negative.
    const QString text = QString::number(value, 'e', qMax(precision, 1) - 1);
    const qsizetype e = text.indexOf(u'e');
    QString mantissa = text.left(e);
    mantissa.replace(u'.', GermanFormat::DecimalSeparator);
    const QString exponent = text.mid(e + 1);
    const QChar sign = exponent.at(0);
    // Qt writes at least two exponent digits: for 1234.5 the exponent is "+03". The sign is taken
    // off, "03" filled up to "003" and the sign put back in front.
    return mantissa + u'E' + sign + exponent.mid(1).rightJustified(3, u'0');
}

// The type letter works in either case. Precision is -1 if none was given, and its meaning depends
// on the type: minimum digits, maximum text length, decimals or significant digits.
QString convert(QChar type, const QVariant &arg, int precision, const QString &fmt)
{
    switch (type.toLower().unicode()) {
    case u'd':
    case u'u': {
        if (!isIntegral(arg))
            invalidFormat(fmt);
        const qint64 value = arg.toLongLong();
        // A negative value is shown as its low 32 bits read without sign: -1 gives 4294967295.
        if (type.toLower() == u'u' && value < 0)
            return withMinimumDigits(QString::number(static_cast<quint32>(value)), precision);
        // The sign is left out while filling up, so the zeros come after it: -5 with precision 3
        // gives "-005".
        const QString digits = withMinimumDigits(QString::number(value < 0 ? -value : value), precision);
        return value < 0 ? u'-' + digits : digits;
    }
    case u'x': {
        if (!isIntegral(arg))
            invalidFormat(fmt);
        const qint64 value = arg.toLongLong();
        // Negative values that fit into 32 bits get eight hex digits, -1 gives FFFFFFFF; smaller
        // ones keep all 64 bits.
        const quint64 bits = value < 0 && value >= INT32_MIN ? static_cast<quint32>(value) : static_cast<quint64>(value);
        return withMinimumDigits(QString::number(bits, 16).toUpper(), precision);
    }
    case u's': {
        if (arg.typeId() != QMetaType::QString && arg.typeId() != QMetaType::QChar)
            invalidFormat(fmt);
        const QString text = arg.toString();
        // For text the precision is an upper limit: "%.3s" makes "Jan" of "Januar".
        return precision >= 0 ? text.left(precision) : text;
    }
    case u'f':
    case u'n':
    case u'm':
    case u'g':
    case u'e': {
        if (!isNumber(arg))
            invalidFormat(fmt);
        const double value = arg.toDouble();
        switch (type.toLower().unicode()) {
        case u'f':
            return GermanFormat::formatFloat(value, precision < 0 ? 2 : precision, false);
        case u'n':
            return GermanFormat::formatFloat(value, precision < 0 ? 2 : precision, true);
        case u'm': {
            // Currency format of the German settings: symbol in front without blank,
            // negative amounts in parentheses.
            const QString amount = GermanFormat::formatFloat(std::fabs(value), precision < 0 ? 2 : precision, true);
            return value < 0 ? QStringLiteral("(€") + amount + u')' : QStringLiteral("€") + amount;
        }
        case u'e':
            return scientific(value, precision < 0 ? 15 : precision);
        default:
            return GermanFormat::formatFloatGeneral(value);
        }
    }
    default:
        invalidFormat(fmt);
    }
}

}  // namespace

QString Format(const QString &Fmt, const QVariantList &Args)
{
    QString out;
    qsizetype argIndex = 0;
    const qsizetype n = Fmt.size();
    qsizetype i = 0;

    // Reads digits from position i onward and tells whether there were any; without any, value is
    // 0. The limit of 128 is needed because isDigit() also accepts digits of other scripts, for
    // which the subtraction of '0' would give nonsense.
    auto readNumber = [&](int &value) {
        const qsizetype start = i;
        value = 0;
        while (i < n && Fmt[i].isDigit() && Fmt[i].unicode() < 128) {
            value = value * 10 + (Fmt[i].unicode() - u'0');
            ++i;
        }
        return i > start;
    };

    while (i < n) {
        const QChar c = Fmt[i++];
        if (c != u'%') {
            out += c;
            continue;
        }
        if (i >= n)
            invalidFormat(Fmt);
        if (Fmt[i] == u'%') {
            out += u'%';
            ++i;
            continue;
        }

        int number = 0;
        // Only the character after the digits shows what they mean: "%1:s" names argument 1,
        // counted from 0, while "%8d" sets the width 8. After an index hasNumber is reset so that
        // a width can still follow, as in "%1:8d".
        bool hasNumber = readNumber(number);
        if (hasNumber && i < n && Fmt[i] == u':') {
            // Later placeholders count on from here: "%1:s %s" uses arguments 1 and 2.
            argIndex = number;
            ++i;
            hasNumber = false;
        }
        bool leftAligned = false;
        if (!hasNumber && i < n && Fmt[i] == u'-') {
            leftAligned = true;
            ++i;
        }
        int width = -1;
        if (hasNumber)
            width = number;
        else if (readNumber(number))
            width = number;
        int precision = -1;
        if (i < n && Fmt[i] == u'.') {
            ++i;
            if (!readNumber(precision))
                invalidFormat(Fmt);
        }
        if (i >= n)
            invalidFormat(Fmt);
        const QChar type = Fmt[i++];
        // Surplus arguments are ignored; only a missing one is an error.
        if (argIndex >= Args.size())
            throw EConvertError(QStringLiteral("Kein Argument für Format '") + Fmt + u'\'');

        const QString text = convert(type, Args[argIndex++], precision, Fmt);
        // Width is a minimum, longer text is not cut. "%5s" fills with blanks on the left, "%-5s"
        // on the right.
        if (width > text.size())
            out += leftAligned ? text.leftJustified(width) : text.rightJustified(width);
        else
            out += text;
    }
    return out;
}
