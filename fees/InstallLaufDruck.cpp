/*
 * Assigns four static callbacks of LaufDruck and TdmMahnlauf. The lambdas capture nothing and look
 * up the print form and the protocol window only when called, so installing them creates neither
 * form, and installing them again merely replaces the callbacks.
 */
#include "InstallLaufDruck.h"

#include "LaufDruck.h"
#include "am_DTADruck.h"
#include "am_MahnlaufProtokoll.h"
#include "dm_Mahnlauf.h"
#include "ReportDrawing.h"

void InstallLaufDruck()
{
    LaufDruck::Titelbalken = [](ReportWriter &Report, const QString &Text) { PrintTitleBar(Report, Text, true, 10); };
    LaufDruck::Druckbreite = [](const ReportWriter &Report) { return GetPrintableWidth(Report); };
    LaufDruck::DruckFormular = [](int DtaID) { return am_DTADruck().Execute(DtaID); };
    TdmMahnlauf::DemoMahnlauf = [](int Modus, bool MitMahnstop, TDateTime Datum1, TDateTime Datum2, TDateTime Datum3,
                                   TDateTime Datum4, bool MahngebuehrenMahnen, FbTransaction *Laufend) {
        am_MahnlaufProtokoll().DemoMahnlauf(Modus, MitMahnstop, Datum1, Datum2, Datum3, Datum4, MahngebuehrenMahnen,
                                            Laufend);
    };
}
