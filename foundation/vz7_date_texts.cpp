// Texts made of dates, times and spans, and the small parsers that read them back.

#include "vz7_date.h"

#include "Exceptions.h"
#include "GermanFormat.h"
#include "vz7_date_intern.h"
#include "vz7_str.h"

#include <cmath>

using vz7_date_intern::decode;
using vz7_date_intern::incMonth;

namespace {

// Values count in days, so this factor turns them into whole milliseconds: 0.5 becomes 43200000,
// which is 12:00.
constexpr qint64 MsecPerDay = 86400000;

// A value split the way the platform decodes it: the absolute value rounded to whole
// milliseconds, then whole days and the time of day.
struct TimeParts {
    // Taken from the raw value before rounding, so a value a fraction of a millisecond below zero
    // is negative although all its other parts are 0.
    bool negative = false;
    // The clock texts leave this out; DauerText and StundenDezimalText fold it into the hours.
    qint64 days = 0;
    int h = 0;
    int mi = 0;
    int s = 0;
    int ms = 0;

    bool isMidnight() const { return h == 0 && mi == 0 && s == 0 && ms == 0; }
};

// Works on the absolute value, so the parts are never negative and the sign travels separately.
// 1.75 gives 151200000 ms: 1 day and a rest of 64800000, which is 18:00. -1.25 gives negative, 1
// day and 06:00.
TimeParts splitTime(TDateTime value)
{
    TimeParts t;
    t.negative = value.value() < 0;
    // Rounding has to come before the split. 0.999999999 is 86399999.9 ms and rounds up to a full
    // day, so the carry reaches the days and no part can show 60 seconds or 24 hours.
    const qint64 total = std::llround(std::fabs(value.value()) * MsecPerDay);
    t.days = total / MsecPerDay;
    qint64 rest = total % MsecPerDay;
    t.h = static_cast<int>(rest / 3600000);
    rest %= 3600000;
    t.mi = static_cast<int>(rest / 60000);
    rest %= 60000;
    t.s = static_cast<int>(rest / 1000);
    t.ms = static_cast<int>(rest % 1000);
    return t;
}

// The time of day in whole milliseconds.
qint64 msOfDay(TDateTime value)
{
    const TimeParts t = splitTime(value);
    // Puts the parts together again without the days: 18:30 gives 66600000. ZeitraumText compares
    // these integers because the fractions of two doubles on different days can differ in their
    // last bits at the same clock time.
    return ((t.h * 60LL + t.mi) * 60 + t.s) * 1000 + t.ms;
}

// A text shorter than two characters comes back whole, so the callers pass the year through
// IntToStrZ4 first: 2024 gives "24".
QString lastTwo(const QString &text)
{
    return text.right(2);
}

// The index counts from 1. An index outside the text, which includes every index into an empty
// text, gives an empty text, so the digit functions below need no check of their own.
QString charAt(const QString &text, int index)
{
    if (index < 1 || index > text.size())
        return QString();
    return text.mid(index - 1, 1);
}

int intDef(const QString &text, int def)
{
    int value = 0;
    return GermanFormat::tryParseInt(text, value) ? value : def;
}

// Both ends are months, the last one included. With a start of 01.03.2024 and 12 months, incMonth
// reaches 01.03.2025 and the day before lies in February, so the text is "03/2024", the separator
// and "02/2025". Without the first of the month as start, the step back of one day would stay in
// the wrong month.
QString monthYear(TDateTime from, int months, const QString &sep)
{
    const TDateTime start = MonatAnfang(from);
    return MonatJahrText(start) + sep + MonatJahrText(incMonth(start, months) - 1);
}

// Only the year and month of the date count; its day is replaced by firstDay. That day must exist
// in every month, so 28 is the highest usable value. For March 2024, firstDay 2 runs from 2 March
// to 1 April and firstDay 15 from 15 March to 14 April.
QString monthSpan(TDateTime date, int firstDay, const QString &sep)
{
    const auto [y, m, d] = decode(date);
    const TDateTime von = TDateTime::encodeDate(y, m, firstDay);
    return GermanFormat::formatDate(von) + sep + GermanFormat::formatDate(incMonth(von, 1) - 1);
}

// QChar::isDigit would also accept the digits of other scripts, which the number parsing behind
// this check does not expect.
bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

}  // namespace

