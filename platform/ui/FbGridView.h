#pragma once

#include "FbDataSource.h"
#include "FbTableModel.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QPointer>
#include <QTableView>

#include <functional>

class FbBandedHeader;
class FbDataSource;

// How a cell looks where it differs from the grid's own look: each member only when set.
struct FbCellStyle {
    QColor Color;      // background
    QColor TextColor;
    QFont Font;
    bool HasFont = false;
    int Tag = 0;       // free for the owner (the id of a group, a state, a staff member)
};

enum class FbSummaryKind { Count, Sum };

// A summary in the grid's footer, under one model column.
struct FbFooterSummary {
    int Column = 0;
    FbSummaryKind Kind = FbSummaryKind::Count;
    QString Format;  // number format of FbFieldText (",0.00;-,0.00"); empty: plain
};

// What the grid lets the user change through it.
struct FbGridDataOptions {
    bool Editing = true;
    bool Inserting = true;
    bool Deleting = true;
    bool Appending = true;
    bool CancelOnExit = false;
    bool DeletingConfirmation = true;
};

// The program's grid: a table view over the FbTableModel of a data source's store with a
// banded header (titles of several lines, bands), a footer of summaries, cell styles asked of
// a handler, and the store's current record as the view's current row, both ways.
//
// Every row is as high as the grid's current font (and its row header's) needs, also after
// the font changed; one height for all rows, so scrolling stays a matter of arithmetic.
//
// The footer summaries cover the rows in the model (a data set's rows fetched so far). A store
// that goes leaves the grid empty: its model lets go of it.
class FbGridView : public QTableView {
    Q_OBJECT

public:
    explicit FbGridView(QWidget *parent = nullptr);
    ~FbGridView() override;

    // Shows Source's store with Columns (empty: every field) through a new model; nullptr
    // shows nothing.
    void SetDataSource(FbDataSource *Source, const QList<FbColumnDesc> &Columns = {});
    FbDataSource *DataSource() const { return FDataSource; }
    // Every field of the store a shown column again, in field order (the same model).
    void CreateAllColumns();
    FbTableModel *TableModel() const { return FModel; }
    FbBandedHeader *BandedHeader() const { return FHeader; }

    // The model column bound to a field named exactly FieldName (case counts); -1 for none.
    int FindColumn(const QString &FieldName) const;

    // --- Footer ---
    bool FooterVisible() const { return FFooterVisible; }
    void SetFooterVisible(bool Visible);
    void AddFooterSummary(const FbFooterSummary &Summary);
    void ClearFooterSummaries();
    const QList<FbFooterSummary> &FooterSummaries() const { return FSummaries; }
    // The value of the summary under Column: a count (int) or sum (double); invalid when
    // the column has none.
    QVariant FooterValue(int Column) const;
    // Its text as the footer shows it; empty without a summary.
    QString FooterText(int Column) const;

    // --- Data options ---
    const FbGridDataOptions &DataOptions() const { return FDataOptions; }
    void SetDataOptions(const FbGridDataOptions &Options);

    // Asked for every data cell as it is drawn (row and column of the model); nullptr or
    // no handler: the grid's look.
    std::function<const FbCellStyle *(int Row, int Column)> OnGetContentStyle;
    // Per column: the style of its cells unless the handler gives one; nullptr for none.
    void SetColumnStyle(int Column, const FbCellStyle *Style);
    const FbCellStyle *ColumnStyle(int Column) const;

    // Fits the columns to their contents, each at most MaxWidth pixels wide (0: no limit).
    void BestFit(int MaxWidth = 0);

signals:
    // The columns were made anew (another source, another column list).
    void columnsCreated();

protected:
    void updateGeometries() override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    class Footer;
    class StyleDelegate;
    friend class Footer;

    void FollowStore();
    void PlaceFooter();
    void FitScrollRange();
    int FooterHeight() const;
    void ApplyEditTriggers();
    void FitRowsToFont();

    FbBandedHeader *FHeader;
    Footer *FFooter;
    QPointer<FbDataSource> FDataSource;
    FbTableModel *FModel = nullptr;
    bool FFooterVisible = false;
    QList<FbFooterSummary> FSummaries;
    FbGridDataOptions FDataOptions;
    QList<const FbCellStyle *> FColumnStyles;
    bool FMovingStore = false;
    bool FPlacingFooter = false;
};
