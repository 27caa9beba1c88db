#pragma once

#include "TDateTime.h"
#include "vz7_const.h"

#include <QString>

#include <array>

// The date unit: the working date (the program's "today") and the period bounds derived
// from it, calendar arithmetic, public holidays of the sixteen federal states, working days,
// the calendar-day object, the school-entry rules, and the texts made of dates and times.
//
// Conventions of the whole unit:
// - A TDateTime 0 (and in most routines any value not above 0) means "no date".
// - Routines that return a period start or end give the day at 0:00.
// - Weekday code: 0 = Sunday, 1 = Monday ... 6 = Saturday.
// - Day of year: 1 for 01.01 up to 365 or 366.
// - The day-care year (Kitajahr) runs from 01.08 to the following 31.07.
// - Impossible dates (a day that does not exist, a year outside 1-9999) raise EConvertError
//   where a routine has to build such a date.

// --- Working date and period cache ------------------------------------------------------

// Fixes the working date for the whole run: the date of "/Systemdatum=" when the command
// line holds a valid one, else today's date of the working-date clock; a value that is no
// date is ignored silently, a date whose periods (previous and next year, day-care year)
// would leave the years 1 to 9999 is refused with a message. Then fills the period cache. Runs by itself on first use of the
// working date; calling it again reads the command line again.
void SystemdatumFestlegen();

// The working date (whole day).
TDateTime GetSystemdatum();
// The working date plus the real clock's current time of day.
TDateTime GetSystemdatumNow();
// The real date and time, whatever the working date.
TDateTime GetRealNow();

// Recomputes the period cache from the working date.
void BerechneAktZeitraeume();
// The cached values of the last BerechneAktZeitraeume.
TDateTime AktDatum();
TDateTime AktDatumZeit();  // the cached working date plus the current time of day
TDateTime AktVorjahrAnfang();
TDateTime AktVorjahrEnde();
TDateTime AktJahrAnfang();
TDateTime AktJahrEnde();
TDateTime AktFolgejahrAnfang();
TDateTime AktFolgejahrEnde();
TDateTime AktVormonatAnfang();
TDateTime AktMonatAnfang();
TDateTime AktMonatEnde();
TDateTime AktFolgemonatAnfang();
TDateTime AktKitajahrAnfang();
TDateTime AktKitajahrEnde();
TDateTime AktFolgeKitajahrAnfang();

// --- Period starts and ends (each returns a day at 0:00) ---------------------------------

TDateTime MonatAnfang(TDateTime Date);
TDateTime MonatEnde(TDateTime Date);
TDateTime FolgemonatAnfang(TDateTime Date);
TDateTime QuartalAnfang(TDateTime Date);
TDateTime QuartalEnde(TDateTime Date);
TDateTime HalbjahrAnfang(TDateTime Date);
TDateTime HalbjahrEnde(TDateTime Date);
TDateTime JahrAnfang(TDateTime Date);
TDateTime JahrEnde(TDateTime Date);
TDateTime FolgejahrAnfang(TDateTime Date);
TDateTime FolgejahrEnde(TDateTime Date);
// 01.08 of the date's calendar year.
TDateTime AugustErster(TDateTime Date);
// The Monday of the date's week (a Sunday belongs to the week begun six days earlier).
TDateTime WochenAnfang(TDateTime Date);
TDateTime WochenSonntag(TDateTime Date);
TDateTime KitajahrAnfang(TDateTime Date);
TDateTime KitajahrEnde(TDateTime Date);
TDateTime FolgeKitajahrAnfang(TDateTime Date);
TDateTime FolgeKitajahrEnde(TDateTime Date);
// 01.08 for months 8-12, else 01.01; the end is 31.12 or 31.07.
TDateTime KitaHalbjahrAnfang(TDateTime Date);
TDateTime KitaHalbjahrEnde(TDateTime Date);

// --- Moving dates -----------------------------------------------------------------------

// Count months forward, the day clamped to the target month (31.01 + 1 gives 28.02 or
// 29.02); Count <= 0 leaves the date unchanged.
TDateTime MonateAddieren(int Count, TDateTime Date);
// The first day of the month Count months after the date's month.
TDateTime MonatAnfangPlusMonate(int Count, TDateTime Date);
TDateTime PlusMonate21(TDateTime Date);
TDateTime PlusMonate34(TDateTime Date);
TDateTime PlusMonate46(TDateTime Date);
TDateTime PlusMonate60(TDateTime Date);
// N halves of the day-care year: an odd N snaps to the start of the next (N > 0) or
// previous (N < 0) half, then whole years follow; an even N moves by N/2 years unsnapped.
TDateTime KitaHalbjahrVerschieben(int N, TDateTime Date);
// Day and month of Datum in JahrDatum's year; 29.02 becomes 28.02 outside leap years.
TDateTime DatumInJahr(TDateTime Datum, TDateTime JahrDatum);
TDateTime DatumImAktJahr(TDateTime Datum);
// The last day of that month; a month outside 1-12 gives the working date.
TDateTime MonatsletzterVon(int Month, int Year);

