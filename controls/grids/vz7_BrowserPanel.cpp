/*
 * Fits the plain grid into the common browse panel and puts the panel's handlers in front of the
 * grid's styles, keys and double clicks. A cell's colour comes from the form's colour events and
 * falls back to the grid's own style. Mode and read-only changes from the base class end in
 * ModeOptions, which turns them into one option mask.
 */
#include "vz7_BrowserPanel.h"

#include "EventGuard.h"
#include "dcxStyle.h"
#include "vz7_Draw.h"

#include <QAction>
#include <QKeyEvent>
#include <QToolButton>

TvzkBrowserPanel::TvzkBrowserPanel(QWidget *parent) : TvzkCustomBrowserPanel(parent), FGrid(new TjqnDbGrid(this))
{
    PlaceGrid(FGrid);
    FGrid->setFocusPolicy(Qt::StrongFocus);
    // The grid's own handler is copied before it is replaced, so the lambda can fall back on it.
    const auto own = FGrid->OnGetContentStyle;
    FGrid->OnGetContentStyle = [this, own](int Row, int Column) -> const FbCellStyle * {
        if (const FbCellStyle *style = CellColor(Row, Column))
            return style;
        return own(Row, Column);
    };
    FGrid->OnKeyDown = [this](QKeyEvent *Event) { KeyDown(Event); };
    connect(FGrid, &QAbstractItemView::doubleClicked, this, [this] {
        runGuarded([this] {
            if (OnDblClick)
                OnDblClick(this);
        });
    });
    ApplyGridMode();
}

TDBGridOptions TvzkBrowserPanel::ModeOptions(TvzkBrowserPanelModus Mode, bool ReadOnly)
{
    // The masks differ in few bits: multi-select adds 4096 (1916 to 6012, 1660 to 5756) and
    // writable editing adds 3 (1660 to 1663, 5756 to 5759). The row modes ignore ReadOnly.
    switch (Mode) {
    case bp_RowSelect:
        return 1916;
    case bp_RowMultiSelect:
        return 6012;
    case bp_Editing:
    case bp_EditTransaction:
        return ReadOnly ? 1660 : 1663;
    case bp_EditMultiSelect:
    case bp_EditMultiTransaction:
        return ReadOnly ? 5756 : 5759;
    }
    return 1916;
}

void TvzkBrowserPanel::ApplyGridMode()
{
    FGrid->SetOptions(ModeOptions(BrowserPanelModus(), vzkReadOnly()));
}

void TvzkBrowserPanel::GridSetDataSource(FbDataSource *Value)
{
    FGrid->ClearColumns();
    FGrid->SetDataSource(Value);
}

void TvzkBrowserPanel::SetDeleteEnabled(bool Flag)
{
    // OnDeleteClick must be assigned before this call, as a later assignment does not enable the
    // button.
    FDeleteEnabled = Flag && static_cast<bool>(OnDeleteClick);
    DeleteButton()->setEnabled(FDeleteEnabled);
    DeleteItem()->setEnabled(FDeleteEnabled);
}

void TvzkBrowserPanel::SetFocus()
{
    FGrid->setFocus();
}

const FbCellStyle *TvzkBrowserPanel::CellColor(int Row, int Column) const
{
    Q_UNUSED(Row);
    QColor color;
    if (OnGetColorDataCol)
        color = OnGetColorDataCol(FGrid, Column);
    else if (OnGetColor)
        color = OnGetColor(FGrid);
    if (!color.isValid())
        return nullptr;
    FCellStyle.Color = color;
    // Red is the low byte: red 255, green 128 and blue 0 give 255 + 32768 = 33023.
    const int value = color.red() + color.green() * 256 + color.blue() * 65536;
    FCellStyle.TextColor = ProgramColor(GetContrastFontColor(value, 159));
    // One style object is refilled for each coloured cell, so the result keeps its values only
    // until the next call.
    return &FCellStyle;
}

void TvzkBrowserPanel::KeyDown(QKeyEvent *Event)
{
    if (OnKeyPress && !Event->text().isEmpty())
        OnKeyPress(Event);
    const bool enter = Event->key() == Qt::Key_Return || Event->key() == Qt::Key_Enter;
    // The transaction modes never post on Enter, and below a store with a master source is left in
    // its edit state too.
    if (!enter || BrowserPanelModus() != bp_Editing || !DataSource() || !DataSource()->DataSet())
        return;
    FbRowBuffer *store = DataSource()->DataSet();
    const bool editing = store->state() == FbDataSetState::Edit || store->state() == FbDataSetState::Insert;
    if (store->isOpen() && !DataSource()->MasterSource() && editing)
        runGuarded([store] { store->post(); });
}
