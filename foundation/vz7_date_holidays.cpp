// Federal states, public holidays, working days, the calendar day and the school-entry rules
// of the date unit.

#include "vz7_date.h"

#include "GermanFormat.h"
#include "TLand.h"
#include "vz7_date_intern.h"
#include "vz7_str.h"

using vz7_date_intern::decode;
using vz7_date_intern::incMonth;

namespace {

TDateTime ymd(int y, int m, int d)
{
    return TDateTime::encodeDate(y, m, d);
}

TDateTime byCutoff(TDateTime geburt, int cutoffMonth)
{
    const auto [b, m, d] = decode(geburt);
    return ymd(m > cutoffMonth ? b + 7 : b + 6, 7, 31);
}

// Von = 01.F.(y-7), Bis = the day before the same day of y-6.
void windowFrom(int firstMonth, TDateTime &von, TDateTime &bis, TDateTime date)
{
    // For firstMonth 10 and a date in 2024 this gives 01.10.2017 to 30.09.2018. Stepping twelve
    // months from a first of the month never clamps the day, so Bis is exactly the eve of the next
    // year's window.
    von = ymd(JahrVon(date) - 7, firstMonth, 1);
    bis = incMonth(von, 12) - 1;
}

// Serves the years in which a state's cutoff moves, where the window cannot be derived from a
// single first month and may be longer or shorter than twelve months.
void fixedWindow(TDateTime &von, TDateTime &bis, int y1, int m1, int d1, int y2, int m2, int d2)
{
    von = ymd(y1, m1, d1);
    bis = ymd(y2, m2, d2);
}

}  // namespace

// --- Federal states ---------------------------------------------------------------------

QString BundeslandKuerzel(TBundesLand Id)
{
    // An unknown id falls back to BW here, for display only; the holiday lookup keeps the id
    // unknown instead, so such an id never gets the holidays of BW.
    return TLand::AusId(Id).value_or(TLand::BW).Kuerzel();
}

QString BundeslandName(TBundesLand Id)
{
    return TLand::AusId(Id).value_or(TLand::BW).Name();
}

// --- Weekday tables ---------------------------------------------------------------------

const std::array<QString, 8> WochentagNamenLang = {
    QStringLiteral("Sonntag  "), QStringLiteral("Montag   "), QStringLiteral("Dienstag "),
    QStringLiteral("Mittwoch "), QStringLiteral("Donnerstag"), QStringLiteral("Freitag  "),
    QStringLiteral("Samstag  "), QStringLiteral("Sonntag  "),
};

const std::array<QString, 8> WochentagNamenKurz = {
    QStringLiteral("So"), QStringLiteral("Mo"), QStringLiteral("Di"), QStringLiteral("Mi"),
    QStringLiteral("Do"), QStringLiteral("Fr"), QStringLiteral("Sa"), QStringLiteral("So"),
};

// The empty entries for Monday to Friday carry meaning: IsWerktag takes an empty marker as a
// working day, so no weekday may get a text here.
const std::array<QString, 8> WochenendKennungen = {
    QStringLiteral("So"), QString(), QString(), QString(),
    QString(), QString(), QStringLiteral("Sa"), QStringLiteral("So"),
};

// --- Public holidays and working days ---------------------------------------------------

int OsterTag(int Year)
{
    // Worked example for 2024: g = 11, c = 21, x = 3, z = 1, d = 2517, e = 19, so the full moon n
    // is 25 March. (2517 + 25) % 7 is 1, which moves n to Sunday 31 March, and the result is 31 +
    // 59 + 1 = 91.
    const int g = Year % 19 + 1;
    // All divisions here rely on integer truncation. x counts the leap days dropped in century
    // years, z corrects the lunar cycle, and d serves to find the Sunday.
    const int c = Year / 100 + 1;
    const int x = 3 * c / 4 - 12;
    const int z = (8 * c + 5) / 25 - 5;
    const int d = 5 * Year / 4 - x - 10;
    int e = (11 * g + 20 + z - x) % 30;
    // The two exceptions of the Gregorian epact; without them the full moon, and with it Easter,
    // would be off in some years.
    if ((e == 25 && g > 11) || e == 24)
        ++e;
    // n is the paschal full moon as a day of March, where values above 31 run on into April. One
    // before 21 March is too early, so the next moon, 30 days later, counts.
    int n = 44 - e;
    if (n < 21)
        n += 30;
    // Moves to the Sunday strictly after the full moon: when the moon itself falls on a Sunday the
    // remainder is 0 and Easter comes a full week later.
    n = n + 7 - (d + n) % 7;
    // March N; the day of year of 31 March is 90 (91 in a leap year).
    return n + 59 + (IstSchaltjahr(Year) ? 1 : 0);
}

