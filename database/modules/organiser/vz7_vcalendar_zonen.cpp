#include "vz7_vcalendar_zonen.h"

#include "vz7_vcalendar_pruefung.h"
#include "vz7_vcalendar_zeilen.h"

#include <QBitArray>
#include <QList>
#include <QSet>
#include <QString>

#include <algorithm>
#include <array>
#include <bitset>
#include <cstdlib>
#include <limits>
#include <map>
#include <numeric>
#include <tuple>
#include <utility>

namespace {

constexpr qint64 TagSekunden = 86400;

// The work of the zones on this thread (IcsZonenArbeit).
thread_local qsizetype ZonenArbeit = 0;
constexpr qint64 Nie = std::numeric_limits<qint64>::max();
// The Gregorian calendar repeats its years (leap years and weekdays) every 400 years.
constexpr int Zyklus = 400;

qint64 AbgerundetGeteilt(qint64 A, qint64 B) { return A / B - (A % B != 0 && (A < 0) != (B < 0) ? 1 : 0); }

// Days since 1 January 1970 of a day of the proleptic Gregorian calendar (year 0 a leap year).
qint64 Tage(qint64 Jahr, int Monat, int Tag)
{
    Jahr -= Monat <= 2 ? 1 : 0;
    const qint64 aera = AbgerundetGeteilt(Jahr, Zyklus);
    const qint64 jahrDerAera = Jahr - aera * Zyklus;
    const qint64 tagDesJahres = (153 * (Monat + (Monat > 2 ? -3 : 9)) + 2) / 5 + Tag - 1;
    const qint64 tagDerAera = jahrDerAera * 365 + jahrDerAera / 4 - jahrDerAera / 100 + tagDesJahres;
    return aera * 146097 + tagDerAera - 719468;
}

// The year of a day counted as in Tage.
qint64 JahrDesTages(qint64 Tage)
{
    Tage += 719468;
    const qint64 aera = AbgerundetGeteilt(Tage, 146097);
    const qint64 tagDerAera = Tage - aera * 146097;
    const qint64 jahrDerAera = (tagDerAera - tagDerAera / 1460 + tagDerAera / 36524 - tagDerAera / 146096) / 365;
    const qint64 tagDesJahres = tagDerAera - (365 * jahrDerAera + jahrDerAera / 4 - jahrDerAera / 100);
    const qint64 monat = (5 * tagDesJahres + 2) / 153;
    return jahrDerAera + aera * Zyklus + (monat >= 10 ? 1 : 0);
}

bool Schaltjahr(qint64 Jahr) { return Jahr % 4 == 0 && (Jahr % 100 != 0 || Jahr % 400 == 0); }

// 0 Sunday to 6 Saturday.
int Wochentag(qint64 Tage) { return int(((Tage + 4) % 7 + 7) % 7); }

// The kind of a year, which decides the days a rule gives in it: leap year or not, and the
// weekday of its first of January.
int Jahresart(qint64 Jahr) { return (Schaltjahr(Jahr) ? 7 : 0) + Wochentag(Tage(Jahr, 1, 1)); }

qint64 Jahresanfang(qint64 Jahr) { return Tage(Jahr, 1, 1) * TagSekunden; }

int Monatslaenge(int Monat, bool Schalt)
{
    static constexpr std::array<int, 12> laengen{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return Monat == 2 && Schalt ? 29 : laengen[Monat - 1];
}

// The values of one of libical's BY lists.
QList<int> Werte(const short *Liste, int Groesse)
{
    QList<int> werte;
    for (int i = 0; i < Groesse && Liste[i] != ICAL_RECURRENCE_ARRAY_MAX; ++i)
        werte.append(Liste[i]);
    return werte;
}

// The offset of a local time given as UTC (libical's "Z") or as a date (its start).
qint64 Lokal(const icaltimetype &Zeit, int Versatz)
{
    return IcsLokaleSekunden(Zeit) + (icaltime_is_utc(Zeit) ? Versatz : 0);
}

// An occurrence before or at a limit: the latest of two.
void Spaeter(std::optional<qint64> &Bisher, std::optional<qint64> Neu)
{
    if (Neu && (!Bisher || *Neu > *Bisher))
        Bisher = Neu;
}

}  // namespace

qint64 IcsLokaleSekunden(const icaltimetype &Zeit)
{
    qint64 sekunden = Tage(Zeit.year, std::clamp(Zeit.month, 1, 12), std::clamp(Zeit.day, 1, 31)) * TagSekunden;
    if (!Zeit.is_date)
        sekunden += Zeit.hour * 3600 + Zeit.minute * 60 + Zeit.second;
    return sekunden;
}

// The days and times a yearly rule gives in each of the 14 kinds of year, as seconds from the
// year's first of January, in order; what decides them is the rule's BY lists and the month,
// day and time of its DTSTART.
struct TIcsZonen::Muster {
    std::array<QList<qint32>, 14> Arten;
    int Meiste = 0;  // the most changes of a year
};

namespace {

// A rule's BY lists made ready to test a day against.
struct Tagesregel {
    std::bitset<13> Monate;
    bool MitMonaten = false;
    std::bitset<64> Monatstage;  // day + 31 (from the month's end when negative)
    bool MitMonatstagen = false;
    std::bitset<740> Jahrestage;  // day + 370
    bool MitJahrestagen = false;
    std::array<bool, 7> Jeder{};            // the weekday without a number
    std::array<std::bitset<128>, 7> Nter{};  // the weekday with a number (+ 64)
    bool MitWochentagen = false;
    QList<int> Positionen;
    int Sekunde = 0;  // the time of day

