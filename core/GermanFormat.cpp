/*
 * Turns numbers, amounts and dates into fixed German text and back. formatInteger, formatFloat and
 * formatCurrency work on digit strings and hand whole digits and decimals to joinNumber, which
 * groups them and sets the sign. Floats and amounts being read first pass toCNumber, which checks
 * the syntax and swaps the decimal comma for a point. The tryParse functions write their output
 * parameter only when they return true; the strict parse functions rest on them and raise
 * EConvertError instead. Dates and times go through QDate and QTime, which refuse a day or an hour
 * that does not exist.
 */
#include "GermanFormat.h"

#include "Clocks.h"
#include "Exceptions.h"

#include <QLocale>
#include <QRegularExpression>

#include <algorithm>
#include <charconv>
#include <limits>
#include <cmath>

namespace {

QString groupThousands(const QString &digits)
{
    QString result;
    const int n = digits.size();
    for (int i = 0; i < n; ++i) {
        // A separator goes in wherever a multiple of three digits is still to come, but not at the
        // front: "1234567" gets one at i = 1 and i = 4 and becomes "1.234.567".
        if (i > 0 && (n - i) % 3 == 0)
            result.append(GermanFormat::ThousandSeparator);
        result.append(digits.at(i));
    }
    return result;
}

QString joinNumber(bool negative, const QString &intDigits, const QString &fraction, bool thousands)
{
    QString result = thousands ? groupThousands(intDigits) : intDigits;
    if (!fraction.isEmpty())
        result += GermanFormat::DecimalSeparator + fraction;
    const auto zero = [](const QString &digits) {
        return std::all_of(digits.begin(), digits.end(), [](QChar c) { return c == u'0'; });
    };
    // A value whose digits are all zero after rounding loses its minus: -0,001 with two decimals
    // arrives as "0" and "00" and reads "0,00". An empty fraction counts as zero.
    const bool allZero = zero(intDigits) && zero(fraction);
    return (negative && !allZero) ? QLatin1Char('-') + result : result;
}

// Adds one to the last digit of a decimal digit string, carrying to the left.
QString incrementDigits(QString digits)
{
    for (int i = digits.size() - 1; i >= 0; --i) {
        if (digits[i] == u'9') {
            digits[i] = u'0';
        } else {
            digits[i] = QChar(digits[i].unicode() + 1);
            return digits;
        }
    }
    // Reached only when every digit was a 9: "999" has become "000" and grows to "1000". Callers
    // must expect the text to be one digit longer.
    return QLatin1Char('1') + digits;
}

// Removes the plain space only. QString::trimmed would also drop tabs and line ends, which here
// stay in the text and make the number or date fail.
QString trimBlanks(const QString &text)
{
    int from = 0;
    int to = text.size();
    while (from < to && text.at(from) == u' ')
        ++from;
    while (to > from && text.at(to - 1) == u' ')
        --to;
    return text.mid(from, to - from);
}

// ASCII digits only. QChar::isDigit also accepts digits of other scripts, which the casts to char
// in toCNumber would garble.
bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// Checks the Delphi float syntax with "," as decimal point and returns it in C syntax.
bool toCNumber(const QString &text, QByteArray &out)
{
    const QString s = trimBlanks(text);
    int i = 0;
    const int n = s.size();
    out.clear();
    if (i < n && (s[i] == u'+' || s[i] == u'-'))
        out.append(static_cast<char>(s[i++].unicode()));
    int digits = 0;
    while (i < n && isDigit(s[i])) {
        out.append(static_cast<char>(s[i++].unicode()));
        ++digits;
    }
    if (i < n && s[i] == GermanFormat::DecimalSeparator) {
        out.append('.');
        ++i;
        while (i < n && isDigit(s[i])) {
            out.append(static_cast<char>(s[i++].unicode()));
            ++digits;
        }
    }
    // Digits on both sides of the comma count together, so ",5" and "5," pass while "," or a sign
    // alone fails.
    if (digits == 0)
        return false;
    if (i < n && (s[i] == u'e' || s[i] == u'E')) {
        out.append('e');
        ++i;
        if (i < n && (s[i] == u'+' || s[i] == u'-'))
            out.append(static_cast<char>(s[i++].unicode()));
        int expDigits = 0;
        while (i < n && isDigit(s[i])) {
            out.append(static_cast<char>(s[i++].unicode()));
            ++expDigits;
        }
        if (expDigits == 0)
            return false;
    }
    // The whole text must be used up. This is what refuses "1.234,50", where reading stops at the
    // point, and "12 EUR"; out then holds only part of the text and must not be used.
    return i == n;
}

int currentYear()
{
    return Clocks::now().toDate().year();
}

}  // namespace

