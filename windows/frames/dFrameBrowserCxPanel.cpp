/*
 * Fills a tab sheet with a read-only database list. The constructor ties transaction, data set,
 * data source and browse panel together and routes the panel's buttons and popup items to the
 * methods below. Loading and refreshing both go through the virtual LoadData, where a descendant
 * opens dt; the data source's signals then lead to DoAfterScroll. Record display and clipboard
 * work on dt, export and print on the panel and its view.
 */
#include "dFrameBrowserCxPanel.h"

#include "ControlAlign.h"
#include "EventGuard.h"
#include "FbDataSource.h"
#include "ListWindowCore.h"
#include "am_InterneDatensatzanzeige.h"
#include "dm_Datenbank.h"
#include "dm_FastReport.h"
#include "dm_Recht.h"
#include "vz7_BrowserCxPanel.h"
#include "vz7_str.h"
#include "vz7_str_translit.h"

#include <QAction>
#include <QVBoxLayout>

// Members are built in the order the class declares them, so trans must stay declared ahead of dt
// and qu, which take it in their constructors, and dt ahead of ds.
Td_FrameBrowserCxPanel::Td_FrameBrowserCxPanel(QWidget *TabSheet)
    : TjqnFrame(TabSheet),
      trans(Datenbank().dbMandant.Connection(), FbIsolation::ReadCommitted, FbLockWait::Default, FbAccess::ReadOnly),
      dt(trans),
      ds(new FbDataSource(&dt, this)),
      qu(trans)
{
    setObjectName(QStringLiteral("d_FrameBrowserCxPanel"));
    ds->setObjectName(QStringLiteral("ds"));
    SetControlAlign(this, TvzkAlign::Client);
    AufKarteikarte(this, TabSheet);

    bp = new TvzkBrowserCxPanel(this);
    bp->setObjectName(QStringLiteral("bp"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(bp);
    bp->SetOnAnzeigeClick([this](QObject *) { bpAnzeigeClick(); });
    bp->OnRefreshClick = [this](QObject *) { bpRefreshClick(); };
    bp->SetOnXLSClick([this](QObject *Sender) { bpXLSClick(Sender); });
    bp->SetBrowserPanelModus(bp_RowSelect);
    bp->SetDataSource(ds);
    bp->vzkAutoRefresh = false;

    ax_SQLToClipboard = new QAction(QStringLiteral("SQLToClipboard"), this);
    ax_SQLToClipboard->setObjectName(QStringLiteral("ax_SQLToClipboard"));
    ax_SQLToClipboard->setToolTip(QStringLiteral("SQL-Anweisung ins Clipboard kopieren"));
    ax_AnsichtDrucken = new QAction(QStringLiteral("Ansicht drucken"), this);
    ax_AnsichtDrucken->setObjectName(QStringLiteral("ax_AnsichtDrucken"));
    connect(ax_SQLToClipboard, &QAction::triggered, this, guarded([this](bool) { ax_SQLToClipboardExecute(); }));
    connect(ax_AnsichtDrucken, &QAction::triggered, this, guarded([this](bool) { ax_AnsichtDruckenExecute(); }));
    bp->AddPopupAction(ax_AnsichtDrucken);
    bp->AddPopupAction(ax_SQLToClipboard);

    // Opening and refreshing put dt on a record as well as a move does.
    const auto dtAfterScroll = guarded([this] {
        // An override of DoAfterScroll may count on dt being open, but not on it holding a record:
        // that is not tested here.
        if (ScrollHookEnabled && dt.isOpen())
            DoAfterScroll();
    });
    connect(ds, &FbDataSource::currentChanged, this, dtAfterScroll);
    connect(ds, &FbDataSource::opened, this, dtAfterScroll);
    ScrollHookEnabled = true;
}

QString Td_FrameBrowserCxPanel::GetExportName()
{
    return QStringLiteral("export_liste");
}

QString Td_FrameBrowserCxPanel::GetDruckTitel()
{
    // A descendant that keeps the name set in the constructor prints under
    // "d_FrameBrowserCxPanel".
    return objectName();
}

void Td_FrameBrowserCxPanel::LoadData()
{
    ax_SQLToClipboard->setVisible(dmRecht().AdminModus());
}

void Td_FrameBrowserCxPanel::DoAfterScroll() {}

void Td_FrameBrowserCxPanel::bpAnzeigeClick()
{
    am_InterneDatensatzanzeige()->ShowDataSetRecord(dt);
}

void Td_FrameBrowserCxPanel::bpRefreshClick()
{
    LoadData();
}

void Td_FrameBrowserCxPanel::bpXLSClick(QObject *Sender)
{
    const QString name = SafeFileName(ExtractFileNameOnly(GetExportName()));
    // Folder and name are joined without a separator, so DokumentenOrdner has to end with one. The
    // base name gives the documents folder followed by "export_liste.xlsx".
    QString fileName = Datenbank().DokumentenOrdner() + name + QStringLiteral(".xlsx");
    bp->ExportXLS(fileName, true, true, Sender == bp->XLSNativeItem());
}

void Td_FrameBrowserCxPanel::ax_SQLToClipboardExecute()
{
    SQLInsClipboard(dt);
}

void Td_FrameBrowserCxPanel::ax_AnsichtDruckenExecute()
{
    dmFastReport().PrintGridView(bp->View(), GetDruckTitel(), 0);
}
