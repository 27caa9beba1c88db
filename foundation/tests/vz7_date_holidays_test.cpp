// Public holidays, working days, the calendar day and the school-entry rules.

#include "vz7_date.h"

#include "GermanFormat.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// Reads a "dd.mm.yyyy" literal, so the tables below can hold plain text. The literals are pure
// ASCII, which is why Latin-1 is enough here, unlike for the holiday names further down.
TDateTime D(const char *text)
{
    return GermanFormat::parseDate(QString::fromLatin1(text));
}

// Turns a result back into text, so a failed comparison prints a readable date instead of a day
// number.
QString T(TDateTime value)
{
    return GermanFormat::formatDate(value);
}

QString holiday(const char *date, TBundesLand state)
{
    // The preset text shows whether FeiertagName writes its out parameter on ordinary days too. If
    // it left the name untouched there, the cases that expect an empty string would see "vorher"
    // and fail.
    QString name = QStringLiteral("vorher");
    FeiertagName(state, name, D(date));
    return name;
}

// An independent Easter computus (Meeus/Jones/Butcher) as the oracle.
QDate easterOracle(int y)
{
    // Integer arithmetic throughout; the truncating divisions are part of the method. For 2024:
    // a=10, b=20, c=24, d=5, e=0, then f=1, g=6, h=214%30=4, i=6, k=0, l=40%7=5 and m=0.
    const int a = y % 19, b = y / 100, c = y % 100, d = b / 4, e = b % 4;
    const int f = (b + 8) / 25, g = (b - f + 1) / 3, h = (19 * a + b - d - g + 15) % 30;
    const int i = c / 4, k = c % 4, l = (32 + 2 * e + 2 * i - h - k) % 7;
    const int m = (a + 11 * h + 22 * l) / 451;
    // Month and day are the quotient and remainder of the same sum. For 2024 it is 4+5+114=123, so
    // the month is 3 and the day is 30+1=31: the 31st of March.
    const int month = (h + l - 7 * m + 114) / 31;
    const int day = (h + l - 7 * m + 114) % 31 + 1;
    return QDate(y, month, day);
}

}  // namespace

TEST(Vz7DateHolidays, EasterSunday)
{
    // Fixed dates that depend on neither computation, so an error shared by OsterTag and the
    // oracle would still show. They include both ends of the possible range: 22.03 in 1818 and
    // 2285, 25.04 in 1943 and 2038.
    const std::pair<int, const char *> known[] = {
        {1995, "16.04.1995"}, {2000, "23.04.2000"}, {2008, "23.03.2008"}, {2011, "24.04.2011"},
        {2019, "21.04.2019"}, {2024, "31.03.2024"}, {2025, "20.04.2025"}, {2038, "25.04.2038"},
        {1818, "22.03.1818"}, {2285, "22.03.2285"}, {1943, "25.04.1943"},
    };
    // OsterTag yields a day of the year, not a date. DatumAusTagImJahr has to turn it into one, so
    // a failure here can come from either routine.
    for (const auto &[year, date] : known)
        EXPECT_EQ(T(DatumAusTagImJahr(year, OsterTag(year))), date) << year;
    // The day number includes the leap day: 31+29+31=91 for 31.03.2024, but 31+28+31+20=110 for
    // 20.04.2025.
    EXPECT_EQ(OsterTag(2024), 91);
    EXPECT_EQ(OsterTag(2025), 110);
    // ASSERT stops at the first wrong year; a broken formula would otherwise report thousands of
    // them.
    for (int year = 1583; year <= 4099; ++year)
        ASSERT_EQ(DatumAusTagImJahr(year, OsterTag(year)), TDateTime::fromDate(easterOracle(year))) << year;
}