    explicit Tagesregel(const icalrecurrencetype &R, const icaltimetype &Start)
    {
        const QList<int> monate = Werte(R.by_month, ICAL_BY_MONTH_SIZE);
        for (const int m : monate)
            if (const int monat = icalrecurrencetype_month_month(short(m)); monat >= 1 && monat <= 12)
                Monate.set(monat);
        MitMonaten = !monate.isEmpty();
        const QList<int> monatstage = Werte(R.by_month_day, ICAL_BY_MONTHDAY_SIZE);
        for (const int t : monatstage)
            if (t >= -31 && t <= 31)
                Monatstage.set(t + 31);
        MitMonatstagen = !monatstage.isEmpty();
        const QList<int> jahrestage = Werte(R.by_year_day, ICAL_BY_YEARDAY_SIZE);
        for (const int t : jahrestage)
            if (t >= -366 && t <= 366)
                Jahrestage.set(t + 370);
        MitJahrestagen = !jahrestage.isEmpty();
        const QList<int> wochentage = Werte(R.by_day, ICAL_BY_DAY_SIZE);
        for (const int w : wochentage) {
            const int tag = int(icalrecurrencetype_day_day_of_week(short(w))) - 1;
            const int nummer = icalrecurrencetype_day_position(short(w));
            if (tag < 0 || tag > 6)
                continue;
            if (nummer == 0)
                Jeder[tag] = true;
            else if (nummer >= -63 && nummer <= 63)
                Nter[tag].set(nummer + 64);
        }
        MitWochentagen = !wochentage.isEmpty();
        // Without a day the rule takes DTSTART's day (and month, without BYMONTH).
        if (!MitMonatstagen && !MitJahrestagen && !MitWochentagen) {
            Monatstage.set(Start.day + 31);
            MitMonatstagen = true;
            if (!MitMonaten)
                Monate.set(Start.month);
            MitMonaten = true;
        }
        Positionen = Werte(R.by_set_pos, ICAL_BY_SETPOS_SIZE);
        const QList<int> stunde = Werte(R.by_hour, ICAL_BY_HOUR_SIZE);
        const QList<int> minute = Werte(R.by_minute, ICAL_BY_MINUTE_SIZE);
        const QList<int> sekunde = Werte(R.by_second, ICAL_BY_SECOND_SIZE);
        Sekunde = stunde.value(0, Start.hour) * 3600 + minute.value(0, Start.minute) * 60 + sekunde.value(0, Start.second);
    }

    bool Gilt(int Monat, int Tag, int Laenge, int JahresTag, int JahresLaenge, int Wt) const
    {
        if (MitMonaten && !Monate.test(Monat))
            return false;
        if (MitMonatstagen && !Monatstage.test(Tag + 31) && !Monatstage.test(Tag - Laenge - 1 + 31))
            return false;
        if (MitJahrestagen && !Jahrestage.test(JahresTag + 370) && !Jahrestage.test(JahresTag - JahresLaenge - 1 + 370))
            return false;
        if (!MitWochentagen || Jeder[Wt])
            return true;
        // A number counts the weekday in the month with BYMONTH, else in the year.
        const int tag = MitMonaten ? Tag : JahresTag;
        const int laenge = MitMonaten ? Laenge : JahresLaenge;
        return Nter[Wt].test((tag - 1) / 7 + 1 + 64) || Nter[Wt].test(-((laenge - tag) / 7 + 1) + 64);
    }

    // The days of a year of the kind Art, as seconds from its first of January.
    QList<qint32> Jahr(int Art) const
    {
        const bool schalt = Art >= 7;
        const int laenge = schalt ? 366 : 365;
        QList<qint32> tage;
        int jahresTag = 0;
        for (int monat = 1; monat <= 12; ++monat) {
            const int monatsLaenge = Monatslaenge(monat, schalt);
            for (int tag = 1; tag <= monatsLaenge; ++tag) {
                ++jahresTag;
                if (Gilt(monat, tag, monatsLaenge, jahresTag, laenge, (Art % 7 + jahresTag - 1) % 7))
                    tage.append(qint32(jahresTag - 1) * qint32(TagSekunden) + Sekunde);
            }
        }
        if (Positionen.isEmpty())
            return tage;
        QList<qint32> gewaehlt;
        for (const int p : Positionen) {
            const qsizetype i = p > 0 ? p - 1 : tage.size() + p;
            if (p != 0 && i >= 0 && i < tage.size())
                gewaehlt.append(tage.at(i));
        }
        std::sort(gewaehlt.begin(), gewaehlt.end());
        gewaehlt.erase(std::unique(gewaehlt.begin(), gewaehlt.end()), gewaehlt.end());
        return gewaehlt;
    }
};

bool MehrAlsEiner(const short *Werte)
{
    return Werte[0] != ICAL_RECURRENCE_ARRAY_MAX && Werte[1] != ICAL_RECURRENCE_ARRAY_MAX;
}

// A zone changes its offset on a day of the year at one time: a rule of another frequency, or
// of several hours, minutes or seconds, would give thousands of changes.
bool IstJahresregel(const icalrecurrencetype &R)
{
    return R.freq == ICAL_YEARLY_RECURRENCE && !MehrAlsEiner(R.by_hour) && !MehrAlsEiner(R.by_minute) &&
           !MehrAlsEiner(R.by_second);
}

// One RRULE of a part: its occurrences from its start, every Schritt years, up to its end.
class ZonenRegel {
public:
    ZonenRegel(std::shared_ptr<const TIcsZonen::Muster> M, qint64 Start, int StartJahr, int Schritt)
        : FMuster(std::move(M)), FStart(Start), FStartJahr(StartJahr), FSchritt(std::max(1, Schritt)),
          FPeriode(Zyklus / std::gcd(FSchritt % Zyklus, Zyklus))
    {
        // Whether the years of each step of the period give a change; the years repeat after it.
        FKlasse.resize(FPeriode);
        for (int k = 0; k < FPeriode; ++k)
            FKlasse.setBit(k, !Tage(k).isEmpty());
    }

    bool TrittEin() const { return FKlasse.count(true) > 0; }

    // Whether the rule gives a change in every year from its start on, without end.
    bool Bestaendig() const { return FSchritt == 1 && FEnde == Nie && FKlasse.count(true) == FPeriode; }
    bool Endet() const { return FEnde != Nie; }
    int Schritt() const { return FSchritt; }
    int StartJahr() const { return FStartJahr; }
    qint64 Start() const { return FStart; }
    // Rules without end of the same kind give the same changes from the later start on: the
    // same days and times in the same years.
    std::tuple<const void *, int, int> Art() const
    {
        return {FMuster.get(), FSchritt, int((FStartJahr % FSchritt + FSchritt) % FSchritt)};
    }
    // The last year in which the rule begins or ends.
    qint64 Grenzjahr() const { return Endet() ? JahrDesTages(AbgerundetGeteilt(FEnde, TagSekunden)) : FStartJahr; }

