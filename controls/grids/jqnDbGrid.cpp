/*
 * A table view over a data source whose check-box columns are drawn as tick boxes instead of being
 * edited as text. The column objects hold field name, look and tick rules. SetDataSource turns
 * them into column descriptions for the base view and then applies widths, visibility and
 * delegates. Column position is the shared key: model column c is FColumns[c], and painting, mouse
 * and keyboard code rely on it. Clicks and the space bar both end in ToggleCheckBox, which works
 * on the current record, so the clicked row has to become current first. After changing a column's
 * public fields, call ColumnsChanged to bring the view in line.
 */
#include "jqnDbGrid.h"

#include "EventGuard.h"
#include "FbBandedHeader.h"
#include "FbCheckImages.h"
#include "FbDataSource.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

// --- TjqnGridColumn -------------------------------------------------------------------------

TjqnGridColumn::TjqnGridColumn(TjqnDbGrid &Grid, const QString &FieldName) : FieldName(FieldName), FGrid(Grid) {}

// This setter and SetReadOnly write the other's field directly, so the later call wins:
// SetReadOnly(true) followed by ctAlways leaves the column writable. ctNormal and ctNone leave
// FReadOnly as it was.
void TjqnGridColumn::SetClickTyp(TjqnClickType Value)
{
    FClickTyp = Value;
    if (Value == TjqnClickType::ctAlways)
        FReadOnly = false;
}

void TjqnGridColumn::SetReadOnly(bool Value)
{
    FReadOnly = Value;
    if (Value)
        FClickTyp = TjqnClickType::ctNormal;
}

// The tick values, AllowGrayed and ReadOnly keep their settings.
void TjqnGridColumn::RestoreDefaults()
{
    CheckBox = false;
    FClickTyp = TjqnClickType::ctNormal;
}

// FGrid is a reference fixed at construction, so the target stays bound to its own grid. Only
// fields are set here; a grid already on screen needs ColumnsChanged for the new width and
// visibility.
void TjqnGridColumn::Assign(const TjqnGridColumn &Source)
{
    FieldName = Source.FieldName;
    Title = Source.Title;
    Width = Source.Width;
    Visible = Source.Visible;
    CheckBox = Source.CheckBox;
    CheckValueTrue = Source.CheckValueTrue;
    CheckValueFalse = Source.CheckValueFalse;
    FClickTyp = Source.FClickTyp;
}

// Looked up by name on each call, so the result follows a change of store. An index of 0 or more
// also proves that source and store exist, which the callers rely on when they dereference both
// without a test.
int TjqnGridColumn::FieldIndex() const
{
    FbDataSource *source = FGrid.DataSource();
    if (!source || !source->DataSet() || FieldName.isEmpty())
        return -1;
    return source->DataSet()->fieldIndex(FieldName);
}

// The comparison is exact, including case: with CheckValueTrue "J" and CheckValueFalse "N", the
// text "j" gives 2. The true value is tested first and wins if both are the same text.
int TjqnGridColumn::CheckStateOf(const FbField &Field) const
{
    if (!CheckBox || Field.isNull())
        return 2;
    if (Field.type() == FbFieldType::Boolean)
        return Field.asBool() ? 1 : 0;
    const QString text = Field.asText();
    if (!CheckValueTrue.isEmpty() && text == CheckValueTrue)
        return 1;
    if (!CheckValueFalse.isEmpty() && text == CheckValueFalse)
        return 0;
    return 2;
}

// Reduces the three states to two. Without a CheckValueTrue a text field counts as ticked as soon
// as it is not NULL; with one, only an exact match does, and state 2 reads as not ticked.
bool TjqnGridColumn::CheckedOf(const FbField &Field) const
{
    const int state = CheckStateOf(Field);
    if (state == 1 || !CheckBox || Field.type() == FbFieldType::Boolean || !CheckValueTrue.isEmpty())
        return state == 1;
    return !Field.isNull();
}

int TjqnGridColumn::CheckState() const
{
    const int index = FieldIndex();
    if (index < 0)
        return 2;
    return CheckStateOf(FGrid.DataSource()->DataSet()->field(index));
}

bool TjqnGridColumn::Checked() const
{
    const int index = FieldIndex();
    if (index < 0)
        return false;
    return CheckedOf(FGrid.DataSource()->DataSet()->field(index));
}

