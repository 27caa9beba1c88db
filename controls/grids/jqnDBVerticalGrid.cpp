/*
 * Shows one record of a data source as a vertical table, one grid row per field, with an optional
 * label column and title row. The nested model reads values from the store on request, so the
 * store's signals only have to trigger a repaint or a rebuild of the rows. An edit passes from the
 * in-place editor to setData, which parks it in FPendingRow and FPendingText, and ApplyEdit then
 * writes it to the field. Grid rows include the title row and data rows do not; DataRow converts
 * between them, and FPendingRow is a data row.
 */
#include "jqnDBVerticalGrid.h"

#include "EventGuard.h"
#include "Exceptions.h"
#include "FbFieldText.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QStyle>
#include <QStyledItemDelegate>

// --- TjqnVerticalCol ------------------------------------------------------------------------

void TjqnVerticalCol::SetAlignment(Qt::Alignment Value)
{
    if (FAlignment == Value)
        return;
    FAlignment = Value;
    FGrid.Repaint();
}

void TjqnVerticalCol::SetCaption(const QString &Value)
{
    if (FCaption == Value)
        return;
    FCaption = Value;
    FGrid.Repaint();
}

void TjqnVerticalCol::SetWidth(int Value)
{
    // Values of 10 or less are ignored, so 11 is the smallest width that can be set here.
    // AdjustColWidths writes FWidth directly and is not bound by this limit.
    if (Value <= 10 || Value == FWidth)
        return;
    FWidth = Value;
    // Passing this column tells the grid which one keeps its width; with vgoAutoWidth the other
    // takes up the difference.
    FGrid.AdjustColWidths(this);
}

// --- The model: the grid's cells ------------------------------------------------------------

class TjqnDBVerticalGrid::Model final : public QAbstractTableModel {
public:
    explicit Model(TjqnDBVerticalGrid &grid) : QAbstractTableModel(&grid), m_grid(grid) {}

    // For changes in the number of rows or columns. A reset also drops the view's current cell and
    // selection, so plain value changes go through valuesChanged instead.
    void reset()
    {
        beginResetModel();
        endResetModel();
    }
    void valuesChanged()
    {
        if (rowCount() > 0)
            emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        if (parent.isValid())
            return 0;
        // At least one data row is reported, so a grid without rows still shows a blank one: with
        // a title that makes 1 + 1 = 2. data() answers for this blank row with empty values.
        return ((m_grid.FOptions & vgoTitle) ? 1 : 0) + qMax(1, static_cast<int>(m_grid.FRows.size()));
    }
    int columnCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : ((m_grid.FOptions & vgoLabel) ? 2 : 1);
    }
    bool isLabel(const QModelIndex &index) const { return (m_grid.FOptions & vgoLabel) && index.column() == 0; }
    // The title row is fixed because its data row is -1.
    bool isFixed(const QModelIndex &index) const { return isLabel(index) || m_grid.DataRow(index.row()) < 0; }

    QVariant data(const QModelIndex &index, int role) const override
    {
        const int row = m_grid.DataRow(index.row());
        const bool label = isLabel(index);
        if (role == Qt::BackgroundRole)
            return isFixed(index) ? QVariant(m_grid.palette().button()) : QVariant();
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue(alignment(row, label) | Qt::AlignVCenter);
        if (role != Qt::DisplayRole && role != Qt::EditRole)
            return QVariant();
        if (row < 0)
            return label ? m_grid.ColFix.Caption() : m_grid.ColData.Caption();
        if (row >= m_grid.FRows.size())
            return QVariant();
        if (label)
            return m_grid.RowLabel(row);
        // The pending text covers the stored value only on display; EditRole still reads from the
        // store.
        if (row == m_grid.FPendingRow && role == Qt::DisplayRole)
            return m_grid.FPendingText;
        const int field = m_grid.RowField(row);
        if (field < 0)
            return QVariant();
        FbRowBuffer *store = m_grid.FDataSource->DataSet();
        if (store->currentRow() < 0 && !store->isOpen())
            return QVariant();
        // Qt calls data() while painting, where an exception must not escape. The message appears
        // as the cell's text instead, and an editor gets an empty value.
        try {
            const FbField value = store->field(field);
            return role == Qt::EditRole ? FbFieldText::edit(value) : FbFieldText::display(value);
        } catch (const Exception &e) {
            return role == Qt::DisplayRole ? QVariant(e.message()) : QVariant();
        }
    }

    Qt::Alignment alignment(int row, bool label) const
    {
        if (label)
            return m_grid.ColFix.Alignment();
        // The title cell follows ColData even with vgoUseFieldAlignment, as it has no field whose
        // type could decide.
        if (row < 0 || !(m_grid.FOptions & vgoUseFieldAlignment))
            return m_grid.ColData.Alignment();
        const int field = m_grid.RowField(row);
        if (field < 0)
            return m_grid.ColData.Alignment();
        switch (m_grid.FDataSource->DataSet()->column(field).type) {
        case FbFieldType::SmallInt:
        case FbFieldType::Integer:
        case FbFieldType::BigInt:
        case FbFieldType::Float:
        case FbFieldType::Double:
            return Qt::AlignRight;
        default:
            return Qt::AlignLeft;
        }
    }

    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        if (isFixed(index) || m_grid.FReadOnly)
            return flags;
        const int field = m_grid.RowField(m_grid.DataRow(index.row()));
        if (field < 0 || !m_grid.FDataSource->DataSet()->canModify())
            return flags;
        return flags | Qt::ItemIsEditable;
    }

    bool setData(const QModelIndex &index, const QVariant &value, int role) override
    {
        if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
            return false;
        // The text is parked before edit() because ApplyEdit takes row and text from these
        // members. With a title row, an edit in grid row 3 is stored as data row 2.
        m_grid.FPendingRow = m_grid.DataRow(index.row());
        m_grid.FPendingText = value.toString();
        bool written = false;
        runGuarded([&] {
            m_grid.FDataSource->DataSet()->edit();
            m_grid.ApplyEdit();
            // Set last, so it stays false when edit() or ApplyEdit throws.
            written = true;
        });
        return written;
    }