    // The rule ends at a local time (UNTIL) or after a number of occurrences (COUNT).
    void Bis(qint64 Ende) { FEnde = std::min(FEnde, Ende); }
    void Anzahl(qint64 Anzahl)
    {
        qint64 rest = Anzahl;
        const QList<qint32> erstes = Tage(0);
        const qint64 anfang = Jahresanfang(FStartJahr);
        for (const qint32 t : erstes)
            if (anfang + t >= FStart && --rest == 0) {
                Bis(anfang + t);
                return;
            }
        qint64 proPeriode = 0;
        for (int k = 1; k <= FPeriode; ++k)
            proPeriode += Tage(k).size();
        if (proPeriode == 0)
            return;
        qint64 k = 1 + (rest - 1) / proPeriode * FPeriode;
        rest -= (rest - 1) / proPeriode * proPeriode;
        for (;; ++k) {
            // Beyond any year a time can name, the end does not matter.
            if (FStartJahr + k * FSchritt > 100000)
                return;
            const QList<qint32> tage = Tage(k);
            if (rest <= tage.size()) {
                Bis(Jahresanfang(FStartJahr + k * FSchritt) + tage.at(rest - 1));
                return;
            }
            rest -= tage.size();
        }
    }

    // The latest occurrence at or before the local time Grenze.
    std::optional<qint64> Letzte(qint64 Grenze) const
    {
        Grenze = std::min(Grenze, FEnde);
        if (Grenze < FStart)
            return std::nullopt;
        qint64 k = AbgerundetGeteilt(JahrDesTages(AbgerundetGeteilt(Grenze, TagSekunden)) - FStartJahr, FSchritt);
        // Within one period every kind of step comes: a rule that occurs at all occurs there.
        for (int i = 0; i <= FPeriode && k >= 0; ++i, --k) {
            ++ZonenArbeit;
            if (!FKlasse.testBit(qsizetype(k % FPeriode)))
                continue;
            const qint64 anfang = Jahresanfang(FStartJahr + k * FSchritt);
            const QList<qint32> tage = Tage(k);
            for (qsizetype j = tage.size() - 1; j >= 0; --j)
                if (anfang + tage.at(j) <= Grenze)
                    return anfang + tage.at(j) >= FStart ? std::optional<qint64>(anfang + tage.at(j)) : std::nullopt;
        }
        return std::nullopt;
    }

    // The occurrences from Ab to Bis (local times), appended to Wechsel.
    void Zwischen(qint64 Ab, qint64 Bis, QList<qint64> &Wechsel) const
    {
        Ab = std::max(Ab, FStart);
        Bis = std::min(Bis, FEnde);
        if (Ab > Bis)
            return;
        // A change late in a year may fall into the next one.
        const qint64 bisJahr = JahrDesTages(AbgerundetGeteilt(Bis, TagSekunden));
        for (qint64 jahr = std::max<qint64>(FStartJahr, JahrDesTages(AbgerundetGeteilt(Ab, TagSekunden)) - 1);
             jahr <= bisJahr; ++jahr) {
            ++ZonenArbeit;
            if ((jahr - FStartJahr) % FSchritt != 0)
                continue;
            const qint64 anfang = Jahresanfang(jahr);
            for (const qint32 t : Tage((jahr - FStartJahr) / FSchritt))
                if (anfang + t >= Ab && anfang + t <= Bis)
                    Wechsel.append(anfang + t);
        }
    }

private:
    std::shared_ptr<const TIcsZonen::Muster> FMuster;
    qint64 FStart;
    int FStartJahr;
    int FSchritt;
    int FPeriode;
    QBitArray FKlasse;
    qint64 FEnde = Nie;

    // The days of the year k steps after the start.
    const QList<qint32> &Tage(qint64 K) const
    {
        return FMuster->Arten[size_t(Jahresart(FStartJahr + K * FSchritt))];
    }
};

// A STANDARD or DAYLIGHT part: its changes and the offsets they change from and to.
struct ZonenTeil {
    QByteArray Kennung;  // what decides its changes, to find a part alike
    int Von = 0;
    int Nach = 0;
    qint64 Start = 0;
    QList<qint64> Daten;  // RDATE, in order
    QList<ZonenRegel> Regeln;

    // A part's changes come from its sources: its DTSTART and RDATEs (Quelle -1) and each of its
    // rules (Quelle its index).
    int Quellen() const { return int(Regeln.size()); }

    // The latest change of a source at or before the local time Zeit that has taken effect at it:
    // a time the change skips or repeats still counts as before it.
    std::optional<qint64> Letzter(int Quelle, qint64 Zeit) const
    {
        const qint64 grenze = Zeit - std::max(0, Nach - Von);
        if (Quelle >= 0)
            return Regeln.at(Quelle).Letzte(grenze);
        std::optional<qint64> letzter;
        if (Start <= grenze)
            letzter = Start;
        const auto datum = std::upper_bound(Daten.cbegin(), Daten.cend(), grenze);
        if (datum != Daten.cbegin())
            Spaeter(letzter, *(datum - 1));
        return letzter;
    }

    // The years of a source's first and last change; the last is Nie for a rule without end.
    std::pair<qint64, qint64> Jahre(int Quelle) const
    {
        if (Quelle >= 0) {
            const ZonenRegel &regel = Regeln.at(Quelle);
            return {regel.StartJahr(), regel.Endet() ? regel.Grenzjahr() : Nie};
        }
        const auto jahr = [](qint64 Zeit) { return JahrDesTages(AbgerundetGeteilt(Zeit, TagSekunden)); };
        return {jahr(Daten.isEmpty() ? Start : std::min(Start, Daten.front())),
                jahr(Daten.isEmpty() ? Start : std::max(Start, Daten.back()))};
    }

