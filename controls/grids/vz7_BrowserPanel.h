#pragma once

#include "jqnDbGrid.h"
#include "vz7_BrowserPanelBase.h"

// The browse panel around the plain data grid: the grid's options follow the mode (row
// select, multi-select, editing), cells take colours from the form's events, and Enter in
// bp_Editing posts the record being edited.
class TvzkBrowserPanel : public TvzkCustomBrowserPanel {
    Q_OBJECT

public:
    explicit TvzkBrowserPanel(QWidget *parent = nullptr);

    TjqnDbGrid *Grid() const { return FGrid; }

    // The colour of a cell that is neither selected nor focused: OnGetColorDataCol (the
    // grid, the model column) when assigned, else OnGetColor (the grid); the text takes the
    // contrast colour. An invalid colour leaves the cell as it is.
    std::function<QColor(QObject *Sender)> OnGetColor;
    std::function<QColor(QObject *Sender, int DataCol)> OnGetColorDataCol;
    // The grid's key presses.
    std::function<void(QKeyEvent *Event)> OnKeyPress;
    // Delete enabled := Flag and OnDeleteClick assigned (visibility unchanged).
    void SetDeleteEnabled(bool Flag);

    void SetFocus() override;

    // The grid options of each mode (bit i = option i of TDBGridOption).
    static TDBGridOptions ModeOptions(TvzkBrowserPanelModus Mode, bool ReadOnly);

protected:
    void ApplyGridMode() override;
    void GridSetDataSource(FbDataSource *Value) override;
    bool RefreshesDetail() const override { return false; }

private:
    const FbCellStyle *CellColor(int Row, int Column) const;
    void KeyDown(QKeyEvent *Event);

    TjqnDbGrid *FGrid;
    bool FDeleteEnabled = true;
    mutable FbCellStyle FCellStyle;
};
