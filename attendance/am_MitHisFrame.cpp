#include "am_MitHisFrame.h"

#include "EventGuard.h"
#include "am_MitHisEingabe.h"
#include "vz7_BrowserCxPanel.h"
#include "vz7_fib.h"

Tam_MitHisFrame::Tam_MitHisFrame(QWidget *TabSheet) : Td_FrameBrowserCxPanel(TabSheet)
{
    setObjectName(QStringLiteral("Tam_MitHisFrame"));
    bp->OnEditClick = [this](QObject *) { guarded([this] { bpEditClick(); })(); };
    bp->OnNewClick = [this](QObject *) { guarded([this] { bpNewClick(); })(); };
    bp->SetEditVisible(true);
    bp->SetNewVisible(true);
}

void Tam_MitHisFrame::Zeige(int aMitId)
{
    if (!aMitId) {
        MitId = 0;
        dt.close();
        return;
    }
    if (aMitId != MitId || !dt.isOpen()) {
        MitId = aMitId;
        LoadData();
    }
}

void Tam_MitHisFrame::LoadData()
{
    const int id = dt.isOpen() && !dt.eof() ? dt.field(QStringLiteral("ID")).asInt() : 0;
    if (!MitId) {
        dt.close();
        return;
    }
    OpenSQL(dt, QStringLiteral("SELECT H.ID, H.MIT_ID, H.KITA_ID, H.VONDAT, H.BISDAT, H.ARBSTUNDEN FROM QJ_MITHIS H "
                               "WHERE H.MIT_ID=") + QString::number(MitId) + QStringLiteral(" ORDER BY VONDAT DESC"));
    if (id)
        dt.locate(QStringLiteral("ID"), {id});
    Td_FrameBrowserCxPanel::LoadData();
    bp->SetColumnVisible(QStringLiteral("ID"), false);
    bp->SetColumnVisible(QStringLiteral("MIT_ID"), false);
    bp->BestFitColumns(100);
}

void Tam_MitHisFrame::bpEditClick()
{
    if (!dt.isOpen() || dt.eof())
        return;
    const int id = dt.field(QStringLiteral("ID")).asInt();
    if (am_MitHisEingabe().Execute(id, QString(), MitId, id, dt.field(QStringLiteral("KITA_ID")).asInt()))
        LoadData();
}

void Tam_MitHisFrame::bpNewClick()
{
    if (!MitId)
        return;
    const int vorlage = dt.isOpen() && !dt.eof() ? dt.field(QStringLiteral("ID")).asInt() : 0;
    if (am_MitHisEingabe().Execute(0, QString(), MitId, vorlage, 0))
        LoadData();
}
