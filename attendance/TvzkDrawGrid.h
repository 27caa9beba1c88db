#pragma once

// The owner-drawn day grid of the attendance planner: a table view over a model that asks
// GetCellText for every painted cell, so a grid of many persons and days holds no widget or
// object per cell. Coordinates are those of the planner: row 0 and column 0 are the fixed
// header cells (shown in the view's headers, so they stay in place while scrolling), inner
// cells start at (1, 1). Colours are Windows colour values (red in the low byte).

#include <QRect>
#include <QTableView>

#include <functional>

class QAbstractTableModel;
class ReportWriter;

namespace PlanerFarben {
inline constexpr int clBlack = 0x000000;
inline constexpr int clWhite = 0xFFFFFF;
inline constexpr int clBlue = 0xFF0000;
inline constexpr int clSilver = 0xC0C0C0;
inline constexpr int clMaroon = 0x000080;
inline constexpr int clMoneyGreen = 0xC0DCC0;
inline constexpr int clWindow = int(0xFF000005u);
inline constexpr int clWindowText = int(0xFF000008u);
inline constexpr int clBtnFace = int(0xFF00000Fu);
inline constexpr int clRed = 0x0000FF;
// The program's colour value as a Qt colour (system colours through the palette).
QColor QFarbe(int Farbe);
}  // namespace PlanerFarben

using TvzkDrawGridGetHint = std::function<void(int aCol, int aRow, QString &aText)>;
using TvzkDrawGridMouseDownCell = std::function<void(int aCol, int aRow)>;
// A typed character; setting Handled consumes the key.
using TvzkDrawGridKeyPress = std::function<void(QChar Key, bool &Handled)>;

class TvzkDrawGrid : public QTableView {
    Q_OBJECT
public:
    explicit TvzkDrawGrid(QWidget *parent = nullptr);
    ~TvzkDrawGrid() override;

    int FarbeFixedHG = PlanerFarben::clMoneyGreen;
    int FarbeFixedVG = PlanerFarben::clBlack;
    int FarbeMarkierungHG = PlanerFarben::clBlue;
    int FarbeMarkierungVG = PlanerFarben::clWhite;
    TvzkDrawGridGetHint OnGetHint;
    TvzkDrawGridMouseDownCell OnMouseDownCell;
    TvzkDrawGridMouseDownCell OnRowChanged;
    TvzkDrawGridKeyPress OnKeyPress;

    // Counts include the fixed row and column.
    int RowCount() const { return FRowCount; }
    int ColCount() const { return FColCount; }
    void SetRowCount(int Value);
    void SetColCount(int Value);
    void SetColWidth(int ACol, int Width);
    int ColWidth(int ACol) const;
    void SetRowHeight(int ARow, int Height);
    // The current cell (1.. for inner cells; 0 when there is none).
    int Col() const;
    int Row() const;
    void SetCurrentCell(int ACol, int ARow);
    // The selected rectangle of inner cells (left, top, right, bottom inclusive); the current
    // cell alone when nothing is selected; an empty rectangle without a current cell.
    QRect Selection() const;
    void SelectRect(int Left, int Top, int Right, int Bottom);
    // Repaints every cell and header (after a change of texts or colours).
    void Neuzeichnen();

    // Text and colours of a cell.
    virtual void GetCellText(int ACol, int ARow, QString &Text, int &Vordergrund, int &Hintergrund);
    // Column count, widths and row heights of the mode; empty here.
    virtual void Initialisieren() {}

    // Every cell as a ";"-separated line per row (see the implementation for column 0).
    void SaveCSV(const QString &FileName);
    // One grid row on the report page as boxed centred tabs, ColWidth x Scale wide.
    void PrintRow(ReportWriter &Report, int Row, double Scale);
    // Printable width of the report divided by the sum of all column widths.
    double PrintScale(const ReportWriter &Report) const;
    // The colours a painted cell gets after the header and marking rules.
    void ZellFarben(int ACol, int ARow, QString &Text, int &Vordergrund, int &Hintergrund);

protected:
    // Marks the headers of the old and new row and column anew.
    virtual void ZelleWaehlen(int ACol, int ARow, bool &CanSelect);
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void keyPressEvent(QKeyEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    bool viewportEvent(QEvent *e) override;
    // A new font measures the default column width and row height anew (then Initialisieren).
    void changeEvent(QEvent *e) override;

private:
    void MassNehmen();
    class Model;
    class Delegate;
    Model *FModel;
    int FRowCount = 2;
    int FColCount = 2;
    int FHintCol = -1, FHintRow = -1;
    int FClickCol = -1, FClickRow = -1;
};