// Every state's holidays of a year, as "dd.mm" in calendar order, against the law. The
// eleven days common to all states are checked and then left out; the rest must match the
// state's row. FL stands for Fronleichnam, BB for Buß- und Bettag of that year.
TEST(Vz7DateHolidays, HolidaySetsOfAllStatesOverTheYearsOfChange)
{
    // The dates are "dd.mm" without the year, which is appended where a full date is needed.
    struct Year {
        int year;
        const char *easter;
        const char *fronleichnam;
        const char *bussUndBettag;
    };
    // The position in this table is the column index into Row::extras. Inserting or reordering a
    // year means changing each state's row in the same way.
    const Year years[] = {
        {1995, "16.04", "15.06", "22.11"}, {2017, "16.04", "15.06", "22.11"},
        {2018, "01.04", "31.05", "21.11"}, {2019, "21.04", "20.06", "20.11"},
        {2020, "12.04", "11.06", "18.11"}, {2023, "09.04", "08.06", "22.11"},
        {2025, "20.04", "19.06", "19.11"}, {2035, "25.03", "24.05", "21.11"},
    };
    struct Row {
        TBundesLand state;
        // The cells must be in calendar order, because they are later compared as one joined
        // string. A row with fewer than eight cells still compiles: the rest become null pointers,
        // which read as "no extra holidays".
        const char *extras[8];  // per year of the table above
    };
    // clang-format off
    const Row rows[] = {
        {blBW, {"06.01 FL 01.11", "06.01 FL 31.10 01.11", "06.01 FL 01.11", "06.01 FL 01.11", "06.01 FL 01.11", "06.01 FL 01.11", "06.01 FL 01.11", "06.01 FL 01.11"}},
        {blBY, {"06.01 FL 15.08 01.11", "06.01 FL 15.08 31.10 01.11", "06.01 FL 15.08 01.11", "06.01 FL 15.08 01.11", "06.01 FL 15.08 01.11", "06.01 FL 15.08 01.11", "06.01 FL 15.08 01.11", "06.01 FL 15.08 01.11"}},
        {blBE, {"", "31.10", "", "08.03", "08.03 08.05", "08.03", "08.03 08.05", "08.03"}},
        {blBB, {"31.10", "31.10", "31.10", "31.10", "31.10", "31.10", "31.10", "31.10"}},
        {blHB, {"", "31.10", "31.10", "31.10", "31.10", "31.10", "31.10", "31.10"}},
        {blHH, {"", "31.10", "31.10", "31.10", "31.10", "31.10", "31.10", "31.10"}},
        {blHE, {"FL", "FL 31.10", "FL", "FL", "FL", "FL", "FL", "FL"}},
        {blMV, {"31.10", "31.10", "31.10", "31.10", "31.10", "08.03 31.10", "08.03 31.10", "08.03 31.10"}},
        {blNI, {"", "31.10", "31.10", "31.10", "31.10", "31.10", "31.10", "31.10"}},
        {blNW, {"FL 01.11", "FL 31.10 01.11", "FL 01.11", "FL 01.11", "FL 01.11", "FL 01.11", "FL 01.11", "FL 01.11"}},
        {blRP, {"FL 01.11", "FL 31.10 01.11", "FL 01.11", "FL 01.11", "FL 01.11", "FL 01.11", "FL 01.11", "FL 01.11"}},
        {blSL, {"FL 15.08 01.11", "FL 15.08 31.10 01.11", "FL 15.08 01.11", "FL 15.08 01.11", "FL 15.08 01.11", "FL 15.08 01.11", "FL 15.08 01.11", "FL 15.08 01.11"}},
        {blSN, {"31.10 BB", "31.10 BB", "31.10 BB", "31.10 BB", "31.10 BB", "31.10 BB", "31.10 BB", "31.10 BB"}},
        {blST, {"06.01 31.10", "06.01 31.10", "06.01 31.10", "06.01 31.10", "06.01 31.10", "06.01 31.10", "06.01 31.10", "06.01 31.10"}},
        {blSH, {"", "31.10", "31.10", "31.10", "31.10", "31.10", "31.10", "31.10"}},
        {blTH, {"31.10", "31.10", "31.10", "20.09 31.10", "20.09 31.10", "20.09 31.10", "20.09 31.10", "20.09 31.10"}},
    };
    // clang-format on
    ASSERT_EQ(std::size(rows), 16u);

    // The bound is written out and has to match both the number of years and the width of
    // Row::extras.
    for (int y = 0; y < 8; ++y) {
        const Year &year = years[y];
        // Builds the full date, such as "16.04" + "." + "1995", so that day offsets can be added
        // to it.
        const TDateTime e = GermanFormat::parseDate(QString::fromLatin1(year.easter) + u'.'
                                                    + QString::number(year.year));
        // The five common holidays with a fixed date; the loop below adds the six that move with
        // Easter.
        QStringList common = {QStringLiteral("01.01"), QStringLiteral("01.05"),
                              QStringLiteral("03.10"), QStringLiteral("25.12"),
                              QStringLiteral("26.12")};
        // Good Friday, Easter Sunday and Monday, Ascension, Whit Sunday and Whit Monday. For 2025
        // these are 18.04, 20.04, 21.04, 29.05, 08.06 and 09.06. A year with Easter on 23.03, such
        // as 2008, does not fit this list: Ascension falls on 01.05, the date would be in it
        // twice, and the walk below strikes it off once.
        for (int offset : {-2, 0, 1, 39, 49, 50})
            common << T(e + offset).left(5);
        for (const Row &row : rows) {
            QStringList expected;
            // SkipEmptyParts matters for the empty cells: without it, "" would split into one
            // empty token instead of none.
            for (const QString &token : QString::fromLatin1(row.extras[y]).split(u' ', Qt::SkipEmptyParts)) {
                // The two movable extras are looked up per year, so a state's row can repeat the
                // same token across the columns.
                if (token == u"FL")
                    expected << QString::fromLatin1(year.fronleichnam);
                else if (token == u"BB")
                    expected << QString::fromLatin1(year.bussUndBettag);
                else
                    expected << token;
            }
            QStringList actual;
            // A fresh copy for each state, because the walk below consumes it.
            QStringList missingCommon = common;
            const int days = TageImJahr(year.year);
            // Walks day numbers rather than dates. TageImJahr sets the end, so 31.12 is reached in
            // the leap year 2020 as day 366 too.
            for (int n = 1; n <= days; ++n) {
                // Declared inside the loop so that no name from the previous day can carry over.
                QString name;
                FeiertagNameJT(year.year, n, row.state, name);
                if (name.isEmpty())
                    continue;
                const QString day = T(DatumAusTagImJahr(year.year, n)).left(5);
                // removeOne reports whether the day was still on the common list. If so it is
                // struck off; otherwise it counts as a holiday particular to this state. A common
                // day therefore never reaches the comparison with the row.
                if (!missingCommon.removeOne(day))
                    actual << day;
            }
            // Whatever is left was a common holiday that the routine did not recognise for this
            // state.
            EXPECT_TRUE(missingCommon.isEmpty())
                << BundeslandKuerzel(row.state).toStdString() << " " << year.year << " lacks "
                << missingCommon.join(u' ').toStdString();
            // Comparing the joined text checks missing days, surplus days and their order at once,
            // and a failure shows both complete lists.
            EXPECT_EQ(actual.join(u' '), expected.join(u' '))
                << BundeslandKuerzel(row.state).toStdString() << " " << year.year;
        }
    }
}

