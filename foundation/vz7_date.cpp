// The working date, the period cache and the calendar arithmetic of the date unit.

#include "vz7_date.h"

#include "Clocks.h"
#include "Exceptions.h"
#include "UserInteraction.h"
#include "GermanFormat.h"
#include "vz7_date_intern.h"
#include "vz7_str.h"
#include "vz7_str_params.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

using vz7_date_intern::decode;
using vz7_date_intern::YMD;
using vz7_date_intern::incMonth;

namespace {

// Set once the working date has been chosen; until then the first access through ensureStarted
// triggers that choice.
bool g_started = false;

// All fields derive from datum and are filled together by periodsOf, so they always describe the
// same day.
struct PeriodCache {
    TDateTime datum;
    TDateTime jahrAnfang;
    TDateTime jahrEnde;
    TDateTime folgejahrAnfang;
    TDateTime folgejahrEnde;
    TDateTime monatAnfang;
    TDateTime monatEnde;
    TDateTime vorjahrAnfang;
    TDateTime vormonatAnfang;
    TDateTime vorjahrEnde;
    TDateTime kitajahrAnfang;
    TDateTime kitajahrEnde;
    TDateTime folgeKitajahrAnfang;
};

PeriodCache g_cache;

// Lets callers ask for dates without an explicit start-up call. An earlier explicit call of
// SystemdatumFestlegen makes this a no-op.
void ensureStarted()
{
    if (!g_started)
        SystemdatumFestlegen();
}

const PeriodCache &cache()
{
    ensureStarted();
    return g_cache;
}

TDateTime ymd(int y, int m, int d)
{
    return TDateTime::encodeDate(y, m, d);
}

// Reads the real clock even when a different working date is set, so combined values pair the
// working day with the actual time.
double timeOfDayNow()
{
    return Clocks::now().timeFraction();
}

// The periods around the day; EConvertError when one of them leaves the years 1 to 9999.
PeriodCache periodsOf(TDateTime d)
{
    PeriodCache c;
    c.datum = d;
    c.jahrAnfang = JahrAnfang(d);
    c.jahrEnde = JahrEnde(d);
    c.folgejahrAnfang = FolgejahrAnfang(d);
    c.folgejahrEnde = FolgejahrEnde(d);
    c.monatAnfang = MonatAnfang(d);
    c.monatEnde = MonatEnde(d);
    // The previous periods are shifted from fields set above, so jahrAnfang, jahrEnde and
    // monatAnfang must be assigned first.
    c.vorjahrAnfang = incMonth(c.jahrAnfang, -12);
    c.vormonatAnfang = incMonth(c.monatAnfang, -1);
    c.vorjahrEnde = incMonth(c.jahrEnde, -12);
    c.kitajahrAnfang = KitajahrAnfang(d);
    c.kitajahrEnde = KitajahrEnde(d);
    c.folgeKitajahrAnfang = FolgeKitajahrAnfang(d);
    return c;
}

// False, after telling the user, when the periods around the date leave the calendar.
bool usableSystemdatum(TDateTime date, const QString &text)
{
    try {
        // The result is dropped on purpose; only the exception matters. A date in 9999 fails
        // because its following year would be 10000, and one in year 1 because its previous year
        // would be 0.
        periodsOf(date);
        return true;
    } catch (const EConvertError &) {
        UserInteraction::current().ask(
            {UserInteraction::Kind::Warning, QStringLiteral("Systemdatum"),
             QStringLiteral("Das Systemdatum %1 kann nicht verwendet werden: Vorjahr, Folgejahr oder Kitajahr "
                            "lägen außerhalb der Jahre 1 bis 9999.\rDas Programm arbeitet mit dem heutigen Datum.")
                 .arg(text),
             {UserInteraction::Button::Ok},
             UserInteraction::Button::Ok});
        return false;
    }
}

}  // namespace

// --- Working date and period cache ------------------------------------------------------

