/*
 * Shows the stored template sets in a browser window, with the files of the current set on a page
 * of their own, and starts the import and deletion of sets. A move in the list leads to
 * DoAfterScrollDelayed, which reads the files by the ID that AktuelleID takes from the list.
 * Import and deletion are left to dmBlog(); the window only turns the answer into a message or a
 * reload through LoadData. One shared instance is handed out by am_BlogTemplates and given up by
 * FreeAm_BlogTemplates.
 */
#include "blog_Templates.h"

#include "CaseMap.h"
#include "EventGuard.h"
#include "FbDataSource.h"
#include "FbGridView.h"
#include "FormKit.h"
#include "SingleInstances.h"
#include "dm_Blog.h"
#include "vz7_fib.h"
#include "vz7_sys.h"
#include "vz7_sys_files.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QMenu>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

using FormKit::Spalte;

QString BlogVorlagenOrdner()
{
    return QDir::homePath() + QStringLiteral("/vzkBlog/Blogvorlagen/");
}

Tam_BlogTemplates::Tam_BlogTemplates(QWidget *parent) : Td_cxBrowserY(parent), dt_BlogT(trans)
{
    setObjectName(QStringLiteral("am_BlogTemplates"));
    setWindowTitle(QStringLiteral("Blog-Templates"));
    ts_Dateien = new QWidget;
    ts_Dateien->setObjectName(QStringLiteral("ts_Dateien"));
    auto *layout = new QVBoxLayout(ts_Dateien);
    layout->setContentsMargins(0, 0, 0, 0);
    pc->addTab(ts_Dateien, QStringLiteral("Dateien zum Template"));
    ds_BlogT = new FbDataSource(&dt_BlogT, this);
    gr_BlogT = new FbGridView(ts_Dateien);
    gr_BlogT->setObjectName(QStringLiteral("gr_BlogT"));
    layout->addWidget(gr_BlogT);

    ax_ImportTemplates = new QAction(QStringLiteral("Import Templates"), this);
    ax_ImportTemplates->setObjectName(QStringLiteral("ax_ImportTemplates"));
    connect(ax_ImportTemplates, &QAction::triggered, this, guarded([this](bool) { ax_ImportTemplatesExecute(); }));
    tb->addAction(ax_ImportTemplates);
    ax_Del->setVisible(true);
    connect(ax_Del, &QAction::triggered, this, guarded([this](bool) { ax_DelExecute(); }));
    if (!pugr->actions().contains(ax_Del))
        pugr->addAction(ax_Del);
}

Tam_BlogTemplates::~Tam_BlogTemplates() = default;

int Tam_BlogTemplates::AktuelleID()
{
    // 0 stands for no current set: the list is closed, empty or past its end. DoAfterScrollDelayed
    // and DeleteTemplateSet both stop at 0.
    return dt.isOpen() && !dt.eof() && dt.recordCount() > 0 ? dt.field(QStringLiteral("ID")).asInt() : 0;
}

void Tam_BlogTemplates::OpenData()
{
    if (InitRunning || LoadSuppressed)
        return;
    if (ShowRecordId != 0) {
        OpenByID(dt, QStringLiteral("QJ_UNIVERS"), ShowRecordId);
    } else {
        // The search finds names by their beginning, whatever the case: "ki" is raised to "KI" and
        // matches "Kita". The search text goes in through a placeholder, not as part of the
        // statement.
        OpenListe(QStringLiteral("SELECT ID,KURZ FROM QJ_UNIVERS WHERE TITEL_ID=61")
                  + (SuchText.isEmpty() ? QString()
                                        : QStringLiteral(" AND UPPER(KURZ) STARTING WITH ")
                                              + SqlWerte.Platzhalter(QStringLiteral("SUCH"), UpperChars(SuchText)))
                  + QStringLiteral(" ORDER BY KURZ,ID"));
    }
    gv->SetDataSource(ds, {Spalte("KURZ", QStringLiteral("Template"), 40), Spalte("ID", QStringLiteral("ID"), 0, false)});
}

void Tam_BlogTemplates::DoAfterScrollDelayed()
{
    Td_cxBrowserY::DoAfterScrollDelayed();
    const int id = AktuelleID();
    // Closed before the test for 0, so that a list without a current row doesn't leave the files
    // of the former set on show.
    dt_BlogT.close();
    if (id == 0)
        return;
    SetSelectSQL(dt_BlogT, QStringLiteral("SELECT DATEINAME AS Dateiname FROM QJ_BLOGT WHERE TEMPLATE_ID=:ID ORDER BY DATEINAME"));
    dt_BlogT.param(QStringLiteral("ID")).setInt(id);
    dt_BlogT.open();
    gr_BlogT->SetDataSource(ds_BlogT, {Spalte("DATEINAME", QStringLiteral("Dateiname"), 60)});
}

void Tam_BlogTemplates::ImportTemplatesFrom(const QString &Folder)
{
    const int anzahl = dmBlog().ImportTemplateSets(Folder);
    // -1 is the missing folder: nothing was stored, so neither message nor reload follows. A
    // result of 0 files is still reported.
    if (anzahl < 0)
        return;
    ShowInfoBox(QString::number(anzahl) + QStringLiteral(" Dateien importiert."));
    LoadData();
}

void Tam_BlogTemplates::ax_ImportTemplatesExecute()
{
    const QString ordner = QFileDialog::getExistingDirectory(this, QStringLiteral("Verzeichnis wählen"), BlogVorlagenOrdner());
    if (!ordner.isEmpty())
        ImportTemplatesFrom(ordner);
}

void Tam_BlogTemplates::ax_DelExecute()
{
    if (dmBlog().DeleteTemplateSet(AktuelleID()))
        LoadData();
}

Tam_BlogTemplates &am_BlogTemplates()
{
    return SingleInstance<Tam_BlogTemplates>::get();
}

void FreeAm_BlogTemplates()
{
    SingleInstance<Tam_BlogTemplates>::release();
}