TEST(Vz7DateHolidays, HolidayNames)
{
    // An empty name means that the day is no holiday in that state.
    struct Case {
        const char *date;
        TBundesLand state;
        const char *name;
    };
    // Many entries come in pairs that differ in one thing: the same day in two states, or the same
    // state just before and after a change of law. Buß- und Bettag is the Wednesday before 23.11,
    // so it moves between 16.11 (2016) and 22.11 (2023); both ends are covered.
    const Case cases[] = {
        {"29.03.2024", blHB, "Karfreitag"},
        {"31.03.2024", blHB, "Ostersonntag"},
        {"09.05.2024", blSH, "Himmelfahrt"},
        {"20.05.2024", blBE, "Pfingstmontag"},
        {"30.05.2024", blNW, "Fronleichnam"},
        {"30.05.2024", blNI, ""},
        {"01.05.2008", blBY, "Himmelfahrt"},  // the movable feast wins over Maifeiertag
        {"01.05.2024", blBY, "Maifeiertag"},
        {"03.10.2024", blTH, "Tag der Einheit"},
        {"26.12.2024", blHH, "Weihnachten"},
        {"20.11.2024", blSN, "Buß-und Bettag"},
        {"20.11.2024", blBY, ""},
        {"22.11.2023", blSN, "Buß-und Bettag"},  // 22.11 itself is a Wednesday
        {"16.11.2016", blSN, "Buß-und Bettag"},
        {"31.10.2024", blTH, "Reformationstag"},
        {"31.10.2024", blHE, ""},
        {"06.01.2024", blST, "Heilige Drei Könige"},
        {"15.08.2024", blSL, "Mariä Aufnahme"},
        {"15.08.2024", blBW, ""},
        {"01.11.2024", blRP, "Allerheiligen"},
        // Statutory changes since 2017.
        {"31.10.2017", blHE, "Reformationstag"},
        {"31.10.2016", blHB, ""},
        {"31.10.2018", blNI, "Reformationstag"},
        {"31.10.2018", blBE, ""},
        {"08.03.2018", blBE, ""},
        {"08.03.2019", blBE, "Frauentag"},
        {"08.03.2022", blMV, ""},
        {"08.03.2023", blMV, "Frauentag"},
        {"20.09.2018", blTH, ""},
        {"20.09.2019", blTH, "Weltkindertag"},
        {"08.05.2020", blBE, "Tag der Befreiung"},
        {"08.05.2021", blBE, ""},
        {"08.05.2025", blBE, "Tag der Befreiung"},
        {"08.05.2025", blBB, ""},
        {"15.03.2024", blBW, ""},
    };
    // The names contain umlauts and ß and so need fromUtf8; Latin-1 would split each of them into
    // two characters.
    for (const Case &c : cases)
        EXPECT_EQ(holiday(c.date, c.state), QString::fromUtf8(c.name)) << c.date << " " << int(c.state);

    // A state id outside the table keeps only the holidays common to all states.
    const auto unknown = static_cast<TBundesLand>(16);
    EXPECT_EQ(holiday("25.12.2024", unknown), "Weihnachten");
    EXPECT_EQ(holiday("30.05.2024", unknown), "");
    EXPECT_EQ(holiday("31.10.2024", unknown), "");
    EXPECT_EQ(holiday("20.11.2024", unknown), "");
    // The label lookups answer an unknown id with the BW texts. The holiday lookup does not borrow
    // BW's days in the same way: Fronleichnam is in the BW row above, yet 30.05.2024 stays empty
    // here.
    EXPECT_EQ(BundeslandKuerzel(unknown), "BW");
    EXPECT_EQ(BundeslandName(unknown), "Baden-Württemberg");
    EXPECT_EQ(BundeslandKuerzel(blSH), "SH");
    EXPECT_EQ(BundeslandName(blTH), "Thüringen");
}