// --- Parts of a date and calendar basics ------------------------------------------------

int JahrVon(TDateTime Date);
int MonatVon(TDateTime Date);
int TagVon(TDateTime Date);
int QuartalVon(TDateTime Date);
int HalbjahrVon(TDateTime Date);
bool IstSchaltjahr(int Year);
// 30 for a month outside 1-12.
int TageImMonatJM(int Year, int Month);
int TageImMonat(TDateTime Date);
int TageImJahr(int Year);
int TagImJahr(int Year, int Month, int Day);
TDateTime DatumAusTagImJahr(int Year, int DayOfYear);
int WochentagAusTagImJahr(int Year, int DayOfYear);
int WochentagNr(TDateTime Date);
int WochentagNrB(TDateTime Date);
int WochentagNrJMT(int Year, int Month, int Day);
bool IstSonntag(int Year, int DayOfYear);
bool IstWochenende(int Year, int DayOfYear);
// ISO 8601 week and its week-based year (30.12.2024 is week 1 of 2025).
void KalenderwocheJahr(TDateTime Date, int &Week, int &WeekYear);
int Kalenderwoche(TDateTime Date);
// The whole-day part.
double DatePart(TDateTime Value);
// The value minus its whole-day part (negative for negative values).
double Zeitanteil(TDateTime Value);

// --- Comparisons, spans and ages --------------------------------------------------------

// Von > 0 and Von < Bis.
bool VonVorBis(TDateTime Von, TDateTime Bis);
bool DatumZwischen(TDateTime Datum, TDateTime Von, TDateTime Bis);
// Bis 0 is an open end.
bool DatumZwischenOffen(TDateTime Datum, TDateTime Von, TDateTime Bis);
// Von..Bis covers the whole month of Monat (Bis 0 is an open end).
bool ZeitraumUmfasstMonat(TDateTime Monat, TDateTime Von, TDateTime Bis);
// Whole months; one less when Bis's day of month is below Von's (31.01 to 29.02 is 0).
int MonateZwischen(TDateTime Von, TDateTime Bis);
// Calendar days with both ends counted: 1 for the same day.
int TageZwischen(TDateTime Von, TDateTime Bis);
// Age in whole years; a child born on 29.02 has its birthday on 28.02 outside leap years.
int AlterJahre(TDateTime Geburt, TDateTime Stichtag);

// --- Federal states ---------------------------------------------------------------------
// The holiday and working-day routines take the state as its 0-based id (TBundesLand,
// BW = 0 ... TH = 15). An id outside 0-15 gets only the holidays common to all states.

// Code ("BW" ...) and name ("Baden-Württemberg" ...); an id outside the table gives the
// first row's.
QString BundeslandKuerzel(TBundesLand Id);
QString BundeslandName(TBundesLand Id);

// --- Weekday tables (indexed by the weekday code; entry 7 repeats Sunday) -----------------

// "Sonntag  ", "Montag   " ...: blank-padded to nine characters ("Donnerstag" has ten).
extern const std::array<QString, 8> WochentagNamenLang;
// "So", "Mo" ... "Sa", "So".
extern const std::array<QString, 8> WochentagNamenKurz;
// The weekend marker of a day: "So" for Sunday, "Sa" for Saturday, empty otherwise.
extern const std::array<QString, 8> WochenendKennungen;

// --- Public holidays and working days ---------------------------------------------------

// Easter Sunday of the year as day of year (Gregorian computus).
int OsterTag(int Year);
// Name is set to the state's holiday name of that day, or cleared. A movable feast wins
// over a fixed holiday on the same day (01.05.2008 is "Himmelfahrt").
void FeiertagNameJT(int Year, int DayOfYear, TBundesLand State, QString &Name);
void FeiertagNameJMT(int Year, int Month, int Day, TBundesLand State, QString &Name);
void FeiertagName(TBundesLand State, QString &Name, TDateTime Date);
// The long weekday name (padded).
QString WochentagName(TDateTime Date);
// Marker is "FT" when WithHolidays and the day is a holiday of State, else the weekend
// marker of the weekday.
void TagesKennung(int Year, int Month, int Day, bool WithHolidays, TBundesLand State,
                  QString &Marker);
