/*
 * Shows the staff list and, for its current row, the address card, the holiday entitlements and
 * the employment contracts. OpenData fills the list from UrlaubsBrowserSQL, and
 * DoAfterScrollDelayed passes the id from AktuelleID on to the three tabs. The actions for new,
 * edit and delete work through the address services and then reload the list. The month view gets
 * the same statement as the list, so both cover the same persons.
 */
#include "am_UrlaubsBrowser.h"

#include "AdressAufrufe.h"
#include "EventGuard.h"
#include "FbDataSource.h"
#include "FbGridView.h"
#include "CaseMap.h"
#include "FormKit.h"
#include "SingleInstances.h"
#include "am_AnwesenheitJahressicht.h"
#include "am_AnwesenheitMonatssicht.h"
#include "am_MitHisFrame.h"
#include "am_MitUrlaubFrame.h"
#include "dm_AdrService.h"
#include "dm_Datenbank.h"
#include "vz7_date.h"
#include "vz7_fib.h"
#include "vz7_str.h"
#include "vz7_sys.h"

#include <QAction>
#include <QPushButton>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

Tam_UrlaubsBrowser::Tam_UrlaubsBrowser(QWidget *parent) : Td_cxBrowserY(parent)
{
    setObjectName(QStringLiteral("am_UrlaubsBrowser"));
    setWindowTitle(QStringLiteral("Urlaubsplanung"));
    ax_Jahressicht = new QAction(QStringLiteral("Jahressicht"), this);
    ax_Jahressicht->setObjectName(QStringLiteral("ax_Jahressicht"));
    ax_Monatssicht = new QAction(QStringLiteral("Monatssicht"), this);
    ax_Monatssicht->setObjectName(QStringLiteral("ax_Monatssicht"));
    connect(ax_Jahressicht, &QAction::triggered, this, guarded([this](bool) { ax_JahressichtExecute(); }));
    connect(ax_Monatssicht, &QAction::triggered, this, guarded([this](bool) { ax_MonatssichtExecute(); }));
    // Only the month view goes on the toolbar; the year view is reached through the button on the
    // address tab.
    tb->addAction(ax_Monatssicht);

    pc_AdrKarte = FormKit::Seite(pc, "pc_AdrKarte", QStringLiteral("Adresse"), 2);
    AdressKarte = AdressAufrufe::Karte(pc_AdrKarte);
    auto *jahressicht = new QPushButton(QStringLiteral("Jahressicht"), pc_AdrKarte);
    jahressicht->setObjectName(QStringLiteral("bb_Jahressicht"));
    // The button triggers the action instead of calling the method, so both ways run through the
    // same guarded handler.
    connect(jahressicht, &QPushButton::clicked, ax_Jahressicht, &QAction::trigger);
    pc_AdrKarte->layout()->addWidget(jahressicht);
    pc_AdrKarte->layout()->addWidget(AdressKarte);
    pc_Urlaub = FormKit::Seite(pc, "pc_Urlaub", QStringLiteral("Urlaubsanspruch"), 2);
    UrlaubFrame = new Tam_MitUrlaubFrame(pc_Urlaub);
    pc_Urlaub->layout()->addWidget(UrlaubFrame);
    pc_MitHis = FormKit::Seite(pc, "pc_MitHis", QStringLiteral("Arbeitsverträge"), 2);
    MitHisFrame = new Tam_MitHisFrame(pc_MitHis);
    pc_MitHis->layout()->addWidget(MitHisFrame);

    for (QAction *action : {ax_Neu, ax_Edit, ax_Del})
        action->setVisible(true);
    connect(ax_Neu, &QAction::triggered, this, guarded([this](bool) { ax_NeuExecute(); }));
    connect(ax_Edit, &QAction::triggered, this, guarded([this](bool) { ax_EditExecute(); }));
    connect(ax_Del, &QAction::triggered, this, guarded([this](bool) { ax_DelExecute(); }));
}

Tam_UrlaubsBrowser::~Tam_UrlaubsBrowser() = default;

int Tam_UrlaubsBrowser::AktuelleID()
{
    // A closed or empty list and a position past the end all give 0, which the callers take as
    // nobody selected.
    return dt.isOpen() && !dt.eof() && dt.recordCount() > 0 ? dt.field(QStringLiteral("ID")).asInt() : 0;
}