TEST(Vz7DateHolidays, DayMarkersAndWorkingDayTests)
{
    // One variable serves all the calls on purpose. After "FT", the second call has to clear it,
    // as 25.12.2024 is a Wednesday and has no marker once holidays are switched off.
    QString marker;
    TagesKennung(2024, 12, 25, true, blNW, marker);
    EXPECT_EQ(marker, "FT");
    TagesKennung(2024, 12, 25, false, blNW, marker);
    EXPECT_EQ(marker, "");
    // A holiday outranks the weekday: Easter Sunday gives "FT" while holidays are requested, and
    // falls back to "So" when they are not.
    TagesKennungDatum(true, blNW, marker, D("31.03.2024"));  // Easter Sunday
    EXPECT_EQ(marker, "FT");
    TagesKennungDatum(false, blNW, marker, D("31.03.2024"));
    EXPECT_EQ(marker, "So");
    TagesKennungDatum(true, blNW, marker, D("30.03.2024"));
    EXPECT_EQ(marker, "Sa");
    EXPECT_EQ(WochentagName(D("07.03.2024")), "Donnerstag");
    // The trailing blanks belong to the result. Code that compares or joins the name has to expect
    // them.
    EXPECT_EQ(WochentagName(D("10.03.2024")), "Sonntag  ");

    const TDateTime saturday = D("16.03.2024");
    // The first argument is the Modus. With 2 a Saturday is no working day; with 1 and 0 it is
    // one.
    EXPECT_FALSE(IsArbeitstag(2, blBW, saturday));
    EXPECT_TRUE(IsArbeitstag(1, blBW, saturday));
    EXPECT_TRUE(IsArbeitstag(0, blBW, saturday));
    // Modus 1 still rules out the Sunday, and Modus 0 rules out the holiday although it is a
    // Wednesday.
    EXPECT_FALSE(IsArbeitstag(1, blBW, D("17.03.2024")));
    EXPECT_FALSE(IsArbeitstag(0, blBW, D("25.12.2024")));
    // A Modus outside 0 to 2 applies no exclusion, so even Christmas Day counts.
    EXPECT_TRUE(IsArbeitstag(7, blBW, D("25.12.2024")));
    EXPECT_TRUE(IsArbeitstag(-1, blBW, D("25.12.2024")));

    // A holiday in some of the states is enough to rule the day out: 06.01.2025 is a Monday and an
    // ordinary working day in NW, for example.
    EXPECT_FALSE(IsWerktagUeberall(D("06.01.2025")));  // a holiday in BW only
    EXPECT_EQ(T(NaechsterWerktagUeberall(D("06.01.2025"))), "07.01.2025");
    // From a Saturday the search passes the Sunday and 26.12, a Monday, and stops on Tuesday
    // 27.12.
    EXPECT_EQ(T(NaechsterWerktagUeberall(D("24.12.2022"))), "27.12.2022");
    // In 2017 31.10 was a holiday in all states and 01.11 is one in some, so two days in a row are
    // skipped.
    EXPECT_EQ(T(NaechsterWerktagUeberall(D("31.10.2017"))), "02.11.2017");
    // The start day itself qualifies: a Tuesday without a holiday comes back unchanged.
    EXPECT_EQ(T(NaechsterWerktagUeberall(D("19.03.2024"))), "19.03.2024");
}

