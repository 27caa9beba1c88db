/*
 * Turns one run item, or the column names, into a separated text line and the list of its values.
 * BuildZeile() sets the mode and clears the last result, derives account, counter account and
 * debit or credit mark, and then appends the fields of the layout through AddFeld(), which writes
 * to FZeile and FFelder side by side. The separator, delimiter and decimal mode come from the
 * module, so LoadLauf() has to run first. The order of the AddFeld() calls matters beyond the line
 * itself: the run print picks its columns by position.
 */
#include "dm_Datevlauf.h"

#include "ExportFormat.h"
#include "GermanFormat.h"
#include "dm_Fast.h"
#include "vz7_str.h"

namespace {

// Amounts go out without a sign; the debit or credit mark carries it.
Currency DatevAbsolut(Currency Wert)
{
    return Wert < Currency() ? -Wert : Wert;
}

}  // namespace

QString TdmDatevLauf::Betrag(Currency Wert) const
{
    QString text = ExportFormat::Betrag(DatevAbsolut(Wert));
    // Mode 1 keeps the comma, every other value gives a point: 12,50 or 12.50.
    if (FDezimalModus != 1)
        text.replace(u',', u'.');
    return text;
}

int TdmDatevLauf::Konto(int Layout, const TDatevPosten &Posten)
{
    // Layout 1 takes the part between the first and second hyphen of the payer's account:
    // "10-4711-2" gives 4711, and an account without a hyphen gives 0. Layout 0 reads the payer's
    // whole account, 2 and 3 the child's.
    if (Layout == 1)
        return TrimStrToIntDef(Posten.BVAktenz.section(u'-', 1, 1), 0);
    return TrimStrToIntDef(Layout == 0 ? Posten.BVAktenz : Posten.KindBVAktenz, 0);
}

void TdmDatevLauf::AddFeld(const QString &Spalte, const QString &Wert)
{
    // Without a delimiter a separator inside a value would split it into two columns.
    const QString &ersetzt = FBegrenzer.isEmpty() ? FTrenner : FBegrenzer;
    // With ";" as separator and no delimiter, "A;B" becomes "A B". With both empty a blank stands
    // in, as at(0) needs a character.
    const QString text = FModus == 0 ? Spalte : ExportFormat::Feld(Wert, ersetzt.isEmpty() ? u' ' : ersetzt.at(0));
    // An empty line marks the first field, which works because the layouts begin with an account
    // or an amount and not with a value that may be empty.
    if (!FZeile.isEmpty())
        FZeile += FTrenner;
    FZeile += FBegrenzer + text + FBegrenzer;
    FFelder.append(text);
}

