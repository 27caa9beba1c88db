/*
 * Collects the lines of demonstration dunning runs in a window that Zeigen later opens
 * non-modally, or replaces with a message while it has no lines. DemoMahnlauf calls dmMahnlauf
 * once for each of its four dates, in the order given, and adds each run's lines to the memo.
 */
#include "am_MahnlaufProtokoll.h"

#include "SingleInstances.h"
#include "dm_Datenbank.h"
#include "dm_Mahnlauf.h"
#include "dm_PAR.h"
#include "vz7_sys.h"

Tam_MahnlaufProtokoll::Tam_MahnlaufProtokoll(QWidget *parent) : Td_FormSL(parent)
{
    setObjectName(QStringLiteral("am_MahnlaufProtokoll"));
    setWindowTitle(QStringLiteral("Mahnlaufprotokoll"));
}

void Tam_MahnlaufProtokoll::Zeigen()
{
    if (GetLineCount() == 0)
        ShowInfoBox(QStringLiteral("In dieser Sitzung wurde noch kein Mahnlauf ausgeführt."));
    else
        ShowNichtModal(QStringLiteral("Mahnlaufprotokoll"));
}

void Tam_MahnlaufProtokoll::DemoMahnlauf(int Modus, bool MitMahnstop, TDateTime Datum1, TDateTime Datum2,
                                         TDateTime Datum3, TDateTime Datum4, bool MahngebuehrenMahnen,
                                         FbTransaction *Laufend)
{
    // Without permission for demo data it returns before Clear, so an existing protocol stays.
    if (!Datenbank().DemodatenErlaubt())
        return;
    const QString linie(80, u'=');
    StartProtokoll(QStringLiteral("Demo-Mahnlauf in drei Schritten"));
    Clear();
    AddLine(linie);
    TdmMahnlauf &lauf = dmMahnlauf();
    lauf.SetzeStandardParameter(Modus);
    TdmPAR &par = dmPAR();
    const Currency mindestbetrag = par.GetCurrency(QStringLiteral("MAHN_MINDESTBETRAG"), Currency(10));
    const int abstand = par.GetInteger(QStringLiteral("MAHN_ABSTAND"), 14);
    const int maxStufe = par.GetInteger(QStringLiteral("MAHN_MAXMAHNSTUFE"), 3);
    for (const TDateTime datum : {Datum1, Datum2, Datum3, Datum4}) {
        QStringList protokoll;
        Currency summe;
        int mahnID = 0;
        // The lines of a run reach the memo also when the run fails.
        struct Zeilen {
            Tam_MahnlaufProtokoll *Form;
            QStringList &Liste;
            // zeilen is declared after protokoll and so destroyed before it, which keeps the list
            // valid here at the end of each pass.
            ~Zeilen() { Form->me->SetLines(Form->me->Lines() + Liste); }
        } zeilen{this, protokoll};
        // The date one month back is clipped to the month's end: 31 March gives the last day of
        // February.
        lauf.Mahnlauf(0, 0, &protokoll, MahngebuehrenMahnen, Modus, false, MitMahnstop, maxStufe, abstand,
                      TDateTime::fromDate(datum.toDate().addMonths(-1)), mindestbetrag, QString(), datum, summe, mahnID,
                      Laufend);
        // Still reaches the memo, as the destructor of zeilen runs after this line.
        protokoll.append(linie);
    }
}

Tam_MahnlaufProtokoll &am_MahnlaufProtokoll()
{
    return SingleInstance<Tam_MahnlaufProtokoll>::get();
}

void FreeAm_MahnlaufProtokoll()
{
    SingleInstance<Tam_MahnlaufProtokoll>::release();
}