void SystemdatumFestlegen()
{
    // Must be set before anything else: BerechneAktZeitraeume calls GetSystemdatum, which calls
    // ensureStarted, and with the flag still false that would start this function again without
    // end.
    g_started = true;
    const QString value = GetParamValueUpper(QStringLiteral("/Systemdatum="));
    TDateTime date;
    // The order of the conditions counts: tryParseDate fills date before usableSystemdatum reads
    // it. A value that does not parse falls back to the current date without a message; only a
    // parsed but unusable one warns the user.
    if (!value.isEmpty() && GermanFormat::tryParseDate(value, date) && usableSystemdatum(date, value))
        Clocks::setWorkingDate(date);
    else
        // Fixed now, so that a run started before midnight keeps its day.
        Clocks::setWorkingDate(Clocks::workingDate());
    // The cache does not follow the working date by itself, so it has to be rebuilt after each
    // change of that date.
    BerechneAktZeitraeume();
}

// Reads the clock's working date and not the cache, which is what allows BerechneAktZeitraeume to
// build the cache from it.
TDateTime GetSystemdatum()
{
    ensureStarted();
    return Clocks::workingDate().datePart();
}

TDateTime GetSystemdatumNow()
{
    return GetSystemdatum() + timeOfDayNow();
}

TDateTime GetRealNow()
{
    return Clocks::now();
}

void BerechneAktZeitraeume()
{
    // periodsOf finishes its own copy before the assignment, so an EConvertError leaves the
    // previous periods intact.
    g_cache = periodsOf(GetSystemdatum());
}

TDateTime AktDatum() { return cache().datum; }
TDateTime AktDatumZeit() { return cache().datum + timeOfDayNow(); }
TDateTime AktVorjahrAnfang() { return cache().vorjahrAnfang; }
TDateTime AktVorjahrEnde() { return cache().vorjahrEnde; }
TDateTime AktJahrAnfang() { return cache().jahrAnfang; }
TDateTime AktJahrEnde() { return cache().jahrEnde; }
TDateTime AktFolgejahrAnfang() { return cache().folgejahrAnfang; }
TDateTime AktFolgejahrEnde() { return cache().folgejahrEnde; }
TDateTime AktVormonatAnfang() { return cache().vormonatAnfang; }
TDateTime AktMonatAnfang() { return cache().monatAnfang; }
TDateTime AktMonatEnde() { return cache().monatEnde; }
// Not cached, because adding 1 to a date value moves it by one day: 31.12. becomes 01.01. of the
// next year.
TDateTime AktFolgemonatAnfang() { return cache().monatEnde + 1; }
TDateTime AktKitajahrAnfang() { return cache().kitajahrAnfang; }
TDateTime AktKitajahrEnde() { return cache().kitajahrEnde; }
TDateTime AktFolgeKitajahrAnfang() { return cache().folgeKitajahrAnfang; }

// --- Period starts and ends -------------------------------------------------------------

TDateTime MonatAnfang(TDateTime Date)
{
    const auto [y, m, d] = decode(Date);
    return ymd(y, m, 1);
}

TDateTime MonatEnde(TDateTime Date)
{
    const auto [y, m, d] = decode(Date);
    return ymd(y, m, TageImMonatJM(y, m));
}

TDateTime FolgemonatAnfang(TDateTime Date)
{
    const auto [y, m, d] = decode(Date);
    return m == 12 ? ymd(y + 1, 1, 1) : ymd(y, m + 1, 1);
}

TDateTime QuartalAnfang(TDateTime Date)
{
    const auto [y, m, d] = decode(Date);
    // Integer division drops the position within the quarter: for August, (8 - 1) / 3 is 2, times
    // 3 plus 1 gives July.
    return ymd(y, (m - 1) / 3 * 3 + 1, 1);
}

TDateTime QuartalEnde(TDateTime Date)
{
    // Stepping to the next quarter's first day and back by one avoids having to know the length of
    // the last month.
    return incMonth(QuartalAnfang(Date), 3) - 1;
}

TDateTime HalbjahrAnfang(TDateTime Date)
{
    const auto [y, m, d] = decode(Date);
    return ymd(y, m >= 7 ? 7 : 1, 1);
}

TDateTime HalbjahrEnde(TDateTime Date)
{
    return incMonth(HalbjahrAnfang(Date), 6) - 1;
}

TDateTime JahrAnfang(TDateTime Date)
{
    return ymd(JahrVon(Date), 1, 1);
}

TDateTime JahrEnde(TDateTime Date)
{
    return ymd(JahrVon(Date), 12, 31);
}

