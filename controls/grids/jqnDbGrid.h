#pragma once

#include "FbGridView.h"

#include <QColor>
#include <QList>

#include <functional>
#include <memory>
#include <vector>

class QKeyEvent;
class TjqnDbGrid;

enum class TjqnClickType { ctNormal, ctAlways, ctNone };

// Options of the plain data grid; bit i of TDBGridOptions is option i.
enum TDBGridOption {
    dgEditing,
    dgAlwaysShowEditor,
    dgTitles,
    dgIndicator,
    dgColumnResize,
    dgColLines,
    dgRowLines,
    dgTabs,
    dgRowSelect,
    dgAlwaysShowSelection,
    dgConfirmDelete,
    dgCancelOnExit,
    dgMultiSelect,
};
using TDBGridOptions = unsigned;
constexpr TDBGridOptions GridOption(TDBGridOption Option)
{
    return 1u << Option;
}

// A column of TjqnDbGrid: the field it shows and, for a check-box column, how the field's
// value reads as a tick. Check state: 2 (undetermined) without check box, field or value; a
// Boolean field 1 for true and 0 for false; a text field 1 when it equals a non-empty
// CheckValueTrue, 0 when it equals a non-empty CheckValueFalse, else 2.
class TjqnGridColumn {
public:
    TjqnGridColumn(TjqnDbGrid &Grid, const QString &FieldName);

    QString FieldName;
    QString Title;  // the title (lines separated by ";"); the field name when empty
    int Width = 0;  // in pixels; 0: the grid's default
    bool Visible = true;
    bool CheckBox = false;
    QString CheckValueTrue;
    QString CheckValueFalse;
    bool AllowGrayed = false;

    TjqnClickType ClickTyp() const { return FClickTyp; }
    // ctAlways also clears ReadOnly.
    void SetClickTyp(TjqnClickType Value);
    bool ReadOnly() const { return FReadOnly; }
    // True also sets ClickTyp to ctNormal.
    void SetReadOnly(bool Value);
    // CheckBox false, ClickTyp ctNormal.
    void RestoreDefaults();
    // Copies the check-box settings (not AllowGrayed) and the field, title and width.
    void Assign(const TjqnGridColumn &Source);

    // The store's field index; -1 without one.
    int FieldIndex() const;
    // The check state and Checked of a value (any row's field).
    int CheckStateOf(const FbField &Field) const;
    bool CheckedOf(const FbField &Field) const;
    // The same for the current record.
    int CheckState() const;
    bool Checked() const;
    // Writes the tick into the current record: a Boolean field gets Value, a text field
    // CheckValueTrue or CheckValueFalse. When the grid cannot edit, only a ctAlways column
    // puts the store into edit state; otherwise nothing happens.
    void SetChecked(bool Value);
    // The image of a row (FbCheckImages): with AllowGrayed the state (2 drawn as 3);
    // otherwise checked or not, grey when the column is read-only.
    int ImageIndex(int Row) const;

private:
    TjqnDbGrid &FGrid;
    TjqnClickType FClickTyp = TjqnClickType::ctNormal;
    bool FReadOnly = false;
};

// The data grid of selection lists and fee tables: check-box columns drawn as tick boxes and
// toggled by a click on the box or the space bar, titles of up to five lines (";"), an
// alternating second row colour and a cell-colour event, and Enter moving on as Tab does.
class TjqnDbGrid : public FbGridView {
    Q_OBJECT

public:
    explicit TjqnDbGrid(QWidget *parent = nullptr);
    ~TjqnDbGrid() override;

    // The columns; made anew with every field of the store when none were added before the
    // data source was set.
    TjqnGridColumn *AddColumn(const QString &FieldName);
    void ClearColumns();
    int ColumnCount() const { return static_cast<int>(FColumns.size()); }
    TjqnGridColumn *Column(int Index) const { return FColumns.at(Index).get(); }
    // Shows Source with the columns (model columns in the same order).
    void SetDataSource(FbDataSource *Source);
    // Applies the columns' titles, widths and visibility after they were changed.
    void ColumnsChanged();

    int TitelRowHeight() const;
    // 1 to 5; other values are ignored.
    void SetTitelRowHeight(int Value);

    bool AutoColor2 = false;
    QColor Color2 = QColor(0xC0, 0xC0, 0xC0);
    bool DefaultDrawing = true;
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool Value);
    TDBGridOptions Options() const { return FOptions; }
    void SetOptions(TDBGridOptions Value);
    // Whether the current cell of Column may be changed through the grid.
    bool CanEditColumn(const TjqnGridColumn &Column) const;

    // Lets the form colour a cell (text colour in PenColor).
    std::function<void(TjqnDbGrid *Sender, const FbField &Field, QColor &BrushColor, QColor &PenColor)> OnCellColor;
    // Replaces the built-in toggle of a check-box column.
    std::function<void(TjqnGridColumn *Column)> OnCheckBoxClick;
    // The form's key handler, called before the grid's own; accepting the event ends it.
    std::function<void(QKeyEvent *Event)> OnKeyDown;

    // Toggles a check-box column on the current record (see the class comment).
    void ToggleCheckBox(TjqnGridColumn *Column);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    class CheckDelegate;

    const FbCellStyle *CellStyle(int Row, int Column) const;
    QList<FbColumnDesc> Descriptions() const;

    std::vector<std::unique_ptr<TjqnGridColumn>> FColumns;
    CheckDelegate *FCheckDelegate;
    bool FReadOnly = false;
    TDBGridOptions FOptions = 0;
    mutable FbCellStyle FCellStyle;
};