    // The last year of the part's DTSTART, its RDATEs and the starts and ends of its rules.
    qint64 Grenzjahr() const
    {
        qint64 jahr = JahrDesTages(AbgerundetGeteilt(std::max(Start, Daten.isEmpty() ? Start : Daten.back()), TagSekunden));
        for (const ZonenRegel &regel : Regeln)
            jahr = std::max(jahr, regel.Grenzjahr());
        return jahr;
    }

    // The local time from which a change counts (Letzter).
    qint64 Wirksam(qint64 Wechsel) const { return Wechsel + std::max(0, Nach - Von); }

    // The changes of a source that take effect from Ab to Bis (local times), appended in no order.
    void Zwischen(int Quelle, qint64 Ab, qint64 Bis, QList<qint64> &Wechsel) const
    {
        const qint64 verschoben = std::max(0, Nach - Von);
        Ab -= verschoben;
        Bis -= verschoben;
        if (Quelle >= 0) {
            Regeln.at(Quelle).Zwischen(Ab, Bis, Wechsel);
            return;
        }
        if (Start >= Ab && Start <= Bis)
            Wechsel.append(Start);
        for (auto datum = std::lower_bound(Daten.cbegin(), Daten.cend(), Ab); datum != Daten.cend() && *datum <= Bis; ++datum)
            Wechsel.append(*datum);
    }
};

// The rule of a part made ready; none when libical could not read it or it is left out for
// the reason Grund.
std::optional<ZonenRegel> RegelLesen(const icalrecurrencetype &R, const icaltimetype &Start, const ZonenTeil &T,
                                     QHash<QByteArray, std::shared_ptr<const TIcsZonen::Muster>> &Alle,
                                     QByteArray &Schluessel, QString &Grund)
{
    if (R.freq == ICAL_NO_RECURRENCE)
        return std::nullopt;
    if (!IstJahresregel(R)) {
        Grund = QStringLiteral("ist keine Jahresregel mit einer Uhrzeit");
        return std::nullopt;
    }
    if (R.by_week_no[0] != ICAL_RECURRENCE_ARRAY_MAX) {
        Grund = QStringLiteral("nennt Wochen des Jahres");
        return std::nullopt;
    }
    char *text = icalrecurrencetype_as_string_r(const_cast<icalrecurrencetype *>(&R));
    Schluessel = QByteArray(text ? text : "") + ' ' + QByteArray::number(Start.month * 100 + Start.day) + ' ' +
                 QByteArray::number(Start.hour * 3600 + Start.minute * 60 + Start.second);
    icalmemory_free_buffer(text);
    std::shared_ptr<const TIcsZonen::Muster> muster = Alle.value(Schluessel);
    if (!muster) {
        auto neu = std::make_shared<TIcsZonen::Muster>();
        const Tagesregel tage(R, Start);
        for (int art = 0; art < 14; ++art) {
            neu->Arten[size_t(art)] = tage.Jahr(art);
            neu->Meiste = std::max(neu->Meiste, int(neu->Arten[size_t(art)].size()));
        }
        // A rule left out keeps only its verdict.
        if (neu->Meiste > IcsMaxZonenwechsel)
            neu->Arten = {};
        muster = neu;
        Alle.insert(Schluessel, muster);
    }
    if (muster->Meiste > IcsMaxZonenwechsel) {
        Grund = QStringLiteral("tritt in einem Jahr öfter als %1-mal ein").arg(IcsMaxZonenwechsel);
        return std::nullopt;
    }
    ZonenRegel regel(muster, T.Start, int(JahrDesTages(AbgerundetGeteilt(T.Start, TagSekunden))), R.interval);
    if (!regel.TrittEin()) {
        Grund = QStringLiteral("tritt nie ein");
        return std::nullopt;
    }
    if (!icaltime_is_null_time(R.until))
        regel.Bis(R.until.is_date ? IcsLokaleSekunden(R.until) + TagSekunden - 1 : Lokal(R.until, T.Von));
    if (R.count > 0)
        regel.Anzahl(R.count);
    return regel;
}

}  // namespace

namespace {

// A change of a zone as the offset of a time is chosen: the latest in UTC, of two alike the one
// of the part that comes first.
struct Wechsel {
    qint64 Utc = 0;
    int Teil = 0;
    int Nach = 0;

    bool Vor(const Wechsel &Anderer) const { return Utc > Anderer.Utc || (Utc == Anderer.Utc && Teil < Anderer.Teil); }
};

void Besser(std::optional<Wechsel> &Bisher, const Wechsel &Neu)
{
    if (!Bisher || Neu.Vor(*Bisher))
        Bisher = Neu;
}

// Intervals of years, each with a number, found by a year they hold in time logarithmic in the
// years plus the intervals found: an interval lies in at most two ranges of each size 2^k, and a
// year in one. Years beyond 0 to 2^18 - 1 count as the nearest of them, so that an interval
// reaching past them is found for every year past them.
class Jahresindex {
public:
    void Einfuegen(qint64 Von, qint64 Bis, int Nummer)
    {
        qint64 von = Begrenzt(Von);
        qint64 bis = Begrenzt(Bis) + 1;
        for (int stufe = 0; von < bis; ++stufe, von >>= 1, bis >>= 1) {
            if (von & 1)
                FBereiche[Schluessel(stufe, von++)].append(Nummer);
            if (bis & 1)
                FBereiche[Schluessel(stufe, --bis)].append(Nummer);
        }
    }

    // The numbers of the intervals that hold the year.
    QList<int> Finden(qint64 Jahr) const
    {
        QList<int> nummern;
        const qint64 jahr = Begrenzt(Jahr);
        for (int stufe = 0; stufe <= Stufen; ++stufe) {
            ++ZonenArbeit;
            if (const auto it = FBereiche.constFind(Schluessel(stufe, jahr >> stufe)); it != FBereiche.cend())
                nummern += *it;
        }
        return nummern;
    }

private:
    static constexpr int Stufen = 18;
    QHash<qint64, QList<int>> FBereiche;