namespace {

// The holiday of one day, given both as day of the year and as month and day, so that no
// date is decoded again.
void FeiertagNameTag(int Year, int DayOfYear, int Month, int Day, TBundesLand State, QString &Name)
{
    // An id outside the state table has only the holidays of every state.
    const std::optional<TLand> land = TLand::AusId(State);
    // Clearing first matters twice: callers may pass a name left from another day, and the test
    // for a movable feast below relies on an empty start. An empty Name on return is the sign for
    // "no holiday".
    Name.clear();
    const int t = DayOfYear;
    // The movable feasts are fixed distances from Easter Sunday in days of the year, so no month
    // lengths are needed. In 2008 Easter is day 83, and 83 + 39 = 122 is 1 May.
    const int o = OsterTag(Year);
    if (t == o)
        Name = QStringLiteral("Ostersonntag");
    if (t == o + 1)
        Name = QStringLiteral("Ostermontag");
    if (t == o - 2)
        Name = QStringLiteral("Karfreitag");
    if (t == o + 39)
        Name = QStringLiteral("Himmelfahrt");
    if (t == o + 49)
        Name = QStringLiteral("Pfingstsonntag");
    if (t == o + 50)
        Name = QStringLiteral("Pfingstmontag");
    if (t == o + 60 && land && land->HatFronleichnam())
        Name = QStringLiteral("Fronleichnam");
    if (!Name.isEmpty())
        return;  // a movable feast wins over a fixed holiday on the same day

    if (Month == 1 && Day == 1)
        Name = QStringLiteral("Neujahr");
    else if (Month == 5 && Day == 1)
        Name = QStringLiteral("Maifeiertag");
    else if (Month == 10 && Day == 3)
        Name = QStringLiteral("Tag der Einheit");
    else if (Month == 12 && (Day == 25 || Day == 26))
        Name = QStringLiteral("Weihnachten");
    // State holidays come last, so a nationwide name is never replaced; an unknown state stops
    // here with the common holidays only.
    if (Name.isEmpty() && land)
        Name = land->Landesfeiertag(Year, Month, Day);
}

}  // namespace

// The fixed holidays are compared by month and day, so the day of the year is turned back into a
// date first.
void FeiertagNameJT(int Year, int DayOfYear, TBundesLand State, QString &Name)
{
    const auto [y, m, d] = decode(DatumAusTagImJahr(Year, DayOfYear));
    FeiertagNameTag(Year, DayOfYear, m, d, State, Name);
}

void FeiertagNameJMT(int Year, int Month, int Day, TBundesLand State, QString &Name)
{
    FeiertagNameTag(Year, TagImJahr(Year, Month, Day), Month, Day, State, Name);
}

void FeiertagName(TBundesLand State, QString &Name, TDateTime Date)
{
    const auto [y, m, d] = decode(Date);
    FeiertagNameJMT(y, m, d, State, Name);
}

QString WochentagName(TDateTime Date)
{
    return WochentagNamenLang[WochentagNr(Date)];
}

// The holiday test runs before the weekend test, so a holiday on a Sunday, such as 03.10.2021, is
// marked "FT" and not "So". Marker is always overwritten and ends up empty only on an ordinary
// Monday to Friday.
void TagesKennung(int Year, int Month, int Day, bool WithHolidays, TBundesLand State,
                  QString &Marker)
{
    if (WithHolidays) {
        QString name;
        FeiertagNameJMT(Year, Month, Day, State, name);
        if (!name.isEmpty()) {
            Marker = QStringLiteral("FT");
            return;
        }
    }
    Marker = WochenendKennungen[WochentagNrJMT(Year, Month, Day)];
}

void TagesKennungDatum(bool WithHolidays, TBundesLand State, QString &Marker, TDateTime Date)
{
    const auto [y, m, d] = decode(Date);
    TagesKennung(y, m, d, WithHolidays, State, Marker);
}

