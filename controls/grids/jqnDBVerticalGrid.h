#pragma once

#include "FbDataSource.h"

#include <QList>
#include <QPointer>
#include <QTableView>

// Options of the vertical grid.
enum TVertGridOption {
    vgoTitle = 1,               // a title row on top
    vgoLabel = 2,               // the label column
    vgoScrollBar = 4,           // a vertical scroll bar
    vgoUseFieldAlignment = 8,   // value cells aligned like their field (numbers right)
    vgoAutoWidth = 16,          // the columns follow the grid's width
};
using TVertGridOptions = unsigned;

class TjqnDBVerticalGrid;

// One of the two columns: title caption, alignment, width (values of 10 or less refused).
class TjqnVerticalCol {
public:
    explicit TjqnVerticalCol(TjqnDBVerticalGrid &Grid) : FGrid(Grid) {}

    Qt::Alignment Alignment() const { return FAlignment; }
    void SetAlignment(Qt::Alignment Value);
    QString Caption() const { return FCaption; }
    void SetCaption(const QString &Value);
    int Width() const { return FWidth; }
    void SetWidth(int Value);

private:
    friend class TjqnDBVerticalGrid;
    TjqnDBVerticalGrid &FGrid;
    Qt::Alignment FAlignment = Qt::AlignLeft;
    QString FCaption;
    int FWidth = 120;
};

// One row: a field by name and its label (empty: the field's own).
struct TjqnVerticalRow {
    QString FieldName;
    QString DisplayLabel;
};

// The current record of a data source turned on its side: one row per field, a label column
// and a value column edited in place. Without rows of its own the grid shows one row per
// field while the store is open and none after it closes.
//
// Editing: a value typed into a cell puts the store into edit state and is written into the
// field (ApplyEdit) when the cell is left, another row is chosen or the grid loses the focus;
// a value the field refuses keeps the grid on that row and its message is shown. Escape drops
// the typed value (the store stays in edit state). In the editor Enter acts as Down and
// Shift+Enter as Up. Up in the first row and Down in the last move to the previous and next
// control of the window; with ExitAfterNull Down in the editor does so too when every field
// from the current row on is NULL.
class TjqnDBVerticalGrid : public QTableView {
    Q_OBJECT

public:
    explicit TjqnDBVerticalGrid(QWidget *parent = nullptr);
    ~TjqnDBVerticalGrid() override;

    FbDataSource *DataSource() const { return FDataSource; }
    void SetDataSource(FbDataSource *Value);

    // The rows as given by the form; changing them lays the grid out anew.
    const QList<TjqnVerticalRow> &Rows() const { return FRows; }
    void SetRows(const QList<TjqnVerticalRow> &Rows);
    void AddRow(const QString &FieldName, const QString &DisplayLabel = QString());
    // Sets a row's label: the field's own label clears it.
    void SetRowDisplayLabel(int Row, const QString &Label);
    // The label shown for a row.
    QString RowLabel(int Row) const;
    // Whether the rows were made from the store's fields (not given by the form).
    bool AutoRows() const { return FAutoRows; }

    TjqnVerticalCol ColFix{*this};
    TjqnVerticalCol ColData{*this};
    TVertGridOptions Options() const { return FOptions; }
    void SetOptions(TVertGridOptions Value);
    bool ExitAfterNull = false;
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool Value);
    // The height of every row (18 pixels when made); a value too low for the grid's font is
    // raised to what the font needs.
    void SetDefaultRowHeight(int Value);

    // Rows and columns from the options and the rows, widths fitted.
    void UpdateLayout();
    // Widths of the two columns after Changed (nullptr: the grid's width) changed.
    void AdjustColWidths(TjqnVerticalCol *Changed);
    // Writes the pending text into the pending row's field; on failure selects that row,
    // takes the focus and raises.
    void ApplyEdit();
    // The data row (0 = the first field) of a grid row; -1 for the title row.
    int DataRow(int GridRow) const;
    // The field of a data row; -1 without one.
    int RowField(int DataRow) const;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;

private:
    class Model;
    class Delegate;
    friend class Model;
    friend class Delegate;
    friend class TjqnVerticalCol;

    void StoreOpenedOrClosed();
    void MoveFocus(bool Next);
    bool RemainingNull(int DataRow) const;
    void Repaint();

    QPointer<FbDataSource> FDataSource;
    Model *FModel;
    QList<TjqnVerticalRow> FRows;
    bool FAutoRows = false;
    TVertGridOptions FOptions = vgoTitle | vgoLabel | vgoUseFieldAlignment | vgoAutoWidth;
    bool FReadOnly = false;
    int FPendingRow = -1;
    QString FPendingText;
};