void TagesKennungDatum(bool WithHolidays, TBundesLand State, QString &Marker, TDateTime Date);
// Modus 0: every day but holidays; 1: also no Sundays; 2: also no Saturdays (Monday to
// Friday without holidays); any other Modus: every day.
bool IsArbeitstag(int Modus, TBundesLand State, TDateTime Date);
// Monday to Friday and no holiday of State.
bool IsWerktag(TBundesLand State, TDateTime Date);
// IsWerktag in all sixteen states.
bool IsWerktagUeberall(TDateTime Date);
// The date itself, or the first following date, that is a working day in every state.
TDateTime NaechsterWerktagUeberall(TDateTime Date);
// IsWerktag days of the date's month.
int WerktageImMonat(TBundesLand State, TDateTime Date);
// IsArbeitstag days of the date's month.
int ArbeitstageImMonat(int Modus, TBundesLand State, TDateTime Date);
// IsWerktag days from Von to Bis, both included; 0 when Bis lies before Von.
int WerktageZwischen(TBundesLand State, TDateTime Von, TDateTime Bis);

// --- Calendar day -----------------------------------------------------------------------

// One calendar day as the organiser and attendance views draw it.
struct TvzkKalenderTagRecord {
    TDateTime Date;
    TBundesLand State{};
    quint16 Day = 0;
    quint16 Month = 0;
    quint16 Year = 0;
    quint16 Week = 0;      // ISO 8601 week
    quint16 WeekYear = 0;  // the week-based year of Week
    qint32 DayOfYear = 0;
    qint32 Reserved = 0;   // not set by FillKalenderTagRecord
    qint32 DaysInMonth = 0;
    bool IsHoliday = false;
    bool IsSaturday = false;
    bool IsSunday = false;
    bool IsWorkingDay = false;  // neither holiday nor Saturday nor Sunday
    qint32 Weekday = 0;         // weekday code 0-6
    QString DateText;           // dd.mm.yyyy
    QString HolidayName;        // empty on ordinary days
    QString WeekdayLong;        // padded, as in WochentagNamenLang
    QString WeekdayShort;
    QString WeekText;           // week with two digits, "/", week-based year ("01/2025")
};

// Fills every field but Reserved for the date in the given state.
void FillKalenderTagRecord(TBundesLand State, TvzkKalenderTagRecord &Rec, TDateTime Date);

// The calendar-day record as an object; the organiser's calendar cells derive from it.
class TvzkKalendertagObj : public TvzkKalenderTagRecord {
public:
    TvzkKalendertagObj(TBundesLand State, TDateTime Date);
    virtual ~TvzkKalendertagObj() = default;
};

// --- School entry and after-school care -------------------------------------------------
// Each takes a birth date. The Schuleintritt routines give the last day of day care before
// school (always a 31.07); the Schulanfaenger routines give the birth-date window Von..Bis
// (both included) of the children who start school in the calendar year of Date. The
// general rules (Schuleintritt, Schulanfaenger) serve every state without a rule of its own.

TDateTime Schuleintritt(TDateTime Geburt);
TDateTime SchuleintrittBW(TDateTime Geburt);
TDateTime SchuleintrittBY(TDateTime Geburt);
TDateTime SchuleintrittBE(TDateTime Geburt);
TDateTime SchuleintrittBB(TDateTime Geburt);
TDateTime SchuleintrittHH(TDateTime Geburt);
TDateTime SchuleintrittNI(TDateTime Geburt);
TDateTime SchuleintrittNW(TDateTime Geburt);
TDateTime SchuleintrittRP(TDateTime Geburt);
TDateTime SchuleintrittSN(TDateTime Geburt);
TDateTime SchuleintrittTH(TDateTime Geburt);

void Schulanfaenger(TDateTime &Von, TDateTime &Bis, TDateTime Date);
void SchulanfaengerBW(TDateTime &Von, TDateTime &Bis, TDateTime Date);
void SchulanfaengerBY(TDateTime &Von, TDateTime &Bis, TDateTime Date);
void SchulanfaengerBE(TDateTime &Von, TDateTime &Bis, TDateTime Date);
void SchulanfaengerBB(TDateTime &Von, TDateTime &Bis, TDateTime Date);
void SchulanfaengerHH(TDateTime &Von, TDateTime &Bis, TDateTime Date);
void SchulanfaengerMV(TDateTime &Von, TDateTime &Bis, TDateTime Date);
void SchulanfaengerNI(TDateTime &Von, TDateTime &Bis, TDateTime Date);
void SchulanfaengerNW(TDateTime &Von, TDateTime &Bis, TDateTime Date);
void SchulanfaengerRP(TDateTime &Von, TDateTime &Bis, TDateTime Date);
void SchulanfaengerSN(TDateTime &Von, TDateTime &Bis, TDateTime Date);
void SchulanfaengerST(TDateTime &Von, TDateTime &Bis, TDateTime Date);
void SchulanfaengerTH(TDateTime &Von, TDateTime &Bis, TDateTime Date);

