#include "vz7_vcalendar_pruefung.h"

#include "Exceptions.h"
#include "vz7_vcalendar.h"
#include "vz7_vcalendar_zeilen.h"

#include <QByteArray>
#include <QString>

#include <libical/ical.h>

#include <utility>

namespace {

// libical looks for a rule's first occurrence up to the year 20000 whenever it expands a time
// zone. A rule is tried year by year instead, each try made to look at one year only (an
// interval beyond 20000 years), over so many of its years that every kind of year comes (leap
// or not, the first of January on each weekday): a rule that occurs at all occurs there.
constexpr int ProbeJahre = 41;
constexpr short ProbeIntervall = 20000;
// The last year libical gives an occurrence for.
constexpr int LetztesJahr = 2582;

// The lines left out that are named one by one; the others are counted.
constexpr int Einzeln = 10;

enum class ZonenRegel { TrittEin, Nie, KeineJahresregel };

bool MehrAlsEiner(const short *Werte) { return Werte[0] != ICAL_RECURRENCE_ARRAY_MAX && Werte[1] != ICAL_RECURRENCE_ARRAY_MAX; }

// Whether a time zone's rule (RRULE) with the observance's start (DTSTART) ever occurs. A zone
// changes its offset on a day of the year at one time: a rule of another frequency, or of
// several hours, minutes or seconds, is not tried (libical would expand it into millions of
// changes).
ZonenRegel RegelPruefen(const QByteArray &Rrule, const QByteArray &Dtstart)
{
    icalrecurrencetype regel = icalrecurrencetype_from_string(Rrule.constData());
    ZonenRegel ergebnis = ZonenRegel::TrittEin;
    if (regel.freq == ICAL_NO_RECURRENCE) {
        // libical does not expand what it cannot read.
    } else if (regel.freq != ICAL_YEARLY_RECURRENCE || MehrAlsEiner(regel.by_hour) || MehrAlsEiner(regel.by_minute) ||
               MehrAlsEiner(regel.by_second)) {
        ergebnis = ZonenRegel::KeineJahresregel;
    } else {
        icaltimetype start = icaltime_from_string(Dtstart.constData());
        if (icaltime_is_null_time(start) || !icaltime_is_valid_time(start))
            start = icaltime_from_day_of_year(1, 1970);
        const int schritt = qMax<int>(1, regel.interval);
        regel.interval = ProbeIntervall;
        regel.count = 0;
        regel.until = icaltime_null_time();
        ergebnis = ZonenRegel::Nie;
        const int erstesJahr = start.year;
        for (int jahr = erstesJahr; jahr < erstesJahr + ProbeJahre * schritt && jahr <= LetztesJahr; jahr += schritt) {
            start.year = jahr;
            if (icalrecur_iterator *probe = icalrecur_iterator_new(regel, start)) {
                icalrecur_iterator_free(probe);
                ergebnis = ZonenRegel::TrittEin;
                break;
            }
        }
    }
    if (regel.rscale)
        icalmemory_free_buffer(regel.rscale);
    return ergebnis;
}

// Whether a PRODID value names the program's own calendars, compared as the reader compares
// the producer: the text as libical reads it, trimmed.
bool IstEigeneProdId(const QByteArray &Wert)
{
    icalvalue *value = icalvalue_new_from_string(ICAL_TEXT_VALUE, Wert.constData());
    const QString prodId = value ? QString::fromUtf8(icalvalue_get_text(value)) : QString();
    if (value)
        icalvalue_free(value);
    return prodId.trimmed().compare(IcsEigeneProdId(), Qt::CaseInsensitive) == 0;
}

// The state of the observance (STANDARD, DAYLIGHT) of a time zone being read.
struct ZonenTeil {
    QByteArray Start;
    QList<std::pair<int, QByteArray>> Regeln;
};

class Vorpruefung {
public:
    TIcsVorpruefung Ergebnis;

