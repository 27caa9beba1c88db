/*
 * Shows the employment periods of one staff member, latest start first, and opens the period
 * dialog for a new or the current one. LoadData hands its statement to LadeListe of the base
 * class, which calls Beschriften for the captions. The list is loaded again only after the dialog
 * was saved.
 */
#include "am_MitHisFrame.h"

#include "EventGuard.h"
#include "am_MitHisEingabe.h"
#include "dm_Datenbank.h"
#include "vz7_BrowserCxPanel.h"

Tam_MitHisFrame::Tam_MitHisFrame(QWidget *TabSheet) : Tam_MitarbeiterFrame(TabSheet)
{
    setObjectName(QStringLiteral("Tam_MitHisFrame"));
    bp->OnEditClick = [this](QObject *) { guarded([this] { bpEditClick(); })(); };
    bp->OnNewClick = [this](QObject *) { guarded([this] { bpNewClick(); })(); };
    bp->SetEditVisible(true);
    bp->SetNewVisible(true);
}

// ID and MIT_ID must stay in the statement: LadeListe finds the current row again by ID and hides
// both columns.
void Tam_MitHisFrame::LoadData()
{
    LadeListe(QStringLiteral("SELECT H.ID, H.MIT_ID, H.KITA_ID, H.VONDAT, H.BISDAT, H.ARBSTUNDEN FROM QJ_MITHIS H "
                             "WHERE H.MIT_ID=") + QString::number(MitId) + QStringLiteral(" ORDER BY VONDAT DESC"));
}

void Tam_MitHisFrame::Beschriften(QList<FbColumnDesc> &Spalten)
{
    TDatenbank::SetKitaField(Spalten, QStringLiteral("KITA_ID"));
    TDatenbank::SetVonField(Spalten, QStringLiteral("VONDAT"));
    TDatenbank::SetBisField(Spalten, QStringLiteral("BISDAT"));
    Spalte(Spalten, QStringLiteral("ARBSTUNDEN"), QStringLiteral("Arbeitsstunden"), 10, Qt::AlignRight,
           QStringLiteral("#,##0.00"));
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
    // The current row serves as the template of the new period. With an empty list it is 0, and
    // the dialog starts with empty edits and no facility.
    const int vorlage = dt.isOpen() && !dt.eof() ? dt.field(QStringLiteral("ID")).asInt() : 0;
    if (am_MitHisEingabe().Execute(0, QString(), MitId, vorlage, 0))
        LoadData();
}
