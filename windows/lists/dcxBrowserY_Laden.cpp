// Loading, counting and searching of the list window.

#include "dcxBrowserY.h"

#include "Clocks.h"
#include "FbBandedHeader.h"
#include "FbGridView.h"
#include "dm_Datenbank.h"
#include "dm_Recht.h"
#include "jqn_MemData.h"
#include "vz7_BitteWarten.h"
#include "vz7_BrowserCxGridFrame.h"
#include "vz7_Navigator.h"
#include "vz7_Tacho.h"
#include "vz7_fib.h"

#include <QAction>
#include <QCoreApplication>
#include <QHeaderView>
#include <QScopeGuard>
#include <QTimer>
#include <QToolButton>

namespace {

// Clock values count in days, so a second is 1/86400 of one and compares directly with
// LongestLoad.
constexpr double kEineSekunde = 1.0 / 86400.0;

}  // namespace

// LongestLoad is tested before Work runs, so the first slow load still runs without the wait
// window: a 3 s load started at LongestLoad 0 runs directly and raises it to 3/86400, and from
// then on the window appears. Calls nest, because Refresh times LoadData, which times itself. When
// Work throws, the lines after it are skipped and LongestLoad stays as it was.
void Td_cxBrowserY::Timed(const QString &WaitText, const std::function<void()> &Work)
{
    const TDateTime start = Clocks::now();
    if (LongestLoad <= kEineSekunde)
        Work();
    else
        ExecuteWithBitteWarten(WaitText, Work);
    const double took = Clocks::now() - start;
    if (took > LongestLoad)
        LongestLoad = took;
}

void Td_cxBrowserY::Refresh()
{
    Timed(BitteWartenText(), [this] {
        // Filter controls that InitBrowser fills may call LoadData from their change handlers;
        // with the flag set those calls return at once.
        InitRunning = true;
        {
            // A failed InitBrowser must not leave every later load skipped.
            const auto done = qScopeGuard([this] { InitRunning = false; });
            const bool admin = dmRecht().AdminModus();
            ax_SQLToClipboard->setVisible(admin);
            ax_InterneAnzeige->setVisible(admin);
            InitBrowser();
        }
        // Must stay outside the inner block: only when that block ends does the guard clear
        // InitRunning, and before that this call would return without loading.
        LoadData();
    });
}

void Td_cxBrowserY::LoadData()
{
    // A skipped load is dropped, not queued; clearing LoadSuppressed alone does not catch it up.
    if (InitRunning || LoadSuppressed)
        return;
    Timed(BitteWartenText() + u' ' + DurationText(LongestLoad), [this] {
        // The conditions register their values while OpenData composes the statement, so the
        // values of the previous statement have to go first.
        SqlWerte.Clear();
        OpenData();
    });
}

void Td_cxBrowserY::ShowRecord(int RecordId)
{
    // Set before the pending events run, so a load they trigger already sees the new record.
    // During InitRunning the load below is skipped, but the id stays for the next one.
    ShowRecordId = RecordId;
    QCoreApplication::processEvents();
    LoadSuppressed = false;
    LoadData();
}

void Td_cxBrowserY::navRefreshClick()
{
    QToolButton *button = nav->Button(nbRefresh);
    // Disabled while the reload runs, so a second click cannot start another; the guard enables it
    // again even when the reload throws.
    button->setEnabled(false);
    const auto enable = qScopeGuard([button] { button->setEnabled(true); });
    ShowRecordId = 0;
    NeuLadenAufDatensatz(dt, [this] { Refresh(); });
}

void Td_cxBrowserY::Relocate(int Id)
{
    if (!dt.isOpen())
        return;
    // Read before the close, while dt still stands on the record. A list without an "ID" field
    // yields 0.
    const int current = dt.fieldIndex(QStringLiteral("ID")) >= 0 ? GetCurrentID(&dt) : 0;
    dt.close();
    dt.open();
    // All records are fetched so that the wanted one can be found beyond the first rows.
    dt.fetchAll();
    if (Id != 0)
        LocateID(&dt, Id);
    else if (current != 0)
        LocateID(&dt, current);
    else
        BrowserSkipTimer->start(SkipInterval);
}

bool Td_cxBrowserY::RefreshAndCheckFields()
{
    Refresh();
    // Every field of the data layer is typed by its column: none is a plain string field.
    return true;
}