// End of after-school care: 31.07 four years after the year of Schuleintritt
// (SchuleintrittNW for HortEndeNW).
TDateTime HortEnde(TDateTime Geburt);
TDateTime HortEndeNW(TDateTime Geburt);
// The last day of the month of the 14th birthday.
TDateTime Monatsende14(TDateTime Geburt);

// --- Date and time texts ----------------------------------------------------------------
// Z2/Z3/Z4: zero-padded to at least two, three, four digits; "plain": without padding.
// "Short date text" is dd.mm.yyyy.

// German month names, blank-padded to nine characters ("Januar   " ... "Dezember ").
extern const std::array<QString, 12> MonatNamen;
// "Jan" ... "Dec" (mail dates).
extern const std::array<QString, 12> MonatKuerzelEnglisch;

// Compact date texts.
QString DateToYYYYMMDD(TDateTime Date);
QString DateToYYYYMMDDOrEmpty(TDateTime Date);  // empty for a date not above 0
QString DateToYYMM(TDateTime Date);
QString DateToYYYYMM(TDateTime Date);           // year plain
QString DateToYMDSep(const QString &Sep, TDateTime Date);
QString DateToYMSep(const QString &Sep, TDateTime Date);
QString DateToYMSepPlain(const QString &Sep, TDateTime Date);
QString DateToDDMMYY(TDateTime Date);
QString DateToDDMMYYYY(TDateTime Date);
QString DateToDDMMYYYYOrEmpty(TDateTime Date);
QString DateToDDMMYYDots(TDateTime Date);
QString DateToMMYYOrEmpty(TDateTime Date);
QString DateToMMYYSlash(TDateTime Date);
QString DateToMMYYSlashOrEmpty(TDateTime Date);  // empty for the date 0
// "mm/yyyy"; empty for a date not above 0.
QString MonatJahrText(TDateTime Date);
// ISO week-based year and ISO week ("202501" for 30.12.2024).
QString DateToYYYYWW(TDateTime Date);
// "yyyymmdd_hhnnss".
QString DateTimeToFileStamp(TDateTime Value);
// "yyyymmddThhnnssZ" of the local time, as calendar exports have always written it.
QString DateTimeToIsoText(TDateTime Value);
QString DateToStrOrEmpty(TDateTime Date);
// "dd.mm.yyyy hh:nn:ss", the time left out at midnight; empty for a value not above 0.
QString DateTimeToStrOrEmpty(TDateTime Value);
// "yyyymm..." gives "mm/yyyy".
QString YYYYMMToMonthYearText(const QString &Text);

// Parts of a date as text; the single digits fill printed forms with one box per digit.
QString JahrText(TDateTime Date);
QString JahrTextB(TDateTime Date);
QString JahrTextOrEmpty(TDateTime Date);
// Character Index (1-based) of JahrTextOrEmpty; empty when out of range.
QString JahrZiffer(int Index, TDateTime Date);
QString JahrZiffer1(TDateTime Date);
QString JahrZiffer2(TDateTime Date);
QString JahrZiffer3(TDateTime Date);
QString JahrZiffer4(TDateTime Date);
QString TagZ2(TDateTime Date);
QString TagZ2B(TDateTime Date);
QString TagZ2OrEmpty(TDateTime Date);  // empty for the date 0
QString TagZiffer1(TDateTime Date);
QString TagZiffer2(TDateTime Date);
QString MonatZ2(TDateTime Date);
QString MonatZ2B(TDateTime Date);
QString MonatZ2OrEmpty(TDateTime Date);
QString MonatZiffer1(TDateTime Date);
QString MonatZiffer2(TDateTime Date);
QString KalenderwocheZ2(TDateTime Date);
QString WochentagNrText(TDateTime Date);

