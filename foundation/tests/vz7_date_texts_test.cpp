// Date and time texts and their parsers.

#include "vz7_date.h"

#include "Exceptions.h"
#include "GermanFormat.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace {

// Reads German day.month.year text, so the tables below can state their dates in the order the
// expected texts use.
TDateTime D(const char *text)
{
    return GermanFormat::parseDate(QString::fromLatin1(text));
}

// A date value counts days and holds the time of day as the fraction, so adding the encoded time
// to the date gives the full moment: noon adds 0.5, and 14:30 adds 870/1440 of a day.
TDateTime DT(const char *date, int h, int m, int s = 0, int ms = 0)
{
    return D(date) + TDateTime::encodeTime(h, m, s, ms).value();
}

// Comparing through this text works to the second, so a tiny rounding difference in the day
// fraction does not fail a check.
QString T(TDateTime value)
{
    return GermanFormat::formatDateTime(value);
}

}  // namespace

TEST(Vz7DateTexts, CompactDateTexts)
{
    // Day and month both have one digit here, so a missing leading zero would show in nearly every
    // row.
    const TDateTime d = D("05.03.2024");
    // A default-constructed value stands for "no date". The functions tried with it must give an
    // empty text, and the row with -3 shows that DateToYYYYMMDDOrEmpty treats negative day numbers
    // the same way.
    const TDateTime none;
    struct Case {
        QString actual;
        const char *expected;
    };
    // The week rows follow ISO weeks, where the Thursday decides the year. Monday 30.12.2024
    // shares its week with Thursday 2 January, so it is week 01 of 2025, while Friday 01.01.2021
    // still lies in week 53 of 2020. JahrZiffer counts the digits of the year from the left
    // starting at 1, so for 2024 digit 3 is "2", and position 5 gives an empty text. Sunday has
    // weekday number 0.
    const Case cases[] = {
        {DateToYYYYMMDD(d), "20240305"},
        {DateToYYYYMMDDOrEmpty(none), ""},
        {DateToYYYYMMDDOrEmpty(TDateTime(-3)), ""},
        {DateToYYMM(d), "2403"},
        {DateToYYYYMM(d), "202403"},
        {DateToYMDSep(QStringLiteral("-"), d), "2024-03-05"},
        {DateToYMSep(QStringLiteral("/"), d), "2024/03"},
        {DateToYMSepPlain(QStringLiteral("/"), D("05.03.0987")), "987/03"},
        {DateToYMSep(QStringLiteral("/"), D("05.03.0987")), "0987/03"},
        {DateToDDMMYY(d), "050324"},
        {DateToDDMMYYYY(d), "05032024"},
        {DateToDDMMYYYYOrEmpty(none), ""},
        {DateToDDMMYYDots(d), "05.03.24"},
        {DateToMMYYOrEmpty(d), "0324"},
        {DateToMMYYOrEmpty(none), ""},
        {DateToMMYYSlash(d), "03/24"},
        {DateToMMYYSlashOrEmpty(none), ""},
        {MonatJahrText(d), "03/2024"},
        {MonatJahrText(none), ""},
        {DateToYYYYWW(D("30.12.2024")), "202501"},
        {DateToYYYYWW(D("01.01.2021")), "202053"},
        {DateTimeToIsoText(DT("05.03.2024", 14, 30, 15)), "20240305T143015Z"},
        {DateTimeToFileStamp(DT("05.03.2024", 14, 30, 15)), "20240305_143015"},
        {DateToStrOrEmpty(d + 0.5), "05.03.2024"},
        {DateToStrOrEmpty(none), ""},
        {DateTimeToStrOrEmpty(DT("05.03.2024", 14, 30, 15)), "05.03.2024 14:30:15"},
        {DateTimeToStrOrEmpty(d), "05.03.2024"},
        {DateTimeToStrOrEmpty(none), ""},
        {YYYYMMToMonthYearText(QStringLiteral("20240315")), "03/2024"},
        {JahrTextOrEmpty(none), ""},
        {JahrZiffer3(d), "2"},
        {JahrZiffer4(d), "4"},
        {JahrZiffer(5, d), ""},
        {JahrZiffer1(none), ""},
        {TagZiffer1(d), "0"},
        {TagZiffer2(d), "5"},
        {TagZ2OrEmpty(none), ""},
        {MonatZ2OrEmpty(none), ""},
        {MonatZiffer2(d), "3"},
        {KalenderwocheZ2(D("08.01.2024")), "02"},
        {WochentagNrText(D("10.03.2024")), "0"},
    };
    // The texts were computed when the table was built, so an exception in one row ends the test
    // before the first comparison.
    for (const Case &c : cases)
        EXPECT_EQ(c.actual, QString::fromUtf8(c.expected));
}