bool IsArbeitstag(int Modus, TBundesLand State, TDateTime Date)
{
    // A Modus outside 0 to 2 switches the check off before any holiday lookup, so State has no
    // influence then.
    if (Modus < 0 || Modus > 2)
        return true;
    QString name;
    FeiertagName(State, name, Date);
    if (!name.isEmpty())
        return false;
    const int w = WochentagNr(Date);
    // The modes build on each other: 1 and 2 both exclude Sunday, and only 2 excludes Saturday as
    // well.
    if (Modus >= 1 && w == 0)
        return false;
    if (Modus == 2 && w == 6)
        return false;
    return true;
}

// Rests on TagesKennung leaving the marker empty; a holiday and a weekend day both fill it, so one
// test covers the two. The result equals IsArbeitstag with Modus 2.
bool IsWerktag(TBundesLand State, TDateTime Date)
{
    QString marker;
    TagesKennungDatum(true, State, marker, Date);
    return marker.isEmpty();
}

// A holiday in a single state is enough for false, for example Fronleichnam, which only some
// states keep.
bool IsWerktagUeberall(TDateTime Date)
{
    for (const TLand &land : TLand::Alle) {
        if (!IsWerktag(land.Id(), Date))
            return false;
    }
    return true;
}

TDateTime NaechsterWerktagUeberall(TDateTime Date)
{
    // The start date is tested before the first step, so a day that already qualifies comes back
    // unchanged. From 25.12.2024 the search passes 26.12 as well, since both are holidays
    // everywhere.
    TDateTime d = Date;
    while (!IsWerktagUeberall(d))
        d = d + 1;
    return d;
}

int WerktageImMonat(TBundesLand State, TDateTime Date)
{
    return WerktageZwischen(State, MonatAnfang(Date), MonatEnde(Date));
}

int ArbeitstageImMonat(int Modus, TBundesLand State, TDateTime Date)
{
    int count = 0;
    // Counting over whole day numbers includes the last day of the month and keeps times of day
    // out of the comparison.
    const int last = MonatEnde(Date).days();
    for (int day = MonatAnfang(Date).days(); day <= last; ++day) {
        if (IsArbeitstag(Modus, State, TDateTime(day)))
            ++count;
    }
    return count;
}

int WerktageZwischen(TBundesLand State, TDateTime Von, TDateTime Bis)
{
    int count = 0;
    // Each day triggers its own holiday lookup, Easter computation included, so the cost grows
    // with the length of the span. The loop does not run at all when Bis lies before Von, which
    // gives 0.
    for (int day = Von.days(); day <= Bis.days(); ++day) {
        if (IsWerktag(State, TDateTime(day)))
            ++count;
    }
    return count;
}

// --- Calendar day -----------------------------------------------------------------------

void FillKalenderTagRecord(TBundesLand State, TvzkKalenderTagRecord &Rec, TDateTime Date)
{
    Rec.Date = Date;
    Rec.State = State;
    const auto [y, m, d] = decode(Date);
    Rec.Day = static_cast<quint16>(d);
    Rec.Month = static_cast<quint16>(m);
    Rec.Year = static_cast<quint16>(y);
    // Reserved is left alone, so a record that is filled again keeps its earlier value there.
    Rec.DayOfYear = TagImJahr(y, m, d);
    Rec.DaysInMonth = TageImMonatJM(y, m);
    FeiertagNameJMT(y, m, d, State, Rec.HolidayName);
    // The flags are derived from fields set just before: HolidayName must be filled ahead of
    // IsHoliday, and Weekday ahead of IsSunday and IsSaturday.
    Rec.IsHoliday = !Rec.HolidayName.isEmpty();
    Rec.Weekday = WochentagNrJMT(y, m, d);
    int week = 0;
    int weekYear = 0;
    KalenderwocheJahr(Date, week, weekYear);
    Rec.Week = static_cast<quint16>(week);
    Rec.WeekYear = static_cast<quint16>(weekYear);
    Rec.IsSunday = Rec.Weekday == 0;
    Rec.IsSaturday = Rec.Weekday == 6;
    // Gives the same answer as IsWerktag for this state, but from the flags at hand instead of a
    // second holiday lookup.
    Rec.IsWorkingDay = !Rec.IsHoliday && !Rec.IsSaturday && !Rec.IsSunday;
    Rec.DateText = GermanFormat::formatDate(Date);
    // Pairs the week with its own week-based year rather than Rec.Year, as the two can differ
    // around New Year.
    Rec.WeekText = IntToStrZ2(week) + u'/' + QString::number(weekYear);
    Rec.WeekdayLong = WochentagNamenLang[Rec.Weekday];
    Rec.WeekdayShort = WochentagNamenKurz[Rec.Weekday];
}

