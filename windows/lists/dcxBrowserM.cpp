/*
 * Builds a list window whose grid shows the memory table mem, which a descendant fills in
 * LoadData. Opening, closing or rereading mem leads to memDataChanged, which rebuilds the grid's
 * columns from the table's fields, updates the count and calls DataChanged. Moves between records
 * reach DataChanged directly through the data source. Columns are built only once AutoColumns is
 * set by the layout load, so JqnFormAfterCreate loads the layout before the data.
 */
#include "dcxBrowserM.h"

#include "EventGuard.h"
#include "FbDataSource.h"
#include "FbGridView.h"
#include "am_InterneDatensatzanzeige.h"
#include "vz7_BrowserCxGridFrame.h"
#include "vz7_Navigator.h"
#include "vz7_Parameter.h"
#include "vz7_fib_memtable.h"

#include <QAction>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

const TListArt kArt{
    .Name = "d_cxBrowserM",
    .SuchEingabe = TSuchEingabe::Alle,
    .ZurueckText = QStringLiteral("Zurück"),
    .BackMessage = WM_NAVIGATE,
    .BackWParam = 1,
    .KnopfBreite = 39,
};

}  // namespace

Td_cxBrowserM::Td_cxBrowserM(QWidget *parent) : Td_ListBrowser(kArt, parent)
{
    mem.setObjectName(QStringLiteral("mem"));
    // From here on ds follows mem, so the navigator and the grid, which are both bound to ds
    // further down, work on the memory table.
    ds->SetDataSet(&mem);

    pa_Top = Panel(this, "pa_Top");
    pa_Top->setVisible(false);

    pc = new QTabWidget(pa_Right);
    pc->setObjectName(QStringLiteral("pc"));
    auto *right = new QVBoxLayout(pa_Right);
    right->setContentsMargins(0, 0, 0, 0);
    right->addWidget(pc);

    connect(ds, &FbDataSource::currentChanged, this, guarded([this] { DataChanged(); }));
    // Only a negative field index counts as a change of the whole record. A change to one field,
    // say index 2, does not call DataChanged.
    connect(ds, &FbDataSource::recordChanged, this, guarded([this](int Field) {
                if (Field < 0)
                    DataChanged();
            }));

    pa_Nav = Panel(pa_Left, "pa_Nav");
    pa_Nav->setFixedHeight(24);
    pa_NavR = Panel(pa_Nav, "pa_NavR");
    nav = new TvzkNavigator(pa_NavR);
    nav->setObjectName(QStringLiteral("nav"));
    // Kept where resizeEvent puts it, not at an edge of its panel.
    nav->SetButtonAlign(TAlign::alTop);
    nav->SetDataSource(ds);
    nav->OnRefreshClick = [this](QObject *) { navRefreshClick(); };
    auto *navLayout = new QHBoxLayout(pa_Nav);
    navLayout->setContentsMargins(0, 0, 0, 0);
    navLayout->addStretch(1);
    navLayout->addWidget(pa_NavR);

    gr = new FbGridView(pa_Left);
    gr->setObjectName(QStringLiteral("gr"));
    gv = gr;
    gv->SetDataSource(ds);
    // Sends the grid's key presses through eventFilter before the grid sees them.
    gv->installEventFilter(this);
    auto *left = new QVBoxLayout(pa_Left);
    left->setContentsMargins(0, 0, 0, 0);
    left->setSpacing(0);
    left->addWidget(pa_Nav);
    left->addWidget(gr, 1);

    pugr = new QMenu(this);
    pugr->setObjectName(QStringLiteral("pugr"));
    pugr->addAction(ax_InterneAnzeige);
    gr->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(gr, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &Pos) { pugr->popup(gr->viewport()->mapToGlobal(Pos)); });

    TBrowserEreignisse &ereignisse = ListeHoeren();
    ereignisse.DataChanged = [this] { memDataChanged(); };
    // A memory table opens empty and is filled afterwards: the count follows its rows.
    ereignisse.RowsInserted = [this] { RecordCount(); };

    SetNurLesen(false);
    if (pc->count() > 0)
        pc->setCurrentIndex(0);
    SetBandedGridViewOptions(gv, true);
    // The 10 extra pixels leave 5 on each side of the navigator, which resizeEvent keeps at x = 5.
    // A needed width of 120 gives a panel of 130.
    pa_NavR->setFixedWidth(nav->NeededSize().width() + 10);
    MdiAktivierungFolgen();
}