TEST(Vz7DateTexts, PeriodCaptions)
{
    // November is in the fourth quarter, since (11 - 1) / 3 + 1 = 4, and in the second half of the
    // year.
    const TDateTime nov = D("15.11.2024");
    EXPECT_EQ(QuartalText(nov), "IV.Quartal 2024");
    EXPECT_EQ(QuartalText(D("01.01.2024")), "I.Quartal 2024");
    EXPECT_EQ(HalbjahrText(nov), "2. Halbjahr 2024");
    // The Kita half-years are uneven: January to July is seven months and August to December five.
    // A date in July therefore still belongs to the first span, unlike in HalbjahrText.
    EXPECT_EQ(KitaHalbjahrText(nov), "08/2024 - 12/2024");
    EXPECT_EQ(KitaHalbjahrText(D("15.07.2024")), "01/2024 - 07/2024");
    // The year in the caption is that of the ISO week, not that of the date. The same rule puts
    // 01.01.2016, a Friday, into week 53 of 2015 further down.
    EXPECT_EQ(KalenderwocheText(D("30.12.2024")), "01. Kalenderwoche 2025");
    EXPECT_EQ(QuartalTextSep(QStringLiteral(". Q. "), nov), "IV. Q. 2024");
    EXPECT_EQ(HalbjahrTextSep(QStringLiteral("/"), D("30.06.2024")), "1/2024");
    EXPECT_EQ(KalenderwocheTextSep(QStringLiteral(" KW "), D("01.01.2016")), "53 KW 2015");
    EXPECT_EQ(MonatNameJahrText(D("15.03.2024")), "März 2024");
    EXPECT_EQ(MonatNameJahrText(D("01.09.2024")), "September 2024");
    // A Kita year starts on 1 August. Dates up to the end of July carry the previous year in
    // front, so 15.07.2024 gives 2023/2024 and 01.08.2024 opens 2024/2025.
    EXPECT_EQ(KitajahrText(D("15.03.2024")), "2023/2024");
    EXPECT_EQ(KitajahrText(D("15.07.2024")), "2023/2024");
    EXPECT_EQ(KitajahrText(D("01.08.2024")), "2024/2025");
    // Both ends of the span are included, so the last month is the start plus 11: 03/2024 leads to
    // 02/2025. The thirteen-month texts add 12 and end in the same month one year later.
    EXPECT_EQ(ZwoelfMonateText(D("20.03.2024")), "03/2024 - 02/2025");
    EXPECT_EQ(ZwoelfMonateTextKurz(D("20.03.2024")), "03/2024-02/2025");
    EXPECT_EQ(DreizehnMonateText(D("20.03.2024")), "03/2024 - 03/2025");
    // Starting from the 31st guards the month arithmetic: the day must not push the end into a
    // neighbouring month.
    EXPECT_EQ(DreizehnMonateTextKurz(D("31.01.2024")), "01/2024-01/2025");
    // The span runs from the 15th of the date's month to the 14th of the next month. February 2024
    // has 29 days, but the fixed end day makes the month length irrelevant, and a December date
    // must carry into January of the next year.
    EXPECT_EQ(MonatsspanneAb15Text(D("20.02.2024")), "15.02.2024-14.03.2024");
    EXPECT_EQ(MonatsspanneAb15TextLang(D("20.12.2024")), "15.12.2024 - 14.01.2025");
    // The same idea with the 2nd as first day and the 1st of the following month as last day.
    EXPECT_EQ(MonatsspanneAb2Text(D("20.02.2024")), "02.02.2024-01.03.2024");
    EXPECT_EQ(MonatsspanneAb2TextLang(D("31.12.2024")), "02.12.2024 - 01.01.2025");
}

