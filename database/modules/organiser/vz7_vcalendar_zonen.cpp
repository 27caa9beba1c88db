#include "vz7_vcalendar_zonen.h"

#include <QByteArray>
#include <QDate>
#include <QHash>
#include <QList>
#include <QString>

#include <algorithm>
#include <numeric>
#include <utility>

namespace {

// A rule is tried year by year, each try made to look at one year only (an interval beyond
// 20000 years), over so many of its years that every kind of year comes (leap or not, the first
// of January on each weekday): a rule that occurs at all occurs there.
constexpr int ProbeJahre = 41;
constexpr short ProbeIntervall = 20000;
// libical expands a zone at least up to this many years after the time asked for.
constexpr int Nachlauf = 5;
// The rules left out that are named one by one; the others are counted.
constexpr int EinzelneRegeln = 10;
// How often a rule may change the offset is judged on so many of its years (every kind of year
// but the century years comes): a real rule changes it once a year, whatever years the
// calendar's times span.
constexpr int RegelProbeJahre = 28;
// The years libical goes through for each rule of a file's zones, one by one at some 40
// microseconds each: a fixed allowance that holds a zone of two rules from 1600 to now, and one
// more per so many bytes of the file, so that a file costs what its size costs.
constexpr qsizetype ZonenjahreFest = 1200;
constexpr qsizetype BytesJeZonenjahr = 64;
// The years each rule is gone through without counting against the allowance: from shortly
// before now to the years after.
constexpr int MindestJahre = 12;

// The years of the times read in one zone.
struct Jahre {
    int Erstes;
    int Letztes;
};

bool MehrAlsEiner(const short *Werte)
{
    return Werte[0] != ICAL_RECURRENCE_ARRAY_MAX && Werte[1] != ICAL_RECURRENCE_ARRAY_MAX;
}

// A zone changes its offset on a day of the year at one time: a rule of another frequency, or
// of several hours, minutes or seconds, would give millions of changes.
bool IstJahresregel(const icalrecurrencetype &Regel)
{
    return Regel.freq == ICAL_YEARLY_RECURRENCE && !MehrAlsEiner(Regel.by_hour) && !MehrAlsEiner(Regel.by_minute) &&
           !MehrAlsEiner(Regel.by_second);
}

bool TrittEin(icalrecurrencetype Regel, icaltimetype Start)
{
    const int schritt = std::max<int>(1, Regel.interval);
    Regel.interval = ProbeIntervall;
    Regel.count = 0;
    Regel.until = icaltime_null_time();
    const int erstesJahr = Start.year;
    for (int jahr = erstesJahr; jahr < erstesJahr + ProbeJahre * schritt && jahr <= IcsLetztesZonenjahr;
         jahr += schritt) {
        Start.year = jahr;
        if (icalrecur_iterator *probe = icalrecur_iterator_new(Regel, Start)) {
            icalrecur_iterator_free(probe);
            return true;
        }
    }
    return false;
}

// The changes the rule gives from Start up to the year BisJahr, as libical expands them,
// counted up to one more than IcsMaxZonenwechsel.
int Wechsel(const icalrecurrencetype &Regel, icaltimetype Start, int BisJahr)
{
    icalrecur_iterator *it = icalrecur_iterator_new(Regel, Start);
    if (!it)
        return 0;
    int anzahl = 0;
    for (icaltimetype t = icalrecur_iterator_next(it);
         !icaltime_is_null_time(t) && t.year <= BisJahr && anzahl <= IcsMaxZonenwechsel;
         t = icalrecur_iterator_next(it))
        ++anzahl;
    icalrecur_iterator_free(it);
    return anzahl;
}

// A day as libical counts years (year 0 a leap year, as 1 BC in Qt's proleptic calendar).
bool GueltigerTag(int Jahr, int Monat, int Tag)
{
    return QDate(Jahr <= 0 ? Jahr - 1 : Jahr, Monat, Tag).isValid();
}

// The start of an observance's rules moved up by whole intervals of each to shortly before the
// year Ab (Feb 29 only into leap years): the changes from there on are the same. Not with a
// COUNT (it counts from the start) nor an UNTIL before the new start.
icaltimetype Vorgerueckt(const QList<icalrecurrencetype> &Regeln, icaltimetype Start, int Ab)
{
    int schritt = 1;
    for (const icalrecurrencetype &regel : Regeln)
        schritt = std::lcm(schritt, std::max<int>(1, regel.interval));
    const int ziel = Ab - 1 - schritt;
    if (Start.year >= ziel || !GueltigerTag(Start.year, Start.month, Start.day))
        return Start;
    for (const icalrecurrencetype &regel : Regeln)
        if (regel.count > 0 || (!icaltime_is_null_time(regel.until) && regel.until.year <= ziel))
            return Start;
    int jahr = Start.year + (ziel - Start.year) / schritt * schritt;
    for (int i = 0; i < 8 && !GueltigerTag(jahr, Start.month, Start.day); ++i)
        jahr -= schritt;
    if (jahr <= Start.year || !GueltigerTag(jahr, Start.month, Start.day))
        return Start;
    Start.year = jahr;
    return Start;
}

// The years libical goes through for a rule from Start up to the year BisJahr.
qsizetype Schritte(const icalrecurrencetype &Regel, const icaltimetype &Start, int BisJahr)
{
    int ende = BisJahr;
    if (!icaltime_is_null_time(Regel.until))
        ende = std::min(ende, Regel.until.year);
    return ende < Start.year ? 1 : (ende - Start.year) / std::max<int>(1, Regel.interval) + 1;
}

// A STANDARD or DAYLIGHT part of a zone with the properties libical expands it by: its last
// DTSTART, whether it has a TZOFFSETTO, its RRULEs.
struct Teil {
    icalcomponent *Komponente = nullptr;
    icalproperty *Dtstart = nullptr;
    bool Offset = false;
    QList<icalproperty *> Regeln;