TEST(Vz7DateHolidays, WorkingDayCountsInEachMode)
{
    // December 2024 in NW: Christmas on Wednesday and Thursday, five Sundays, four Saturdays.
    // March 2024 in BE: Frauentag and Good Friday on Fridays, Easter Sunday on the 31st.
    struct Month {
        TBundesLand state;
        const char *date;
        int modes[4];  // Modus 0, 1, 2 and an unknown Modus
    };
    // Modus 0 takes off the holidays, 1 also the Sundays, 2 also the Saturdays. A holiday on a
    // Sunday is taken off once: for BE in March 2024, 31-3=28, then four Sundays besides Easter
    // make 24, and five Saturdays make 19. The dates lie at the start, middle or end of the month,
    // since the whole month is meant.
    const Month months[] = {
        {blNW, "15.12.2024", {29, 24, 20, 31}},
        {blBE, "01.03.2024", {28, 24, 19, 31}},
        {blBB, "31.03.2024", {29, 25, 20, 31}},
        {blBE, "10.03.2018", {30, 26, 21, 31}},  // the year before Frauentag
        {blBW, "01.01.2025", {29, 25, 21, 31}},
    };
    for (const Month &m : months) {
        // The fourth value stands for an unknown Modus, which yields the full length of the month.
        const int modus[4] = {0, 1, 2, 7};
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(ArbeitstageImMonat(modus[i], m.state, D(m.date)), m.modes[i])
                << m.date << " Modus " << modus[i];
        // WerktageImMonat must agree with Modus 2, so it shares that column.
        EXPECT_EQ(WerktageImMonat(m.state, D(m.date)), m.modes[2]) << m.date;
    }

    struct Span {
        TBundesLand state;
        const char *von;
        const char *bis;
        int days;
    };
    // Both ends count, so one working day taken alone gives 1; a reversed span gives 0, not a
    // negative number. For BW over the turn of the year: 23, 24, 27, 30 and 31 December, then 2, 3
    // and 7 January, which makes 8.
    const Span spans[] = {
        {blNW, "01.12.2024", "31.12.2024", 20},
        {blBW, "23.12.2024", "07.01.2025", 8},  // across the year end, 06.01 a holiday in BW
        {blBE, "23.12.2024", "07.01.2025", 9},
        {blBE, "28.02.2024", "08.03.2024", 7},  // across the month end of a leap February
        {blBB, "28.02.2024", "08.03.2024", 8},
        {blBB, "08.03.2024", "08.03.2024", 1},
        {blBB, "09.03.2024", "08.03.2024", 0},
    };
    for (const Span &s : spans)
        EXPECT_EQ(WerktageZwischen(s.state, D(s.von), D(s.bis)), s.days) << s.von << "-" << s.bis;
}

