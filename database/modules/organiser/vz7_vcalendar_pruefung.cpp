/*
 * Walks a calendar text once, line by line, and collects what must be known before it is parsed:
 * the numbers of lines to pass over, German notes about them, and one flag per top-level component
 * telling whether it carries the program's own PRODID. The limit test comes first for each line,
 * so a line passed over neither changes the nesting nor sets a producer. The text itself is not
 * altered.
 */
#include "vz7_vcalendar_pruefung.h"

#include "Exceptions.h"
#include "vz7_vcalendar.h"
#include "vz7_vcalendar_zeilen.h"

#include <QByteArray>
#include <QString>

#include <libical/ical.h>

#include <utility>

namespace {

// Whether a PRODID value names the program's own calendars, compared as the reader compares
// the producer: the text as libical reads it, trimmed.
bool IstEigeneProdId(const QByteArray &Wert)
{
    icalvalue *value = icalvalue_new_from_string(ICAL_TEXT_VALUE, Wert.constData());
    // The text belongs to the value, so it is copied before the value is freed.
    const QString prodId = value ? QString::fromUtf8(icalvalue_get_text(value)) : QString();
    if (value)
        icalvalue_free(value);
    return prodId.trimmed().compare(IcsEigeneProdId(), Qt::CaseInsensitive) == 0;
}

class Vorpruefung {
public:
    TIcsVorpruefung Ergebnis;

    void Zeile(const TIcsZeile &Z, int Nummer)
    {
        if (const QString hinweis = IcsZeileUebergehen(Z, Nummer); !hinweis.isEmpty()) {
            Uebergehen(Nummer, hinweis);
            return;
        }
        // PRODID counts only directly inside a top-level calendar; a later one there replaces the
        // earlier answer.
        if (Z.Ebene > 0)
            Beginn(Z, Nummer);
        else if (Z.Ebene < 0)
            Ende();
        else if (FNamen.size() == 1 && Z.Name == "PRODID" && FKalender)
            Ergebnis.Eigen.back() = IstEigeneProdId(Z.Wert);
    }

    void Hinweise()
    {
        if (Ergebnis.Uebergehen.size() > IcsEinzelneHinweise)
            Ergebnis.Hinweise << QStringLiteral("%1 weitere Zeilen der Datei werden ebenso übergangen.")
                                     .arg(Ergebnis.Uebergehen.size() - IcsEinzelneHinweise);
    }

private:
    QList<QByteArray> FNamen;  // the components that are open, outermost first
    bool FKalender = false;    // the component at the top is a calendar
    bool FLaufendEigen = false;  // the producer the reader holds from the calendar before

    void Uebergehen(int Nummer, const QString &Hinweis)
    {
        Ergebnis.Uebergehen.insert(Nummer);
        if (Ergebnis.Hinweise.size() < IcsEinzelneHinweise)
            Ergebnis.Hinweise << Hinweis;
    }

    void Beginn(const TIcsZeile &Z, int Nummer)
    {
        // Tested before appending, so at most IcsMaxTiefe components are open; exceeding it ends
        // the whole check, not just this line.
        if (FNamen.size() >= IcsMaxTiefe)
            throw EFileError(QStringLiteral("Die Kalenderdatei ist in Zeile %1 mehr als %2 Ebenen tief verschachtelt "
                                            "und wird nicht gelesen.")
                                 .arg(Nummer)
                                 .arg(IcsMaxTiefe));
        FNamen.append(Z.Wert.trimmed().toUpper());
        if (FNamen.size() == 1) {
            FKalender = FNamen.back() == "VCALENDAR";
            // A calendar without PRODID keeps the flag of the calendar before: own, none, foreign
            // gives true, true, false. Other top-level components get an entry too, so that
            // indexes follow their order.
            Ergebnis.Eigen.append(FLaufendEigen);
        }
    }

    void Ende()
    {
        // An END with nothing open is ignored; otherwise it closes the innermost component,
        // whatever name it gives.
        if (FNamen.isEmpty())
            return;
        FNamen.removeLast();
        if (FNamen.isEmpty() && FKalender)
            FLaufendEigen = Ergebnis.Eigen.back();
    }
};

}  // namespace

// An empty result means the line is kept. For a multi-valued line, 1000 commas and 3 parameters of
// 200 bytes give 1000 * (200 + 3 * IcsParameterKopie), compared with IcsKopienJeByte times the
// line's size.
QString IcsZeileUebergehen(const TIcsZeile &Z, int Nummer)
{
    if (Z.Parameter > IcsMaxParameter)
        return QStringLiteral("Zeile %1 der Datei hat mehr als %2 Parameter und wird übergangen.")
            .arg(Nummer)
            .arg(IcsMaxParameter);
    // Every comma may begin a value: libical stops reading parameters at one it cannot read.
    if (Z.Mehrwertig &&
        Z.Kommas * (Z.ParameterBytes + IcsParameterKopie * Z.Parameter) > IcsKopienJeByte * Z.Text.size())
        return QStringLiteral("Zeile %1 der Datei gäbe %2 jedem ihrer bis zu %3 Werte mit und wird übergangen.")
            .arg(Nummer)
            .arg(Z.Parameter == 1 ? QStringLiteral("ihren Parameter (%1 Bytes)").arg(Z.ParameterBytes)
                                  : QStringLiteral("ihre %1 Parameter").arg(Z.Parameter))
            .arg(Z.Kommas + 1);
    return QString();
}

TIcsVorpruefung IcsVorpruefung(QByteArrayView Text)
{
    Vorpruefung pruefung;
    TIcsZeilen zeilen(Text);
    QByteArray zeile;
    int nummer = 0;
    while (zeilen.Naechste(zeile, nummer))
        pruefung.Zeile(IcsZeileFuerParser(zeile, false), nummer);
    pruefung.Hinweise();
    // A member of a local is not moved implicitly; without std::move the result would be copied.
    return std::move(pruefung.Ergebnis);
}