private:
    TjqnDBVerticalGrid &m_grid;
};

// The in-place editor: its length limit is the field's size for texts; editing starts the
// store's edit state.
class TjqnDBVerticalGrid::Delegate final : public QStyledItemDelegate {
public:
    explicit Delegate(TjqnDBVerticalGrid &grid) : QStyledItemDelegate(&grid), m_grid(grid) {}

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
        const int field = m_grid.RowField(m_grid.DataRow(index.row()));
        if (field < 0)
            return editor;
        FbRowBuffer *store = m_grid.FDataSource->DataSet();
        // The store enters its edit state as soon as the editor opens, not only when the text is
        // committed.
        runGuarded([store] { store->edit(); });
        const FbColumn &column = store->column(field);
        if (auto *line = qobject_cast<QLineEdit *>(editor)) {
            // Only Char and VarChar take their limit from the column size; editors for other types
            // keep their own.
            if (column.type == FbFieldType::Char || column.type == FbFieldType::VarChar)
                line->setMaxLength(column.size);
        }
        return editor;
    }

protected:
    // Enter in the editor acts as Down, Shift+Enter as Up; the Enter itself goes nowhere.
    bool eventFilter(QObject *object, QEvent *event) override
    {
        auto *editor = qobject_cast<QWidget *>(object);
        if (editor && event->type() == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(event);
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                const bool up = key->modifiers() & Qt::ShiftModifier;
                // The order matters: the text is committed while the editor still exists, then the
                // editor closes, and only then does the cursor move.
                emit commitData(editor);
                emit closeEditor(editor, QAbstractItemDelegate::NoHint);
                // Sending an arrow key to the grid reuses the rules of keyPressEvent, so Enter in
                // the last row also leaves the grid. Shift is not passed on, since it only chose
                // the direction.
                QKeyEvent move(QEvent::KeyPress, up ? Qt::Key_Up : Qt::Key_Down, Qt::NoModifier);
                QCoreApplication::sendEvent(&m_grid, &move);
                // Reporting the key as handled keeps Enter from also pressing a dialog's default
                // button.
                return true;
            }
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }

