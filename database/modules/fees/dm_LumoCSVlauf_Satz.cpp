// The rows of the cash run's formats, apart from the page.

#include "dm_LumoCSVlauf.h"

#include "ExportFormat.h"
#include "GermanFormat.h"
#include "vz7_CSVUtils.h"

#include <algorithm>

namespace {

QString LumoBetrag(Currency Wert)
{
    return ExportFormat::BetragTausender(Wert);
}

// A quote inside the value becomes a blank instead of being doubled, so it cannot end the field
// early. Trimming comes after that and also removes blanks left by quotes at the ends: Haus "Nord"
// becomes "Haus  Nord", with two blanks inside. Commas may stay, as the field is quoted.
QString LumoCsvFeld(const QString &Wert)
{
    QString text = Wert;
    text.replace(u'"', u' ');
    return u'"' + text.trimmed() + u'"';
}

}  // namespace

QString LumoSatz::Kennung(int Format)
{
    switch (Format) {
    case 0: return QStringLiteral("Lumo_3_CSV_Pro_Zahler");
    case 1: return QStringLiteral("Lumo_3_CSV_Pro_Kind");
    case 2: return QStringLiteral("Lumo_3_CSV_Pro_Monat");
    case 3: return QStringLiteral("Lumo_3_CSV_Pro_PosArt");
    case 4: return QStringLiteral("Lumo_3_CSV_Kunde_A");
    case 5: return QStringLiteral("Lumo_3_CSV_Kunde_B");
    default: return QStringLiteral("Unbekannte Kennung");
    }
}

// The range must agree with the cases in Kennung and LumoSql, and Print relies on it before it
// indexes its column widths by format.
bool LumoSatz::HatLayout(int Format)
{
    return Format >= 0 && Format <= 5;
}

// The number of texts grows with the format, from two in format 0 to five in format 3, and must
// match the columns Print sets up. Rows are compared by id, not by name, so two payers with the
// same short name in succession are both printed.
QStringList LumoSatz::Summenzeile(int Format, const TLumoZeile &Zeile, const TLumoZeile &Vorher)
{
    QStringList spalten{Zeile.ZahlerID != Vorher.ZahlerID ? Zeile.ZahlerKurz : QString()};
    if (Format >= 1)
        spalten << (Zeile.KindID != Vorher.KindID ? Zeile.KindKurz : QString());
    if (Format >= 2)
        spalten << ExportFormat::Datum(Zeile.Datum, QStringLiteral("dd.mm.yyyy"));
    if (Format >= 3)
        spalten << Zeile.Posart;
    spalten << LumoBetrag(Zeile.Betrag);
    return spalten;
}

// Returns seven texts in the order of Print's columns. The kind is trimmed only for the
// comparison, is compared with its case, and is printed as stored.
QStringList LumoSatz::ZeileA(const TLumoZeile &Zeile, const QString &KontoVerpflegung, const QString &KontoSonstige)
{
    QStringList spalten{Zeile.KitaKostenstelle};
    if (Zeile.ZahlerArt.trimmed() == u"Z") {
        spalten << Zeile.ZahlerPK << Zeile.Sachkonto;
    } else {
        const QString art = Zeile.Posart.trimmed();
        const bool verpflegung = art == u"V" || art == u"G" || art == u"H";
        spalten << Zeile.KindPK << (verpflegung ? KontoVerpflegung : KontoSonstige);
    }
    spalten << Zeile.KindKurz << ExportFormat::Datum(Zeile.Datum, QStringLiteral("mm/yyyy")) << Zeile.Posart
            << LumoBetrag(Zeile.Betrag);
    return spalten;
}

// One digit per kind is added to three base numbers, so the three variables of a kind always end
// alike: "V" gives 17112, 17122 and 17132. An empty or unlisted kind falls to 4 and gives 17114,
// 17124 and 17134. Blanks and lower case do not matter here.
void LumoSatz::KontenArtenB(const QString &Posart, int &Haben, int &Kostenstelle, int &Kostentraeger)
{
    const QString art = Posart.trimmed().toUpper();
    int stelle = 4;  // any other kind
    if (art == u"B")
        stelle = 1;
    else if (art == u"V")
        stelle = 2;
    else if (art == u"G")
        stelle = 3;
    else if (art == u"Z")
        stelle = 5;
    else if (art == u"W")
        stelle = 6;
    else if (art == u"D")
        stelle = 7;
    Haben = 17110 + stelle;
    Kostenstelle = 17120 + stelle;
    Kostentraeger = 17130 + stelle;
}

// The two blanks before "Beleg" come from the separate blank and the one that opens the literal.
QString LumoSatz::BuchungstextB(const TLumoZeile &Zeile, const TLumoBeleg &Beleg)
{
    return QString::number(Zeile.KitaID) + u'-' + ExportFormat::Datum(Zeile.Datum, QStringLiteral("mm/yy")) + u'-' +
           Zeile.Posart + u'_' + Zeile.KindKurz + u' ' + QStringLiteral(" Beleg ") + Beleg.Belegnum;
}

// The fields must keep the order of KopfB, because DruckzeileB finds them through its column
// names. The amount is written with a decimal point, 12,50 as 12.50, and starts from Betrag rather
// than BetragTausender: a thousands point could not be told from the decimal one.
QString LumoSatz::ZeileB(const TLumoZeile &Zeile, const TLumoBeleg &Beleg, const TLumoKonten &Konten)
{
    const QStringList felder{ExportFormat::Datum(Beleg.Belegdat, QStringLiteral("dd.mm.yyyy")),
                             Beleg.Belegnum,
                             BuchungstextB(Zeile, Beleg),
                             Zeile.ZahlerPK,
                             Konten.Haben,
                             ExportFormat::Betrag(Zeile.Betrag).replace(u',', u'.'),
                             Beleg.Steuerart,
                             Beleg.Steuercode,
                             Konten.Kostenstelle,
                             Konten.Kostentraeger};
    QStringList quoted;
    for (const QString &feld : felder)
        quoted << LumoCsvFeld(feld);
    return quoted.join(u',');
}

QString LumoSatz::KopfB()
{
    return QStringLiteral("\"Belegdatum\",\"Belegnummer\",\"Buchungstext\",\"Konto-Soll\",\"Konto-Haben\",\"Umsatz\","
                          "\"Steuerart\",\"Steuercode\",\"Kostenstelle-Haben\",\"Kostenträger-Haben\"");
}

// Undoes what ZeileB did: delimiter and quote are those it writes, and the point in the amount
// becomes a comma again before it is parsed as a German number. A column renamed in KopfB must be
// renamed here as well.
QString LumoSatz::DruckzeileB(const QString &CsvZeile)
{
    TvzkCSVHandler csv;
    csv.SetDelimiter(u',');
    csv.SetQuoteChar(u'"');
    csv.SetHeaderAndLine(KopfB(), CsvZeile);
    const Currency umsatz = GermanFormat::parseCurrency(csv.GetValue(QStringLiteral("Umsatz")).replace(u'.', u','));
    return u'\t' + csv.GetValue(QStringLiteral("Buchungstext")) + u'\t' + LumoBetrag(umsatz);
}

// The pair compares the id as a number first, so facility 9 comes before 10; by text alone "10-"
// would come before "9-".
void LumoSatz::SortiereB(QList<std::pair<int, QString>> &Zeilen)
{
    std::stable_sort(Zeilen.begin(), Zeilen.end());
}