void TdmDatevLauf::BuildZeile(int Modus, TDatevRecord &Rec, const TDatevPosten &Posten)
{
    FModus = Modus;
    FZeile.clear();
    FFelder.clear();
    FFehlt.clear();
    const int layout = Rec.Layout >= 1 && Rec.Layout <= 3 ? Rec.Layout : 0;
    int konto = 0, gegenkonto = 0;
    QString kennzeichen, wofuer;
    if (Modus == 1) {
        konto = Konto(layout, Posten);
        // Leaves both Zeile() and Fehlt() empty; GetItemSQL() passes over such items.
        if (Posten.Betrag == Currency())
            return;
        if (konto == 0) {
            const bool kind = layout >= 2;
            FFehlt = QStringLiteral("Keine Buchungszeile für %1 EUR: kein gültiges Konto im Personenkonto \"%2\" von %3.")
                         .arg(ExportFormat::BetragTausender(Posten.Betrag), kind ? Posten.KindBVAktenz : Posten.BVAktenz,
                              kind ? Posten.KindKurz : Posten.Kurz);
            // Left before the counter is raised, so a skipped item leaves no gap in the layout 2
            // numbers.
            return;
        }
        gegenkonto = layout == 1 ? TrimStrToIntDef(Posten.KitaKostenstelle, 0)
                                 : GermanFormat::parseInt(Posten.KitaKostenstelle.trimmed());
        // A positive amount is a debit; of a longer mark only the first character is used.
        kennzeichen = (Posten.Betrag >= Currency() ? Rec.SollKennzeichen : Rec.HabenKennzeichen).left(1);
        dmFast().GetPosartBez(Posten.Posart, wofuer);
        if (layout == 2)
            ++Rec.Zaehler;
    }
    // In header mode the values below come from a default Posten, and AddFeld() drops them for the
    // column names.
    const QString datum = ExportFormat::Datum(Posten.Datum, QStringLiteral("dd.mm.yyyy"));
    const auto zusatz = [&] {
        AddFeld(QStringLiteral("Zusatzinformation - Art"), QStringLiteral("Wofür").left(20));
        AddFeld(QStringLiteral("Zusatzinformation - Inhalt"), wofuer.left(210));
        AddFeld(QStringLiteral("Zusatzinformation - Art"), QStringLiteral("Kind").left(20));
        AddFeld(QStringLiteral("Zusatzinformation - Inhalt"), Posten.KindKurz.left(210));
        AddFeld(QStringLiteral("Zusatzinformation - Art"), QStringLiteral("Zahler").left(20));
        AddFeld(QStringLiteral("Zusatzinformation - Inhalt"), Posten.Kurz.left(210));
    };
    const QString sUmsatz = QStringLiteral("Umsatz (ohne Soll/Haben-Kz)");
    const QString sKennzeichen = QStringLiteral("Soll/Haben-Kennzeichen");
    const QString sGegenkonto = QStringLiteral("Gegenkonto (ohne BU-Schlüssel)");
    switch (layout) {
    case 1:
        AddFeld(sUmsatz, ExportFormat::BetragTausender(DatevAbsolut(Posten.Betrag)));
        AddFeld(sKennzeichen, kennzeichen);
        AddFeld(QStringLiteral("Konto"), QString::number(konto));
        AddFeld(sGegenkonto, QString::number(gegenkonto));
        AddFeld(QStringLiteral("Belegdatum"), ExportFormat::Datum(Rec.Datum, QStringLiteral("ddmmyyyy")));
        AddFeld(QStringLiteral("Belegfeld 1"), QString::number(Posten.ID));
        AddFeld(QStringLiteral("Buchungstext"), (Posten.Posart + u' ' + ExportFormat::Datum(Posten.Datum, QStringLiteral("mm/yy"))
                                                 + u' ' + Posten.KindKurz).left(60));
        AddFeld(QStringLiteral("KOST1 - Kostenstelle"), QString::number(Posten.KitaID));
        AddFeld(QStringLiteral("Festschreibung"), QStringLiteral("0"));
        AddFeld(QStringLiteral("Leistungsdatum"), ExportFormat::Datum(Posten.Datum, QStringLiteral("ddmmyyyy")));
        AddFeld(QStringLiteral("Datum Zuord. Steuerperiode"), ExportFormat::Datum(Posten.Datum, QStringLiteral("ddmmyyyy")));
        break;
    case 2:
        AddFeld(QStringLiteral("Konto"), QString::number(konto));
        AddFeld(QStringLiteral("Datum"), datum);
        AddFeld(sKennzeichen, kennzeichen);
        AddFeld(sUmsatz, Betrag(Posten.Betrag));
        AddFeld(sGegenkonto, QString::number(gegenkonto));
        AddFeld(QStringLiteral("Kostfeld1"), QString::number(Posten.KitaID).left(8));
        // A run dated in March 2024, kind "XY", facility 12 and the third line give
        // "0324XY120003"; from 10000 on the counter grows to five digits.
        AddFeld(QStringLiteral("Belegnummer_Simba"), ExportFormat::Datum(Rec.Datum, QStringLiteral("mmyy")) + Posten.Posart
                                                         + QString::number(Posten.KitaID)
                                                         + QString::number(Rec.Zaehler).rightJustified(4, u'0'));
        AddFeld(QStringLiteral("Buchungstext_Simba"), QStringLiteral("RG:") + ExportFormat::Datum(Posten.Datum, QStringLiteral("mmyy"))
                                                          + u' ' + Posten.Posart + u' ' + Posten.KindKurz);
        AddFeld(QStringLiteral("Buchungstext"), Rec.Bez);
        zusatz();
        break;
    case 3:
        AddFeld(sUmsatz, Betrag(Posten.Betrag));
        AddFeld(sKennzeichen, kennzeichen);
        AddFeld(sGegenkonto, QString::number(gegenkonto));
        AddFeld(QStringLiteral("Belegfeld 1"), ExportFormat::Datum(Posten.Datum, QStringLiteral("mm/yyyy")));
        // The day is literal: an item of 17.03.2024 shows 01.03.2024.
        AddFeld(QStringLiteral("Buchungsdatum"), ExportFormat::Datum(Posten.Datum, QStringLiteral("01.mm.yyyy")));
        AddFeld(QStringLiteral("Konto"), QString::number(konto));
        AddFeld(QStringLiteral("Kost1"), Posten.Kost1);
        AddFeld(QStringLiteral("Buchungstext"), Posten.KindKurz.left(210));
        break;
    default:
        AddFeld(QStringLiteral("Konto"), QString::number(konto));
        AddFeld(QStringLiteral("Datum"), datum);
        AddFeld(sKennzeichen, kennzeichen);
        AddFeld(sUmsatz, Betrag(Posten.Betrag));
        AddFeld(sGegenkonto, QString::number(gegenkonto));
        AddFeld(QStringLiteral("Buchungstext"), Rec.Bez);
        zusatz();
        break;
    }
}
