#pragma once

#include <QColor>
#include <QObject>
#include <QString>

class FbGridView;

// Prints any grid as shown: its visible columns and rows as a table under a title, with the
// date, the program title and the page number in the footer, shown in the preview.
class TdmFastReport : public QObject {
    Q_OBJECT

public:
    TdmFastReport();
    ~TdmFastReport() override;

    // Prints View (nullptr: a sample table of 10 rows by 6 columns and a sum row) under Title
    // and shows it in the preview. Orientation 1 portrait, 2 landscape, otherwise landscape
    // when the visible columns are wider than 500 pixels together. The table: the captions of
    // the visible columns in their order, the rows in the view's order with the cells' display
    // texts, and one last row with the footer summaries, shaded as the captions. "[" and "]"
    // of Title print as "(" and ")".
    void PrintGridView(FbGridView *View, const QString &Title, int Orientation);

    // Of the last print: the table's columns, rows (the footer row counted) and the colour of
    // its first cell, which the footer row takes.
    int ColumnCount() const { return FColumnCount; }
    int RowCount() const { return FRowCount; }
    QColor FirstCellColor() const { return FFirstCellColor; }

private:
    int FColumnCount = 0;
    int FRowCount = 0;
    QColor FFirstCellColor;
};

// The single instance (owner the application), freed at program end.
TdmFastReport &dmFastReport();