// The permission test comes before edit(), so a refused call leaves the store's state alone. The
// record is not posted here; it stays in edit state after the write.
void TjqnGridColumn::SetChecked(bool Value)
{
    const int index = FieldIndex();
    if (!CheckBox || index < 0)
        return;
    FbRowBuffer &store = *FGrid.DataSource()->DataSet();
    if (!FGrid.CanEditColumn(*this) && FClickTyp != TjqnClickType::ctAlways)
        return;
    store.edit();
    FbField field = store.field(index);
    if (field.type() == FbFieldType::Boolean)
        field.setBool(Value);
    else
        field.setText(Value ? CheckValueTrue : CheckValueFalse);
}

// Reads the given row, not the current record, because painting asks for every visible row. States
// 0 and 1 are returned directly as image numbers, and adding UncheckedGray must lead from a plain
// image to its grey partner, so the numbering in FbCheckImages must not be rearranged.
int TjqnGridColumn::ImageIndex(int Row) const
{
    const int index = FieldIndex();
    if (index < 0)
        return FbCheckImages::Unchecked;
    const FbField field = FGrid.DataSource()->DataSet()->rowField(Row, index);
    if (AllowGrayed) {
        const int state = CheckStateOf(field);
        return state == 2 ? FbCheckImages::CheckedGray : state;
    }
    return (CheckedOf(field) ? FbCheckImages::Checked : FbCheckImages::Unchecked) +
           (FReadOnly ? FbCheckImages::UncheckedGray : 0);
}

// --- TjqnDbGrid -----------------------------------------------------------------------------

// Draws a check-box column's tick box centred in the cell, on the cell's colours.
class TjqnDbGrid::CheckDelegate final : public QStyledItemDelegate {
public:
    explicit CheckDelegate(TjqnDbGrid &grid) : QStyledItemDelegate(&grid), m_grid(grid) {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        TjqnGridColumn *column = m_grid.Column(index.column());
        // CheckBox is a public field and may be cleared while this delegate is still installed,
        // until ColumnsChanged runs; such a cell is then painted as ordinary text.
        if (!m_grid.DefaultDrawing || !column->CheckBox) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        // The selection colour takes precedence over the cell's own colour, and the palette's base
        // colour remains when neither applies.
        QBrush brush = option.palette.base();
        if (option.state & QStyle::State_Selected)
            brush = option.palette.highlight();
        else if (const FbCellStyle *style = m_grid.CellStyle(index.row(), index.column()); style && style->Color.isValid())
            brush = style->Color;
        painter->fillRect(option.rect, brush);
        const QRect cell = option.rect;
        // Centres a 12 pixel box: a cell 20 wide and 18 high puts it 4 pixels in and 3 down. In a
        // cell smaller than 12 the offset would be negative, so qMax pins the box to the cell's
        // left or top edge.
        const QPoint topLeft(cell.left() + qMax(0, (cell.width() - 12) / 2), cell.top() + qMax(0, (cell.height() - 12) / 2));
        FbCheckImages::Draw(*painter, topLeft, column->ImageIndex(index.row()), &m_grid);
    }

private:
    TjqnDbGrid &m_grid;
};

// The delegate is a QObject child of the grid and is deleted with it. The starting options go
// through SetOptions, not straight into FOptions, so that headers, selection and editing agree
// with them from the start.
TjqnDbGrid::TjqnDbGrid(QWidget *parent) : FbGridView(parent), FCheckDelegate(new CheckDelegate(*this))
{
    OnGetContentStyle = [this](int Row, int Column) { return CellStyle(Row, Column); };
    SetOptions(GridOption(dgEditing) | GridOption(dgTitles) | GridOption(dgIndicator) | GridOption(dgColumnResize) |
               GridOption(dgColLines) | GridOption(dgRowLines) | GridOption(dgTabs) | GridOption(dgConfirmDelete) |
               GridOption(dgCancelOnExit));
}

TjqnDbGrid::~TjqnDbGrid() = default;

// Each column is allocated separately, so the returned pointer stays valid while further columns
// are added; ClearColumns ends its life. The view learns of the new column at the next
// SetDataSource.
TjqnGridColumn *TjqnDbGrid::AddColumn(const QString &FieldName)
{
    FColumns.push_back(std::make_unique<TjqnGridColumn>(*this, FieldName));
    return FColumns.back().get();
}

void TjqnDbGrid::ClearColumns()
{
    FColumns.clear();
}