// Indexed by month - 1. Each name is filled with blanks to nine characters, the length of
// "September", so a caller that wants the bare name must trim it, as MonatNameJahrText does.
const std::array<QString, 12> MonatNamen = {
    QStringLiteral("Januar   "), QStringLiteral("Februar  "), QStringLiteral("März     "),
    QStringLiteral("April    "), QStringLiteral("Mai      "), QStringLiteral("Juni     "),
    QStringLiteral("Juli     "), QStringLiteral("August   "), QStringLiteral("September"),
    QStringLiteral("Oktober  "), QStringLiteral("November "), QStringLiteral("Dezember "),
};

// Indexed by month - 1. ParseRfc822Date looks month names up here, and mail dates use the English
// short forms whatever the language of the program.
const std::array<QString, 12> MonatKuerzelEnglisch = {
    QStringLiteral("Jan"), QStringLiteral("Feb"), QStringLiteral("Mar"), QStringLiteral("Apr"),
    QStringLiteral("May"), QStringLiteral("Jun"), QStringLiteral("Jul"), QStringLiteral("Aug"),
    QStringLiteral("Sep"), QStringLiteral("Oct"), QStringLiteral("Nov"), QStringLiteral("Dec"),
};

// --- Compact date texts -----------------------------------------------------------------

QString DateToYYYYMMDD(TDateTime Date)
{
    // Year first and fixed positions make the texts sort like the dates. YYYYMMDDToDate reads the
    // same layout back.
    const auto [y, m, d] = decode(Date);
    return IntToStrZ4(y) + IntToStrZ2(m) + IntToStrZ2(d);
}

QString DateToYYYYMMDDOrEmpty(TDateTime Date)
{
    return Date.isSet() ? DateToYYYYMMDD(Date) : QString();
}

QString DateToYYMM(TDateTime Date)
{
    const auto [y, m, d] = decode(Date);
    return lastTwo(IntToStrZ4(y)) + IntToStrZ2(m);
}

QString DateToYYYYMM(TDateTime Date)
{
    // The year is written without padding here, so a year below 1000 makes the text shorter and
    // YYYYMMToDate would then answer with its empty value.
    const auto [y, m, d] = decode(Date);
    return QString::number(y) + IntToStrZ2(m);
}

QString DateToYMDSep(const QString &Sep, TDateTime Date)
{
    const auto [y, m, d] = decode(Date);
    return IntToStrZ4(y) + Sep + IntToStrZ2(m) + Sep + IntToStrZ2(d);
}

QString DateToYMSep(const QString &Sep, TDateTime Date)
{
    const auto [y, m, d] = decode(Date);
    return IntToStrZ4(y) + Sep + IntToStrZ2(m);
}

QString DateToYMSepPlain(const QString &Sep, TDateTime Date)
{
    // Differs from DateToYMSep only in the year, which is not padded to four places.
    const auto [y, m, d] = decode(Date);
    return QString::number(y) + Sep + IntToStrZ2(m);
}

QString DateToDDMMYY(TDateTime Date)
{
    const auto [y, m, d] = decode(Date);
    return IntToStrZ2(d) + IntToStrZ2(m) + lastTwo(IntToStrZ4(y));
}

QString DateToDDMMYYYY(TDateTime Date)
{
    const auto [y, m, d] = decode(Date);
    return IntToStrZ2(d) + IntToStrZ2(m) + IntToStrZ4(y);
}

QString DateToDDMMYYYYOrEmpty(TDateTime Date)
{
    return Date.isSet() ? DateToDDMMYYYY(Date) : QString();
}

QString DateToDDMMYYDots(TDateTime Date)
{
    const auto [y, m, d] = decode(Date);
    return IntToStrZ2(d) + u'.' + IntToStrZ2(m) + u'.' + lastTwo(IntToStrZ4(y));
}

QString DateToMMYYOrEmpty(TDateTime Date)
{
    if (!Date.isSet())
        return QString();
    const auto [y, m, d] = decode(Date);
    return IntToStrZ2(m) + lastTwo(IntToStrZ4(y));
}

QString DateToMMYYSlash(TDateTime Date)
{
    const auto [y, m, d] = decode(Date);
    return IntToStrZ2(m) + u'/' + lastTwo(IntToStrZ4(y));
}