private:
    TjqnDBVerticalGrid &m_grid;
};

// --- TjqnDBVerticalGrid ---------------------------------------------------------------------

TjqnDBVerticalGrid::TjqnDBVerticalGrid(QWidget *parent) : QTableView(parent), FModel(new Model(*this))
{
    setModel(FModel);
    setItemDelegate(new Delegate(*this));
    // Title and labels are ordinary model cells, so both built-in headers stay hidden.
    horizontalHeader()->hide();
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    SetDefaultRowHeight(18);
    setSelectionMode(SingleSelection);
    // These triggers include the change of the current cell, so an editor opens as the cursor
    // arrives.
    setEditTriggers(AllEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    UpdateLayout();
}

TjqnDBVerticalGrid::~TjqnDBVerticalGrid() = default;

void TjqnDBVerticalGrid::SetDataSource(FbDataSource *Value)
{
    // Without this the previous source would go on repainting this grid and applying its edits.
    if (FDataSource)
        disconnect(FDataSource, nullptr, this, nullptr);
    FDataSource = Value;
    if (Value) {
        connect(Value, &FbDataSource::dataChanged, this, [this] { StoreOpenedOrClosed(); });
        connect(Value, &FbDataSource::currentChanged, this, [this] { Repaint(); });
        connect(Value, &FbDataSource::recordChanged, this, [this] { Repaint(); });
        connect(Value, &FbDataSource::stateChanged, this, [this] { Repaint(); });
        // Text still pending has to reach its field before the record is posted, or it would be
        // missing from it.
        connect(Value, &FbDataSource::beforePost, this, [this] { ApplyEdit(); });
        connect(Value, &QObject::destroyed, this, [this] { StoreOpenedOrClosed(); });
    }
    StoreOpenedOrClosed();
}

void TjqnDBVerticalGrid::StoreOpenedOrClosed()
{
    FbRowBuffer *store = FDataSource ? FDataSource->DataSet() : nullptr;
    if (store && store->isOpen()) {
        // Rows are derived from the store only when none were given or when the present ones were
        // derived earlier. Names are compared without regard to case and existing rows keep their
        // place and label: with rows ID and NAME and fields id, NAME and CITY, only CITY is
        // appended.
        if (FRows.isEmpty() || FAutoRows) {
            for (int i = 0; i < store->fieldCount(); ++i) {
                const QString name = store->fieldName(i);
                const bool known = std::any_of(FRows.cbegin(), FRows.cend(), [&](const TjqnVerticalRow &row) {
                    return row.FieldName.compare(name, Qt::CaseInsensitive) == 0;
                });
                if (!known)
                    FRows.append({name, QString()});
            }
            FAutoRows = true;
        }
    } else if (FAutoRows) {
        FRows.clear();
        FAutoRows = false;
    }
    UpdateLayout();
}

void TjqnDBVerticalGrid::SetRows(const QList<TjqnVerticalRow> &Rows)
{
    FRows = Rows;
    FAutoRows = false;
    UpdateLayout();
}

void TjqnDBVerticalGrid::AddRow(const QString &FieldName, const QString &DisplayLabel)
{
    FRows.append({FieldName, DisplayLabel});
    // Clearing the flag also turns rows derived earlier into fixed ones: they survive closing, and
    // reopening adds no further fields.
    FAutoRows = false;
    UpdateLayout();
}

// Returns -1 for a row outside FRows or without a store. A result of 0 or more therefore proves
// that FDataSource and its DataSet exist, and callers use both unchecked on the strength of it.
int TjqnDBVerticalGrid::RowField(int DataRow) const
{
    if (DataRow < 0 || DataRow >= FRows.size() || !FDataSource || !FDataSource->DataSet())
        return -1;
    return FDataSource->DataSet()->fieldIndex(FRows.at(DataRow).FieldName);
}

QString TjqnDBVerticalGrid::RowLabel(int Row) const
{
    const TjqnVerticalRow &row = FRows.at(Row);
    return row.DisplayLabel.isEmpty() ? row.FieldName : row.DisplayLabel;
}

void TjqnDBVerticalGrid::SetRowDisplayLabel(int Row, const QString &Label)
{
    // Row has to be a valid data row.
    TjqnVerticalRow &row = FRows[Row];
    if (Label == RowLabel(Row))
        return;
    // A label equal to the field name is stored as empty, which RowLabel resolves to the field
    // name again.
    row.DisplayLabel = Label == row.FieldName ? QString() : Label;
    Repaint();
}

int TjqnDBVerticalGrid::DataRow(int GridRow) const
{
    // With a title, grid row 0 becomes -1 and grid row 3 becomes 2; without one the numbers are
    // equal. Negative results mean "no data row".
    return GridRow - ((FOptions & vgoTitle) ? 1 : 0);
}

void TjqnDBVerticalGrid::SetOptions(TVertGridOptions Value)
{
    if (Value == FOptions)
        return;
    FOptions = Value;
    UpdateLayout();
}

void TjqnDBVerticalGrid::SetReadOnly(bool Value)
{
    FReadOnly = Value;
    // This stops editors opened by mouse or typing. The edit() call behind the arrow keys is
    // stopped by the model's flags(), which checks FReadOnly.
    setEditTriggers(Value ? NoEditTriggers : AllEditTriggers);
}

void TjqnDBVerticalGrid::SetDefaultRowHeight(int Value)
{
    verticalHeader()->setDefaultSectionSize(Value);
}

void TjqnDBVerticalGrid::UpdateLayout()
{
    // The reset comes before AdjustColWidths, since the header has to know the new number of
    // columns before widths are set.
    FModel->reset();
    setVerticalScrollBarPolicy((FOptions & vgoScrollBar) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    // A pending edit is dropped because after a change of FRows its row number could name a
    // different field.
    FPendingRow = -1;
    FPendingText.clear();
    AdjustColWidths(nullptr);
}

// Changed is the column whose width was just set, or nullptr when the grid itself changed and both
// are scaled.
void TjqnDBVerticalGrid::AdjustColWidths(TjqnVerticalCol *Changed)
{
    if (FOptions & vgoAutoWidth) {
        const int lineWidth = showGrid() ? 1 : 0;
        const int scrollBar = (FOptions & vgoScrollBar) ? style()->pixelMetric(QStyle::PM_ScrollBarExtent) : 0;
        // x is the space the columns cannot use. With two columns, grid lines and no scroll bar it
        // is (2 + 1) * 1 + 3 = 6.
        const int x = scrollBar + (FModel->columnCount() + 1) * lineWidth + 3;
        const int w = width();
        if (FOptions & vgoLabel) {
            if (Changed == &ColData) {
                // In a grid 300 wide with x = 6, setting ColData to 200 leaves 300 - 200 - 6 = 94
                // for ColFix.
                ColFix.FWidth = w - ColData.FWidth - x;
            } else if (Changed == &ColFix) {
                ColData.FWidth = w - ColFix.FWidth - x;
            } else if (ColFix.FWidth + ColData.FWidth + x != w) {
                // Keeps the ratio of the two columns. Growing from 300 to 400 with widths 94 and
                // 200 gives f = 394 * 94 / 294 = 125, and ColData gets 400 - 125 - 6 = 269. The
                // rounding loss thus goes to ColData and the sum still fills the grid; the 64-bit
                // product cannot overflow.
                const int f = static_cast<int>(static_cast<qint64>(w - x) * ColFix.FWidth / (ColFix.FWidth + ColData.FWidth));
                ColFix.FWidth = f;
                ColData.FWidth = w - f - x;
            }
        } else {
            ColData.FWidth = w - x;
        }
    }
    if (FOptions & vgoLabel) {
        setColumnWidth(0, ColFix.FWidth);
        setColumnWidth(1, ColData.FWidth);
    } else {
        // Without labels the value column is column 0.
        setColumnWidth(0, ColData.FWidth);
    }
}

void TjqnDBVerticalGrid::Repaint()
{
    FModel->valuesChanged();
}

void TjqnDBVerticalGrid::ApplyEdit()
{
    if (FPendingRow < 0)
        return;
    const int field = RowField(FPendingRow);
    FbRowBuffer *store = FDataSource ? FDataSource->DataSet() : nullptr;
    // The text stays pending when the store is not being edited, so a later call from beforePost
    // or focusOutEvent can still write it.
    if (field < 0 || !store || (store->state() != FbDataSetState::Edit && store->state() != FbDataSetState::Insert))
        return;
    const int row = FPendingRow;
    try {
        store->field(field).setText(FPendingText);
    } catch (...) {
        // A refused text brings the cursor back to its cell. The pending members are not cleared,
        // so the cell goes on showing what was typed, and the caller gets the exception.
        setCurrentIndex(FModel->index(row + ((FOptions & vgoTitle) ? 1 : 0), FModel->columnCount() - 1));
        setFocus();
        throw;
    }
    FPendingRow = -1;
    FPendingText.clear();
    Repaint();
}

void TjqnDBVerticalGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    // A value column is the only place of the cursor: the label column only shows.
    if (current.isValid() && FModel->isFixed(current) && DataRow(current.row()) >= 0) {
        // This calls currentChanged again with the value column, which is not fixed, so the
        // redirection ends after one step.
        setCurrentIndex(FModel->index(current.row(), FModel->columnCount() - 1));
        return;
    }
    QTableView::currentChanged(current, previous);
}

// Checks from DataRow itself to the last row. A row without a matching field counts as null.
bool TjqnDBVerticalGrid::RemainingNull(int DataRow) const
{
    for (int row = DataRow; row < FRows.size(); ++row) {
        const int field = RowField(row);
        if (field >= 0 && !FDataSource->DataSet()->field(field).isNull())
            return false;
    }
    return true;
}

void TjqnDBVerticalGrid::MoveFocus(bool Next)
{
    QWidget *candidate = this;
    // Walks the focus chain until a widget in the same window can take Tab focus. The grid's own
    // children, such as its viewport or an open editor, are skipped, as they would keep the focus
    // inside. Arriving back at the grid ends the search and leaves the focus alone.
    do {
        candidate = Next ? candidate->nextInFocusChain() : candidate->previousInFocusChain();
    } while (candidate != this && !(candidate->isVisible() && candidate->isEnabled() && (candidate->focusPolicy() & Qt::TabFocus) &&
                                    candidate->window() == window() && !isAncestorOf(candidate)));
    if (candidate != this)
        candidate->setFocus(Next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
}

void TjqnDBVerticalGrid::keyPressEvent(QKeyEvent *event)
{
    // Without a current cell this is negative, so Up leaves the grid backwards.
    const int row = DataRow(currentIndex().row());
    switch (event->key()) {
    case Qt::Key_Escape:
        // Escape discards only the pending text, and the stored value reappears; the store's edit
        // state is not touched. The key ends here and does not go on to close a surrounding
        // dialog.
        FPendingRow = -1;
        FPendingText.clear();
        Repaint();
        return;
    case Qt::Key_Left:
    case Qt::Key_Right:
        // With a single value column there is nowhere to move sideways, so these keys open the
        // editor.
        if (currentIndex().isValid())
            edit(currentIndex());
        return;
    case Qt::Key_Up:
        if (row <= 0) {
            MoveFocus(false);
            return;
        }
        break;
    case Qt::Key_Down:
        // With 5 rows, Down leaves the grid from data row 4; with none, -1 >= -1 holds and it
        // leaves at once. ExitAfterNull adds an earlier exit during editing, when the current row
        // and those below it hold no value.
        if (row >= FRows.size() - 1 || (ExitAfterNull && state() == EditingState && RemainingNull(row))) {
            MoveFocus(true);
            return;
        }
        break;
    default:
        break;
    }
    QTableView::keyPressEvent(event);
}

void TjqnDBVerticalGrid::focusOutEvent(QFocusEvent *event)
{
    QTableView::focusOutEvent(event);
    // Opening an editor also takes the focus from the grid, and its text is not committed yet.
    if (state() == EditingState)
        return;
    // Another attempt for text that is still pending, guarded because an exception must not leave
    // a Qt event handler.
    runGuarded([this] { ApplyEdit(); });
}

void TjqnDBVerticalGrid::resizeEvent(QResizeEvent *event)
{
    QTableView::resizeEvent(event);
    AdjustColWidths(nullptr);
}