QString Tam_UrlaubsBrowser::UrlaubsBrowserSQL(const QString &SuchText, TSqlWerte &Werte)
{
    QString w = QStringLiteral("A.ART='M'");
    // A facility id of 0 drops the condition, and the staff of all facilities are listed.
    if (Datenbank().KitaID())
        w += QStringLiteral(" AND A.KITA_ID=") + QString::number(Datenbank().KitaID());
    // The value is registered in Werte and only its placeholder enters the statement. Both sides
    // are upper case, so a search for "mei" finds "Meier".
    if (!SuchText.isEmpty())
        w += QStringLiteral(" AND UPPER(A.KURZ) STARTING WITH ") + Werte.Platzhalter(QStringLiteral("SUCH"), UpperChars(SuchText));
    // The id settles the order of persons with equal short names.
    return QStringLiteral("SELECT * FROM QJ_ADR A WHERE ") + w + QStringLiteral(" ORDER BY A.KURZ,A.ID");
}

void Tam_UrlaubsBrowser::OpenData()
{
    if (InitRunning || LoadSuppressed)
        return;
    // Must be read before the list is reopened, because afterwards the former position is lost.
    const int id = AktuelleID();
    if (ShowRecordId != 0) {
        OpenByID(dt, QStringLiteral("QJ_ADR"), ShowRecordId);
    } else {
        OpenListe(UrlaubsBrowserSQL(SuchText, SqlWerte));
        if (id)
            dt.locate(QStringLiteral("ID"), {id});
    }
    gv->SetDataSource(ds, {FormKit::Spalte("KURZ", QStringLiteral("Kurzname"), 40)});
}

void Tam_UrlaubsBrowser::DoAfterScrollDelayed()
{
    Td_cxBrowserY::DoAfterScrollDelayed();
    // With 0 the two frames close their lists, so no data of a previous person stays visible.
    const int id = AktuelleID();
    AdressAufrufe::KarteZeigen(*AdressKarte, id);
    UrlaubFrame->Zeige(id);
    MitHisFrame->Zeige(id);
}

void Tam_UrlaubsBrowser::ax_NeuExecute()
{
    QString kurz;
    const int id = AdressAufrufe::NeueAdresse(QStringLiteral("Neue Person für Urlaubsplanung"), QStringLiteral("M"), kurz);
    if (!id)
        return;
    // The new row is not in the open list, so the reload has to come before the search for it.
    LoadData();
    dt.locate(QStringLiteral("ID"), {id});
    gv->setFocus();
}

void Tam_UrlaubsBrowser::ax_EditExecute()
{
    const int id = AktuelleID();
    if (id && AdressAufrufe::AdresseBearbeiten(id)) {
        LoadData();
        dt.locate(QStringLiteral("ID"), {id});
    }
    gv->setFocus();
}

void Tam_UrlaubsBrowser::ax_DelExecute()
{
    const int id = AktuelleID();
    // The question is put only when a row is current.
    if (!id || !JaNeinFrage(QStringLiteral("Soll der Datensatz gelöscht werden ?")))
        return;
    TdmAdrService::Loeschen(id);
    LoadData();
    gv->setFocus();
}

void Tam_UrlaubsBrowser::ax_JahressichtExecute()
{
    if (const int id = AktuelleID())
        am_AnwesenheitJahressicht().ExecuteMitarbeiter(id, AktDatum());
    // Reloaded after the year view returns, so that the entitlements reflect changes made there.
    UrlaubFrame->LoadData();
}

void Tam_UrlaubsBrowser::ax_MonatssichtExecute()
{
    if (!dt.isOpen() || dt.recordCount() == 0)
        return;
    // A separate set of values, so that the one belonging to the open list stays untouched.
    TSqlWerte werte;
    const QString sql = UrlaubsBrowserSQL(SuchText, werte);
    QVariantMap parameter;
    // The statement contains SUCH only when there is a search text. The value is read back from
    // werte and is therefore upper-cased just as in the list.
    if (!SuchText.isEmpty())
        parameter.insert(QStringLiteral("SUCH"), werte.Wert(QStringLiteral("SUCH")));
    am_AnwesenheitMonatssicht().Execute(sql, QStringLiteral("M"), 0,
                                        QStringLiteral("Alle Mitarbeiter"), AktDatum(), parameter);
    UrlaubFrame->LoadData();
}

Tam_UrlaubsBrowser &am_UrlaubsBrowser()
{
    return SingleInstance<Tam_UrlaubsBrowser>::get();
}

void FreeAm_UrlaubsBrowser()
{
    SingleInstance<Tam_UrlaubsBrowser>::release();
}
