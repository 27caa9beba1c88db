/*
 * Shows a read-only database list in one of two grid views stacked in gr, between a top and a
 * bottom panel. The popup menu and the export button trigger shared actions, and export and print
 * ask LevelView for the view on show. Refreshing calls the virtual LoadData, in which a descendant
 * opens dt. The data source's signals then drive the columns of gvt: they are rebuilt when dt
 * closes and again once it is open, but only with AutoColumns.
 */
#include "dFrameCxGridPanel.h"

#include "ControlAlign.h"
#include "EventGuard.h"
#include "FbDataSource.h"
#include "FbGridView.h"
#include "ListWindowCore.h"
#include "am_InterneDatensatzanzeige.h"
#include "dm_Datenbank.h"
#include "dm_FastReport.h"
#include "vz7_BrowserCxGridFrame.h"
#include "vz7_FontSize.h"
#include "vz7_sys_shell.h"

#include <QAction>
#include <QFrame>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// The fixed height keeps the layout from stretching or squeezing the panel, whatever height the
// tab sheet has.
QFrame *NewPanel(QWidget *parent, const char *name, int height)
{
    auto *panel = new QFrame(parent);
    panel->setObjectName(QString::fromLatin1(name));
    panel->setFrameShape(QFrame::NoFrame);
    panel->setFixedHeight(height);
    return panel;
}

QAction *NewAction(QObject *parent, const char *name, const QString &caption)
{
    auto *action = new QAction(caption, parent);
    action->setObjectName(QString::fromLatin1(name));
    SetActionCategory(action, QStringLiteral("cxGrid"));
    return action;
}

FbGridView *NewView(QStackedWidget *grid, const char *name, QMenu *popup)
{
    auto *view = new FbGridView(grid);
    view->setObjectName(QString::fromLatin1(name));
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    // For a scroll area Qt gives the position in viewport coordinates, so it is mapped through the
    // viewport; mapping through the view itself would shift the menu by the header's size. With
    // popup as the context object the connection ends when the menu is destroyed.
    QObject::connect(view, &QWidget::customContextMenuRequested, popup,
                     [view, popup](const QPoint &pos) { popup->popup(view->viewport()->mapToGlobal(pos)); });
    grid->addWidget(view);
    return view;
}

}  // namespace

Td_FrameCxGridPanel::Td_FrameCxGridPanel(QWidget *TabSheet, bool ReadOnly, bool AutoColumns)
    : TjqnFrame(TabSheet),
      trans(Datenbank().dbMandant.Connection(), FbIsolation::ReadCommitted, FbLockWait::Default, FbAccess::ReadOnly),
      dt(trans),
      ds(new FbDataSource(&dt, this)),
      qu(trans),
      FAutoColumns(AutoColumns)
{
    setObjectName(QStringLiteral("d_FrameCxGridPanel"));
    ds->setObjectName(QStringLiteral("ds"));
    SetControlAlign(this, TvzkAlign::Client);
    AufKarteikarte(this, TabSheet);

    // The actions come first because the menu and the export button below are built from them.
    ax_Anzeige = NewAction(this, "ax_Anzeige", QStringLiteral("Interne Datensatzanzeige"));
    ax_Refresh = NewAction(this, "ax_Refresh", QStringLiteral("Anzeige erneuern"));
    ax_XLSExport = NewAction(this, "ax_XLSExport", QStringLiteral("XLS-Export"));
    ax_AnsichtDrucken = NewAction(this, "ax_AnsichtDrucken", QStringLiteral("Ansicht drucken"));
    connect(ax_Anzeige, &QAction::triggered, this, guarded([this](bool) { ax_AnzeigeExecute(); }));
    connect(ax_Refresh, &QAction::triggered, this, guarded([this](bool) { ax_RefreshExecute(); }));
    connect(ax_XLSExport, &QAction::triggered, this, guarded([this](bool) { ax_XLSExportExecute(); }));
    connect(ax_AnsichtDrucken, &QAction::triggered, this, guarded([this](bool) { ax_AnsichtDruckenExecute(); }));
    pu = new QMenu(this);
    pu->setObjectName(QStringLiteral("pu"));
    pu->addActions({ax_AnsichtDrucken, ax_XLSExport, ax_Anzeige, ax_Refresh});

    pa_Top = NewPanel(this, "pa_Top", 30);
    SetControlAlign(pa_Top, TvzkAlign::Top);
    gr = new QStackedWidget(this);
    gr->setObjectName(QStringLiteral("gr"));
    gvb = NewView(gr, "gvb", pu);
    gvt = NewView(gr, "gvt", pu);
    pa_Bottom = NewPanel(this, "pa_Bottom", 33);
    SetControlAlign(pa_Bottom, TvzkAlign::Bottom);
    bb_XLS = new QPushButton(ax_XLSExport->text(), pa_Bottom);
    bb_XLS->setObjectName(QStringLiteral("bb_XLS"));
    bb_XLS->setGeometry(4, 4, 75, 25);
    // The button triggers the action, so button and menu item share one guarded handler. Its
    // caption was copied above and does not follow a later change of the action's text.
    connect(bb_XLS, &QPushButton::clicked, ax_XLSExport, &QAction::trigger);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(pa_Top);
    // The stretch factor gives the grid all the height the two fixed panels leave. In a frame 400
    // high that is 400 - 30 - 33 = 337.
    layout->addWidget(gr, 1);
    layout->addWidget(pa_Bottom);

    // An open closes dt first, when it was open.
    connect(ds, &FbDataSource::stateChanged, this, guarded([this] {
                // State changes that leave dt open are passed over, so the columns survive them.
                if (!dt.isOpen())
                    dtBeforeOpen();
            }));
    connect(ds, &FbDataSource::opened, this, guarded([this] { dtAfterOpen(); }));

    SetLevelView(gvb);
    // ReadOnly is read only in this branch. Without AutoColumns gvt stays unbound, and a
    // descendant binds and sets up gvb itself.
    if (FAutoColumns) {
        SetGridViewOptions(gvt, ReadOnly);
        gvt->SetDataSource(ds);
        SetLevelView(gvt);
    }
}

