/*
 * Lists the yearly holiday entitlements of one staff member together with the days taken, planned
 * and left, which the statement counts from the planner entries. LoadData builds the statement
 * with UrlaubSQL and passes it to LadeListe of the base class, which calls Beschriften. New and
 * edit go through the entitlement dialog, and a change is followed by loading the list again. The
 * current row also decides what is deleted and which year is exported.
 */
#include "am_MitUrlaubFrame.h"

#include "AnwesenheitDienst.h"
#include "EventGuard.h"
#include "FbDataSource.h"
#include "am_MitUrlaubEingabe.h"
#include "dm_Fast.h"
#include "dm_GetMit.h"
#include "dm_Termin.h"
#include "vz7_BrowserCxPanel.h"
#include "vz7_date.h"
#include "vz7_fib.h"
#include "vz7_sys.h"

#include <QAction>

Tam_MitUrlaubFrame::Tam_MitUrlaubFrame(QWidget *TabSheet) : Tam_MitarbeiterFrame(TabSheet)
{
    setObjectName(QStringLiteral("Tam_MitUrlaubFrame"));
    bp->OnNewClick = [this](QObject *) { guarded([this] { bpNewClick(); })(); };
    bp->OnEditClick = [this](QObject *) { guarded([this] { bpEditClick(); })(); };
    bp->OnDeleteClick = [this](QObject *) { guarded([this] { bpDeleteClick(); })(); };
    bp->SetNewVisible(true);
    bp->SetEditVisible(true);
    bp->SetDeleteVisible(true);
    ax_Export_ICS = new QAction(QStringLiteral("Urlaub als ICS-Datei exportieren"), this);
    ax_Export_ICS->setObjectName(QStringLiteral("ax_Export_ICS"));
    connect(ax_Export_ICS, &QAction::triggered, this, guarded([this](bool) { ax_Export_ICSExecute(); }));
    bp->AddPopupAction(ax_Export_ICS);
}

// UrlaubsIds is placed directly behind IN and so has to bring its own parentheses, as in "(3,7)".
// When it is empty the counts become the constant 0, because IN without a list is no valid SQL;
// the columns still exist for Beschriften. Null entitlements count as 0. With URLAUB 30,
// ALTERURLAUB 5 and 12 planned days, RESTURLAUB is 30 + 5 - 12 = 23.
QString Tam_MitUrlaubFrame::UrlaubSQL(int MitId, const QString &UrlaubsIds, TDateTime Arbeitsdatum)
{
    QString spalten;
    if (UrlaubsIds.isEmpty()) {
        spalten = QStringLiteral("0  AS ABGEGOLTEN,0  AS VERPLANT,");
    } else {
        // The parenthesis of the subselect stays open here; each use below adds its date
        // conditions and closes it.
        const QString zaehler = QStringLiteral(" (SELECT COUNT(*) FROM QJ_PLANER P WHERE P.PERSON_ID=U.MIT_ID AND P.ART=\"M\" "
                                               "AND P.STATUS_ID IN ")
                                + UrlaubsIds;
        // ABGEGOLTEN counts the days up to and including the working date, VERPLANT those of the
        // whole year, the taken ones among them. Of 12 days in the year with 8 up to the working
        // date, the columns show 8 and 12. Both count only days in the year of their own row.
        spalten = zaehler + QStringLiteral(" AND P.DATUM<=") + DateToSQL(u'"', Arbeitsdatum)
                  + QStringLiteral(" AND EXTRACT(YEAR FROM P.DATUM)=U.JAHR) AS ABGEGOLTEN,") + zaehler
                  + QStringLiteral(" AND EXTRACT(YEAR FROM P.DATUM)=U.JAHR) AS VERPLANT,");
    }
    // RESTURLAUB = URLAUB + ALTERURLAUB - VERPLANT (the time account is not part of it).
    return QStringLiteral("SELECT U.*,") + spalten + QStringLiteral(" (COALESCE(U.URLAUB,0)+COALESCE(U.ALTERURLAUB,0)-")
           + (UrlaubsIds.isEmpty() ? QStringLiteral("0") : QStringLiteral("(SELECT COUNT(*) FROM QJ_PLANER P WHERE P.PERSON_ID=U.MIT_ID AND P.ART=\"M\" AND P.STATUS_ID IN ") + UrlaubsIds + QStringLiteral(" AND EXTRACT(YEAR FROM P.DATUM)=U.JAHR)"))
           + QStringLiteral(") AS RESTURLAUB FROM QJ_MITURLAUB U WHERE U.MIT_ID=") + QString::number(MitId)
           + QStringLiteral(" ORDER BY JAHR DESC");
}

// The status ids and the working date are fetched on each load, so a change to either shows after
// the next one.
void Tam_MitUrlaubFrame::LoadData()
{
    LadeListe(UrlaubSQL(MitId, dmFast().MitUFormelIds(), AktDatum()));
}

void Tam_MitUrlaubFrame::Beschriften(QList<FbColumnDesc> &Spalten)
{
    const auto rechts = Qt::AlignRight;
    Spalte(Spalten, QStringLiteral("JAHR"), QStringLiteral("Jahr"), 4);
    Spalte(Spalten, QStringLiteral("URLAUB"), QStringLiteral("Urlaub"));
    Spalte(Spalten, QStringLiteral("ALTERURLAUB"), QStringLiteral("Alter Urlaub"));
    Spalte(Spalten, QStringLiteral("ABGEGOLTEN"), QStringLiteral("abgegolten"), 4, rechts);
    Spalte(Spalten, QStringLiteral("VERPLANT"), QStringLiteral("verplant"), 4, rechts);
    Spalte(Spalten, QStringLiteral("ZEITKONTO"), QStringLiteral("Zeitkonto"), 10, rechts, QStringLiteral("#,##0.00"));
    Spalte(Spalten, QStringLiteral("RESTURLAUB"), QStringLiteral("Resturlaub"), 40, rechts);
}

QString Tam_MitUrlaubFrame::GetDruckTitel()
{
    QString kurz;
    dmGetMit().GetMitKurz(MitId, kurz);
    return QStringLiteral("Urlaub für ") + kurz;
}

void Tam_MitUrlaubFrame::bpNewClick()
{
    if (!MitId)
        return;
    // The id is 0 after a cancel. LadeListe returns to the row that was current before, so the new
    // row has to be located after the load.
    if (const int id = am_MitUrlaubEingabe().Anlegen(MitId)) {
        LoadData();
        dt.locate(QStringLiteral("ID"), {id});
    }
}

void Tam_MitUrlaubFrame::bpEditClick()
{
    if (!dt.isOpen() || dt.eof())
        return;
    if (am_MitUrlaubEingabe().Bearbeiten(dt.field(QStringLiteral("ID")).asInt()))
        LoadData();
}

void Tam_MitUrlaubFrame::bpDeleteClick()
{
    // The question comes last in the condition, so it is not asked when there is no row to delete.
    if (!dt.isOpen() || dt.eof() || !ConfirmBox(QStringLiteral("Wollen Sie diesen Eintrag löschen?")))
        return;
    AnwesenheitDienst::LoescheUrlaubsanspruch(dt.field(QStringLiteral("ID")).asInt());
    LoadData();
}

// The year is taken from the current row, so without one there is nothing to export.
void Tam_MitUrlaubFrame::ax_Export_ICSExecute()
{
    if (!dt.isOpen() || dt.eof())
        return;
    dmTermin().ExportUrlaubICS(dt.field(QStringLiteral("JAHR")).asText().toInt(), MitId, true);
}
