// Working date, period cache and calendar arithmetic.

#include "vz7_date.h"

#include "Clocks.h"
#include "Exceptions.h"
#include "GermanFormat.h"
#include "vz7_str_params.h"

#include "QtPrinters.h"
#include "ScopedHeadless.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

namespace {

// Lives in the unnamed namespace, so the helper of the same name in another test source does not
// clash when both are linked together.
TDateTime D(const char *text)
{
    return GermanFormat::parseDate(QString::fromLatin1(text));
}

// The time of day is dropped: a value with a fraction of 0.75 still prints as its day. Tests that
// care about the time use formatDateTime instead.
QString T(TDateTime value)
{
    return GermanFormat::formatDate(value);
}

// Pins the working date for one test; the real clock follows the system again afterwards.
class WorkingDate : public ::testing::Test {
protected:
    void use(const char *date)
    {
        // The date has to be set first, because the cached periods are computed from it. In the
        // reverse order the Akt... routines would still answer for the previous date.
        Clocks::setWorkingDate(D(date));
        BerechneAktZeitraeume();
    }
    void TearDown() override
    {
        // Both settings outlive the test object, so they are cleared for the tests that follow.
        // The period cache is not recomputed here; a test that reads Akt... values first calls
        // use() or SystemdatumFestlegen().
        Clocks::setWorkingDate(TDateTime());
        Clocks::setRealClock({});
    }
};

}  // namespace

TEST_F(WorkingDate, PeriodCacheFollowsTheWorkingDate)
{
    use("15.03.2024");
    EXPECT_EQ(T(GetSystemdatum()), "15.03.2024");
    EXPECT_EQ(T(AktDatum()), "15.03.2024");
    EXPECT_EQ(T(AktVorjahrAnfang()), "01.01.2023");
    EXPECT_EQ(T(AktVorjahrEnde()), "31.12.2023");
    EXPECT_EQ(T(AktJahrAnfang()), "01.01.2024");
    EXPECT_EQ(T(AktJahrEnde()), "31.12.2024");
    EXPECT_EQ(T(AktFolgejahrAnfang()), "01.01.2025");
    EXPECT_EQ(T(AktFolgejahrEnde()), "31.12.2025");
    EXPECT_EQ(T(AktVormonatAnfang()), "01.02.2024");
    EXPECT_EQ(T(AktMonatAnfang()), "01.03.2024");
    EXPECT_EQ(T(AktMonatEnde()), "31.03.2024");
    EXPECT_EQ(T(AktFolgemonatAnfang()), "01.04.2024");
    // The day-care year runs from August to July, so a working date in March lies in the one that
    // began in the previous calendar year.
    EXPECT_EQ(T(AktKitajahrAnfang()), "01.08.2023");
    EXPECT_EQ(T(AktKitajahrEnde()), "31.07.2024");
    EXPECT_EQ(T(AktFolgeKitajahrAnfang()), "01.08.2024");

    // Across a year end the previous month lies in the previous year.
    use("10.01.2025");
    EXPECT_EQ(T(AktVormonatAnfang()), "01.12.2024");
    EXPECT_EQ(T(AktKitajahrAnfang()), "01.08.2024");
}

TEST_F(WorkingDate, DayCareYearTurnsOnTheFirstOfAugust)
{
    // The first day of the new day-care year and then the last day of the old one, in that order,
    // so the cache also has to move backwards.
    use("01.08.2024");
    EXPECT_EQ(T(AktKitajahrAnfang()), "01.08.2024");
    EXPECT_EQ(T(AktKitajahrEnde()), "31.07.2025");
    use("31.07.2024");
    EXPECT_EQ(T(AktKitajahrAnfang()), "01.08.2023");
    EXPECT_EQ(T(AktKitajahrEnde()), "31.07.2024");

    // One day moves the following year by a whole year: on 31.07.2024 it ends on 31.07.2025, on
    // 01.08.2024 it ends on 31.07.2026.
    EXPECT_EQ(T(FolgeKitajahrAnfang(D("31.07.2024"))), "01.08.2024");
    EXPECT_EQ(T(FolgeKitajahrEnde(D("31.07.2024"))), "31.07.2025");
    EXPECT_EQ(T(FolgeKitajahrEnde(D("01.08.2024"))), "31.07.2026");
    // The two halves are unequal: August to December is five months, January to July seven.
    EXPECT_EQ(T(KitaHalbjahrAnfang(D("15.09.2024"))), "01.08.2024");
    EXPECT_EQ(T(KitaHalbjahrEnde(D("15.09.2024"))), "31.12.2024");
    EXPECT_EQ(T(KitaHalbjahrAnfang(D("15.03.2024"))), "01.01.2024");
    EXPECT_EQ(T(KitaHalbjahrEnde(D("15.03.2024"))), "31.07.2024");
}