QString DateToMMYYSlashOrEmpty(TDateTime Date)
{
    return Date.isZero() ? QString() : DateToMMYYSlash(Date);
}

QString MonatJahrText(TDateTime Date)
{
    if (!Date.isSet())
        return QString();
    const auto [y, m, d] = decode(Date);
    return IntToStrZ2(m) + u'/' + IntToStrZ4(y);
}

QString DateToYYYYWW(TDateTime Date)
{
    // Week and year must come from the same call. Around New Year a week can belong to the
    // neighbouring year, and the calendar year of the date would then name a different week.
    int week = 0;
    int weekYear = 0;
    KalenderwocheJahr(Date, week, weekYear);
    return IntToStrZ4(weekYear) + IntToStrZ2(week);
}

QString DateTimeToFileStamp(TDateTime Value)
{
    // The parts hold digits only, so the stamp fits into a file name: "20240305_143000".
    // Milliseconds are cut, so two stamps within one second are equal.
    return DateToYYYYMMDD(Value) + u'_' + TimeToHHNNSS(Value);
}

QString DateTimeToIsoText(TDateTime Value)
{
    // The "Z" is fixed text and nothing is converted here, so the caller has to hand in a value
    // that is already in UTC.
    return DateToYYYYMMDD(Value) + u'T' + TimeToHHNNSS(Value) + u'Z';
}

QString DateToStrOrEmpty(TDateTime Date)
{
    return Date.isSet() ? GermanFormat::formatDate(Date) : QString();
}

QString DateTimeToStrOrEmpty(TDateTime Value)
{
    if (!Value.isSet())
        return QString();
    // As the platform writes it: no time at midnight.
    if (splitTime(Value).isMidnight())
        return GermanFormat::formatDate(Value);
    return GermanFormat::formatDateTime(Value);
}

QString YYYYMMToMonthYearText(const QString &Text)
{
    // Cuts by position without any check: "202403" gives "03/2024", and an empty text gives just
    // the slash.
    return Text.mid(4, 2) + u'/' + Text.left(4);
}

// --- Parts of a date as text ------------------------------------------------------------

QString JahrText(TDateTime Date) { return QString::number(JahrVon(Date)); }
QString JahrTextB(TDateTime Date) { return JahrText(Date); }
QString JahrTextOrEmpty(TDateTime Date) { return Date.isSet() ? JahrText(Date) : QString(); }
// Index counts from 1 at the left of the unpadded year: for 2024, index 3 gives "2". An unset date
// gives an empty text for every index.
QString JahrZiffer(int Index, TDateTime Date) { return charAt(JahrTextOrEmpty(Date), Index); }
QString JahrZiffer1(TDateTime Date) { return JahrZiffer(1, Date); }
QString JahrZiffer2(TDateTime Date) { return JahrZiffer(2, Date); }
QString JahrZiffer3(TDateTime Date) { return JahrZiffer(3, Date); }
QString JahrZiffer4(TDateTime Date) { return JahrZiffer(4, Date); }

QString TagZ2(TDateTime Date) { return IntToStrZ2(TagVon(Date)); }
QString TagZ2B(TDateTime Date) { return TagZ2(Date); }
QString TagZ2OrEmpty(TDateTime Date) { return Date.isZero() ? QString() : TagZ2(Date); }
// Goes through TagZ2OrEmpty, so a zero date gives an empty digit instead of the digits of the
// epoch day.
QString TagZiffer1(TDateTime Date) { return charAt(TagZ2OrEmpty(Date), 1); }
QString TagZiffer2(TDateTime Date) { return charAt(TagZ2OrEmpty(Date), 2); }

QString MonatZ2(TDateTime Date) { return IntToStrZ2(MonatVon(Date)); }
QString MonatZ2B(TDateTime Date) { return MonatZ2(Date); }
QString MonatZ2OrEmpty(TDateTime Date) { return Date.isZero() ? QString() : MonatZ2(Date); }
QString MonatZiffer1(TDateTime Date) { return charAt(MonatZ2OrEmpty(Date), 1); }
QString MonatZiffer2(TDateTime Date) { return charAt(MonatZ2OrEmpty(Date), 2); }

QString KalenderwocheZ2(TDateTime Date) { return IntToStrZ2(Kalenderwoche(Date)); }
QString WochentagNrText(TDateTime Date) { return QString::number(WochentagNr(Date)); }

// --- Period captions --------------------------------------------------------------------