    explicit Teil(icalcomponent *K) : Komponente(K)
    {
        for (icalproperty *p = icalcomponent_get_first_property(K, ICAL_ANY_PROPERTY); p;
             p = icalcomponent_get_next_property(K, ICAL_ANY_PROPERTY)) {
            if (icalproperty_isa(p) == ICAL_DTSTART_PROPERTY)
                Dtstart = p;
            else if (icalproperty_isa(p) == ICAL_TZOFFSETTO_PROPERTY)
                Offset = true;
            else if (icalproperty_isa(p) == ICAL_RRULE_PROPERTY)
                Regeln.append(p);
        }
    }
    // Whether libical expands its rules.
    bool Erweitert() const
    {
        const icalcomponent_kind art = icalcomponent_isa(Komponente);
        return (art == ICAL_XSTANDARD_COMPONENT || art == ICAL_XDAYLIGHT_COMPONENT) && Dtstart && Offset &&
               !Regeln.isEmpty();
    }
};

class Zonen {
public:
    explicit Zonen(TIcsZonen::Stand &S) : FStand(S) {}

    // A zone of the calendar (Eigene) or one of libical's own, which is shared and left as it is.
    void Zone(icaltimezone *Zone, const Jahre &J, bool Eigene)
    {
        const int letztes = std::min(J.Letztes, IcsLetztesZonenjahr);
        FBisJahr = std::min(std::max(letztes, QDate::currentDate().year()) + Nachlauf, IcsLetztesZonenjahr);
        FZone = QString::fromUtf8(icaltimezone_get_tzid(Zone));
        if (icalcomponent *vtimezone = Eigene ? icaltimezone_get_component(Zone) : nullptr)
            Vorbereiten(vtimezone, std::min(J.Erstes, IcsLetztesZonenjahr));
        // Expanded once to the latest year: each later time of the calendar would expand it again.
        icaltimetype zeit = icaltime_null_time();
        zeit.year = letztes;
        zeit.month = 1;
        zeit.day = 1;
        icaltimezone_get_utc_offset(Zone, &zeit, nullptr);
    }

private:
    TIcsZonen::Stand &FStand;
    int FBisJahr = 0;
    QString FZone;

