#pragma once

#include <QColor>
#include <QString>
#include <QTableWidget>

#include <map>
#include <memory>

// The cell types of a string grid: how a cell's text is shown and exported.
enum TvzkCellType : quint8 {
    ctTextLinks = 0,
    ctTextRechts = 1,
    ctTextZentriert = 2,
    ctBetrag = 3,      // an amount
    ctBetragLeer = 4,  // an amount, nothing for 0
    ctZahl = 5,        // an integer
    ctZahlLeer = 6,    // an integer, nothing for 0
};

// What a cell carries beside its text.
struct TvzkStringGridCellObj {
    QColor Color;  // invalid: the grid's colour
    quint8 CellType = ctTextLinks;
    bool ReadOnly = false;
    int Attribut = 0;  // kept for the caller
    // On the cells of row 0: the type and read-only default of their column.
    quint8 ColType = ctTextLinks;
    bool ColReadOnly = false;
    int Width = 100;
    int Height = 20;
    // On the cells of column 0: the row is read-only.
    bool RowReadOnly = false;
};

// A grid of texts with an optional object per cell: 2 columns and 2 rows at first, the first
// row and column fixed (drawn as headings), rows 20 and columns 100 pixels, read-only cells
// light green. Cells are shown formatted by their type in their colour; read-only cells
// cannot be edited.
class TvzkStringGridX : public QTableWidget {
    Q_OBJECT

public:
    explicit TvzkStringGridX(QWidget *parent = nullptr);
    ~TvzkStringGridX() override;

    // The colour of read-only cells.
    QColor ReadOnlyColor = QColor(0xC0, 0xDC, 0xC0);
    // Every cell read-only.
    bool GridReadOnly = false;

    int ColCount() const { return columnCount(); }
    int RowCount() const { return rowCount(); }
    void SetColCount(int Value) { setColumnCount(Value); }
    void SetRowCount(int Value) { setRowCount(Value); }

    // The text of a cell; empty outside the grid.
    QString Cells(int Col, int Row) const;
    void SetCells(int Col, int Row, const QString &Text);
    // The object of a cell (nullptr for none); the internal error of "vz7_StringGrid" for a
    // cell outside the grid.
    TvzkStringGridCellObj *GetCellObj(int Col, int Row) const;
    // Gives the cell Obj (owned by the grid from now on; an earlier one is freed).
    void SetCellObj(int Col, int Row, std::unique_ptr<TvzkStringGridCellObj> Obj);

    // The cell's type: its object's, else the column type of its column's row-0 object, else 0.
    quint8 CellType(int Col, int Row) const;
    // The grid, the cell's object, its column's row-0 object or its row's column-0 object says so.
    bool CellReadOnly(int Col, int Row) const;
    // The read-only colour, else the object's colour, else the grid's.
    QColor CellColor(int Col, int Row) const;
    // The text as a cell of that type shows it: amounts with two decimals and thousands
    // separators, integers without decimals, nothing for 0 with types 4 and 6.
    static QString FormatCellText(const QString &Text, quint8 CellType);
    // Right for types 1 and 3 to 6, centred for 2, else left.
    static Qt::Alignment CellAlignment(quint8 CellType);

    // Frees every cell object, empties every cell and leaves one column and one row.
    void ClearGrid();

private:
    std::map<std::pair<int, int>, std::unique_ptr<TvzkStringGridCellObj>> FObjects;  // by (column, row)
};

// A sheet of an export: a named grid of cells under a title.
class TvzkBlattObject {
public:
    TvzkBlattObject(const QString &Name, const QString &Titel, int Rows, int Cols);

    QString Name;
    QString Titel;
    int ColCount() const { return Grid.ColCount(); }
    int RowCount() const { return Grid.RowCount(); }
    TvzkStringGridX Grid;

    // Outside the grid nothing happens and the result is nullptr; otherwise the cell's object
    // (made when missing) gets type and attribute, and the cell the text.
    TvzkStringGridCellObj *SetCell(int Col, int Row, quint8 CellType, int Attribut, const QString &Text);
    // Empty outside the grid.
    QString GetCellText(int Col, int Row) const { return Grid.Cells(Col, Row); }
};