Td_cxBrowserM::~Td_cxBrowserM()
{
    // The member mem and the child widgets are destroyed only after this body, so both calls still
    // find them.
    PAR->SpeichernOhneFehler();
    CloseMemTablesOfForm(this);
}

void Td_cxBrowserM::JqnFormAfterCreate()
{
    // This load sets AutoColumns through PARBeforeLaden. If LoadData came first, mem would open
    // without its columns being built.
    PAR->Laden();
    gr->setFocus();
    LoadData();
}

bool Td_cxBrowserM::Run()
{
    LoadData();
    SelectList();
    return true;
}

void Td_cxBrowserM::SetNurLesen(bool Flag)
{
    NurLesen = Flag;
    QPalette palette = gr->palette();
    palette.setColor(QPalette::Base, ListenFarbe(Flag));
    gr->setPalette(palette);
    nav->SetEditButtonsVisible(!Flag);
    // The navigator needs a different width once its edit buttons are shown or hidden, so the
    // panel is measured again after the switch.
    pa_NavR->setFixedWidth(nav->NeededSize().width() + 10);
}

void Td_cxBrowserM::SetListIndex(int Index)
{
    ListIndex = Index;
    SelectList();
}

void Td_cxBrowserM::JqnFormActivate()
{
    Td_ListBrowser::JqnFormActivate();
    LoadData();
}

void Td_cxBrowserM::ax_InterneAnzeigeExecute()
{
    am_InterneDatensatzanzeige()->ShowMemTable(mem);
}

void Td_cxBrowserM::navRefreshClick()
{
    ListIndex = 0;
    // With record 7 current, a LoadData that leaves mem open and unread keeps the generation, and
    // the window returns to row 7 if at least 7 rows remain. If mem was reopened, the generation
    // has moved on and the position LoadData chose stays. A recNo of 0 means there is nothing to
    // return to.
    const int generation = FMemGeneration;
    const int recNo = mem.isOpen() ? mem.recNo() : 0;
    LoadData();
    if (recNo > 0 && generation == FMemGeneration && mem.isOpen() && recNo <= mem.recordCount())
        mem.setRecNo(recNo);
}

void Td_cxBrowserM::grKeyPress(QKeyEvent *Event)
{
    if (Event->text().size() != 1)
        return;
    Event->accept();
    runGuarded([this, Event] { SuchTaste(Event->text().at(0)); });
}

void Td_cxBrowserM::PARBeforeLaden()
{
    AutoColumns = true;
}

void Td_cxBrowserM::resizeEvent(QResizeEvent *event)
{
    Td_ListBrowser::resizeEvent(event);
    nav->move(5, nav->y());
}

bool Td_cxBrowserM::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == gv && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Arrow keys and others without exactly one character go on to the grid, which still needs
        // them for moving about.
        if (key->text().size() != 1)
            return false;
        // Every character counts as a search key, so none is left to the grid.
        grKeyPress(key);
        return true;
    }
    return Td_ListBrowser::eventFilter(watched, event);
}

void Td_cxBrowserM::memDataChanged()
{
    // Counted before anything else, and also on closing, so that navRefreshClick can detect every
    // reload.
    ++FMemGeneration;
    if (mem.isOpen() && AutoColumns) {
        QList<FbColumnDesc> columns;
        for (int i = 0; i < mem.fieldCount(); ++i) {
            FbColumnDesc column;
            column.fieldName = mem.fieldName(i);
            column.caption = mem.DisplayLabel(i);
            column.width = mem.DisplayWidth(i);
            column.visible = mem.FieldVisible(i);
            columns.append(column);
        }
        // The old footer belongs to the previous set of columns and would otherwise stay beside
        // the new count.
        gv->ClearFooterSummaries();
        // The model gets its columns before the loop hides any, because hiding works on column
        // positions that must already exist.
        gv->TableModel()->setColumns(columns);
        // Remembers the first visible column for the count: with visibility false, true, true it
        // becomes 1. If no column is visible it stays -1 and no footer is set.
        int first = -1;
        for (int c = 0; c < columns.size(); ++c) {
            gv->setColumnHidden(c, !columns.at(c).visible);
            if (first < 0 && columns.at(c).visible)
                first = c;
        }
        if (first >= 0)
            SetBandedFooterCount(gv, first);
    }
    // Runs for a closed table too, which empties the status panel; DataChanged is called only when
    // there is an open table to read.
    RecordCount();
    if (mem.isOpen())
        DataChanged();
}

void Td_cxBrowserM::RecordCount()
{
    sb->SetPanelText(1, mem.isOpen() ? QString::number(mem.recordCount()) : QString());
}