QString QuartalTextSep(const QString &Sep, TDateTime Date)
{
    static const char16_t *const roman[] = {u"I", u"II", u"III", u"IV"};
    // QuartalVon has to stay within 1 to 4, since its result less 1 is used as the index
    // unchecked. Quarter 2 reads index 1, "II".
    return QString::fromUtf16(roman[QuartalVon(Date) - 1]) + Sep + IntToStrZ4(JahrVon(Date));
}

QString HalbjahrTextSep(const QString &Sep, TDateTime Date)
{
    return QString::number(HalbjahrVon(Date)) + Sep + IntToStrZ4(JahrVon(Date));
}

QString KalenderwocheTextSep(const QString &Sep, TDateTime Date)
{
    int week = 0;
    int weekYear = 0;
    KalenderwocheJahr(Date, week, weekYear);
    return IntToStrZ2(week) + Sep + IntToStrZ4(weekYear);
}

QString QuartalText(TDateTime Date) { return QuartalTextSep(QStringLiteral(".Quartal "), Date); }
QString HalbjahrText(TDateTime Date) { return HalbjahrTextSep(QStringLiteral(". Halbjahr "), Date); }

QString KalenderwocheText(TDateTime Date)
{
    return KalenderwocheTextSep(QStringLiteral(". Kalenderwoche "), Date);
}

QString MonatNameJahrText(TDateTime Date)
{
    const auto [y, m, d] = decode(Date);
    // The blanks that fill up the table entry must go first, or "März     " would leave a gap
    // before the year.
    return TrimBlanks(MonatNamen[m - 1]) + u' ' + IntToStrZ4(y);
}

QString KitajahrText(TDateTime Date)
{
    const auto [y, m, d] = decode(Date);
    // The year of this text begins in August. March 2024 therefore gives "2023/2024" and August
    // 2024 gives "2024/2025".
    const int first = m >= 8 ? y : y - 1;
    return QString::number(first) + u'/' + QString::number(first + 1);
}

QString KitaHalbjahrText(TDateTime Date)
{
    const auto [y, m, d] = decode(Date);
    const QString year = QString::number(y);
    // The two halves are unequal, five months from August and seven from January, but each lies
    // within one calendar year, so the year of the date serves for both ends.
    if (m >= 8)
        return QStringLiteral("08/") + year + QStringLiteral(" - 12/") + year;
    return QStringLiteral("01/") + year + QStringLiteral(" - 07/") + year;
}

QString ZwoelfMonateText(TDateTime Date) { return monthYear(Date, 12, QStringLiteral(" - ")); }
QString ZwoelfMonateTextKurz(TDateTime Date) { return monthYear(Date, 12, QStringLiteral("-")); }
// Thirteen months end in the same month one year on: "03/2024 - 03/2025".
QString DreizehnMonateText(TDateTime Date) { return monthYear(Date, 13, QStringLiteral(" - ")); }
QString DreizehnMonateTextKurz(TDateTime Date) { return monthYear(Date, 13, QStringLiteral("-")); }

QString MonatsspanneAb2Text(TDateTime Date) { return monthSpan(Date, 2, QStringLiteral("-")); }
QString MonatsspanneAb2TextLang(TDateTime Date) { return monthSpan(Date, 2, QStringLiteral(" - ")); }
QString MonatsspanneAb15Text(TDateTime Date) { return monthSpan(Date, 15, QStringLiteral("-")); }
QString MonatsspanneAb15TextLang(TDateTime Date) { return monthSpan(Date, 15, QStringLiteral(" - ")); }

// --- Time and duration texts ------------------------------------------------------------

QString TimeToHMSep(const QString &Sep, TDateTime Value)
{
    // Days and seconds are dropped and nothing is rounded to the minute: 1.25 gives "06:00" and
    // 14:30:59 gives "14:30". A negative value keeps its sign, so -0.25 gives "-06:00".
    const TimeParts t = splitTime(Value);
    return (t.negative ? QStringLiteral("-") : QString()) + IntToStrZ2(t.h) + Sep + IntToStrZ2(t.mi);
}

QString TimeToHHMM(TDateTime Value)
{
    return TimeToHMSep(QStringLiteral(":"), Value);
}

