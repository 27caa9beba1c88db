/*
 * Supplies the texts and row steps for printed lists of cash-book entries. A derived class fills
 * Werte and makes a given row current in dt through ZeileLaden; NextRecord walks from row 1 to
 * Anzahl and keeps the running balance, and GetPrefixVariable answers the template's variables
 * from Werte, the current row or the lookup services. Variables of the row depend on the step made
 * before them, while the sums come ready in Werte.
 */
#include "kubUmsatzDruck.h"

#include "GermanFormat.h"
#include "dm_Datenbank.h"
#include "dm_Fast.h"
#include "dm_GetAdr.h"
#include "dm_GetKUB.h"
#include "dm_GetKita.h"
#include "dm_Get_DT.h"

namespace {

QString Datum(TDateTime D)
{
    return D.isSet() ? GermanFormat::formatDate(D) : QString();
}

QString Geld(Currency C)
{
    return GermanFormat::formatCurrency(C);
}

}  // namespace

// A facility id of 0 means none is set, and the own address answers instead.
void KubKitaVariable(const QString &Name, QString &Text, const QString &Default)
{
    if (const int kita = Datenbank().KitaID())
        dmGetKita().GetKitaVariable(kita, Name, Text, Default, true);
    else
        dmGetAdr().GetAdrVariable(dmFast().GetEigeneAdresseId(), Name, Text, TDateTime(), Default, true);
}

TkubUmsatzDruck::TkubUmsatzDruck(QWidget *parent) : Td_DruckVorlage(parent) {}

// A heading given in Werte wins over one built from the dates; with neither, the result is empty.
QString TkubUmsatzDruck::Ueberschrift(const TkubUmsatzWerte &W)
{
    if (!W.Ueberschrift.isEmpty())
        return W.Ueberschrift;
    if (W.Von.isSet() && W.Bis.isSet())
        return Datum(W.Von) + QStringLiteral(" - ") + Datum(W.Bis);
    if (W.Von.isSet())
        return QStringLiteral("ab ") + Datum(W.Von);
    return W.Bis.isSet() ? QStringLiteral("bis ") + Datum(W.Bis) : QString();
}

void TkubUmsatzDruck::GetPrefixVariable(ReportWriter *Report, const QString &Variable, const QString &Prefix,
                                        const QString &Name, QString &Text)
{
    // KASBUCH is only another name for KUBEA, so both prefixes share the branch below.
    const QString prefix = Prefix == u"KASBUCH" ? QStringLiteral("KUBEA") : Prefix;
    // Guards the accesses to dt: without a current row, lookups get id 0 and row texts stay empty.
    const bool zeile = dt.isOpen() && !dt.eof() && dt.recordCount() > 0;
    if (prefix == u"KUBEA") {
        // SUMAUS turns the sign of the expenses, so -30 prints as 30. SUMK1 and SUMK2 are the two
        // column totals: with an opening balance of 100, income of 50, expenses of -30 and a
        // closing balance of 120, both come to 150.
        const TkubUmsatzWerte &w = Werte;
        if (Name == u"VON")
            Text = Datum(w.Von);
        else if (Name == u"BIS")
            Text = Datum(w.Bis);
        else if (Name == u"ANFANGSSALDO" || Name == u"SUMANF")
            Text = Geld(w.Anfangssaldo);
        else if (Name == u"ENDSALDO" || Name == u"SUMEND")
            Text = Geld(w.Endsaldo);
        else if (Name == u"SUMME_EINNAHMEN" || Name == u"SUMEIN")
            Text = Geld(w.Einnahmen);
        else if (Name == u"SUMME_AUSGABEN")
            Text = Geld(w.Ausgaben);
        else if (Name == u"SUMAUS")
            Text = Geld(-w.Ausgaben);
        else if (Name == u"VONBISSALDO")
            Text = Geld(w.VonBisSaldo);
        else if (Name == u"SUMK1")
            Text = Geld(w.Anfangssaldo + w.Einnahmen);
        else if (Name == u"SUMK2")
            Text = Geld(w.Endsaldo - w.Ausgaben);
        else if (Name == u"STAND")
            Text = Geld(w.Stand);
        else if (Name == u"KASSENBUCHL")
            dmGetKUB().GetKassenbuchVariable(w.KubID, QStringLiteral("KURZ"), Text, QString(), false);
        else if (Name == u"UEBERSCHRIFT")
            Text = Ueberschrift(w);
        else if (Name == u"KOSTENSTELLE")
            dmGetKUB().GetKostenstelleVariable(zeile ? dt.field(QStringLiteral("KST_ID")).asInt() : 0,
                                               QStringLiteral("KURZ"), Text, QString(), false);
        else if (Name == u"KATEGORIE")
            dmGetKUB().GetKategorieVariable(zeile ? dt.field(QStringLiteral("KAT_ID")).asInt() : 0,
                                            QStringLiteral("KURZ"), Text, QString(), false);
        else if (Name == u"BEZ_MEHRZEILIG" || Name == u"GEGENKENNUNG_MEHRZEILIG") {
            // The memo text is printed directly into the report, so the variable itself is
            // replaced by nothing.
            Text.clear();
            if (zeile && Report)
                DruckeMemoFeld(*Report, dt.field(Name == u"BEZ_MEHRZEILIG" ? QStringLiteral("BEZ")
                                                                           : QStringLiteral("GEGENKENNUNG")));
        } else if (zeile)
            dmGet_DT().GetBelegVariable(dt, Name, Text, Variable, true);
        else
            Text.clear();
    } else if (prefix == u"KUBKONTO") {
        dmGetKUB().GetKassenbuchVariable(Werte.KubID, Name, Text, Variable, true);
    } else if (prefix == u"KUBKAT") {
        dmGetKUB().GetKategorieVariable(zeile ? dt.field(QStringLiteral("KAT_ID")).asInt() : 0, Name, Text, Variable,
                                        true);
    } else if (prefix == u"KITA") {
        KubKitaVariable(Name, Text, Variable);
    } else {
        Td_DruckVorlage::GetPrefixVariable(Report, Variable, Prefix, Name, Text);
    }
}

void TkubUmsatzDruck::NextRecord(ReportWriter &Report, const QString &Kennung, bool First, bool &Ende)
{
    if (!QStringLiteral("KASBUCH_LISTE;KUBEA_TABELLENANFANG;").contains(Kennung.toUpper() + u';')) {
        Td_DruckVorlage::NextRecord(Report, Kennung, First, Ende);
        return;
    }
    // The first call restarts the counter and the running balance, so the same values can be
    // printed again. Anzahl and Anfangssaldo must be set before it.
    if (First) {
        Werte.Zeile = 1;
        Werte.Stand = Werte.Anfangssaldo;
    } else {
        ++Werte.Zeile;
    }
    // The block prints once more after each step; Ende marks the last row.
    const bool geladen = Werte.Zeile <= Werte.Anzahl && ZeileLaden(Werte.Zeile);
    // From an opening balance of 100, entries of 50 and -30 give STAND 150 on the first row and
    // 120 on the second.
    if (geladen)
        Werte.Stand += dt.field(QStringLiteral("BETRAG")).asCurrency();
    // A row that cannot be loaded ends the block too; with Anzahl 0 that happens on the first call
    // and the balance stays at its opening value.
    Ende = !geladen || Werte.Zeile >= Werte.Anzahl;
}