    // The zone's rules judged and moved up to its first time; when libical would then go through
    // more years than the file allows, they are moved up to a later year and the zone is named.
    void Vorbereiten(icalcomponent *VTimezone, int ErstesJahr)
    {
        QList<Teil> teile;
        for (icalcomponent *k = icalcomponent_get_first_component(VTimezone, ICAL_ANY_COMPONENT); k;
             k = icalcomponent_get_next_component(VTimezone, ICAL_ANY_COMPONENT))
            if (Teil teil(k); teil.Erweitert())
                teile.append(teil);
        for (Teil &teil : teile)
            Beobachtung(teil, ErstesJahr, false);
        qsizetype regeln = 0;
        const qsizetype schritte = Schritte(teile, regeln);
        const qsizetype frei = FStand.Zonenjahre + MindestJahre * regeln;
        const int ab = int(FBisJahr + 1 - frei / std::max<qsizetype>(1, regeln));
        if (schritte <= frei) {
            FStand.Zonenjahre -= std::clamp<qsizetype>(schritte - MindestJahre * regeln, 0, FStand.Zonenjahre);
            return;
        }
        for (Teil &teil : teile)
            Beobachtung(teil, ab, true);
        FStand.Zonenjahre -= std::clamp<qsizetype>(Schritte(teile, regeln) - MindestJahre * regeln, 0, FStand.Zonenjahre);
        if (ab > ErstesJahr && ++FStand.Gekuerzt <= EinzelneRegeln)
            FStand.Hinweise << QStringLiteral("Die Zeitzone %1 wird erst ab %2 nach ihren Regeln gelesen; ihre früheren "
                                              "Zeiten gelten mit dem Versatz vor ihrem ersten Wechsel.")
                                   .arg(FZone)
                                   .arg(ab);
    }

    qsizetype Schritte(const QList<Teil> &Teile, qsizetype &Regeln) const
    {
        qsizetype schritte = 0;
        Regeln = 0;
        for (const Teil &teil : Teile) {
            const icaltimetype start = icalproperty_get_dtstart(teil.Dtstart);
            for (icalproperty *regel : teil.Regeln) {
                schritte += ::Schritte(icalproperty_get_rrule(regel), start, FBisJahr);
                ++Regeln;
            }
        }
        return schritte;
    }

    // The rules of a part judged, and their start moved up to shortly before the year Ab. Muss:
    // a rule that cannot be moved there is left out.
    void Beobachtung(Teil &T, int Ab, bool Muss)
    {
        const icaltimetype start = icalproperty_get_dtstart(T.Dtstart);
        QList<icalrecurrencetype> regeln;
        for (icalproperty *regel : std::as_const(T.Regeln))
            regeln.append(icalproperty_get_rrule(regel));
        const icaltimetype neu = Vorgerueckt(regeln, start, Ab);
        const bool bleibt = icaltime_compare(neu, start) == 0;
        for (qsizetype i = T.Regeln.size() - 1; i >= 0; --i) {
            // A rule kept at its first start gives the same changes from the moved one.
            QString grund = Muss ? QString() : Mangel(regeln.at(i), neu);
            if (Muss && bleibt && start.year < Ab - 1 - std::max<int>(1, regeln.at(i).interval))
                grund = QStringLiteral("müsste vom Jahr %1 an durchgegangen werden").arg(start.year);
            if (!Regel(T.Komponente, T.Regeln.at(i), grund))
                T.Regeln.removeAt(i);
        }
        // Without its rules the start is a change of its own, which stays where it was.
        if (!T.Regeln.isEmpty() && !bleibt)
            icalproperty_set_dtstart(T.Dtstart, neu);
    }

    // What makes libical's expansion of the rule cost more than its length; empty: nothing.
    QString Mangel(const icalrecurrencetype &Regel, const icaltimetype &Start) const
    {
        if (Regel.freq == ICAL_NO_RECURRENCE)
            return QString();  // libical does not expand what it cannot read
        const int probeBis = std::min(FBisJahr, Start.year + RegelProbeJahre - 1);
        if (!IstJahresregel(Regel))
            return QStringLiteral("ist keine Jahresregel mit einer Uhrzeit");
        if (!TrittEin(Regel, Start))
            return QStringLiteral("tritt nie ein");
        if (Wechsel(Regel, Start, probeBis) > IcsMaxZonenwechsel)
            return QStringLiteral("tritt bis %1 öfter als %2-mal ein").arg(probeBis).arg(IcsMaxZonenwechsel);
        return QString();
    }