QString TimePartToHMSep(const QString &Sep, TDateTime Value)
{
    // Midnight stands for a value without a time. The test includes seconds and milliseconds, so
    // 00:00:30 still gives "00:00".
    if (splitTime(Value).isMidnight())
        return QString();
    return TimeToHMSep(Sep, Value);
}

QString UhrzeitText(TDateTime Value)
{
    // Asks for the time first so that the word is not left standing alone when there is none.
    const QString time = TimePartToHMSep(QStringLiteral("."), Value);
    return time.isEmpty() ? QString() : time + QStringLiteral(" Uhr");
}

QString TimeToHHNNSS(TDateTime Value)
{
    const TimeParts t = splitTime(Value);
    return IntToStrZ2(t.h) + IntToStrZ2(t.mi) + IntToStrZ2(t.s);
}

QString TimeToHHNNSSColon(TDateTime Value)
{
    const TimeParts t = splitTime(Value);
    return IntToStrZ2(t.h) + u':' + IntToStrZ2(t.mi) + u':' + IntToStrZ2(t.s);
}

QString TimeToHHNNSSZZZ(TDateTime Value)
{
    const TimeParts t = splitTime(Value);
    // Both this and TimeToHHNNSSColon split the same value with the same rounding, so the
    // milliseconds always fit the seconds before them.
    return TimeToHHNNSSColon(Value) + u':' + IntToStrZ3(t.ms);
}

QString TimeToSekundenText(TDateTime Value)
{
    const TimeParts t = splitTime(Value);
    // Counts the seconds since midnight, without the days: 01:01:01.5 gives "3661,500".
    return QString::number(t.h * 3600 + t.mi * 60 + t.s) + u',' + IntToStrZ3(t.ms);
}

QString DauerText(TDateTime Duration)
{
    const TimeParts t = splitTime(Duration);
    // Whole days become hours, so a duration can pass 24 hours: 1.5 gives "36:00".
    const qint64 hours = t.days * 24 + t.h;
    // Seconds are not shown, so the sign is set only when something other than zero is: minus 20
    // seconds gives "00:00" and not "-00:00".
    const QString sign = t.negative && (hours != 0 || t.mi != 0) ? QStringLiteral("-") : QString();
    return sign + IntToStrZ2(hours) + u':' + IntToStrZ2(t.mi);
}

QString StundenDezimalText(TDateTime Duration)
{
    const TimeParts t = splitTime(Duration);
    // Seconds are cut before the division, so 1:30:59 counts as 90 minutes and 1.5 goes to the
    // formatter.
    const qint64 minutes = (t.days * 24 + t.h) * 60 + t.mi;
    return GermanFormat::formatFloatGeneral(static_cast<double>(minutes) / 60.0);
}

QString MinutenToHHMM(int Minutes)
{
    // The hours do not wrap at a day: 135 gives "02:15" and 1500 gives "25:00". Minutes must not
    // be negative, as both the quotient and the remainder would carry the sign.
    return IntToStrZ2(Minutes / 60) + u':' + IntToStrZ2(Minutes % 60);
}

QString TimeEntryText(const QString &Text)
{
    const QString t = TrimBlanks(Text);
    // A lone colon counts as no entry. The placeholder is five characters wide, like "hh:mm".
    if (t.isEmpty() || t == QStringLiteral(":"))
        return QStringLiteral("_____");
    return HHMMToColonText(t);
}

QString HHMMToColonText(const QString &Text)
{
    // Normalising first guarantees at least four digits, so both cuts find their two: "730"
    // becomes "0730" and then "07:30".
    const QString n = HHMMNormieren(Text);
    return n.left(2) + u':' + n.mid(2, 2);
}