TvzkKalendertagObj::TvzkKalendertagObj(TBundesLand State, TDateTime Date)
{
    FillKalenderTagRecord(State, *this, Date);
}

// --- School entry and after-school care -------------------------------------------------

TDateTime Schuleintritt(TDateTime Geburt) { return byCutoff(Geburt, 6); }
// The cutoff month here and the first month in the matching Schulanfaenger routine belong
// together: the window starts one month after the cutoff (9 and 10, 8 and 9, 7 and 8, 6 and 7).
// Change both or neither.
TDateTime SchuleintrittBW(TDateTime Geburt) { return byCutoff(Geburt, 9); }
TDateTime SchuleintrittBY(TDateTime Geburt) { return byCutoff(Geburt, 9); }
TDateTime SchuleintrittBB(TDateTime Geburt) { return byCutoff(Geburt, 9); }
TDateTime SchuleintrittHH(TDateTime Geburt) { return byCutoff(Geburt, 6); }
TDateTime SchuleintrittRP(TDateTime Geburt) { return byCutoff(Geburt, 8); }
TDateTime SchuleintrittSN(TDateTime Geburt) { return byCutoff(Geburt, 6); }
TDateTime SchuleintrittTH(TDateTime Geburt) { return byCutoff(Geburt, 7); }

TDateTime SchuleintrittBE(TDateTime Geburt)
{
    const auto [b, m, d] = decode(Geburt);
    // Births before 01.10.2011 follow the calendar year, later ones a cutoff at the end of
    // September: 31.12.2010 gives 2016, 30.09.2011 gives 2017 and 01.10.2011 gives 2018.
    const bool late = Geburt.datePart() >= ymd(2011, 10, 1) && m >= 10;
    return ymd(late ? b + 7 : b + 6, 7, 31);
}

TDateTime SchuleintrittNI(TDateTime Geburt)
{
    // Dropping the time of day keeps a birth on the last day of a range inside it, as the
    // comparisons below use the day at 0:00.
    const TDateTime g = Geburt.datePart();
    if (g < ymd(2003, 7, 1))
        return byCutoff(g, 6);
    if (g <= ymd(2004, 7, 31))
        return ymd(2010, 7, 31);
    if (g <= ymd(2005, 8, 31))
        return ymd(2011, 7, 31);
    return byCutoff(g, 9);
}

// The limit moves from the end of June to the end of September in steps. The tests run in
// ascending order, so each states only its upper bound and must keep its place. A birth on
// 31.07.2001 gives 2007, one on 01.08.2001 gives 2008.
TDateTime SchuleintrittNW(TDateTime Geburt)
{
    const TDateTime g = Geburt.datePart();
    if (g < ymd(2000, 7, 1))
        return byCutoff(g, 6);
    if (g < ymd(2001, 8, 1))
        return ymd(2007, 7, 31);
    if (g < ymd(2002, 8, 1))
        return ymd(2008, 7, 31);
    if (g < ymd(2003, 9, 1))
        return ymd(2009, 7, 31);
    if (g < ymd(2004, 9, 1))
        return ymd(2010, 7, 31);
    if (g < ymd(2005, 10, 1))
        return ymd(2011, 7, 31);
    return byCutoff(g, 9);
}

