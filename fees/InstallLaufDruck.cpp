#include "InstallLaufDruck.h"

#include "LaufDruck.h"
#include "am_DTADruck.h"
#include "ReportDrawing.h"

void InstallLaufDruck()
{
    LaufDruck::Titelbalken = [](ReportWriter &Report, const QString &Text) { PrintTitleBar(Report, Text, true, 10); };
    LaufDruck::Druckbreite = [](const ReportWriter &Report) { return GetPrintableWidth(Report); };
    LaufDruck::DruckFormular = [](int DtaID) { return am_DTADruck().Execute(DtaID); };
}