TEST_F(WorkingDate, WorkingDateAndRealClockAreSeparate)
{
    const TDateTime real = D("20.05.2030") + 0.75;
    // The lambda captures the value by copy, because the clock keeps it until it is replaced.
    Clocks::setRealClock([real] { return real; });
    use("15.03.2024");
    EXPECT_EQ(T(GetRealNow()), "20.05.2030");
    // The day comes from the working date and the time from the real clock: 0.75 of a day is
    // 18:00.
    EXPECT_EQ(GermanFormat::formatDateTime(GetSystemdatumNow()), "15.03.2024 18:00:00");
    EXPECT_EQ(GermanFormat::formatDateTime(AktDatumZeit()), "15.03.2024 18:00:00");
    // The month end of an invalid month falls back to the working date.
    EXPECT_EQ(T(MonatsletzterVon(13, 2024)), "15.03.2024");
    EXPECT_EQ(T(MonatsletzterVon(2, 2024)), "29.02.2024");
    // The year is taken from the working date. 2024 is a leap year, so the 29th of February
    // survives.
    EXPECT_EQ(T(DatumImAktJahr(D("29.02.2020"))), "29.02.2024");
}

TEST_F(WorkingDate, SystemdatumFromTheCommandLine)
{
    const TDateTime real = D("20.05.2030") + 0.5;
    Clocks::setRealClock([real] { return real; });
    struct Case {
        const char *argument;  // nullptr: no such parameter
        const char *expected;
    };
    const Case cases[] = {
        {"/Systemdatum=15.03.2024", "15.03.2024"},
        {"/systemdatum= 01.08.2023 ", "01.08.2023"},  // prefix in any case, value trimmed
        {"/Systemdatum=29.02.2023", "20.05.2030"},    // no such day: the real date, silently
        {"/Systemdatum=morgen", "20.05.2030"},
        {"/Systemdatum=", "20.05.2030"},
        {nullptr, "20.05.2030"},
    };
    for (const Case &c : cases) {
        // Without this reset, a rejected argument would leave the date of the previous case
        // standing and the fallback to the real date would go untested.
        Clocks::setWorkingDate(TDateTime());
        // The unrelated parameter makes sure the search looks past entries that do not match.
        QStringList args{QStringLiteral("orgadesk"), QStringLiteral("/Other=1")};
        if (c.argument)
            args << QString::fromLatin1(c.argument);
        SetProgramArguments(args);
        // Reads the arguments set on the line above, so the two calls cannot be swapped.
        SystemdatumFestlegen();
        EXPECT_EQ(T(GetSystemdatum()), c.expected) << (c.argument ? c.argument : "none");
        // The test does not compute the periods itself here, so this also shows that
        // SystemdatumFestlegen refreshes the cache.
        EXPECT_EQ(T(AktDatum()), c.expected);
    }
    SetProgramArguments({});

    // A date in the last or first year of the calendar has periods beyond it: it is refused
    // with a message, and the run goes on with the real date and its periods.
    for (const char *argument : {"/Systemdatum=31.12.9999", "/Systemdatum=01.08.9999", "/Systemdatum=01.01.0001"}) {
        // Created anew for each argument, so the check for exactly one message below counts that
        // argument alone.
        ScopedHeadless headless;
        Clocks::setWorkingDate(TDateTime());
        SetProgramArguments({QStringLiteral("orgadesk"), QString::fromLatin1(argument)});
        EXPECT_NO_THROW(SystemdatumFestlegen()) << argument;
        EXPECT_EQ(T(GetSystemdatum()), "20.05.2030") << argument;
        // The cached periods must belong to the real date as well: the year after 2030 ends on
        // 31.12.2031. Leftovers of the refused date would show here.
        EXPECT_EQ(T(AktFolgejahrEnde()), "31.12.2031") << argument;
        ASSERT_EQ(headless->messages.size(), 1) << argument;
        EXPECT_TRUE(headless->messages.front().text.contains(QStringLiteral("kann nicht verwendet werden")));
    }
    SetProgramArguments({});

    // Fixed for the run: the clock passing midnight does not move the working date.
    const TDateTime nextDay = D("21.05.2030") + 0.1;
    Clocks::setRealClock([nextDay] { return nextDay; });
    EXPECT_EQ(T(GetSystemdatum()), "20.05.2030");
}