TDateTime FolgejahrAnfang(TDateTime Date)
{
    return ymd(JahrVon(Date) + 1, 1, 1);
}

TDateTime FolgejahrEnde(TDateTime Date)
{
    return ymd(JahrVon(Date) + 1, 12, 31);
}

TDateTime AugustErster(TDateTime Date)
{
    return ymd(JahrVon(Date), 8, 1);
}

TDateTime WochenAnfang(TDateTime Date)
{
    auto [y, m, d] = decode(Date);
    int n = TagImJahr(y, m, d);
    const int w = WochentagAusTagImJahr(y, n);
    // Weekdays count from Sunday as 0, so Sunday goes back six days to its Monday and any other
    // day w - 1.
    n -= (w == 0) ? 6 : w - 1;
    // The Monday may lie in the previous year. For Wednesday 01.01.2025, n becomes 1 - 2 = -1;
    // adding the 366 days of 2024 gives day 365, which is 30.12.2024.
    if (n <= 0) {
        --y;
        n += TageImJahr(y);
    }
    return DatumAusTagImJahr(y, n);
}

TDateTime WochenSonntag(TDateTime Date)
{
    return WochenAnfang(Date) + 6;
}

// A Kita year runs from 01.08. to 31.07., so 31.07.2024 still belongs to the year that began on
// 01.08.2023.
TDateTime KitajahrAnfang(TDateTime Date)
{
    const auto [y, m, d] = decode(Date);
    return ymd(m >= 8 ? y : y - 1, 8, 1);
}

TDateTime KitajahrEnde(TDateTime Date)
{
    const auto [y, m, d] = decode(Date);
    return ymd(m >= 8 ? y + 1 : y, 7, 31);
}

TDateTime FolgeKitajahrAnfang(TDateTime Date)
{
    return incMonth(KitajahrAnfang(Date), 12);
}

TDateTime FolgeKitajahrEnde(TDateTime Date)
{
    return incMonth(KitajahrAnfang(Date), 24) - 1;
}

// The halves are unequal: August to December has five months, January to July seven.
TDateTime KitaHalbjahrAnfang(TDateTime Date)
{
    const auto [y, m, d] = decode(Date);
    return m >= 8 ? ymd(y, 8, 1) : ymd(y, 1, 1);
}

TDateTime KitaHalbjahrEnde(TDateTime Date)
{
    const auto [y, m, d] = decode(Date);
    return m >= 8 ? ymd(y, 12, 31) : ymd(y, 7, 31);
}

// --- Moving dates -----------------------------------------------------------------------

TDateTime MonateAddieren(int Count, TDateTime Date)
{
    // Never moves backwards; zero or a negative count returns the date untouched, including its
    // time of day, which the path below drops.
    if (Count <= 0)
        return Date;
    auto [y, m, d] = decode(Date);
    for (int i = 0; i < Count; ++i) {
        if (++m > 12) {
            m = 1;
            ++y;
        }
    }
    // The day is clamped once, at the end: 31.01 + 13 months is 29.02 of a leap year.
    return ymd(y, m, std::min(d, TageImMonatJM(y, m)));
}

TDateTime MonatAnfangPlusMonate(int Count, TDateTime Date)
{
    return MonateAddieren(Count, MonatAnfang(Date));
}

TDateTime PlusMonate21(TDateTime Date) { return incMonth(Date, 21); }
TDateTime PlusMonate34(TDateTime Date) { return incMonth(Date, 34); }
TDateTime PlusMonate46(TDateTime Date) { return incMonth(Date, 46); }
TDateTime PlusMonate60(TDateTime Date) { return incMonth(Date, 60); }

// Moves by N halves of the Kita year. An odd N lands on the first day of a half, while an even N
// shifts by whole years and keeps day and month. From 15.09.2024, N = 3 steps to 01.01.2025 and
// then one year on to 01.01.2026; N = -3 gives 01.01.2023.
TDateTime KitaHalbjahrVerschieben(int N, TDateTime Date)
{
    const int r = N % 2;  // keeps the sign of N
    TDateTime result = Date;
    if (r != 0) {
        const auto [y, m, d] = decode(Date);
        if (r == 1)
            result = m >= 8 ? ymd(y + 1, 1, 1) : ymd(y, 8, 1);
        else
            result = m >= 8 ? ymd(y, 1, 1) : ymd(y - 1, 8, 1);
    }
    // The division must come first and truncate: 3 / 2 * 12 is 12 months, since the odd half was
    // already handled above.
    return incMonth(result, N / 2 * 12);
}