void ZeitraumText(bool ShowTimes, QString &Text, TDateTime Von, TDateTime Bis)
{
    Text.clear();
    if (Von.isZero())
        return;
    const QString von = GermanFormat::formatDate(Von);
    const TDateTime tV = Von.timePart();
    const qint64 msV = msOfDay(Von);
    const qint64 msB = msOfDay(Bis);

    // An end before the start counts as no end, which also covers a zero Bis with a start after
    // the epoch. Only the start is written.
    if (Bis < Von) {
        Text = von;
        if (ShowTimes || msV != 0)
            Text += u' ' + GermanFormat::formatTime(tV);
        return;
    }
    if (Von.days() == Bis.days()) {
        // On one day the date is written once: "05.03.2024 von 09:00 bis 11:30". Equal clock times
        // fall through to the single point in time below.
        if (msB > msV) {
            Text = von + QStringLiteral(" von ") + TimeToHHMM(Von) + QStringLiteral(" bis ")
                   + TimeToHHMM(Bis);
        } else {
            Text = von;
            if (ShowTimes || msV != 0)
                Text += u' ' + TimeToHHMM(Von);
        }
        return;
    }
    Text = von;
    // The last comparison makes both sides show or hide their times together. From midnight on
    // 05.03. to 12:00 on 07.03., msV is 0 but differs from msB, so the start is written with
    // "00:00". Times are left out only when both are midnight and ShowTimes is false.
    if (ShowTimes || msV != 0 || msV != msB)
        Text += u' ' + TimeToHHMM(Von);
    Text += QStringLiteral(" bis ") + GermanFormat::formatDate(Bis);
    if (ShowTimes || msB != 0 || msV != msB)
        Text += u' ' + TimeToHHMM(Bis);
}

// --- Ages and spans ---------------------------------------------------------------------

QString MonateText(int Months)
{
    if (Months == 1)
        return QStringLiteral("1 Monat");
    // Exactly 12 stays "12 Monate"; years begin at 13, which gives "1 Jahr 1 Monat". A rest of
    // zero is left out, so 24 gives "2 Jahre".
    if (Months > 12) {
        QString text = JahreText(Months / 12);
        const int rest = Months % 12;
        if (rest == 1)
            text += QStringLiteral(" 1 Monat");
        else if (rest > 1)
            text += u' ' + QString::number(rest) + QStringLiteral(" Monate");
        return text;
    }
    return QString::number(Months) + QStringLiteral(" Monate");
}

void AlterMonateText(QString &Text, TDateTime Von, TDateTime Bis)
{
    // Without both ends there is no span, so a missing date gives an empty text instead of an age
    // counted from the epoch.
    Text = (Von.isZero() || Bis.isZero()) ? QString() : MonateText(MonateZwischen(Von, Bis));
}

QString JahreText(int Years)
{
    if (Years == 1)
        return QStringLiteral("1 Jahr");
    return QString::number(Years) + QStringLiteral(" Jahre");
}

void AlterJahreText(QString &Text, TDateTime Geburt, TDateTime Stichtag)
{
    Text = Geburt.isZero() ? QString() : JahreText(AlterJahre(Geburt, Stichtag));
}

// --- Parsers ----------------------------------------------------------------------------

QString HHMMNormieren(const QString &Text)
{
    // The result is the hours, at least two digits, followed by the minutes, at least two digits.
    // Four digits are returned as they are, without a range check.
    bool digitsOnly = true;
    for (QChar c : Text)
        digitsOnly = digitsOnly && isAsciiDigit(c);
    if (digitsOnly && Text.size() == 4)
        return Text;
    if (Text.isEmpty())
        return QStringLiteral("0000");

    QString h;
    QString m;
    if (digitsOnly) {
        m = Text.right(2);
        // Text comparison serves here because both sides are digits. "730" keeps "30" as minutes.
        // For "75", 75 is no minute, so only "5" is kept and the result is "0750". For "8" even
        // the last digit cannot start a minute, so it becomes the hour: "0800".
        if (m > QStringLiteral("59")) {
            m = Text.right(1);
            if (m > QStringLiteral("5"))
                m.clear();
        }
        h = Text.left(Text.size() - m.size());
    } else {
        // The first character that is no digit ends the hours and later ones are skipped, so
        // "14:30:15" collects "3015" behind the hours. HHMMSSToTime relies on these extra digits
        // for its seconds.
        bool inMinutes = false;
        for (QChar c : Text) {
            if (!isAsciiDigit(c))
                inMinutes = true;
            else if (inMinutes)
                m += c;
            else
                h += c;
        }
    }
    // Hours are filled from the left and minutes from the right: "7:3" means 07:30. Neither call
    // shortens, so hours above 99 and trailing seconds survive.
    return PadLeftZero(h, 2) + PadRightZero(m, 2);
}