TEST(Vz7Date, PeriodStartsAndEnds)
{
    struct Case {
        TDateTime (*routine)(TDateTime);
        const char *date;
        const char *expected;
    };
    // Several dates sit on the edge of their period, where an off-by-one shows: 01.07 has to be
    // its own half-year start, and 31.12 has to lead into the next year.
    const Case cases[] = {
        {MonatAnfang, "29.02.2024", "01.02.2024"},
        {MonatEnde, "10.02.2023", "28.02.2023"},
        {FolgemonatAnfang, "31.12.2024", "01.01.2025"},
        {QuartalAnfang, "30.06.2024", "01.04.2024"},
        {QuartalEnde, "15.11.2024", "31.12.2024"},
        {QuartalEnde, "01.01.2024", "31.03.2024"},
        {HalbjahrAnfang, "01.07.2024", "01.07.2024"},
        {HalbjahrEnde, "15.03.2024", "30.06.2024"},
        {FolgejahrEnde, "01.01.2024", "31.12.2025"},
        {AugustErster, "15.03.2024", "01.08.2024"},
        {KitajahrAnfang, "15.03.2024", "01.08.2023"},
        {KitajahrEnde, "15.09.2024", "31.07.2025"},
        {WochenAnfang, "01.01.2023", "26.12.2022"},  // a Sunday: the Monday of the previous year
        {WochenAnfang, "03.01.2024", "01.01.2024"},
        {WochenAnfang, "01.01.2021", "28.12.2020"},
        {WochenAnfang, "01.03.2024", "26.02.2024"},
        {WochenSonntag, "26.12.2022", "01.01.2023"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(T(c.routine(D(c.date))), c.expected) << c.date;
}

TEST(Vz7Date, MonthMovesClampTheDay)
{
    EXPECT_EQ(T(MonateAddieren(1, D("31.01.2024"))), "29.02.2024");
    EXPECT_EQ(T(MonateAddieren(1, D("31.01.2023"))), "28.02.2023");
    // Going month by month would cut the 31st to 28 in February 2023 and end on 28.02.2024.
    // Keeping the original day until the target month is known gives the 29th.
    EXPECT_EQ(T(MonateAddieren(13, D("31.01.2023"))), "29.02.2024");  // clamped once, at the end
    EXPECT_EQ(T(MonateAddieren(2, D("31.12.2023"))), "29.02.2024");
    EXPECT_EQ(T(MonateAddieren(0, D("31.01.2024"))), "31.01.2024");
    // A negative count leaves the date as it is; this routine does not move backwards.
    EXPECT_EQ(T(MonateAddieren(-3, D("31.01.2024"))), "31.01.2024");
    EXPECT_EQ(T(MonatAnfangPlusMonate(2, D("15.11.2024"))), "01.01.2025");
    EXPECT_EQ(T(PlusMonate21(D("31.05.2022"))), "29.02.2024");
    EXPECT_EQ(T(PlusMonate60(D("29.02.2024"))), "28.02.2029");
    EXPECT_EQ(T(DatumInJahr(D("29.02.2020"), D("10.05.2023"))), "28.02.2023");
    EXPECT_EQ(T(DatumInJahr(D("29.02.2020"), D("10.05.2024"))), "29.02.2024");

    struct Shift {
        int n;
        const char *date;
        const char *expected;
    };
    // A step of two moves the date by a year and keeps its day, clamped for 29.02. An odd
    // remainder then goes to the start of the neighbouring half-year: 3 from 15.09.2024 passes
    // 15.09.2025 and lands on 01.01.2026, and -3 from 15.03.2024 passes 15.03.2023 and lands on
    // 01.08.2022.
    const Shift shifts[] = {
        {1, "15.09.2024", "01.01.2025"},  {-1, "15.09.2024", "01.01.2024"},
        {1, "15.03.2024", "01.08.2024"},  {-1, "15.03.2024", "01.08.2023"},
        {3, "15.09.2024", "01.01.2026"},  {-3, "15.03.2024", "01.08.2022"},
        {2, "15.09.2024", "15.09.2025"},  {-2, "29.02.2024", "28.02.2023"},
        {0, "15.09.2024", "15.09.2024"},
    };
    for (const Shift &s : shifts)
        EXPECT_EQ(T(KitaHalbjahrVerschieben(s.n, D(s.date))), s.expected) << s.n << " " << s.date;
}

// The day-of-year, weekday and week formulas against Qt's own calendar, day by day.
TEST(Vz7Date, CalendarFormulasAgreeWithQtFrom1995To2035)
{
    for (QDate q(1995, 1, 1); q <= QDate(2035, 12, 31); q = q.addDays(1)) {
        const TDateTime d = TDateTime::fromDate(q);
        ASSERT_EQ(TagImJahr(q.year(), q.month(), q.day()), q.dayOfYear()) << q.toString().toStdString();
        ASSERT_EQ(DatumAusTagImJahr(q.year(), q.dayOfYear()), d) << q.toString().toStdString();
        // Qt numbers Monday to Sunday as 1 to 7; the remainder turns Sunday into 0 and leaves the
        // other days alone.
        ASSERT_EQ(WochentagNr(d), q.dayOfWeek() % 7) << q.toString().toStdString();
        int week = 0;
        int weekYear = 0;
        KalenderwocheJahr(d, week, weekYear);
        int qtYear = 0;
        // weekNumber also fills qtYear, so this line has to come before the comparison of the week
        // years.
        ASSERT_EQ(week, q.weekNumber(&qtYear)) << q.toString().toStdString();
        ASSERT_EQ(weekYear, qtYear) << q.toString().toStdString();
    }
    EXPECT_EQ(WochentagAusTagImJahr(2024, 1), 1);
    EXPECT_EQ(WochentagAusTagImJahr(1900, 1), 1);
    EXPECT_EQ(WochentagAusTagImJahr(2000, 60), 2);  // 29.02.2000
    EXPECT_TRUE(IstSonntag(2023, 1));
    EXPECT_TRUE(IstWochenende(2024, 6));
    EXPECT_FALSE(IstWochenende(2024, 5));
}

TEST(Vz7Date, IsoWeeksAtYearBoundaries)
{
    struct Case {
        const char *date;
        int week;
        int weekYear;
    };
    // An ISO week belongs to the year that holds its Thursday. For 29.12.2014 that is 01.01.2015,
    // hence week 1 of 2015; for 01.01.2016 it is 31.12.2015, hence week 53 of 2015.
    const Case cases[] = {
        {"29.12.2014", 1, 2015}, {"01.01.2016", 53, 2015}, {"31.12.2020", 53, 2020},
        {"01.01.2021", 53, 2020}, {"30.12.2024", 1, 2025}, {"31.12.2024", 1, 2025},
        {"28.12.2025", 52, 2025}, {"04.01.2027", 1, 2027}, {"03.01.2027", 53, 2026},
    };
    for (const Case &c : cases) {
        int week = 0;
        int weekYear = 0;
        KalenderwocheJahr(D(c.date), week, weekYear);
        EXPECT_EQ(week, c.week) << c.date;
        EXPECT_EQ(weekYear, c.weekYear) << c.date;
        // A late time of day must not round up to the next day. On Sunday 28.12.2025 that would
        // turn week 52 into week 1.
        EXPECT_EQ(Kalenderwoche(D(c.date) + 0.99), c.week) << c.date;
    }
}

TEST(Vz7Date, CalendarBasics)
{
    // A century year is a leap year when 400 divides it: 2000 is one, 1900 is not.
    EXPECT_TRUE(IstSchaltjahr(2000));
    EXPECT_FALSE(IstSchaltjahr(1900));
    EXPECT_TRUE(IstSchaltjahr(2024));
    EXPECT_EQ(TageImMonatJM(2024, 2), 29);
    EXPECT_EQ(TageImMonatJM(2023, 2), 28);
    // A month outside 1 to 12 yields 30 instead of an error, so a caller cannot detect a bad month
    // from the result.
    EXPECT_EQ(TageImMonatJM(2024, 13), 30);
    EXPECT_EQ(TageImMonatJM(2024, 0), 30);
    EXPECT_EQ(TageImJahr(2100), 365);
    EXPECT_EQ(QuartalVon(D("01.10.2024")), 4);
    EXPECT_EQ(HalbjahrVon(D("30.06.2024")), 1);
    EXPECT_EQ(DatePart(TDateTime(45000.75)), 45000.0);
    EXPECT_DOUBLE_EQ(Zeitanteil(TDateTime(45000.75)), 0.75);
    // The fraction keeps the sign of the value, so -1.25 gives -0.25 and not 0.75.
    EXPECT_DOUBLE_EQ(Zeitanteil(TDateTime(-1.25)), -0.25);
    // A day of year beyond the year cannot be encoded.
    EXPECT_THROW(DatumAusTagImJahr(2023, 366), EConvertError);
    EXPECT_THROW(DatumAusTagImJahr(2024, 0), EConvertError);
    EXPECT_EQ(T(DatumAusTagImJahr(2024, 366)), "31.12.2024");
}

TEST(Vz7Date, AgesSpansAndComparisons)
{
    struct Age {
        const char *geburt;
        const char *stichtag;
        int years;
    };
    // Someone born on 29.02 completes a year on 28.02 when the year has no leap day, and otherwise
    // on the 29th. So 28.02.2023 already gives 3, while 28.02.2024 still gives 3 and the next day
    // 4.
    const Age ages[] = {
        {"29.02.2020", "28.02.2023", 3}, {"29.02.2020", "27.02.2023", 2},
        {"29.02.2020", "28.02.2024", 3}, {"29.02.2020", "29.02.2024", 4},
        {"29.02.2020", "01.03.2023", 3}, {"15.06.2020", "14.06.2024", 3},
        {"15.06.2020", "15.06.2024", 4}, {"31.12.2019", "01.01.2020", 0},
        {"01.03.2020", "28.02.2021", 0},
    };
    for (const Age &a : ages)
        EXPECT_EQ(AlterJahre(D(a.geburt), D(a.stichtag)), a.years) << a.geburt << " " << a.stichtag;

    // Counts complete months by comparing the day of the month. The 29th is before the 31st, so
    // nothing is complete yet, although both dates are month ends. Reversed dates give a negative
    // count.
    EXPECT_EQ(MonateZwischen(D("31.01.2024"), D("29.02.2024")), 0);
    EXPECT_EQ(MonateZwischen(D("15.01.2024"), D("15.03.2024")), 2);
    EXPECT_EQ(MonateZwischen(D("15.11.2023"), D("14.02.2024")), 2);
    EXPECT_EQ(MonateZwischen(D("15.03.2024"), D("15.01.2024")), -2);
    // Both end days count and the time of day is ignored, so a span within one day is 1. From
    // 28.12 to 03.01 it is four days plus three.
    EXPECT_EQ(TageZwischen(D("01.03.2024"), D("01.03.2024") + 0.9), 1);
    EXPECT_EQ(TageZwischen(D("01.03.2024"), D("31.03.2024")), 31);
    EXPECT_EQ(TageZwischen(D("28.12.2023"), D("03.01.2024")), 7);

    // An empty end date means "no end" to the Offen variant, but not to DatumZwischen. Both limits
    // belong to the range, so a range of one day contains that day.
    EXPECT_TRUE(DatumZwischenOffen(D("01.01.2030"), D("01.01.2024"), TDateTime()));
    EXPECT_FALSE(DatumZwischen(D("01.01.2030"), D("01.01.2024"), TDateTime()));
    EXPECT_TRUE(DatumZwischen(D("01.01.2024"), D("01.01.2024"), D("01.01.2024")));
    // The span has to cover the whole month of the first date, from the 1st to the last day. In
    // February 2024 an end on the 28th is therefore one day short, while an empty end counts as
    // open.
    EXPECT_TRUE(ZeitraumUmfasstMonat(D("10.02.2024"), D("01.02.2024"), TDateTime()));
    EXPECT_FALSE(ZeitraumUmfasstMonat(D("10.02.2024"), D("02.02.2024"), TDateTime()));
    EXPECT_FALSE(ZeitraumUmfasstMonat(D("10.02.2024"), D("01.02.2024"), D("28.02.2024")));
    EXPECT_TRUE(ZeitraumUmfasstMonat(D("10.02.2024"), D("01.02.2024"), D("29.02.2024")));
    // Strictly before: equal dates give false, and so does an empty start date.
    EXPECT_TRUE(VonVorBis(D("01.01.2024"), D("02.01.2024")));
    EXPECT_FALSE(VonVorBis(TDateTime(), D("02.01.2024")));
    EXPECT_FALSE(VonVorBis(D("02.01.2024"), D("02.01.2024")));
}