    // Whether the rule stays: it is left out and named when there is a Grund.
    bool Regel(icalcomponent *Teil, icalproperty *Property, const QString &Grund)
    {
        if (Grund.isEmpty())
            return true;
        icalrecurrencetype regel = icalproperty_get_rrule(Property);
        if (++FStand.Uebergangen <= EinzelneRegeln) {
            char *text = icalrecurrencetype_as_string_r(&regel);
            FStand.Hinweise << QStringLiteral("Die Regel %1 der Zeitzone %2 %3; die Zeitzone wird ohne sie gelesen.")
                                   .arg(QString::fromUtf8(text), FZone, Grund);
            icalmemory_free_buffer(text);
        }
        icalcomponent_remove_property(Teil, Property);
        icalproperty_free(Property);
        return false;
    }
};

// The zones named by times, in the order they are first named, with the years of their times.
struct Zeiten {
    QList<std::pair<QByteArray, Jahre>> Zonen;
    QHash<QByteArray, qsizetype> Index;
};

// The times the reader converts: DTSTART, DTEND and DTSTAMP of the calendar and its events.
void ZeitenSammeln(icalcomponent *Component, Zeiten &Z)
{
    for (icalproperty *p = icalcomponent_get_first_property(Component, ICAL_ANY_PROPERTY); p;
         p = icalcomponent_get_next_property(Component, ICAL_ANY_PROPERTY)) {
        const icalproperty_kind art = icalproperty_isa(p);
        if (art != ICAL_DTSTART_PROPERTY && art != ICAL_DTEND_PROPERTY && art != ICAL_DTSTAMP_PROPERTY)
            continue;
        icalparameter *tzid = icalproperty_get_first_parameter(p, ICAL_TZID_PARAMETER);
        icalvalue *value = icalproperty_get_value(p);
        if (!tzid || !value || !icalparameter_get_tzid(tzid))
            continue;
        const icaltimetype zeit = icalvalue_get_datetime(value);
        if (zeit.is_date || icaltime_is_utc(zeit) || !QDate(zeit.year, zeit.month, zeit.day).isValid())
            continue;
        // The name as the reader looks the zone up (through a QString).
        const QByteArray name = QString::fromUtf8(icalparameter_get_tzid(tzid)).toUtf8();
        const auto it = Z.Index.constFind(name);
        if (it == Z.Index.cend()) {
            Z.Index.insert(name, Z.Zonen.size());
            Z.Zonen.append({name, {zeit.year, zeit.year}});
        } else {
            Jahre &jahre = Z.Zonen[*it].second;
            jahre = {std::min(jahre.Erstes, zeit.year), std::max(jahre.Letztes, zeit.year)};
        }
    }
}

}  // namespace

void TIcsZonen::Vorbereiten(icalcomponent *Calendar)
{
    Zeiten zeiten;
    ZeitenSammeln(Calendar, zeiten);
    for (icalcomponent *event = icalcomponent_get_first_component(Calendar, ICAL_VEVENT_COMPONENT); event;
         event = icalcomponent_get_next_component(Calendar, ICAL_VEVENT_COMPONENT))
        ZeitenSammeln(event, zeiten);
    Zonen zonen(FStand);
    for (const auto &[name, jahre] : std::as_const(zeiten.Zonen)) {
        if (icaltimezone *zone = icalcomponent_get_timezone(Calendar, name.constData()))
            zonen.Zone(zone, jahre, true);
        else if (icaltimezone *eingebaut = icaltimezone_get_builtin_timezone(name.constData()))
            zonen.Zone(eingebaut, jahre, false);
    }
}

TIcsZonen::TIcsZonen(qsizetype Laenge)
{
    FStand.Zonenjahre = ZonenjahreFest + Laenge / BytesJeZonenjahr;
}

QStringList TIcsZonen::Hinweise() const
{
    QStringList hinweise = FStand.Hinweise;
    if (FStand.Uebergangen > EinzelneRegeln)
        hinweise << QStringLiteral("%1 weitere Regeln von Zeitzonen werden ebenso übergangen.")
                        .arg(FStand.Uebergangen - EinzelneRegeln);
    if (FStand.Gekuerzt > EinzelneRegeln)
        hinweise << QStringLiteral("%1 weitere Zeitzonen werden ebenso erst ab einem späteren Jahr nach ihren Regeln "
                                   "gelesen.")
                        .arg(FStand.Gekuerzt - EinzelneRegeln);
    return hinweise;
}