TDateTime DatumInJahr(TDateTime Datum, TDateTime JahrDatum)
{
    const int y = JahrVon(JahrDatum);
    auto [unused, m, d] = decode(Datum);
    // 29.02. becomes 28.02. when the target year has no such day; encoding it unchanged would not
    // give a valid date.
    if (m == 2 && d == 29 && !IstSchaltjahr(y))
        d = 28;
    return ymd(y, m, d);
}

TDateTime DatumImAktJahr(TDateTime Datum)
{
    return DatumInJahr(Datum, GetSystemdatum());
}

TDateTime MonatsletzterVon(int Month, int Year)
{
    // An impossible month yields the working date itself, not a month end.
    if (Month < 1 || Month > 12)
        return GetSystemdatum();
    return ymd(Year, Month, TageImMonatJM(Year, Month));
}

// --- Parts of a date and calendar basics ------------------------------------------------

int JahrVon(TDateTime Date) { return decode(Date).y; }
int MonatVon(TDateTime Date) { return decode(Date).m; }
int TagVon(TDateTime Date) { return decode(Date).d; }
int QuartalVon(TDateTime Date) { return (MonatVon(Date) - 1) / 3 + 1; }
int HalbjahrVon(TDateTime Date) { return MonatVon(Date) >= 7 ? 2 : 1; }

bool IstSchaltjahr(int Year)
{
    return (Year % 4 == 0 && Year % 100 != 0) || Year % 400 == 0;
}

int TageImMonatJM(int Year, int Month)
{
    switch (Month) {
    case 1: case 3: case 5: case 7: case 8: case 10: case 12:
        return 31;
    case 2:
        return IstSchaltjahr(Year) ? 29 : 28;
    // Also reached by numbers outside 1 to 12, so callers must check the month beforehand, as
    // MonatsletzterVon does.
    default:
        return 30;
    }
}

int TageImMonat(TDateTime Date)
{
    const auto [y, m, d] = decode(Date);
    return TageImMonatJM(y, m);
}

int TageImJahr(int Year)
{
    return IstSchaltjahr(Year) ? 366 : 365;
}

// The formula counts as if February had 30 days; from March on, 2 * k takes those two days back
// and a leap year returns one. 01.03. gives 1 + 152 - 2 - 91 = 60, or 61 in a leap year. 29.02. in
// a normal year also gives 60, which AlterJahre relies on.
int TagImJahr(int Year, int Month, int Day)
{
    const int k = (Month + 10) / 13;  // 0 for January and February
    int n = Day + (Month + 2) * 611 / 20 - 2 * k - 91;
    if (IstSchaltjahr(Year))
        n += k;
    return n;
}

// Reverses TagImJahr by first putting back the days missing from a 30-day February. Day 60 of 2023
// becomes 62; 153 * 20 / 611 is 5, so the month is 3 and the day 153 - 152 = 1.
TDateTime DatumAusTagImJahr(int Year, int DayOfYear)
{
    const int l = IstSchaltjahr(Year) ? 1 : 2;
    int n = DayOfYear;
    if (n > (l == 1 ? 60 : 59))
        n += l;
    const int month = (n + 91) * 20 / 611 - 2;
    // The factors must not be cancelled: each integer division has to round down at exactly this
    // point.
    const int day = n + 91 - (n + 91) * 20 / 611 * 611 / 20;
    return ymd(Year, month, day);
}

// Returns 0 for Sunday up to 6 for Saturday, computed from the century and year of the preceding
// year. Day 1 of 2025 sums to 1 + 24 + 28 + 6 + 5 + 100 = 164, and 164 % 7 is 3, a Wednesday.
int WochentagAusTagImJahr(int Year, int DayOfYear)
{
    const int y = Year - 1;
    const int c = y % 100;
    const int h = y / 100;
    const int w = (DayOfYear + c + 28 + c / 4 + h / 4 + 5 * h) % 7;
    // The remainder takes the sign of a negative sum, so it is brought back into 0 to 6.
    return w < 0 ? w + 7 : w;
}