TDateTime HHMMToDauer(const QString &Text)
{
    const QString n = HHMMNormieren(Text);
    // The minutes are taken from the right end because the hours may have more than two digits.
    // "123:45" normalises to "12345": 123 hours make 5 days and 3 hours, plus 45 minutes.
    const int hours = GermanFormat::parseInt(n.left(n.size() - 2));
    const int minutes = GermanFormat::parseInt(n.right(2));
    return TDateTime(hours / 24) + TDateTime::encodeTime(hours % 24, minutes, 0).value();
}

TDateTime HHMMSSToTime(const QString &Text)
{
    const QString n = HHMMNormieren(Text);
    // Reads fixed positions. For "14:30" the third cut is empty and intDef makes the seconds 0.
    return TDateTime::encodeTime(intDef(n.mid(0, 2), 0), intDef(n.mid(2, 2), 0),
                                 intDef(n.mid(4, 2), 0));
}

TDateTime YYYYMMDDToDate(const QString &Text)
{
    // A wrong length gives the empty value, whereas eight characters that form no date go on to
    // parseInt and encodeDate, whose errors are not caught here.
    if (IsBlank(Text) || Text.size() != 8)
        return TDateTime();
    return TDateTime::encodeDate(GermanFormat::parseInt(Text.left(4)),
                                 GermanFormat::parseInt(Text.mid(4, 2)),
                                 GermanFormat::parseInt(Text.mid(6, 2)));
}

TDateTime YYYYMMToDate(const QString &Text)
{
    // Appending the day makes eight characters out of six: "202403" becomes 1 March 2024. Any
    // other length fails the length check of YYYYMMDDToDate and gives its empty value.
    return YYYYMMDDToDate(Text + QStringLiteral("01"));
}

TDateTime YYYYMMTextsToDate(const QString &YearText, const QString &MonthText)
{
    return YYYYMMToDate(YearText + MonthText);
}

TDateTime YearMonthToDate(int Year, int Month)
{
    return YYYYMMTextsToDate(QString::number(Year), IntToStrZ2(Month));
}

TDateTime ParseRfc822Date(const QString &Text)
{
    // "Tue, 05 Mar 2024 14:30:00 +0100": the weekday, when present, is field 0.
    const int first = Text.contains(u',') ? 1 : 0;
    const QChar blank(u' ');
    // A missing or unreadable day becomes 0, which no date has, so the parse ends here with the
    // empty value.
    const int day = intDef(GetCharField(Text, blank, first), 0);
    if (day == 0)
        return TDateTime();
    const QString monthField = TrimBlanks(GetCharField(Text, blank, first + 1));
    int month = 0;
    // Stops at the first match. An unknown name leaves month at 0, which the check before the
    // result refuses.
    for (int i = 0; i < 12 && month == 0; ++i) {
        if (SameTextTrim(MonatKuerzelEnglisch[i], monthField))
            month = i + 1;
    }
    int year = intDef(GetCharField(Text, blank, first + 2), 0);
    // Two-digit years are split at 50: 49 becomes 2049, 50 becomes 1950 and 99 becomes 1999. Years
    // from 100 on are taken as written.
    if (year < 50)
        year += 2000;
    else if (year < 100)
        year += 1900;
    const QString time = GetCharField(Text, blank, first + 3);
    const QChar colon(u':');
    // Qt builds an invalid QDate or QTime from impossible numbers without raising, so both can be
    // created before they are checked. Missing clock fields count as 0.
    const QDate date(year, month, day);
    const QTime clock(intDef(GetCharField(time, colon, 0), 0), intDef(GetCharField(time, colon, 1), 0),
                      intDef(GetCharField(time, colon, 2), 0));
    if (month == 0 || year < 1 || year > 9999 || !date.isValid() || !clock.isValid())
        return TDateTime();
    // Whole days plus the fraction of the day. The zone field behind the time takes no part, so
    // the result is the clock time as written in the text.
    return TDateTime(TDateTime::fromDate(date).value() + TDateTime::fromTime(clock).value());
}

TDateTime StrToDateDefault(const QString &Text, TDateTime Default)
{
    TDateTime value;
    // Empty and unreadable texts both end in Default, so a caller that must tell them apart has to
    // look at the text itself.
    if (Text.isEmpty() || !GermanFormat::tryParseDate(Text, value))
        return Default;
    return value;
}

TDateTime StrToDateTimeDefault(const QString &Text, TDateTime Default)
{
    TDateTime value;
    if (Text.isEmpty() || !GermanFormat::tryParseDateTime(Text, value))
        return Default;
    return value;
}