namespace GermanFormat {

QString formatInteger(qint64 value, bool thousands)
{
    const bool negative = value < 0;
    const QString digits = QString::number(value).remove(QLatin1Char('-'));
    return joinNumber(negative, digits, QString(), thousands);
}

QString formatFloat(double value, int decimals, bool thousands)
{
    if (!std::isfinite(value))
        return QString::number(value);
    // Round on the shortest decimal text of the value, so that 2,345 rounds to 2,35 as a user
    // reading "2,345" expects, not on its binary neighbour 2,34499999...
    const QString shortest = QString::number(std::fabs(value), 'f', QLocale::FloatingPointShortest);
    QString intPart = shortest.section(u'.', 0, 0);
    QString frac = shortest.section(u'.', 1, 1);
    if (frac.size() > decimals) {
        const bool up = frac.at(decimals) >= u'5';
        // Whole digits and kept decimals are joined before rounding so that a carry can cross the
        // decimal point: 9,995 with two decimals gives "999", then "1000", and the cut counted
        // from the right yields "10" and "00".
        QString kept = intPart + frac.left(decimals);
        if (up)
            kept = incrementDigits(kept);
        intPart = kept.left(kept.size() - decimals);
        frac = kept.right(decimals);
    } else {
        frac = frac.leftJustified(decimals, u'0');
    }
    if (intPart.isEmpty())
        intPart = QStringLiteral("0");
    return joinNumber(value < 0, intPart, decimals > 0 ? frac : QString(), thousands);
}

QString formatCurrency(Currency value, int decimals, bool thousands)
{
    decimals = std::clamp(decimals, 0, 4);
    // The rounded magnitude in 128 bits: rounding the largest amounts up leaves 64 bits.
    const bool negative = value.raw() < 0;
    static constexpr qint64 Steps[] = {10000, 1000, 100, 10, 1};
    const qint64 step = Steps[decimals];
    // Widened before the negation, because the smallest 64-bit value has no positive counterpart
    // in 64 bits.
    const unsigned __int128 magnitude = negative ? -static_cast<__int128>(value.raw()) : value.raw();
    // Adding half a step and cutting rounds the magnitude, hence halves away from zero for both
    // signs. With two decimals step is 100: raw 12350 (1,2350) becomes 12400 and reads "1,24"; raw
    // 99999 becomes 100000 and reads "10,00".
    const unsigned __int128 rounded = (magnitude + step / 2) / step * step;
    const QString intDigits = QString::number(static_cast<quint64>(rounded / Currency::Scale));
    // The padding keeps zeros directly behind the comma: raw 10500 leaves 500, which must read
    // "0500", or 1,05 would come out as 1,50.
    const QString fraction = QString::number(static_cast<quint64>(rounded % Currency::Scale)).rightJustified(4, u'0');
    return joinNumber(negative, intDigits, fraction.left(decimals), thousands);
}

QString formatFloatGeneral(double value)
{
    // Very large or small values come in exponent form, such as "1e+20"; toCNumber accepts that
    // form, so tryParseFloat can read it back.
    QString s = QString::number(value, 'g', QLocale::FloatingPointShortest);
    s.replace(u'.', DecimalSeparator);
    return s;
}

// Takes the sign before the base mark, so "-$10" is -16. The digits are read as an unsigned
// magnitude and the sign is applied last, which lets the range be checked separately for each
// side.
bool tryParseInt64(const QString &text, qint64 &value)
{
    QString s = text;
    int i = 0;
    while (i < s.size() && s[i] == u' ')
        ++i;
    s = s.mid(i);
    bool negative = false;
    if (!s.isEmpty() && (s[0] == u'+' || s[0] == u'-')) {
        negative = s[0] == u'-';
        s = s.mid(1);
    }
    int base = 10;
    if (s.startsWith(u'$')) {
        base = 16;
        s = s.mid(1);
    } else if (s.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        base = 16;
        s = s.mid(2);
    }
    if (s.isEmpty())
        return false;
    for (QChar c : s) {
        const bool ok = base == 10 ? isDigit(c) : (isDigit(c) || (c.toLower() >= u'a' && c.toLower() <= u'f'));
        if (!ok)
            return false;
    }
    bool ok = false;
    const quint64 magnitude = s.toULongLong(&ok, base);
    if (!ok)
        return false;
    if (negative) {
        // The negative side reaches one further than the positive. The subtraction below runs in
        // unsigned arithmetic, so that the smallest value, too, is formed without a signed
        // overflow.
        if (magnitude > static_cast<quint64>(std::numeric_limits<qint64>::max()) + 1)
            return false;
        value = static_cast<qint64>(0 - magnitude);
    } else {
        if (magnitude > static_cast<quint64>(std::numeric_limits<qint64>::max()))
            return false;
        value = static_cast<qint64>(magnitude);
    }
    return true;
}

bool tryParseInt(const QString &text, int &value)
{
    qint64 v = 0;
    // Hex gets no special treatment at 32 bits: "$FFFFFFFF" is 4294967295 and is refused, not read
    // as -1.
    if (!tryParseInt64(text, v) || v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        return false;
    value = static_cast<int>(v);
    return true;
}

bool tryParseFloat(const QString &text, double &value)
{
    QByteArray c;
    if (!toCNumber(text, c))
        return false;
    // from_chars, unlike strtod, ignores the C library's locale, which a Qt program takes
    // from the machine (a German one expects "," there).
    const char *begin = c.constData() + (c.startsWith('+') ? 1 : 0);
    // from_chars accepts a leading "-" but no "+", so begin skips a plus sign.
    const char *end = c.constData() + c.size();
    double v = 0;
    const auto [ptr, ec] = std::from_chars(begin, end, v);
    // A number too large for a double, such as "1e999", fails here instead of becoming infinity.
    if (ec != std::errc() || ptr != end || !std::isfinite(v))
        return false;
    value = v;
    return true;
}

bool tryParseCurrency(const QString &text, Currency &value)
{
    QByteArray c;
    if (!toCNumber(text, c))
        return false;
    // With an exponent the amount takes the way over double and its rounding. The limit is checked
    // first, since beyond it the value times 10,000 no longer fits into 64 bits.
    if (c.contains('e')) {
        double d = 0;
        if (!tryParseFloat(text, d) || std::fabs(d) >= 922337203685477.0)
            return false;
        value = Currency::fromDouble(d);
        return true;
    }
    const bool negative = c.startsWith('-');
    if (c.startsWith('-') || c.startsWith('+'))
        c.remove(0, 1);
    const qsizetype dot = c.indexOf('.');
    QByteArray intPart = dot < 0 ? c : c.left(dot);
    QByteArray frac = dot < 0 ? QByteArray() : c.mid(dot + 1);
    // Bounds the whole digits, leading zeros included, so that toLongLong cannot overflow; amounts
    // of 15 digits that are still too large are caught by the range check at the end.
    if (intPart.size() > 15)
        return false;
    // Keep one digit beyond the fourth decimal and a flag for anything further, so that the
    // half-to-even decision sees the whole tail.
    const bool tailNonZero = frac.size() > 5 && frac.mid(5).count('0') != frac.size() - 5;
    frac = frac.left(5).leftJustified(5, '0');
    // Counts in 1/100,000, one digit finer than Currency; 15 whole digits times 100,000 need more
    // than 64 bits. "0,00015" gives 15, thus raw 1 and rest 5; raw is odd, so it goes up to
    // 0,0002, while "0,00005" stays 0.
    const __int128 scaled = static_cast<__int128>(intPart.isEmpty() ? 0 : intPart.toLongLong()) * 100000
                            + frac.toLongLong();
    __int128 raw = scaled / 10;
    const int rest = static_cast<int>(scaled % 10);
    if (rest > 5 || (rest == 5 && (tailNonZero || raw % 2 != 0)))
        ++raw;  // half to even; 0,000050001 is above the half
    if (raw > std::numeric_limits<qint64>::max())
        return false;  // beyond the range of the fixed-point value
    value = Currency::fromRaw(static_cast<qint64>(negative ? -raw : raw));
    return true;
}

int parseInt(const QString &text)
{
    int v = 0;
    if (!tryParseInt(text, v))
        throw EConvertError(QStringLiteral("'%1' ist kein gültiger Integerwert").arg(text));
    return v;
}

double parseFloat(const QString &text)
{
    double v = 0;
    if (!tryParseFloat(text, v))
        throw EConvertError(QStringLiteral("'%1' ist kein gültiger Gleitkommawert").arg(text));
    return v;
}

QString withoutThousands(const QString &text)
{
    // Needs at least one full group of three behind a point, so "1.500" is read as fifteen hundred
    // while "1.5" stays as typed. Tested on the whole text, because removing points blindly would
    // turn "12.5" into 125.
    static const QRegularExpression grouped(QStringLiteral("^\\s*[+-]?\\d{1,3}(\\.\\d{3})+(,\\d*)?\\s*$"));
    return grouped.match(text).hasMatch() ? QString(text).remove(ThousandSeparator) : text;
}

Currency parseCurrency(const QString &text)
{
    Currency v;
    if (!tryParseCurrency(text, v))
        throw EConvertError(QStringLiteral("'%1' ist kein gültiger Betrag").arg(text));
    return v;
}

QString formatDate(TDateTime value)
{
    return value.toDate().toString(QStringLiteral("dd.MM.yyyy"));
}

QString formatTime(TDateTime value)
{
    // toTime stops at the last millisecond of the day, so a fraction just short of midnight reads
    // 23:59:59 here, whereas formatDateTime moves on to 00:00:00 of the next day.
    return value.toTime().toString(QStringLiteral("hh:mm:ss"));
}

QString formatDateTime(TDateTime value)
{
    return value.toDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
}

bool tryParseDate(const QString &text, TDateTime &value)
{
    const QStringList parts = trimBlanks(text).split(DateSeparator);
    QStringList numbers = parts;
    if (numbers.size() == 4 && numbers.last().isEmpty())
        numbers.removeLast();  // "1.2.2024." is accepted: a typed date may end with "."
    if (numbers.size() < 2 || numbers.size() > 3)
        return false;
    QList<int> values;
    for (const QString &part : numbers) {
        const QString p = trimBlanks(part);
        if (p.isEmpty() || p.size() > 4)
            return false;
        for (QChar c : p) {
            if (!isDigit(c))
                return false;
        }
        values.append(p.toInt());
    }
    int year = currentYear();
    if (values.size() == 3) {
        year = values[2];
        // The number of digits typed decides, not the value: "0024" is the year 24. In 2030 base
        // is 1980, so "80" gives 1980, while "79" first gives 1979, lies before the window and
        // becomes 2079.
        if (trimBlanks(numbers[2]).size() <= 2) {
            const int base = currentYear() - 50;
            year += base / 100 * 100;
            if (year < base)
                year += 100;
        }
    }
    const QDate date(year, values[1], values[0]);
    // Dates end with the year 9999, also where the window around a late year reaches beyond.
    if (!date.isValid() || year < 1 || year > 9999)
        return false;
    value = TDateTime::fromDate(date);
    return true;
}

TDateTime parseDate(const QString &text)
{
    TDateTime v;
    if (!tryParseDate(text, v))
        throw EConvertError(QStringLiteral("'%1' ist kein gültiges Datum").arg(text));
    return v;
}

bool tryParseTime(const QString &text, TDateTime &value)
{
    const QStringList parts = trimBlanks(text).split(u':');
    if (parts.size() < 2 || parts.size() > 3)
        return false;
    int hms[3] = {0, 0, 0};
    for (int i = 0; i < parts.size(); ++i) {
        const QString p = trimBlanks(parts[i]);
        if (p.isEmpty() || p.size() > 2)
            return false;
        for (QChar c : p) {
            if (!isDigit(c))
                return false;
        }
        hms[i] = p.toInt();
    }
    // Missing seconds stay 0. QTime accepts hours 0 to 23 only, so "24:00" is refused.
    const QTime time(hms[0], hms[1], hms[2]);
    if (!time.isValid())
        return false;
    value = TDateTime::fromTime(time);
    return true;
}

bool tryParseDateTime(const QString &text, TDateTime &value)
{
    const QString s = trimBlanks(text);
    const qsizetype blank = s.indexOf(u' ');
    if (blank < 0)
        return tryParseDate(s, value);
    TDateTime date;
    TDateTime time;
    // Splits at the first blank; further blanks before the time are trimmed by tryParseTime. Both
    // results go into locals, so value stays untouched when only the date is good.
    if (!tryParseDate(s.left(blank), date) || !tryParseTime(s.mid(blank + 1), time))
        return false;
    value = TDateTime(date.value() + time.value());
    return true;
}

}  // namespace GermanFormat