// Hidden columns are described too, so that positions here match the indexes used by Column().
QList<FbColumnDesc> TjqnDbGrid::Descriptions() const
{
    QList<FbColumnDesc> descs;
    for (const auto &column : FColumns) {
        FbColumnDesc desc;
        desc.fieldName = column->FieldName;
        desc.caption = column->Title;
        desc.visible = column->Visible;
        // The grid writes tick columns itself; they never open an editor.
        desc.readOnly = column->ReadOnly() || column->CheckBox;
        descs.append(desc);
    }
    return descs;
}

void TjqnDbGrid::SetDataSource(FbDataSource *Source)
{
    // Columns are generated only when there are none. A later call with another source therefore
    // keeps the existing ones unless ClearColumns is called first.
    if (FColumns.empty() && Source && Source->DataSet()) {
        const FbRowBuffer &store = *Source->DataSet();
        for (int i = 0; i < store.fieldCount(); ++i) {
            TjqnGridColumn *column = AddColumn(store.fieldName(i));
            if (store.column(i).type == FbFieldType::Boolean)
                column->CheckBox = true;
        }
    }
    // The base call comes first because ColumnsChanged returns at once while there is no table
    // model.
    FbGridView::SetDataSource(Source, Descriptions());
    ColumnsChanged();
}

void TjqnDbGrid::ColumnsChanged()
{
    if (!TableModel())
        return;
    for (int c = 0; c < ColumnCount(); ++c) {
        TjqnGridColumn *column = Column(c);
        setColumnHidden(c, !column->Visible);
        // A width of 0 leaves the section at its present width, even if an earlier value had
        // changed it.
        if (column->Width > 0)
            setColumnWidth(c, column->Width);
        // nullptr takes the column delegate away again, so a column whose CheckBox was switched
        // off returns to the view's normal one.
        setItemDelegateForColumn(c, column->CheckBox ? FCheckDelegate : nullptr);
        TableModel()->setColumnReadOnly(c, column->ReadOnly() || column->CheckBox);
    }
}

int TjqnDbGrid::TitelRowHeight() const
{
    return BandedHeader()->TitleRows();
}

void TjqnDbGrid::SetTitelRowHeight(int Value)
{
    BandedHeader()->SetTitleRows(Value);
}

// dgEditing stays in FOptions while the grid is read-only, so SetReadOnly(false) brings editing
// back only if that option is set. SetOptions combines the same two conditions; keep both
// expressions alike.
void TjqnDbGrid::SetReadOnly(bool Value)
{
    FReadOnly = Value;
    FbGridDataOptions options = DataOptions();
    options.Editing = !Value && (FOptions & GridOption(dgEditing));
    SetDataOptions(options);
}

void TjqnDbGrid::SetOptions(TDBGridOptions Value)
{
    FOptions = Value;
    // Starts from the present data options so that settings not covered here survive.
    FbGridDataOptions options = DataOptions();
    options.Editing = !FReadOnly && (Value & GridOption(dgEditing));
    options.CancelOnExit = Value & GridOption(dgCancelOnExit);
    options.DeletingConfirmation = Value & GridOption(dgConfirmDelete);
    SetDataOptions(options);
    horizontalHeader()->setVisible(Value & GridOption(dgTitles));
    verticalHeader()->setVisible(Value & GridOption(dgIndicator));
    horizontalHeader()->setSectionResizeMode((Value & GridOption(dgColumnResize)) ? QHeaderView::Interactive
                                                                                    : QHeaderView::Fixed);
    // The table view has a single switch for its grid lines, so either line option turns on both
    // directions.
    setShowGrid(Value & (GridOption(dgColLines) | GridOption(dgRowLines)));
    setTabKeyNavigation(Value & GridOption(dgTabs));
    setSelectionBehavior((Value & GridOption(dgRowSelect)) ? SelectRows : SelectItems);
    setSelectionMode((Value & GridOption(dgMultiSelect)) ? ExtendedSelection : SingleSelection);
}

bool TjqnDbGrid::CanEditColumn(const TjqnGridColumn &Column) const
{
    FbDataSource *source = DataSource();
    return !FReadOnly && (FOptions & GridOption(dgEditing)) && !Column.ReadOnly() && source && source->DataSet() &&
           source->DataSet()->canModify();
}