TEST(Vz7DateHolidays, CalendarDayRecordAndObject)
{
    TvzkKalenderTagRecord rec;
    // This Monday is chosen because its calendar year and week year differ: its week has its
    // Thursday on 02.01.2025 and so is week 1 of 2025, while Year stays 2024. As 2024 is a leap
    // year, the day before the last is number 365.
    FillKalenderTagRecord(blSN, rec, D("30.12.2024"));
    EXPECT_EQ(rec.Date, D("30.12.2024"));
    EXPECT_EQ(rec.State, blSN);
    EXPECT_EQ(rec.Day, 30);
    EXPECT_EQ(rec.Month, 12);
    EXPECT_EQ(rec.Year, 2024);
    EXPECT_EQ(rec.Week, 1);
    EXPECT_EQ(rec.WeekYear, 2025);
    EXPECT_EQ(rec.WeekText, "01/2025");
    EXPECT_EQ(rec.DayOfYear, 365);
    EXPECT_EQ(rec.DaysInMonth, 31);
    EXPECT_EQ(rec.Weekday, 1);
    EXPECT_TRUE(rec.IsWorkingDay);
    EXPECT_FALSE(rec.IsHoliday);
    EXPECT_EQ(rec.DateText, "30.12.2024");
    EXPECT_EQ(rec.WeekdayLong, "Montag   ");
    EXPECT_EQ(rec.WeekdayShort, "Mo");

    // The object takes state and date in its constructor, and its fields can be read at once. The
    // state decides the outcome: the same Wednesday is no holiday in BY, as the name cases above
    // show.
    const TvzkKalendertagObj day(blSN, D("20.11.2024"));
    EXPECT_TRUE(day.IsHoliday);
    EXPECT_FALSE(day.IsWorkingDay);
    EXPECT_EQ(day.HolidayName, "Buß-und Bettag");
    EXPECT_EQ(day.WeekdayShort, "Mi");
    EXPECT_EQ(day.WeekText, "47/2024");

    // A Sunday that is also New Year's Day sets both flags; neither hides the other. Its week
    // still belongs to 2022.
    const TvzkKalendertagObj sunday(blBY, D("01.01.2023"));
    EXPECT_TRUE(sunday.IsSunday);
    EXPECT_TRUE(sunday.IsHoliday);
    EXPECT_EQ(sunday.WeekText, "52/2022");
}