    static qint64 Begrenzt(qint64 Jahr) { return std::clamp<qint64>(Jahr, 0, (qint64(1) << Stufen) - 1); }
    static qint64 Schluessel(int Stufe, qint64 Bereich) { return (qint64(Stufe) << 32) | Bereich; }
};

}  // namespace

class TIcsZonen::Zone {
public:
    QList<ZonenTeil> Teile;

    std::optional<int> Versatz(qint64 Zeit)
    {
        if (Teile.isEmpty())
            return std::nullopt;
        ++ZonenArbeit;
        const qint64 jahr = JahrDesTages(AbgerundetGeteilt(Zeit, TagSekunden));
        const Jahr &j = JahrLesen(jahr);
        const auto nach = std::upper_bound(j.Wirksam.cbegin(), j.Wirksam.cend(), Zeit - Jahresanfang(jahr));
        const std::optional<Wechsel> &w = nach == j.Wirksam.cbegin() ? j.Vorher : j.Bester.at(nach - j.Wirksam.cbegin() - 1);
        if (w)
            return w->Nach;
        if (!FErster)
            FErster = Erster();
        return *FErster;
    }

private:
    // The changes that take effect in one year, in order, each with the change chosen up to it;
    // times from the year's first of January.
    struct Jahr {
        std::optional<Wechsel> Vorher;  // chosen before the year
        QList<qint64> Wirksam;
        QList<std::optional<Wechsel>> Bester;
    };
    // Every year asked for, by its number, and from FGleichAb on by its kind, the kinds of the
    // two years before it and its place among the steps of the rules without end.
    QHash<qint64, Jahr> FJahre;
    QHash<qint64, Jahr> FArten;
    std::optional<qint64> FGleichAb;
    qint64 FSchritte = 1;
    std::optional<int> FErster;
    // A source of a part (Nummer as in ZonenTeil::Letzter), and with it the rules without end of
    // the same kind and offsets of later parts or starts (Anfaenge, in order), which give the same
    // changes from their starts on: of such changes alike the one of the first part counts (Erste,
    // the first part among the rules started up to each start), so that they cost one source.
    struct Quelle {
        int Teil = 0;
        int Nummer = -1;
        QList<qint64> Anfaenge;
        QList<int> Erste;

        // The part whose change at the local time Zeit counts.
        int TeilBei(qint64 Zeit) const
        {
            if (Anfaenge.isEmpty())
                return Teil;
            ++ZonenArbeit;
            return Erste.at(std::upper_bound(Anfaenge.cbegin(), Anfaenge.cend(), Zeit) - Anfaenge.cbegin() - 1);
        }
    };
    // The sources, found by the years from their first change to two years after their last, so
    // that a year looks only at the sources that reach it.
    QList<Quelle> FQuellen;
    Jahresindex FIndex;
    // The last change of each source that ends (UTC), by the year of it, each with the change
    // chosen up to it: what a source that ended years before a year gives it.
    QList<qint64> FEndjahre;
    QList<Wechsel> FBeendet;

    // Before its first change a zone has the offset that change starts from.
    int Erster() const
    {
        qint64 erster = Nie;
        int versatz = 0;
        for (const ZonenTeil &teil : Teile)
            if (teil.Start - teil.Von < erster) {
                erster = teil.Start - teil.Von;
                versatz = teil.Von;
            }
        return versatz;
    }

    // The first year from which years of the same kinds and the same place among the steps of
    // the rules without end (FSchritte, their least common multiple) have the same changes:
    // rules that occur in every year decide, and everything else lies years back. Two years of
    // margin cover a change late in a year that takes effect in the next and offsets of up to a
    // day. Nie when no rule occurs every year, or the steps repeat only after more than Zyklus
    // years.
    qint64 GleichAb()
    {
        qint64 grenze = std::numeric_limits<qint64>::min();
        bool bestaendig = false;
        for (const ZonenTeil &teil : Teile) {
            grenze = std::max(grenze, teil.Grenzjahr());
            for (const ZonenRegel &regel : teil.Regeln) {
                bestaendig = bestaendig || regel.Bestaendig();
                if (!regel.Endet())
                    FSchritte = std::lcm(FSchritte, qint64(regel.Schritt()));
                if (FSchritte > Zyklus)
                    return Nie;
            }
        }
        return bestaendig ? grenze + 4 : Nie;
    }

    void Indizieren()
    {
        QList<std::pair<qint64, Wechsel>> beendet;
        // The rules without end, by their kind and offsets in the order found: start, part, rule.
        std::map<std::tuple<const void *, int, int, int, int>, qsizetype> arten;
        QList<QList<std::tuple<qint64, int, int>>> gleiche;
        for (int i = 0; i < int(Teile.size()); ++i) {
            const ZonenTeil &teil = Teile.at(i);
            for (int quelle = -1; quelle < teil.Quellen(); ++quelle) {
                if (quelle >= 0 && !teil.Regeln.at(quelle).Endet()) {
                    const ZonenRegel &regel = teil.Regeln.at(quelle);
                    const auto [art, neu] = arten.try_emplace(std::tuple_cat(regel.Art(), std::tuple{teil.Von, teil.Nach}),
                                                              gleiche.size());
                    if (neu)
                        gleiche.emplaceBack();
                    gleiche[art->second].append({regel.Start(), i, quelle});
                    continue;
                }
                const auto [erstes, letztes] = teil.Jahre(quelle);
                FIndex.Einfuegen(erstes, letztes + 2, int(FQuellen.size()));
                FQuellen.append({i, quelle, {}, {}});
                if (const std::optional<qint64> letzter = teil.Letzter(quelle, Nie))
                    beendet.append({letztes, {*letzter - teil.Von, i, teil.Nach}});
            }
        }
        for (QList<std::tuple<qint64, int, int>> &regeln : gleiche) {
            std::sort(regeln.begin(), regeln.end());
            const auto [start, i, nummer] = regeln.front();
            Quelle q{i, nummer, {}, {}};
            for (const auto &[anfang, teil, n] : std::as_const(regeln)) {
                q.Anfaenge.append(anfang);
                q.Erste.append(std::min(teil, q.Erste.isEmpty() ? teil : q.Erste.back()));
            }
            FIndex.Einfuegen(Teile.at(i).Regeln.at(nummer).StartJahr(), Nie, int(FQuellen.size()));
            FQuellen.append(std::move(q));
        }
        ZonenArbeit += FQuellen.size();
        std::sort(beendet.begin(), beendet.end(), [](const auto &A, const auto &B) { return A.first < B.first; });
        std::optional<Wechsel> bester;
        for (const auto &[jahr, w] : std::as_const(beendet)) {
            Besser(bester, w);
            FEndjahre.append(jahr);
            FBeendet.append(*bester);
        }
    }