int WochentagNrJMT(int Year, int Month, int Day)
{
    return WochentagAusTagImJahr(Year, TagImJahr(Year, Month, Day));
}

int WochentagNr(TDateTime Date)
{
    const auto [y, m, d] = decode(Date);
    return WochentagNrJMT(y, m, d);
}

int WochentagNrB(TDateTime Date)
{
    return WochentagNr(Date);
}

bool IstSonntag(int Year, int DayOfYear)
{
    return WochentagAusTagImJahr(Year, DayOfYear) == 0;
}

bool IstWochenende(int Year, int DayOfYear)
{
    const int w = WochentagAusTagImJahr(Year, DayOfYear);
    return w == 0 || w == 6;
}

void KalenderwocheJahr(TDateTime Date, int &Week, int &WeekYear)
{
    // The Thursday of the date's Monday-based week decides the week-based year.
    const int day = Date.days();
    // Turns the Sunday-based number into days since Monday: Monday gives 0, Sunday 6.
    const int sinceMonday = (WochentagNr(Date) + 6) % 7;
    const TDateTime thursday(static_cast<double>(day - sinceMonday + 3));
    WeekYear = JahrVon(thursday);
    // Friday 01.01.2027 has its Thursday on 31.12.2026, 364 days after 01.01.2026, so it falls in
    // week 364 / 7 + 1 = 53 of 2026.
    Week = (thursday.days() - ymd(WeekYear, 1, 1).days()) / 7 + 1;
}

int Kalenderwoche(TDateTime Date)
{
    int week = 0;
    int weekYear = 0;
    KalenderwocheJahr(Date, week, weekYear);
    return week;
}

double DatePart(TDateTime Value)
{
    return std::trunc(Value.value());
}

double Zeitanteil(TDateTime Value)
{
    return Value.value() - std::trunc(Value.value());
}

// --- Comparisons, spans and ages --------------------------------------------------------

bool VonVorBis(TDateTime Von, TDateTime Bis)
{
    // A zero start counts as not set and gives false, as do equal dates.
    return Von.value() > 0 && Von < Bis;
}

bool DatumZwischen(TDateTime Datum, TDateTime Von, TDateTime Bis)
{
    return Von <= Datum && Datum <= Bis;
}

bool DatumZwischenOffen(TDateTime Datum, TDateTime Von, TDateTime Bis)
{
    // A zero end means open-ended; DatumZwischen has no such exception.
    return Von <= Datum && (Datum <= Bis || Bis.isZero());
}

bool ZeitraumUmfasstMonat(TDateTime Monat, TDateTime Von, TDateTime Bis)
{
    // The whole month must be covered, so a period starting on the 2nd does not count for that
    // month.
    return Von <= MonatAnfang(Monat) && (Bis >= MonatEnde(Monat) || Bis.isZero());
}

int MonateZwischen(TDateTime Von, TDateTime Bis)
{
    const YMD v = decode(Von);
    const YMD b = decode(Bis);
    int months = (b.y - v.y) * 12 + b.m - v.m;
    // Only completed months count: 31.01. to 28.02. gives 0. With Bis before Von the result is
    // negative.
    if (b.d < v.d)
        --months;
    return months;
}

int TageZwischen(TDateTime Von, TDateTime Bis)
{
    // Both end days count and the order is irrelevant, so the same day gives 1.
    return std::abs(Bis.days() - Von.days()) + 1;
}

int AlterJahre(TDateTime Geburt, TDateTime Stichtag)
{
    const YMD g = decode(Geburt);
    const YMD s = decode(Stichtag);
    int age = s.y - g.y;
    // Without this case, 28.02. as day 59 would lie before the birthday on day 60, and the age
    // would come out one year too low on that day.
    if (g.m == 2 && g.d == 29 && !IstSchaltjahr(s.y) && s.m == 2 && s.d == 28)
        return age;  // the birthday counts on 28.02
    // TagImJahr puts 29.02 on 01.03 in a year without 29.02.
    if (TagImJahr(s.y, g.m, g.d) > TagImJahr(s.y, s.m, s.d))
        --age;
    return age;
}
