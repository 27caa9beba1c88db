/*
 * Prints the bookings shown in a grid, with totals and balances. Vorbereiten collects the ids of
 * the listed rows in mid, and DruckeGridView starts printing only if there are some. When the run
 * starts, StartPrintRun goes through these ids, loads each booking with ZeileLaden and works out
 * period, sums and balances in Werte.
 */
#include "am_kubKassenbuchListe.h"

#include "SingleInstances.h"
#include "dm_KUB.h"
#include "jqn_MemData.h"
#include "vz7_fib.h"
#include "vz7_sys.h"

Tam_kubKassenbuchListe::Tam_kubKassenbuchListe(QWidget *parent) : TkubUmsatzDruck(parent)
{
    setObjectName(QStringLiteral("am_kubKassenbuchListe"));
    setWindowTitle(KubModulName + QStringLiteral(" Umsätze drucken"));
}

bool Tam_kubKassenbuchListe::Vorbereiten(FbGridView &GridView, int IDColumn, int KubID, const QString &Ueberschrift)
{
    FillMidFromGridView(GridView, IDColumn);
    // The instance is shared, so the figures of an earlier print are thrown away before the new
    // heading and account are set.
    Werte = TkubUmsatzWerte();
    Werte.KubID = KubID;
    Werte.Ueberschrift = Ueberschrift;
    Werte.Anzahl = mid->recordCount();
    return Werte.Anzahl > 0;
}

bool Tam_kubKassenbuchListe::DruckeGridView(FbGridView &GridView, int IDColumn, int KubID, const QString &Ueberschrift)
{
    if (!Vorbereiten(GridView, IDColumn, KubID, Ueberschrift)) {
        // The list's action would otherwise do nothing at all on an empty list.
        ShowInfoBox(QStringLiteral("Die Liste enthält keine Umsätze; es wurde nichts gedruckt."));
        return false;
    }
    return Execute(QStringLiteral("KuB_Umsätze"), QString());
}

bool Tam_kubKassenbuchListe::ZeileLaden(int Nummer)
{
    mid->setRecNo(Nummer);
    // Row numbers start at 1. Comparing the position afterwards catches a number outside the list,
    // and a booking that can no longer be found gives false as well.
    return mid->recNo() == Nummer && OpenByID(dt, QStringLiteral("QJ_KUBEA"), mid->field(QStringLiteral("ID")).asInt()) > 0;
}

void Tam_kubKassenbuchListe::StartPrintRun()
{
    TkubUmsatzDruck::StartPrintRun();
    const int kub = Werte.KubID;
    const QString ueberschrift = Werte.Ueberschrift;
    // Everything is reset except account and heading, so a repeated run does not add to the sums
    // of the one before.
    Werte = TkubUmsatzWerte();
    Werte.KubID = kub;
    Werte.Ueberschrift = ueberschrift;
    Werte.Anzahl = mid->recordCount();
    for (int n = 1; n <= Werte.Anzahl; ++n) {
        if (!ZeileLaden(n))
            continue;
        // Expenses keep their minus sign, so Ausgaben is a negative sum and is added, not
        // subtracted, below.
        const Currency betrag = dt.field(QStringLiteral("BETRAG")).asCurrency();
        (betrag > Currency() ? Werte.Einnahmen : Werte.Ausgaben) += betrag;
        const TDateTime datum = dt.field(QStringLiteral("DATUM")).asDateTime().datePart();
        if (!Werte.Von.isSet() || datum < Werte.Von)
            Werte.Von = datum;
        if (!Werte.Bis.isSet() || datum > Werte.Bis)
            Werte.Bis = datum;
    }
    // The opening balance sums the account's bookings before the first printed day. Without an
    // account it is not queried.
    if (kub && Werte.Von.isSet()) {
        qu.setSql(QStringLiteral("SELECT SUM(E.BETRAG) FROM QJ_KUBEA E WHERE E.KUB_ID = :KUB_ID AND E.DATUM < :DATUM"));
        qu.param(QStringLiteral("KUB_ID")).setInt(kub);
        qu.param(QStringLiteral("DATUM")).setDate(Werte.Von);
        qu.execute();
        Werte.Anfangssaldo = qu.field(0).asCurrency();
        qu.close();
    }
    // With an opening balance of 100, income of 50 and expenses of -20, Endsaldo is 130 and
    // VonBisSaldo 30. Stand begins at the opening 100.
    Werte.Endsaldo = Werte.Anfangssaldo + Werte.Einnahmen + Werte.Ausgaben;
    Werte.VonBisSaldo = Werte.Endsaldo - Werte.Anfangssaldo;
    Werte.Stand = Werte.Anfangssaldo;
}

Tam_kubKassenbuchListe &am_kubKassenbuchListe()
{
    return SingleInstance<Tam_kubKassenbuchListe>::get();
}

void FreeAm_kubKassenbuchListe()
{
    SingleInstance<Tam_kubKassenbuchListe>::release();
}