    void Zeile(const TIcsZeile &Z, int Nummer)
    {
        if (Z.Parameter > IcsMaxParameter) {
            Uebergehen(Nummer, QStringLiteral("Zeile %1 der Datei hat mehr als %2 Parameter und wird übergangen.")
                                   .arg(Nummer)
                                   .arg(IcsMaxParameter));
            return;
        }
        if (Z.Ebene > 0) {
            Beginn(Z, Nummer);
        } else if (Z.Ebene < 0) {
            Ende();
        } else if (FNamen.size() == 1 && Z.Name == "PRODID" && FKalender) {
            Ergebnis.Eigen.back() = IstEigeneProdId(Z.Wert);
        } else if (ImZonenTeil()) {
            if (Z.Name == "DTSTART" && FBeobachtung.Start.isEmpty())
                FBeobachtung.Start = Z.Wert.trimmed();
            else if (Z.Name == "RRULE")
                FBeobachtung.Regeln.append({Nummer, Z.Wert.trimmed()});
        } else if (!FNamen.isEmpty() && FNamen.back() == "VTIMEZONE" && Z.Name == "TZID") {
            FZone = QString::fromUtf8(Z.Wert.trimmed());
        }
    }

    void Hinweise()
    {
        if (Ergebnis.Uebergehen.size() > Einzeln)
            Ergebnis.Hinweise << QStringLiteral("%1 weitere Zeilen der Datei werden ebenso übergangen.")
                                     .arg(Ergebnis.Uebergehen.size() - Einzeln);
    }

private:
    QList<QByteArray> FNamen;  // the components that are open, outermost first
    bool FKalender = false;    // the component at the top is a calendar
    bool FLaufendEigen = false;  // the producer the reader holds from the calendar before
    QString FZone;
    ZonenTeil FBeobachtung;

    bool ImZonenTeil() const
    {
        return FNamen.size() >= 2 && FNamen.at(FNamen.size() - 2) == "VTIMEZONE" &&
               (FNamen.back() == "STANDARD" || FNamen.back() == "DAYLIGHT");
    }

    void Uebergehen(int Nummer, const QString &Hinweis)
    {
        Ergebnis.Uebergehen.insert(Nummer);
        if (Ergebnis.Hinweise.size() < Einzeln)
            Ergebnis.Hinweise << Hinweis;
    }

    void Beginn(const TIcsZeile &Z, int Nummer)
    {
        if (FNamen.size() >= IcsMaxTiefe)
            throw EFileError(QStringLiteral("Die Kalenderdatei ist in Zeile %1 mehr als %2 Ebenen tief verschachtelt "
                                            "und wird nicht gelesen.")
                                 .arg(Nummer)
                                 .arg(IcsMaxTiefe));
        FNamen.append(Z.Wert.trimmed().toUpper());
        if (FNamen.size() == 1) {
            FKalender = FNamen.back() == "VCALENDAR";
            Ergebnis.Eigen.append(FLaufendEigen);
        }
        if (ImZonenTeil())
            FBeobachtung = ZonenTeil();
    }

    void Ende()
    {
        if (ImZonenTeil()) {
            for (const auto &[nummer, rrule] : std::as_const(FBeobachtung.Regeln)) {
                const ZonenRegel regel = RegelPruefen(rrule, FBeobachtung.Start);
                if (regel == ZonenRegel::Nie)
                    Uebergehen(nummer, QStringLiteral("Die Regel in Zeile %1 der Datei tritt nie ein; die Zeitzone %2 "
                                                      "wird ohne sie gelesen.")
                                           .arg(nummer)
                                           .arg(FZone));
                else if (regel == ZonenRegel::KeineJahresregel)
                    Uebergehen(nummer, QStringLiteral("Die Regel in Zeile %1 der Datei ist keine Jahresregel mit einer "
                                                      "Uhrzeit; die Zeitzone %2 wird ohne sie gelesen.")
                                           .arg(nummer)
                                           .arg(FZone));
            }
        }
        if (FNamen.isEmpty())
            return;
        FNamen.removeLast();
        if (FNamen.isEmpty() && FKalender)
            FLaufendEigen = Ergebnis.Eigen.back();
    }
};

}  // namespace

TIcsVorpruefung IcsVorpruefung(QByteArrayView Text)
{
    Vorpruefung pruefung;
    TIcsZeilen zeilen(Text);
    QByteArray zeile;
    int nummer = 0;
    while (zeilen.Naechste(zeile, nummer))
        pruefung.Zeile(IcsZeileFuerParser(zeile, false), nummer);
    pruefung.Hinweise();
    return std::move(pruefung.Ergebnis);
}