TEST(Vz7DateTexts, TimeAndDurationTexts)
{
    struct Case {
        QString actual;
        const char *expected;
    };
    // A duration does not wrap at 24 hours: 1.25 days is 30:00, and four days plus one minute is
    // 96:01. A value of -0.00001 days is under one second, rounds to zero minutes and must then
    // lose its minus sign. MonateText splits from twelve months on, so 26 = 2 * 12 + 2 gives years
    // and months, while a remainder of zero is left out.
    const Case cases[] = {
        {TimeToHHMM(DT("05.03.2024", 9, 5)), "09:05"},
        {TimeToHMSep(QStringLiteral("."), TDateTime(-0.5)), "-12.00"},
        {TimePartToHMSep(QStringLiteral(":"), D("05.03.2024")), ""},
        {UhrzeitText(DT("05.03.2024", 14, 30)), "14.30 Uhr"},
        {UhrzeitText(D("05.03.2024")), ""},
        {TimeToHHNNSS(DT("05.03.2024", 7, 8, 9)), "070809"},
        {TimeToHHNNSSColon(DT("05.03.2024", 7, 8, 9)), "07:08:09"},
        {TimeToHHNNSSZZZ(DT("05.03.2024", 7, 8, 9, 45)), "07:08:09:045"},
        {TimeToSekundenText(TDateTime::encodeTime(20, 0, 0, 5)), "72000,005"},
        {TimeToHHNNSS(TDateTime(86399999.6 / 86400000.0)), "000000"},  // rounds to the next day
        {DauerText(TDateTime(1.25)), "30:00"},
        {DauerText(TDateTime(-0.5)), "-12:00"},
        {DauerText(TDateTime(0)), "00:00"},
        {DauerText(TDateTime(-0.00001)), "00:00"},
        {DauerText(TDateTime(4.0 + 1.0 / 24 / 60)), "96:01"},
        {StundenDezimalText(TDateTime(90.0 / 1440)), "1,5"},
        {StundenDezimalText(TDateTime(-1.0)), "24"},
        {MinutenToHHMM(135), "02:15"},
        {MinutenToHHMM(0), "00:00"},
        {TimeEntryText(QStringLiteral("  ")), "_____"},
        {TimeEntryText(QStringLiteral(":")), "_____"},
        {TimeEntryText(QStringLiteral("930")), "09:30"},
        {TimeEntryText(QStringLiteral(" 8 Uhr ")), "08:00"},
        {HHMMToColonText(QStringLiteral("1245")), "12:45"},
        {MonateText(0), "0 Monate"},
        {MonateText(1), "1 Monat"},
        {MonateText(12), "12 Monate"},
        {MonateText(13), "1 Jahr 1 Monat"},
        {MonateText(24), "2 Jahre"},
        {MonateText(26), "2 Jahre 2 Monate"},
        {MonateText(-3), "-3 Monate"},
        {JahreText(1), "1 Jahr"},
        {JahreText(0), "0 Jahre"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.actual, QString::fromUtf8(c.expected));

    // The variable starts with other content, so the check proves that a missing birth date clears
    // the text instead of leaving it alone.
    QString text = QStringLiteral("vorher");
    AlterMonateText(text, TDateTime(), D("01.01.2024"));
    EXPECT_EQ(text, "");
    // From 15.01.2022 thirteen full months end on 15.02.2023, and the fourteenth would need
    // 15.03.2023. On 14.03.2023 the age is therefore still one year and one month.
    AlterMonateText(text, D("15.01.2022"), D("14.03.2023"));
    EXPECT_EQ(text, "1 Jahr 1 Monat");
    // Someone born on 29 February completes a year on 28 February when the year has no leap day.
    AlterJahreText(text, D("29.02.2020"), D("28.02.2023"));
    EXPECT_EQ(text, "3 Jahre");
    AlterJahreText(text, TDateTime(), D("28.02.2023"));
    EXPECT_EQ(text, "");
}

TEST(Vz7DateTexts, AppointmentSpans)
{
    struct Case {
        bool showTimes;
        TDateTime von;
        TDateTime bis;
        const char *expected;
    };
    // Midnight on both sides counts as "no time given" and is hidden unless showTimes is set. One
    // time other than midnight is enough to show both, which is why an end at midnight appears as
    // 00:00 in the mixed row. On a single day the date is written once, and equal times collapse
    // to one. Without an end only the start is written, with seconds, and without a start the
    // result is empty.
    const Case cases[] = {
        {false, DT("05.03.2024", 9, 0), DT("05.03.2024", 10, 30), "05.03.2024 von 09:00 bis 10:30"},
        {false, DT("05.03.2024", 9, 0), DT("05.03.2024", 9, 0), "05.03.2024 09:00"},
        {false, D("05.03.2024"), D("05.03.2024"), "05.03.2024"},
        {true, D("05.03.2024"), D("05.03.2024"), "05.03.2024 00:00"},
        {false, D("01.03.2024"), D("03.03.2024"), "01.03.2024 bis 03.03.2024"},
        {true, D("01.03.2024"), D("03.03.2024"), "01.03.2024 00:00 bis 03.03.2024 00:00"},
        {false, DT("01.03.2024", 9, 0), DT("03.03.2024", 9, 0), "01.03.2024 09:00 bis 03.03.2024 09:00"},
        {false, DT("01.03.2024", 9, 0), D("03.03.2024"), "01.03.2024 09:00 bis 03.03.2024 00:00"},
        {false, DT("05.03.2024", 9, 0), TDateTime(), "05.03.2024 09:00:00"},  // no end
        {false, D("05.03.2024"), TDateTime(), "05.03.2024"},
        {true, TDateTime(), D("05.03.2024"), ""},
    };
    for (const Case &c : cases) {
        // The old content must be gone even in the row that expects an empty text.
        QString text = QStringLiteral("vorher");
        ZeitraumText(c.showTimes, text, c.von, c.bis);
        EXPECT_EQ(text, QString::fromLatin1(c.expected));
    }
}

TEST(Vz7DateTexts, TimeEntriesAreNormalised)
{
    // Characters other than digits are dropped first, then short entries are filled up to four
    // digits. Where zeros go depends on whether the minutes stay below 60: "950" becomes 0950, but
    // "975" cannot be 9:75 and becomes 9750, just as "12" gives 0012 and "68" gives 6800. Longer
    // entries keep their digits. The result need not be a valid time of day, as 9999 shows.
    const std::pair<const char *, const char *> cases[] = {
        {"0930", "0930"}, {"", "0000"},      {"930", "0930"},       {"950", "0950"},
        {"975", "9750"},  {"3", "0030"},     {"7", "0700"},         {"12", "0012"},
        {"68", "6800"},   {"123456", "123456"}, {"9:3", "0930"},   {"12.45", "1245"},
        {"8 Uhr", "0800"}, {"123:45", "12345"}, {":", "0000"},     {"9999", "9999"},
    };
    for (const auto &[input, expected] : cases)
        EXPECT_EQ(HHMMNormieren(QString::fromLatin1(input)), QString::fromLatin1(expected)) << input;
}

TEST(Vz7DateTexts, ParsersReadTextsBack)
{
    // Thirty hours are exactly 1.25 days, a value a double holds without rounding, so an exact
    // comparison works.
    EXPECT_EQ(HHMMToDauer(QStringLiteral("3000")).value(), 1.25);
    // Adding one day moves the bare time onto 31.12.1899, the day after day zero, so that T has a
    // real date to write.
    EXPECT_EQ(T(TDateTime(1) + HHMMToDauer(QStringLiteral("9:30")).value()), "31.12.1899 09:30:00");
    EXPECT_EQ(T(TDateTime(1) + HHMMSSToTime(QStringLiteral("1230")).value()), "31.12.1899 12:30:00");
    EXPECT_EQ(T(TDateTime(1) + HHMMSSToTime(QStringLiteral("123456")).value()), "31.12.1899 12:34:56");
    // A text of the wrong length or of blanks means "no date" and gives zero. Only a text of full
    // length with impossible content raises, as the test for bad input shows.
    EXPECT_EQ(YYYYMMDDToDate(QStringLiteral("2024031")), TDateTime());
    EXPECT_EQ(YYYYMMDDToDate(QStringLiteral("        ")), TDateTime());
    EXPECT_EQ(YYYYMMDDToDate(QStringLiteral("20240229")), D("29.02.2024"));
    EXPECT_EQ(YYYYMMToDate(QStringLiteral("202402")), D("01.02.2024"));
    EXPECT_EQ(YYYYMMToDate(QString()), TDateTime());
    EXPECT_EQ(YYYYMMTextsToDate(QStringLiteral("2024"), QStringLiteral("11")), D("01.11.2024"));
    EXPECT_EQ(YearMonthToDate(2024, 3), D("01.03.2024"));

    // The default of 7 differs from zero, so a fallback cannot be confused with an empty date.
    EXPECT_EQ(StrToDateDefault(QStringLiteral("05.03.2024"), TDateTime(7)), D("05.03.2024"));
    EXPECT_EQ(StrToDateDefault(QString(), TDateTime(7)), TDateTime(7));
    EXPECT_EQ(StrToDateDefault(QStringLiteral("31.02.2024"), TDateTime(7)), TDateTime(7));
    EXPECT_EQ(StrToDateTimeDefault(QStringLiteral("05.03.2024 14:30"), TDateTime(7)), DT("05.03.2024", 14, 30));
    EXPECT_EQ(StrToDateTimeDefault(QStringLiteral("05.03.2024 25:00"), TDateTime(7)), TDateTime(7));

    // Date and time texts read back to the same value.
    for (const TDateTime v : {DT("29.02.2024", 23, 59, 59), DT("01.01.2000", 0, 0, 1), D("31.12.2099")}) {
        // The compact text holds no time, so only the date part can come back.
        EXPECT_EQ(YYYYMMDDToDate(DateToYYYYMMDD(v)), v.datePart());
        EXPECT_EQ(StrToDateTimeDefault(DateTimeToStrOrEmpty(v), TDateTime()), v);
        // The time cut from a full date has lost some low bits to the large day number, while the
        // parsed time has not. The tolerance of 1e-9 days is about 0.09 milliseconds.
        EXPECT_NEAR(HHMMSSToTime(TimeToHHNNSS(v)).value(), v.timePart().value(), 1e-9);
    }
}

TEST(Vz7DateTexts, BadInputRaisesOrGivesTheDocumentedValue)
{
    EXPECT_THROW(YYYYMMDDToDate(QStringLiteral("20241301")), EConvertError);
    EXPECT_THROW(YYYYMMDDToDate(QStringLiteral("2024ab01")), EConvertError);
    EXPECT_THROW(YYYYMMToDate(QStringLiteral("202400")), EConvertError);
    EXPECT_THROW(HHMMToDauer(QStringLiteral("1:75")), EConvertError);
    // Here the text is a time of day, so hour 25 raises, whereas HHMMToDauer accepts 30 hours as a
    // duration.
    EXPECT_THROW(HHMMSSToTime(QStringLiteral("2500")), EConvertError);
    EXPECT_THROW(HHMMSSToTime(QStringLiteral("1261")), EConvertError);

    struct Mail {
        const char *header;
        const char *expected;  // empty: 0
    };
    // The zone offset is not applied: 14:30 +0100 stays 14:30. Of the two-digit years, 24 becomes
    // 2024 and 99 becomes 1999. Month names are English in either case, so "Mrz" fails. Unlike the
    // parsers above, bad input gives zero here and does not raise.
    const Mail mails[] = {
        {"Tue, 05 Mar 2024 14:30:00 +0100", "05.03.2024 14:30:00"},
        {"05 Mar 2024 14:30:00", "05.03.2024 14:30:00"},
        {"Tue, 05 mar 2024 14:30 +0100", "05.03.2024 14:30:00"},
        {"Tue, 05 Mar 24 14:30:00 +0100", "05.03.2024 14:30:00"},
        {"Fri, 05 Mar 99 14:30:00 +0100", "05.03.1999 14:30:00"},
        {"Tue, 05 Mrz 2024 14:30:00 +0100", ""},
        {"Sat, 31 Feb 2024 14:30:00 +0100", ""},
        {"Tue, 00 Mar 2024 14:30:00 +0100", ""},
        {"Tue, 05 Mar 2024 25:30:00 +0100", ""},
        {"", ""},
        {"kein Datum", ""},
    };
    for (const Mail &m : mails) {
        const TDateTime v = ParseRfc822Date(QString::fromLatin1(m.header));
        // The first character tells whether a date is expected. Zero has to be compared as a
        // value, because T would turn it into a date text.
        if (*m.expected)
            EXPECT_EQ(T(v), QString::fromLatin1(m.expected)) << m.header;
        else
            EXPECT_EQ(v, TDateTime()) << m.header;
    }
}