// Period captions.
QString QuartalText(TDateTime Date);      // "IV.Quartal 2024"
QString HalbjahrText(TDateTime Date);     // "2. Halbjahr 2024"
QString KalenderwocheText(TDateTime Date);  // "01. Kalenderwoche 2025"
QString QuartalTextSep(const QString &Sep, TDateTime Date);
QString HalbjahrTextSep(const QString &Sep, TDateTime Date);
QString KalenderwocheTextSep(const QString &Sep, TDateTime Date);
QString MonatNameJahrText(TDateTime Date);  // "März 2024"
QString KitajahrText(TDateTime Date);       // "2023/2024"
QString KitaHalbjahrText(TDateTime Date);   // "08/2024 - 12/2024"
// Twelve or thirteen months from the date's month: "03/2024 - 02/2025" (short form "-").
QString ZwoelfMonateText(TDateTime Date);
QString ZwoelfMonateTextKurz(TDateTime Date);
QString DreizehnMonateText(TDateTime Date);
QString DreizehnMonateTextKurz(TDateTime Date);
// From the 2nd (15th) of the date's month to the 1st (14th) of the next: "15.02.2024-14.03.2024";
// the long forms put " - " between.
QString MonatsspanneAb2Text(TDateTime Date);
QString MonatsspanneAb2TextLang(TDateTime Date);
QString MonatsspanneAb15Text(TDateTime Date);
QString MonatsspanneAb15TextLang(TDateTime Date);

// Time and duration texts.
// "hh" + Sep + "nn" of the time of day; "-" in front of a negative value.
QString TimeToHMSep(const QString &Sep, TDateTime Value);
QString TimeToHHMM(TDateTime Value);
// TimeToHMSep of the time part; empty when the time part is 0.
QString TimePartToHMSep(const QString &Sep, TDateTime Value);
// "14.30 Uhr"; empty when the time part is 0.
QString UhrzeitText(TDateTime Value);
QString TimeToHHNNSS(TDateTime Value);        // "hhnnss"
QString TimeToHHNNSSColon(TDateTime Value);   // "hh:nn:ss"
QString TimeToHHNNSSZZZ(TDateTime Value);     // "hh:nn:ss:zzz"
// All seconds of the time of day, "," and the milliseconds Z3 ("72000,005").
QString TimeToSekundenText(TDateTime Value);
// Total hours Z2 + ":" + minutes Z2 of the absolute duration ("30:00" for 1.25 days);
// "-" in front of a negative duration that is not 00:00.
QString DauerText(TDateTime Duration);
// The whole minutes in hours, German decimal text ("1,5").
QString StundenDezimalText(TDateTime Duration);
QString MinutenToHHMM(int Minutes);
// "hh:mm" of a typed time entry; five underscores for a blank text or ":".
QString TimeEntryText(const QString &Text);
QString HHMMToColonText(const QString &Text);
// The text of an appointment from Von to Bis: empty without Von; one day with a later end
// time "05.03.2024 von 09:00 bis 10:30"; several days "01.03.2024 bis 03.03.2024", each
// date followed by its time when ShowTimes, when the time is not 0:00 or when the two times
// differ; an end before the start gives the start date (and its time "hh:mm:ss").
void ZeitraumText(bool ShowTimes, QString &Text, TDateTime Von, TDateTime Bis);

// Ages and spans.
// "1 Monat", "12 Monate", "1 Jahr 1 Monat", "2 Jahre 2 Monate", "0 Monate".
QString MonateText(int Months);
void AlterMonateText(QString &Text, TDateTime Von, TDateTime Bis);  // empty when a date is 0
QString JahreText(int Years);
void AlterJahreText(QString &Text, TDateTime Geburt, TDateTime Stichtag);  // empty without Geburt

// Parsers.
// A typed time as digits "hhmm" ("930" -> "0930", "9:3" -> "0930", "8 Uhr" -> "0800");
// may be longer than four digits, the last two being the minutes.
QString HHMMNormieren(const QString &Text);
// The normalised entry as a duration (hours beyond 23 become days: "3000" is 1.25);
// EConvertError for minutes above 59.
TDateTime HHMMToDauer(const QString &Text);
// The normalised entry as hh, mm and optional ss; EConvertError for an impossible time.
TDateTime HHMMSSToTime(const QString &Text);
// 0 for a blank text or a length other than 8; EConvertError for an impossible date.
TDateTime YYYYMMDDToDate(const QString &Text);
TDateTime YYYYMMToDate(const QString &Text);
TDateTime YYYYMMTextsToDate(const QString &YearText, const QString &MonthText);
TDateTime YearMonthToDate(int Year, int Month);
// The date of a mail header ("Tue, 05 Mar 2024 14:30:00 +0100"); the zone is ignored.
// 0 when it cannot be read.
TDateTime ParseRfc822Date(const QString &Text);
// The short date (date and time) conversion; Default for an empty or unreadable text.
TDateTime StrToDateDefault(const QString &Text, TDateTime Default);
TDateTime StrToDateTimeDefault(const QString &Text, TDateTime Default);