FbGridView *Td_FrameCxGridPanel::LevelView() const
{
    // The cast holds because NewView puts nothing but FbGridView pages into gr. A page of another
    // type would break it, and with it export and print.
    return static_cast<FbGridView *>(gr->currentWidget());
}

void Td_FrameCxGridPanel::SetLevelView(FbGridView *View)
{
    // View must be a page of gr, which here means gvb or gvt.
    gr->setCurrentWidget(View);
}

QString Td_FrameCxGridPanel::GetExportFileName()
{
    return Datenbank().DokumentenOrdner() + QStringLiteral("Export.xlsx");
}

void Td_FrameCxGridPanel::ResizeButtons()
{
    vzkResizeButtonsAfterFontSizeChanging(pa_Top);
    vzkResizeButtonsAfterFontSizeChanging(pa_Bottom);
}

void Td_FrameCxGridPanel::LoadData() {}

QString Td_FrameCxGridPanel::GetDruckTitel()
{
    return windowTitle().isEmpty() ? objectName() : windowTitle();
}

void Td_FrameCxGridPanel::ax_AnzeigeExecute()
{
    am_InterneDatensatzanzeige()->ShowDataSetRecord(dt);
}

void Td_FrameCxGridPanel::ax_RefreshExecute()
{
    LoadData();
}

void Td_FrameCxGridPanel::ax_XLSExportExecute()
{
    // Only the view on show is exported, so a switch by SetLevelView changes the export as well as
    // the printout.
    GridAlsXLSExportieren(LevelView(), GetExportFileName());
}

void Td_FrameCxGridPanel::ax_AnsichtDruckenExecute()
{
    dmFastReport().PrintGridView(LevelView(), GetDruckTitel(), 0);
}

void Td_FrameCxGridPanel::dtBeforeOpen()
{
    // Over the closed data set the columns made from its fields are none.
    if (FAutoColumns)
        gvt->CreateAllColumns();
}

void Td_FrameCxGridPanel::dtAfterOpen()
{
    // Without AutoColumns the columns are the descendant's design and must not be replaced by
    // generated ones.
    if (!FAutoColumns)
        return;
    // The same call as in dtBeforeOpen now finds the fields of the open data set. BestFit has to
    // follow it, since it can only size columns that exist.
    gvt->CreateAllColumns();
    gvt->BestFit();
}