    // Each source that reaches a year is looked at once per year asked for, or per kind of
    // years alike; a time's offset is then searched.
    const Jahr &JahrLesen(qint64 Jahreszahl)
    {
        if (!FGleichAb) {
            FGleichAb = GleichAb();
            Indizieren();
        }
        const bool gleich = Jahreszahl >= *FGleichAb;
        const qint64 art = ((Jahresart(Jahreszahl - 2) * 14 + Jahresart(Jahreszahl - 1)) * 14 + Jahresart(Jahreszahl)) *
                               FSchritte +
                           (Jahreszahl % FSchritte + FSchritte) % FSchritte;
        if (gleich) {
            if (const auto it = FArten.constFind(art); it != FArten.cend())
                return *it;
        } else if (const auto it = FJahre.constFind(Jahreszahl); it != FJahre.cend()) {
            return *it;
        }
        const qint64 anfang = Jahresanfang(Jahreszahl);
        const qint64 ende = Jahresanfang(Jahreszahl + 1) - 1;
        Jahr j;
        // A source that ended three years before has taken effect with all its changes.
        if (const auto endjahr = std::upper_bound(FEndjahre.cbegin(), FEndjahre.cend(), Jahreszahl - 3);
            endjahr != FEndjahre.cbegin()) {
            Wechsel w = FBeendet.at(endjahr - FEndjahre.cbegin() - 1);
            w.Utc -= anfang;
            j.Vorher = w;
        }
        QList<std::pair<qint64, Wechsel>> wechsel;
        QList<qint64> zeiten;
        const QList<int> quellen = FIndex.Finden(Jahreszahl);
        ZonenArbeit += quellen.size();
        for (const int q : quellen) {
            const Quelle &quelle = FQuellen.at(q);
            const ZonenTeil &teil = Teile.at(quelle.Teil);
            if (const std::optional<qint64> letzter = teil.Letzter(quelle.Nummer, anfang - 1))
                Besser(j.Vorher, {*letzter - teil.Von - anfang, quelle.TeilBei(*letzter), teil.Nach});
            zeiten.clear();
            teil.Zwischen(quelle.Nummer, anfang, ende, zeiten);
            for (const qint64 w : std::as_const(zeiten))
                wechsel.append({teil.Wirksam(w) - anfang, {w - teil.Von - anfang, quelle.TeilBei(w), teil.Nach}});
        }
        std::sort(wechsel.begin(), wechsel.end(), [](const auto &A, const auto &B) { return A.first < B.first; });
        std::optional<Wechsel> bester = j.Vorher;
        for (const auto &[wirksam, w] : std::as_const(wechsel)) {
            Besser(bester, w);
            j.Wirksam.append(wirksam);
            j.Bester.append(bester);
        }
        return gleich ? *FArten.insert(art, std::move(j)) : *FJahre.insert(Jahreszahl, std::move(j));
    }
};

TIcsZonen::TIcsZonen() = default;
TIcsZonen::~TIcsZonen() = default;

void TIcsZonen::Kalender(icalcomponent *Calendar)
{
    FKomponenten.clear();
    FZonen.clear();
    for (icalcomponent *k = icalcomponent_get_first_component(Calendar, ICAL_VTIMEZONE_COMPONENT); k;
         k = icalcomponent_get_next_component(Calendar, ICAL_VTIMEZONE_COMPONENT)) {
        icalproperty *tzid = icalcomponent_get_first_property(k, ICAL_TZID_PROPERTY);
        const char *name = tzid ? icalproperty_get_tzid(tzid) : nullptr;
        if (name && !FKomponenten.contains(name))
            FKomponenten.insert(name, k);
    }
}

namespace {

// The name of a zone in a note: its TZID as UTF-8, else byte by byte (Latin-1, which gives the
// letters of Windows-1252).
QString ZonenName(const QByteArray &Tzid)
{
    const QString text = QString::fromUtf8(Tzid);
    return text.contains(QChar::ReplacementCharacter) ? QString::fromLatin1(Tzid) : text;
}

QString RegelText(icalrecurrencetype R)
{
    char *text = icalrecurrencetype_as_string_r(&R);
    const QString regel = QString::fromUtf8(text);
    icalmemory_free_buffer(text);
    return regel;
}

// A day the calendar has: libical takes any two digits as month and day ("19701399").
bool MoeglichesDatum(const icaltimetype &Zeit)
{
    return Zeit.month >= 1 && Zeit.month <= 12 && Zeit.day >= 1 && Zeit.day <= Monatslaenge(Zeit.month, Schaltjahr(Zeit.year));
}

// Why the first of a part's times (DTSTART, RDATE, UNTIL) that names no day of the calendar or no
// time of a day (libical takes hour 25 too) cannot be read; none when all can.
std::optional<QString> UnmoeglicheZeit(const QList<icaltimetype> &Zeiten)
{
    for (const icaltimetype &zeit : Zeiten) {
        if (icaltime_is_null_time(zeit))
            continue;
        if (!MoeglichesDatum(zeit))
            return QStringLiteral("nennt den unmöglichen Tag %1").arg(QString::asprintf("%04d%02d%02d", zeit.year, zeit.month, zeit.day));
        if (!zeit.is_date && (zeit.hour > 23 || zeit.minute > 59 || zeit.second > 59))
            return QStringLiteral("nennt die unmögliche Uhrzeit %1")
                .arg(QString::asprintf("%04d%02d%02dT%02d%02d%02d", zeit.year, zeit.month, zeit.day, zeit.hour, zeit.minute,
                                       zeit.second));
    }
    return std::nullopt;
}

// An offset from UTC of a part: libical's, or the text libical did not get (IcsXVersatz), read as
// other readers read it. Grund says why it cannot be taken; Gekuerzt, when more was written than
// was read.
struct Versatzwert {
    std::optional<int> Sekunden;
    QString Grund;
    QString Gekuerzt;
};

Versatzwert VersatzLesen(icalproperty *P, const char *Name)
{
    Versatzwert v;
    if (icalproperty_isa(P) == ICAL_X_PROPERTY) {
        const QByteArray text = icalproperty_get_x(P);
        v.Sekunden = IcsVersatzLesen(text);
        if (!v.Sekunden)
            v.Grund = QStringLiteral("nennt in %1 den unlesbaren Versatz „%2“").arg(QLatin1String(Name), ZonenName(text));
        else
            v.Gekuerzt = ZonenName(text);
    } else {
        v.Sekunden = icalproperty_isa(P) == ICAL_TZOFFSETTO_PROPERTY ? icalproperty_get_tzoffsetto(P)
                                                                      : icalproperty_get_tzoffsetfrom(P);
    }
    // No offset in use reaches a day, and python-icalendar reads none that does.
    if (v.Sekunden && std::abs(*v.Sekunden) >= TagSekunden) {
        v.Grund = QStringLiteral("nennt in %1 einen Versatz von 24 Stunden oder mehr").arg(QLatin1String(Name));
        v.Sekunden.reset();
    }
    return v;
}

QString VersatzText(int Sekunden)
{
    const int betrag = std::abs(Sekunden);
    return QString::asprintf("%c%02d%02d%02d", Sekunden < 0 ? '-' : '+', betrag / 3600, betrag / 60 % 60, betrag % 60);
}

// Whether P is an offset libical did not get: IcsXVersatz and Name.
bool IstXVersatz(icalproperty *P, const char *Name)
{
    return icalproperty_isa(P) == ICAL_X_PROPERTY && QByteArray(icalproperty_get_x_name(P)) == QByteArray(IcsXVersatz) + Name;
}

// A STANDARD or DAYLIGHT part (K) of the zone Tzid; none for another component, and for a part
// that cannot be read as written: one that libical left a value of (its X-LIC-ERROR), without
// DTSTART or TZOFFSETTO, whose times name no day or time of the calendar, or whose offsets are no
// offsets or reach a day; such a part goes into the notes, and so does an offset read from less
// than was written, and each rule left out.
std::optional<ZonenTeil> TeilLesen(icalcomponent *K, const QByteArray &Tzid,
                                   QHash<QByteArray, std::shared_ptr<const TIcsZonen::Muster>> &Muster,
                                   TIcsZonenHinweise &Hinweise)
{
    const icalcomponent_kind art = icalcomponent_isa(K);
    if (art != ICAL_XSTANDARD_COMPONENT && art != ICAL_XDAYLIGHT_COMPONENT)
        return std::nullopt;
    const QString teilName = art == ICAL_XSTANDARD_COMPONENT ? QStringLiteral("STANDARD") : QStringLiteral("DAYLIGHT");
    icalproperty *dtstart = nullptr;
    icalproperty *von = nullptr;
    icalproperty *nach = nullptr;
    QList<icalproperty *> daten;
    QList<icalproperty *> regeln;
    QString grund;
    for (icalproperty *p = icalcomponent_get_first_property(K, ICAL_ANY_PROPERTY); p;
         p = icalcomponent_get_next_property(K, ICAL_ANY_PROPERTY)) {
        switch (icalproperty_isa(p)) {
        case ICAL_DTSTART_PROPERTY: dtstart = p; break;
        case ICAL_TZOFFSETFROM_PROPERTY: von = p; break;
        case ICAL_TZOFFSETTO_PROPERTY: nach = p; break;
        case ICAL_RDATE_PROPERTY: daten.append(p); break;
        case ICAL_RRULE_PROPERTY: regeln.append(p); break;
        case ICAL_X_PROPERTY:
            if (IstXVersatz(p, "TZOFFSETFROM"))
                von = p;
            else if (IstXVersatz(p, "TZOFFSETTO"))
                nach = p;
            break;
        case ICAL_XLICERROR_PROPERTY:
            // A value libical could not read is gone from the part: a DTSTART, RDATE or RRULE.
            if (icalparameter *fehler = icalproperty_get_first_parameter(p, ICAL_XLICERRORTYPE_PARAMETER);
                grund.isEmpty() && fehler && icalparameter_get_xlicerrortype(fehler) == ICAL_XLICERRORTYPE_VALUEPARSEERROR)
                grund = QStringLiteral("hat einen Wert, den libical nicht lesen kann (%1)")
                            .arg(QString::fromUtf8(icalproperty_get_xlicerror(p)));
            break;
        default: break;
        }
    }
    const icaltimetype start = dtstart ? icalproperty_get_dtstart(dtstart) : icaltime_null_time();
    if (grund.isEmpty() && icaltime_is_null_time(start))
        grund = QStringLiteral("hat kein DTSTART");
    if (grund.isEmpty() && !nach)
        grund = QStringLiteral("hat kein TZOFFSETTO");
    QList<icaltimetype> zeiten{start};
    for (icalproperty *datum : std::as_const(daten)) {
        const icaldatetimeperiodtype wert = icalproperty_get_rdate(datum);
        zeiten << (icaltime_is_null_time(wert.time) ? wert.period.start : wert.time);
    }
    for (icalproperty *p : std::as_const(regeln))
        zeiten << icalproperty_get_rrule(p).until;
    if (const std::optional<QString> zeit = grund.isEmpty() ? UnmoeglicheZeit(zeiten) : std::nullopt)
        grund = *zeit;
    Versatzwert versatzNach, versatzVon;
    if (grund.isEmpty()) {
        versatzNach = VersatzLesen(nach, "TZOFFSETTO");
        grund = versatzNach.Grund;
    }
    if (grund.isEmpty() && von) {
        versatzVon = VersatzLesen(von, "TZOFFSETFROM");
        grund = versatzVon.Grund;
    }
    if (!grund.isEmpty()) {
        Hinweise.Teil(QStringLiteral("Der Teil %1 der Zeitzone %2 %3; die Zeitzone wird ohne ihn gelesen.")
                          .arg(teilName, ZonenName(Tzid), grund));
        return std::nullopt;
    }
    ZonenTeil teil;
    teil.Nach = *versatzNach.Sekunden;
    teil.Von = versatzVon.Sekunden.value_or(teil.Nach);
    for (const auto &[name, v] : {std::pair{"TZOFFSETTO", &versatzNach}, std::pair{"TZOFFSETFROM", &versatzVon}})
        if (!v->Gekuerzt.isEmpty())
            Hinweise.Versatz(QStringLiteral("Der Teil %1 der Zeitzone %2 nennt in %3 den Versatz „%4“; er wird als %5 "
                                            "gelesen.")
                                 .arg(teilName, ZonenName(Tzid), QLatin1String(name), v->Gekuerzt, VersatzText(*v->Sekunden)));
    teil.Start = Lokal(start, teil.Von);
    for (icalproperty *datum : std::as_const(daten)) {
        const icaldatetimeperiodtype wert = icalproperty_get_rdate(datum);
        const icaltimetype zeit = icaltime_is_null_time(wert.time) ? wert.period.start : wert.time;
        if (!icaltime_is_null_time(zeit))
            teil.Daten.append(Lokal(zeit, teil.Von));
    }
    std::sort(teil.Daten.begin(), teil.Daten.end());
    teil.Daten.erase(std::unique(teil.Daten.begin(), teil.Daten.end()), teil.Daten.end());
    teil.Kennung = QByteArray::number(teil.Von) + ' ' + QByteArray::number(teil.Nach) + ' ' +
                   QByteArray::number(teil.Start);
    for (const qint64 datum : std::as_const(teil.Daten))
        teil.Kennung += ' ' + QByteArray::number(datum);
    // Rules alike count once.
    QSet<QByteArray> gelesen;
    for (icalproperty *p : std::as_const(regeln)) {
        const icalrecurrencetype r = icalproperty_get_rrule(p);
        QString regelGrund;
        QByteArray schluessel;
        std::optional<ZonenRegel> regel = RegelLesen(r, start, teil, Muster, schluessel, regelGrund);
        if (regel && !gelesen.contains(schluessel)) {
            gelesen.insert(schluessel);
            teil.Kennung += '\n' + schluessel;
            teil.Regeln.append(std::move(*regel));
        } else if (!regelGrund.isEmpty()) {
            Hinweise.Regel(QStringLiteral("Die Regel %1 der Zeitzone %2 %3; die Zeitzone wird ohne sie gelesen.")
                               .arg(RegelText(r), ZonenName(Tzid), regelGrund));
        }
    }
    return teil;
}

}  // namespace

std::optional<int> TIcsZonen::Versatz(const QByteArray &Tzid, const icaltimetype &Zeit)
{
    std::shared_ptr<Zone> &zone = FZonen[Tzid];
    if (!zone) {
        zone = std::make_shared<Zone>();
        // Parts alike count once: a copy changes no time.
        QSet<QByteArray> kennungen;
        icalcomponent *vtimezone = FKomponenten.value(Tzid);
        for (icalcomponent *k = vtimezone ? icalcomponent_get_first_component(vtimezone, ICAL_ANY_COMPONENT) : nullptr;
             k; k = icalcomponent_get_next_component(vtimezone, ICAL_ANY_COMPONENT))
            if (std::optional<ZonenTeil> teil = TeilLesen(k, Tzid, FMuster, FHinweise); teil && !kennungen.contains(teil->Kennung)) {
                kennungen.insert(teil->Kennung);
                zone->Teile.append(std::move(*teil));
            }
    }
    return zone->Versatz(IcsLokaleSekunden(Zeit));
}

QTimeZone IcsBenannteZone(QByteArrayView Tzid)
{
    const auto zone = [](QByteArrayView Name) {
        ZonenArbeit += Name.size();
        return Name.size() <= IcsMaxZonenname ? QTimeZone(Name.toByteArray()) : QTimeZone();
    };
    if (const QTimeZone ganz = zone(Tzid); ganz.isValid())
        return ganz;
    // The last few names of the path, longest first; a name begins with no "/".
    qsizetype ab = Tzid.size();
    QList<qsizetype> anfaenge;
    while (anfaenge.size() < IcsZonenPfadteile && ab > 0) {
        ab = Tzid.lastIndexOf('/', ab - 1);
        if (ab < 0)
            break;
        if (ab + 1 < Tzid.size() && Tzid.at(ab + 1) != '/')
            anfaenge.prepend(ab + 1);
    }
    for (const qsizetype anfang : std::as_const(anfaenge))
        if (const QTimeZone teil = zone(Tzid.sliced(anfang)); teil.isValid())
            return teil;
    return QTimeZone();
}

qsizetype IcsZonenArbeit() { return ZonenArbeit; }

QTimeZone TIcsZonen::Benannt(const QByteArray &Tzid)
{
    const auto it = FBenannt.constFind(Tzid);
    return it != FBenannt.cend() ? *it : *FBenannt.insert(Tzid, IcsBenannteZone(Tzid));
}

QStringList TIcsZonen::Hinweise() const { return FHinweise.Alle(); }

void TIcsZonenHinweise::Einer(const QString &Hinweis, int &Anzahl)
{
    if (++Anzahl <= IcsEinzelneHinweise)
        FHinweise << Hinweis;
}

QStringList TIcsZonenHinweise::Alle() const
{
    QStringList hinweise = FHinweise;
    const auto weitere = [&hinweise](int Anzahl, const QString &Text) {
        if (Anzahl > IcsEinzelneHinweise)
            hinweise << Text.arg(Anzahl - IcsEinzelneHinweise);
    };
    weitere(FRegeln, QStringLiteral("%1 weitere Regeln von Zeitzonen werden ebenso übergangen."));
    weitere(FTeile, QStringLiteral("%1 weitere Teile von Zeitzonen werden ebenso übergangen."));
    weitere(FVersaetze, QStringLiteral("%1 weitere Versätze von Zeitzonen werden ebenso gekürzt gelesen."));
    return hinweise;
}