// The result points to the one FCellStyle member, which the next call overwrites, so use it before
// asking for another cell. nullptr means that the view's normal colours apply.
const FbCellStyle *TjqnDbGrid::CellStyle(int Row, int Column) const
{
    if (!AutoColor2 && !OnCellColor)
        return nullptr;
    const int field = Column < ColumnCount() ? this->Column(Column)->FieldIndex() : -1;
    if (field < 0)
        return nullptr;
    FCellStyle = FbCellStyle();
    QColor brush = palette().color(QPalette::Base);
    QColor pen = palette().color(QPalette::Text);
    // Odd rows on screen, counted from the first row shown.
    if (AutoColor2 && (Row - rowAt(0)) % 2 == 1)
        brush = Color2;
    // The handler receives the colours chosen so far, so it can replace the alternating colour or
    // leave it by not touching the argument.
    if (OnCellColor)
        OnCellColor(const_cast<TjqnDbGrid *>(this), DataSource()->DataSet()->rowField(Row, field), brush, pen);
    FCellStyle.Color = brush;
    FCellStyle.TextColor = pen;
    return &FCellStyle;
}

void TjqnDbGrid::ToggleCheckBox(TjqnGridColumn *Column)
{
    if (!Column || !Column->CheckBox)
        return;
    // The handler replaces the whole toggle, including the read-only and ClickTyp tests below.
    if (OnCheckBoxClick) {
        OnCheckBoxClick(Column);
        viewport()->update();
        return;
    }
    if (Column->ReadOnly() || Column->ClickTyp() == TjqnClickType::ctNone || Column->FieldIndex() < 0)
        return;
    FbRowBuffer *store = DataSource()->DataSet();
    if (!store->canModify())
        return;
    // An undetermined value reads as not ticked, so with "J" and "N" a NULL becomes "J" on the
    // first toggle and "N" on the second.
    Column->SetChecked(!Column->Checked());
    viewport()->update();
}

void TjqnDbGrid::mousePressEvent(QMouseEvent *event)
{
    // The base class goes first because it makes the clicked cell current, and ToggleCheckBox
    // changes the current record.
    FbGridView::mousePressEvent(event);
    if (event->button() != Qt::LeftButton || event->buttons() != Qt::LeftButton || event->modifiers() != Qt::NoModifier)
        return;
    const QModelIndex index = indexAt(event->position().toPoint());
    if (!index.isValid() || index.column() >= ColumnCount() || !Column(index.column())->CheckBox)
        return;
    const QRect cell = visualRect(index);
    // Only the horizontal distance from the centre counts, so a click above or below the box
    // within the cell also toggles it.
    if (qAbs(event->position().toPoint().x() - cell.center().x()) <= FbCheckImages::Size / 2)
        runGuarded([&] { ToggleCheckBox(Column(index.column())); });
}

void TjqnDbGrid::keyPressEvent(QKeyEvent *event)
{
    if (OnKeyDown) {
        // Events arrive accepted, so the flag is cleared first; otherwise a handler that does
        // nothing would seem to have consumed the key.
        event->ignore();
        OnKeyDown(event);
        if (event->isAccepted())
            return;
    }
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // While an editor is open, and with Alt held, Enter is left to the base class. MoveNext is the
    // step that Tab makes.
    if (enter && !(event->modifiers() & Qt::AltModifier) && state() != EditingState) {
        const QModelIndex next = moveCursor(MoveNext, Qt::NoModifier);
        if (next.isValid())
            setCurrentIndex(next);
        event->accept();
        return;
    }
    // With row selection there is no single tick cell to aim at, so the first check-box column
    // that is not ctNone is toggled. A read-only grid considers only ctAlways columns. If none
    // qualifies the key is ignored and can travel on to the parent.
    if (event->key() == Qt::Key_Space && (FOptions & GridOption(dgRowSelect))) {
        for (int c = 0; c < ColumnCount(); ++c) {
            TjqnGridColumn *column = Column(c);
            if (!column->CheckBox || column->ClickTyp() == TjqnClickType::ctNone)
                continue;
            if (FReadOnly && column->ClickTyp() != TjqnClickType::ctAlways)
                continue;
            runGuarded([&] { ToggleCheckBox(column); });
            event->accept();
            return;
        }
        event->ignore();
        return;
    }
    FbGridView::keyPressEvent(event);
}

// Scrolling moves pixels already painted, but the colours count from the top row: when that goes
// from 5 to 6, row 6 changes from Color2 to the base colour.
void TjqnDbGrid::scrollContentsBy(int dx, int dy)
{
    FbGridView::scrollContentsBy(dx, dy);
    // The alternating colours follow the rows on screen, so every row changes its colour.
    if (AutoColor2)
        viewport()->update();
}