void Td_cxBrowserY::dtAfterOpen()
{
    FbTableModel *model = gv->TableModel();
    // Designed columns are handed over as they are; with AutoColumns the list starts empty.
    QList<FbColumnDesc> columns;
    if (!AutoColumns())
        for (int i = 0; i < model->columnCount(); ++i)
            columns.append(model->columnDesc(i));
    TDatenbank::SetDatasetFormats(dt, columns);
    model->setColumns(columns);
    if (AutoColumns()) {
        gv->ClearFooterSummaries();
        FbBandedHeader *header = gv->BandedHeader();
        // Band 0 takes every column; -1 stands for no band when the header has none.
        for (int i = 0; i < model->columnCount(); ++i)
            header->SetColumnBand(i, header->BandCount() > 0 ? 0 : -1);
        // Fitted to the first screen of rows, not to the one row the open fetched.
        if (model->canFetchMore(QModelIndex()))
            model->fetchMore(QModelIndex());
        gv->BestFit();
        // The count goes under the first visible column only.
        for (int i = 0; i < model->columnCount(); ++i) {
            if (!gv->isColumnHidden(i)) {
                SetBandedFooterCount(gv, i);
                break;
            }
        }
    }
    RecordCount();
    dtAfterScroll();
}

void Td_cxBrowserY::dtAfterScroll()
{
    // Starting a running timer begins its interval anew: moves at 0, 50 and 90 ms with a
    // SkipInterval of 100 lead to one timeout, at about 190 ms.
    if (TimersEnabled)
        BrowserSkipTimer->start(SkipInterval);
}

void Td_cxBrowserY::grKeyPress(QChar Key)
{
    // Backspace on an empty search text starts no search.
    if (Key.unicode() == 8 && SuchText.isEmpty())
        return;
    if (SuchTaste(Key) == TSuchTaste::Blank)
        SpaceKey();
}

void Td_cxBrowserY::SuchTextGeaendert()
{
    if (TimersEnabled) {
        SuchStringTimer->stop();
        // Set at each change, so a new SuchInterval applies from the next key on.
        SuchStringTimer->setInterval(SuchInterval);
        SuchStringTimer->start();
    }
}

void Td_cxBrowserY::SuchStringTimerTimer()
{
    sb->SetSuchfarbe(true);
    const auto colour = qScopeGuard([this] { sb->SetSuchfarbe(false); });
    SuchStringTimer->stop();
    LoadData();
}

QString Td_cxBrowserY::GetSuchBedingung(const QString &FieldName)
{
    if (SuchText.isEmpty())
        return QString();
    // With SuchModus 1 the field KURZ gives UPPER(KURZ) STARTING WITH and the parameter. FieldName
    // enters the statement as plain text; only the search text is bound as a value.
    const QString art = SuchModus == 0 ? QStringLiteral(") CONTAINING ") : QStringLiteral(") STARTING WITH ");
    return QStringLiteral("UPPER(") + FieldName + art + SqlWerte.Platzhalter(QStringLiteral("SUCHTEXT"), SuchText) + u' ';
}

void Td_cxBrowserY::OpenListe(const QString &SQL)
{
    OpenSQL(dt, SQL, SqlWerte);
}

int Td_cxBrowserY::ColumnIndexOfField(const QString &FieldName) const
{
    const FbTableModel *model = gv->TableModel();
    if (!model)
        return -1;
    const QString name = FieldName.trimmed();
    for (int i = 0; i < model->columnCount(); ++i)
        if (model->columnDesc(i).fieldName.trimmed().compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void Td_cxBrowserY::SetFooterCount(int Column)
{
    SetBandedFooterCount(gv, Column);
}

void Td_cxBrowserY::SetColumnFilter(int Column)
{
    FJahresFilterSpalten.insert(Column);
}

void Td_cxBrowserY::CopyViewToMemTable()
{
    if (ma->isOpen())
        ma->Reopen();
    else
        ma->open();
    FbTableModel *model = gv->TableModel();
    if (!model)
        return;
    // rowCount covers only the rows fetched so far, so the rest is fetched before the loop.
    while (model->canFetchMore(QModelIndex()))
        model->fetchMore(QModelIndex());
    const QHeaderView *rows = gv->verticalHeader();
    for (int visual = 0; visual < model->rowCount(); ++visual) {
        // The loop runs in shown order, while the hidden state and the cell values are asked for
        // by model row.
        const int row = rows->logicalIndex(visual);
        if (gv->isRowHidden(row))
            continue;
        const int id = GetGridValueAsInteger(gv, 0, row);
        if (id == 0)
            continue;
        QString kurz;
        GetGridValueAsString(gv, 1, row, kurz);
        ma->append();
        ma->field(0).setInt(id);
        ma->field(1).setText(kurz);
        ma->post();
    }
}