// MV and ST have a window of their own but no Schuleintritt routine; the general one, with its
// cutoff at the end of June, fits their start in July.
void Schulanfaenger(TDateTime &Von, TDateTime &Bis, TDateTime Date) { windowFrom(7, Von, Bis, Date); }
void SchulanfaengerBW(TDateTime &Von, TDateTime &Bis, TDateTime Date) { windowFrom(10, Von, Bis, Date); }
void SchulanfaengerBY(TDateTime &Von, TDateTime &Bis, TDateTime Date) { windowFrom(10, Von, Bis, Date); }
void SchulanfaengerBB(TDateTime &Von, TDateTime &Bis, TDateTime Date) { windowFrom(10, Von, Bis, Date); }
void SchulanfaengerRP(TDateTime &Von, TDateTime &Bis, TDateTime Date) { windowFrom(9, Von, Bis, Date); }
void SchulanfaengerTH(TDateTime &Von, TDateTime &Bis, TDateTime Date) { windowFrom(8, Von, Bis, Date); }
void SchulanfaengerHH(TDateTime &Von, TDateTime &Bis, TDateTime Date) { windowFrom(7, Von, Bis, Date); }
void SchulanfaengerMV(TDateTime &Von, TDateTime &Bis, TDateTime Date) { windowFrom(7, Von, Bis, Date); }
void SchulanfaengerSN(TDateTime &Von, TDateTime &Bis, TDateTime Date) { windowFrom(7, Von, Bis, Date); }
void SchulanfaengerST(TDateTime &Von, TDateTime &Bis, TDateTime Date) { windowFrom(7, Von, Bis, Date); }

void SchulanfaengerBE(TDateTime &Von, TDateTime &Bis, TDateTime Date)
{
    const int y = JahrVon(Date);
    // Up to 2016 the window is a whole calendar year. 2017 covers only nine months, January to
    // September 2011, so that from 2018 on the windows can start on 01.10 without overlap.
    if (y <= 2016)
        fixedWindow(Von, Bis, y - 6, 1, 1, y - 6, 12, 31);
    else if (y == 2017)
        fixedWindow(Von, Bis, 2011, 1, 1, 2011, 9, 30);
    else
        windowFrom(10, Von, Bis, Date);
}

void SchulanfaengerNI(TDateTime &Von, TDateTime &Bis, TDateTime Date)
{
    switch (const int y = JahrVon(Date); y) {
    case 2010:
        fixedWindow(Von, Bis, 2003, 7, 1, 2004, 7, 31);
        break;
    case 2011:
        fixedWindow(Von, Bis, 2004, 8, 1, 2005, 8, 31);
        break;
    case 2012:
        fixedWindow(Von, Bis, 2005, 9, 1, 2006, 9, 30);
        break;
    default:
        windowFrom(y <= 2009 ? 7 : 10, Von, Bis, Date);
    }
}

// Mirrors the ranges of SchuleintrittNW, so a change to one needs the same change in the other.
// The windows for 2007, 2009 and 2011 have thirteen months, those for 2008, 2010 and 2012 twelve.
void SchulanfaengerNW(TDateTime &Von, TDateTime &Bis, TDateTime Date)
{
    switch (const int y = JahrVon(Date); y) {
    case 2007:
        fixedWindow(Von, Bis, 2000, 7, 1, 2001, 7, 31);
        break;
    case 2008:
        fixedWindow(Von, Bis, 2001, 8, 1, 2002, 7, 31);
        break;
    case 2009:
        fixedWindow(Von, Bis, 2002, 8, 1, 2003, 8, 31);
        break;
    case 2010:
        fixedWindow(Von, Bis, 2003, 9, 1, 2004, 8, 31);
        break;
    case 2011:
        fixedWindow(Von, Bis, 2004, 9, 1, 2005, 9, 30);
        break;
    case 2012:
        fixedWindow(Von, Bis, 2005, 10, 1, 2006, 9, 30);
        break;
    default:
        windowFrom(y <= 2006 ? 7 : 10, Von, Bis, Date);
    }
}

TDateTime HortEnde(TDateTime Geburt)
{
    return ymd(JahrVon(Schuleintritt(Geburt)) + 4, 7, 31);
}

// The state rule can shift the result by a year: a birth on 10.08.2004 enters school in 2010 here
// and ends in 2014, while HortEnde gives 2015.
TDateTime HortEndeNW(TDateTime Geburt)
{
    return ymd(JahrVon(SchuleintrittNW(Geburt)) + 4, 7, 31);
}

TDateTime Monatsende14(TDateTime Geburt)
{
    const auto [b, m, d] = decode(Geburt);
    // The month length is taken in the target year, not the birth year: a birth in February 2010
    // gives 29.02.2024, one on 29.02.2008 gives 28.02.2022.
    return ymd(b + 14, m, TageImMonatJM(b + 14, m));
}