// The rules per state, picked by the stored 1-based state number the way the data layer
// picks them.
TEST(Vz7DateHolidays, SchoolEntryAndCareEndPerState)
{
    using Entry = TDateTime (*)(TDateTime);
    using Window = void (*)(TDateTime &, TDateTime &, TDateTime);
    // Numbers 5, 7, 12 and 15 are left out because they use the general pair. 8 and 14 combine the
    // general entry rule with a window routine of their own.
    const std::map<int, std::pair<Entry, Window>> rules = {
        {1, {SchuleintrittBW, SchulanfaengerBW}}, {2, {SchuleintrittBY, SchulanfaengerBY}},
        {3, {SchuleintrittBE, SchulanfaengerBE}}, {4, {SchuleintrittBB, SchulanfaengerBB}},
        {6, {SchuleintrittHH, SchulanfaengerHH}}, {8, {Schuleintritt, SchulanfaengerMV}},
        {9, {SchuleintrittNI, SchulanfaengerNI}}, {10, {SchuleintrittNW, SchulanfaengerNW}},
        {11, {SchuleintrittRP, SchulanfaengerRP}}, {13, {SchuleintrittSN, SchulanfaengerSN}},
        {14, {Schuleintritt, SchulanfaengerST}}, {16, {SchuleintrittTH, SchulanfaengerTH}},
    };
    // find keeps a number without an entry apart from a real rule, and such a number gets the
    // general pair instead of null function pointers.
    const auto rule = [&](int nr) {
        const auto it = rules.find(nr);
        return it != rules.end() ? it->second : std::pair<Entry, Window>{Schuleintritt, Schulanfaenger};
    };

    struct EntryCase {
        int nr;
        const char *geburt;
        const char *ende;
    };
    // The expected end is 31.07 of the birth year plus six up to the cut-off day, and plus seven
    // after it. For state 1, 15.09.2018 gives 2024 and 15.10.2018 gives 2025. States 3, 9 and 10
    // have cut-offs that moved over the years: in state 3 a child born on 15.11.2010 gets six
    // years, one born on 15.11.2011 seven.
    const EntryCase entries[] = {
        {1, "15.09.2018", "31.07.2024"}, {1, "15.10.2018", "31.07.2025"},
        {2, "30.09.2018", "31.07.2024"}, {4, "01.10.2018", "31.07.2025"},
        {11, "31.08.2018", "31.07.2024"}, {11, "01.09.2018", "31.07.2025"},
        {16, "31.07.2018", "31.07.2024"}, {16, "01.08.2018", "31.07.2025"},
        {6, "30.06.2018", "31.07.2024"}, {13, "01.07.2018", "31.07.2025"},
        {8, "30.06.2018", "31.07.2024"}, {8, "01.07.2018", "31.07.2025"},
        {5, "01.07.2018", "31.07.2025"}, {7, "30.06.2018", "31.07.2024"},
        {3, "15.11.2010", "31.07.2016"}, {3, "15.11.2011", "31.07.2018"},
        {3, "30.09.2011", "31.07.2017"}, {3, "15.06.2015", "31.07.2021"},
        {9, "30.06.2003", "31.07.2009"}, {9, "01.07.2003", "31.07.2010"},
        {9, "15.08.2004", "31.07.2011"}, {9, "31.08.2005", "31.07.2011"},
        {9, "15.09.2005", "31.07.2011"},  // the rule keeps cut-off month 9 for September 2005
        {9, "01.10.2005", "31.07.2012"}, {9, "15.10.2015", "31.07.2022"},
        {10, "30.06.2000", "31.07.2006"}, {10, "15.06.2001", "31.07.2007"},
        {10, "31.07.2002", "31.07.2008"}, {10, "31.08.2003", "31.07.2009"},
        {10, "31.08.2004", "31.07.2010"}, {10, "30.09.2005", "31.07.2011"},
        {10, "01.10.2005", "31.07.2012"}, {10, "15.10.2015", "31.07.2022"},
    };
    for (const EntryCase &c : entries)
        EXPECT_EQ(T(rule(c.nr).first(D(c.geburt))), c.ende) << c.nr << " " << c.geburt;

    struct WindowCase {
        int nr;
        int year;
        const char *von;
        const char *bis;
    };
    // Each window holds the first and last birth date of one school year's beginners. It normally
    // spans twelve months, but changes length when a cut-off moves: nine months for state 3 in
    // 2017, thirteen for state 9 in 2010. Where consecutive years are listed, each window starts
    // the day after the previous one ended, so no birth date is lost or counted twice.
    const WindowCase windows[] = {
        {1, 2024, "01.10.2017", "30.09.2018"}, {2, 2024, "01.10.2017", "30.09.2018"},
        {4, 2024, "01.10.2017", "30.09.2018"}, {11, 2024, "01.09.2017", "31.08.2018"},
        {16, 2024, "01.08.2017", "31.07.2018"}, {6, 2024, "01.07.2017", "30.06.2018"},
        {8, 2024, "01.07.2017", "30.06.2018"}, {13, 2024, "01.07.2017", "30.06.2018"},
        {14, 2024, "01.07.2017", "30.06.2018"}, {12, 2024, "01.07.2017", "30.06.2018"},
        {3, 2016, "01.01.2010", "31.12.2010"}, {3, 2017, "01.01.2011", "30.09.2011"},
        {3, 2018, "01.10.2011", "30.09.2012"},
        {9, 2009, "01.07.2002", "30.06.2003"}, {9, 2010, "01.07.2003", "31.07.2004"},
        {9, 2011, "01.08.2004", "31.08.2005"}, {9, 2012, "01.09.2005", "30.09.2006"},
        {9, 2013, "01.10.2006", "30.09.2007"},
        {10, 2006, "01.07.1999", "30.06.2000"}, {10, 2007, "01.07.2000", "31.07.2001"},
        {10, 2008, "01.08.2001", "31.07.2002"}, {10, 2009, "01.08.2002", "31.08.2003"},
        {10, 2010, "01.09.2003", "31.08.2004"}, {10, 2011, "01.09.2004", "30.09.2005"},
        {10, 2012, "01.10.2005", "30.09.2006"}, {10, 2013, "01.10.2006", "30.09.2007"},
    };
    for (const WindowCase &c : windows) {
        TDateTime von;
        TDateTime bis;
        // The window routines take a date, while the table lists years. A day in mid-May stands
        // for the whole year.
        rule(c.nr).second(von, bis, TDateTime::encodeDate(c.year, 5, 17));
        EXPECT_EQ(T(von), c.von) << c.nr << " " << c.year;
        EXPECT_EQ(T(bis), c.bis) << c.nr << " " << c.year;
    }

    // The results lie four years after the school-entry date. By the general rule September 2018
    // enters in 2025, which gives 2029; the NW rule still counts that child for 2024, which gives
    // 2028.
    EXPECT_EQ(T(HortEnde(D("15.09.2018"))), "31.07.2029");
    EXPECT_EQ(T(HortEnde(D("15.03.2018"))), "31.07.2028");
    EXPECT_EQ(T(HortEndeNW(D("15.09.2018"))), "31.07.2028");
    EXPECT_EQ(T(HortEndeNW(D("15.06.2001"))), "31.07.2011");
    // The end of the birth month fourteen years later. The target year decides the length of
    // February: 2026 gives the 28th even for a child born on 29.02, and 2028 gives the 29th.
    EXPECT_EQ(T(Monatsende14(D("10.02.2012"))), "28.02.2026");
    EXPECT_EQ(T(Monatsende14(D("29.02.2012"))), "28.02.2026");
    EXPECT_EQ(T(Monatsende14(D("10.02.2014"))), "29.02.2028");
    EXPECT_EQ(T(Monatsende14(D("01.12.2010"))), "31.12.2024");
}
