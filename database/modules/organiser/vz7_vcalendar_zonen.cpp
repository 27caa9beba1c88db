#include "vz7_vcalendar_zonen.h"

#include <QByteArray>
#include <QDate>
#include <QHash>
#include <QList>
#include <QString>

#include <algorithm>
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

// The start of the observance's only rule moved up by whole intervals to shortly before the
// zone's first time (Feb 29 only into leap years): the changes from there on are the same.
// Not with a COUNT (it counts from the start) nor an UNTIL before the new start.
icaltimetype Vorgerueckt(const icalrecurrencetype &Regel, icaltimetype Start, int ErstesJahr)
{
    const int schritt = std::max<int>(1, Regel.interval);
    const int ziel = ErstesJahr - 1 - schritt;
    if (Start.year >= ziel || Regel.count > 0 || (!icaltime_is_null_time(Regel.until) && Regel.until.year <= ziel))
        return Start;
    if (!QDate(Start.year, Start.month, Start.day).isValid())
        return Start;
    int jahr = Start.year + (ziel - Start.year) / schritt * schritt;
    for (int i = 0; i < 8 && !QDate(jahr, Start.month, Start.day).isValid(); ++i)
        jahr -= schritt;
    if (jahr <= Start.year || !QDate(jahr, Start.month, Start.day).isValid())
        return Start;
    Start.year = jahr;
    return Start;
}

class Zonen {
public:
    Zonen(QStringList &Hinweise, int &Uebergangen) : FHinweise(Hinweise), FUebergangen(Uebergangen) {}

    // A zone of the calendar (Eigene) or one of libical's own, which is shared and left as it is.
    void Zone(icaltimezone *Zone, const Jahre &J, bool Eigene)
    {
        const int letztes = std::min(J.Letztes, IcsLetztesZonenjahr);
        FBisJahr = std::min(std::max(letztes, QDate::currentDate().year()) + Nachlauf, IcsLetztesZonenjahr);
        FZone = QString::fromUtf8(icaltimezone_get_tzid(Zone));
        if (icalcomponent *vtimezone = Eigene ? icaltimezone_get_component(Zone) : nullptr)
            for (icalcomponent *teil = icalcomponent_get_first_component(vtimezone, ICAL_ANY_COMPONENT); teil;
                 teil = icalcomponent_get_next_component(vtimezone, ICAL_ANY_COMPONENT))
                Beobachtung(teil, std::min(J.Erstes, IcsLetztesZonenjahr));
        // Expanded once to the latest year: each later time of the calendar would expand it again.
        icaltimetype zeit = icaltime_null_time();
        zeit.year = letztes;
        zeit.month = 1;
        zeit.day = 1;
        icaltimezone_get_utc_offset(Zone, &zeit, nullptr);
    }

private:
    QStringList &FHinweise;
    int &FUebergangen;
    int FBisJahr = 0;
    QString FZone;

    // A STANDARD or DAYLIGHT part of the zone, with the properties libical expands it by: its
    // last DTSTART, TZOFFSETTO, its RRULEs.
    void Beobachtung(icalcomponent *Teil, int ErstesJahr)
    {
        const icalcomponent_kind art = icalcomponent_isa(Teil);
        if (art != ICAL_XSTANDARD_COMPONENT && art != ICAL_XDAYLIGHT_COMPONENT)
            return;
        icalproperty *dtstart = nullptr;
        QList<icalproperty *> regeln;
        bool offset = false;
        for (icalproperty *p = icalcomponent_get_first_property(Teil, ICAL_ANY_PROPERTY); p;
             p = icalcomponent_get_next_property(Teil, ICAL_ANY_PROPERTY)) {
            if (icalproperty_isa(p) == ICAL_DTSTART_PROPERTY)
                dtstart = p;
            else if (icalproperty_isa(p) == ICAL_TZOFFSETTO_PROPERTY)
                offset = true;
            else if (icalproperty_isa(p) == ICAL_RRULE_PROPERTY)
                regeln.append(p);
        }
        if (!dtstart || !offset || regeln.isEmpty())
            return;  // libical expands no rule of it
        const icaltimetype start = icalproperty_get_dtstart(dtstart);
        if (regeln.size() > 1) {
            for (icalproperty *regel : std::as_const(regeln))
                Regel(Teil, regel, start);
            return;
        }
        // Without its rule the start is a change of its own, which stays where it was.
        const icaltimetype neu = Vorgerueckt(icalproperty_get_rrule(regeln.front()), start, ErstesJahr);
        if (Regel(Teil, regeln.front(), neu) && icaltime_compare(neu, start) != 0)
            icalproperty_set_dtstart(dtstart, neu);
    }

    // Whether the rule stays.
    bool Regel(icalcomponent *Teil, icalproperty *Property, const icaltimetype &Start)
    {
        icalrecurrencetype regel = icalproperty_get_rrule(Property);
        if (regel.freq == ICAL_NO_RECURRENCE)
            return true;  // libical does not expand what it cannot read
        QString grund;
        if (!IstJahresregel(regel))
            grund = QStringLiteral("ist keine Jahresregel mit einer Uhrzeit");
        else if (!TrittEin(regel, Start))
            grund = QStringLiteral("tritt nie ein");
        else if (Wechsel(regel, Start, FBisJahr) > IcsMaxZonenwechsel)
            grund = QStringLiteral("tritt bis %1 öfter als %2-mal ein").arg(FBisJahr).arg(IcsMaxZonenwechsel);
        if (grund.isEmpty())
            return true;
        if (++FUebergangen <= EinzelneRegeln) {
            char *text = icalrecurrencetype_as_string_r(&regel);
            FHinweise << QStringLiteral("Die Regel %1 der Zeitzone %2 %3; die Zeitzone wird ohne sie gelesen.")
                             .arg(QString::fromUtf8(text), FZone, grund);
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
    Zonen zonen(FHinweise, FUebergangen);
    for (const auto &[name, jahre] : std::as_const(zeiten.Zonen)) {
        if (icaltimezone *zone = icalcomponent_get_timezone(Calendar, name.constData()))
            zonen.Zone(zone, jahre, true);
        else if (icaltimezone *eingebaut = icaltimezone_get_builtin_timezone(name.constData()))
            zonen.Zone(eingebaut, jahre, false);
    }
}

QStringList TIcsZonen::Hinweise() const
{
    if (FUebergangen <= EinzelneRegeln)
        return FHinweise;
    return FHinweise + QStringList{QStringLiteral("%1 weitere Regeln von Zeitzonen werden ebenso übergangen.")
                                       .arg(FUebergangen - EinzelneRegeln)};
}
