/*
 * Draws a grid whose cells exist only as coordinates: model, delegate, CSV export and printing all
 * fetch text and colours through ZellFarben, which asks the virtual GetCellText and then lays the
 * header and marking colours over it. The planner's coordinates count the fixed row and column,
 * while Qt's indexes begin at the first inner cell, so each crossing between the two adds or
 * subtracts 1. Changing a count resets the model, whereas a changed text or colour needs only
 * Neuzeichnen. A move of the current cell arrives in currentChanged and goes on to ZelleWaehlen,
 * which subclasses can extend.
 */
#include "TvzkDrawGrid.h"

#include "Exceptions.h"
#include "ReportTools.h"
#include "ReportWriter.h"
#include "TextFile.h"
#include "vz7_str_colors.h"
#include "vz7_str_fields.h"

#include <QAbstractTableModel>
#include <QFile>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QToolTip>

// Red sits in the low byte, so clMaroon, 0x000080, becomes QColor(128, 0, 0).
QColor PlanerFarben::QFarbe(int Farbe)
{
    int r = 0, g = 0, b = 0;
    ColorToRGB(Farbe, r, g, b);
    return QColor(r, g, b);
}

// Inner cells are model cells (row - 1, column - 1); the fixed row and column are the headers.
class TvzkDrawGrid::Model : public QAbstractTableModel {
public:
    explicit Model(TvzkDrawGrid *Grid) : QAbstractTableModel(Grid), FGrid(Grid) {}
    int rowCount(const QModelIndex &parent = {}) const override
    {
        // The fixed row is not a model row: an FRowCount of 13 gives 12. A valid parent gets 0
        // because a table's cells have no children.
        return parent.isValid() ? 0 : std::max(0, FGrid->FRowCount - 1);
    }
    int columnCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : std::max(0, FGrid->FColCount - 1);
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        // Colours are not offered as roles here, since the delegate fetches them itself while
        // painting. The accessible text is the same as the painted one.
        if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::AccessibleTextRole))
            return {};
        QString text;
        int vg = 0, hg = 0;
        FGrid->ZellFarben(index.column() + 1, index.row() + 1, text, vg, hg);
        return text;
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        // Section 2 of the horizontal header is planner cell (3, 0), and section 2 of the vertical
        // header is (0, 3).
        const int col = orientation == Qt::Horizontal ? section + 1 : 0;
        const int row = orientation == Qt::Horizontal ? 0 : section + 1;
        if (role != Qt::DisplayRole && role != Qt::BackgroundRole && role != Qt::ForegroundRole)
            return {};
        QString text;
        int vg = 0, hg = 0;
        FGrid->ZellFarben(col, row, text, vg, hg);
        if (role == Qt::BackgroundRole)
            return QBrush(PlanerFarben::QFarbe(hg));
        if (role == Qt::ForegroundRole)
            return QBrush(PlanerFarben::QFarbe(vg));
        // Each field of a title gets its own line, and trimmed drops the break left by a closing
        // ";": "A;B;" becomes two lines, not three.
        return QString(text).replace(u';', u'\n').trimmed();
    }
    // A reset makes the view forget its current cell and selection, so Col and Row return 0 until
    // a cell is chosen again.
    void Reset()
    {
        beginResetModel();
        endResetModel();
    }
    // Reports new contents without a reset, which keeps the current cell, the selection and the
    // section sizes.
    void AllesGeaendert()
    {
        // Without inner cells there is no valid first or last index to report.
        if (rowCount() > 0 && columnCount() > 0)
            emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
        emit headerDataChanged(Qt::Horizontal, 0, std::max(0, columnCount() - 1));
        emit headerDataChanged(Qt::Vertical, 0, std::max(0, rowCount() - 1));
    }

private:
    TvzkDrawGrid *FGrid;
};

// Paints a cell in its colours; a text with ";" is split into as many equal bands.
class TvzkDrawGrid::Delegate : public QStyledItemDelegate {
public:
    explicit Delegate(TvzkDrawGrid *Grid) : QStyledItemDelegate(Grid), FGrid(Grid) {}
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QString text;
        int vg = 0, hg = 0;
        FGrid->ZellFarben(index.column() + 1, index.row() + 1, text, vg, hg);
        // The view uses one painter for many cells, so pen and brush must be put back before the
        // next one.
        painter->save();
        painter->fillRect(option.rect, PlanerFarben::QFarbe(hg));
        painter->setPen(PlanerFarben::QFarbe(vg));
        // The number of bands is the number of ";", so each band's text has to end with one.
        // "A;B;" in a cell 25 pixels high gives two bands of 12.5 pixels, which is why the heights
        // are kept as double.
        const int bands = text.count(u';');
        if (bands > 0) {
            const double h = double(option.rect.height()) / bands;
            for (int i = 0; i < bands; ++i) {
                QRectF band(option.rect.left(), option.rect.top() + i * h, option.rect.width(), h);
                painter->drawText(band, Qt::AlignCenter, GetSemicolonField(text, i));
            }
        } else {
            painter->drawText(option.rect, Qt::AlignCenter, text);
        }
        // The selection is only a frame, because a filled highlight would hide the cell's own
        // colour. The 2 pixel pen is moved in by 1 so that it stays inside the cell and leaves no
        // traces on its neighbours.
        if (option.state & QStyle::State_Selected) {
            painter->setPen(QPen(PlanerFarben::QFarbe(FGrid->FarbeMarkierungHG), 2));
            painter->setBrush(Qt::NoBrush);
            painter->drawRect(option.rect.adjusted(1, 1, -1, -1));
        }
        painter->restore();
    }

private:
    TvzkDrawGrid *FGrid;
};

// The model and delegate are children of the grid and are deleted with it. Both counts already
// hold their default of 2 when setModel asks for them, so the grid starts with a single inner
// cell.
TvzkDrawGrid::TvzkDrawGrid(QWidget *parent) : QTableView(parent), FModel(new Model(this))
{
    setModel(FModel);
    setItemDelegate(new Delegate(this));
    // Selection describes the selected cells by one rectangle, which fits a contiguous selection
    // but not scattered cells.
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setShowGrid(true);
    setWordWrap(false);
    // Fixed stops the user from dragging section borders; SetColWidth and SetRowHeight still work.
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setHighlightSections(false);
    verticalHeader()->setHighlightSections(false);
    MassNehmen();
    horizontalHeader()->setMinimumSectionSize(4);
    verticalHeader()->setMinimumSectionSize(4);
    setMouseTracking(true);
}

TvzkDrawGrid::~TvzkDrawGrid() = default;

// The defaults leave room for three digits across and one line of text down, with 4 pixels to
// spare in each direction.
void TvzkDrawGrid::MassNehmen()
{
    const QFontMetrics fm(font());
    horizontalHeader()->setDefaultSectionSize(fm.horizontalAdvance(QStringLiteral("999")) + 4);
    verticalHeader()->setDefaultSectionSize(fm.height() + 4);
    horizontalHeader()->setFont(font());
    verticalHeader()->setFont(font());
}

void TvzkDrawGrid::changeEvent(QEvent *e)
{
    QTableView::changeEvent(e);
    // Subclasses derive their sizes from the font, so Initialisieren has to follow MassNehmen. The
    // header fonts set there raise their events on the headers, not on this widget, so the handler
    // does not call itself.
    if (e->type() == QEvent::FontChange) {
        MassNehmen();
        Initialisieren();
    }
}

void TvzkDrawGrid::SetRowCount(int Value)
{
    if (Value == FRowCount)
        return;
    // The fixed row always remains, so a value of 0 or less is stored as 1 and leaves no inner
    // rows.
    FRowCount = std::max(1, Value);
    FModel->Reset();
}

void TvzkDrawGrid::SetColCount(int Value)
{
    if (Value == FColCount)
        return;
    FColCount = std::max(1, Value);
    FModel->Reset();
}

void TvzkDrawGrid::SetColWidth(int ACol, int Width)
{
    // Column 0 has no model column; its width is that of the vertical header.
    if (ACol == 0)
        verticalHeader()->setFixedWidth(Width);
    else
        setColumnWidth(ACol - 1, Width);
}

int TvzkDrawGrid::ColWidth(int ACol) const
{
    return ACol == 0 ? verticalHeader()->width() : columnWidth(ACol - 1);
}

void TvzkDrawGrid::SetRowHeight(int ARow, int Height)
{
    if (ARow == 0)
        horizontalHeader()->setFixedHeight(Height);
    else
        setRowHeight(ARow - 1, Height);
}

int TvzkDrawGrid::Col() const
{
    const QModelIndex index = currentIndex();
    // Inner cells start at 1, which leaves 0 free to mean that there is no current cell.
    return index.isValid() ? index.column() + 1 : 0;
}

int TvzkDrawGrid::Row() const
{
    const QModelIndex index = currentIndex();
    return index.isValid() ? index.row() + 1 : 0;
}

void TvzkDrawGrid::SetCurrentCell(int ACol, int ARow)
{
    // The model returns an invalid index for fixed cells and for positions beyond the counts, so
    // such a call leaves the current cell where it is.
    const QModelIndex index = FModel->index(ARow - 1, ACol - 1);
    if (index.isValid())
        setCurrentIndex(index);
}

QRect TvzkDrawGrid::Selection() const
{
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    if (selected.isEmpty())
        return Col() > 0 ? QRect(QPoint(Col(), Row()), QPoint(Col(), Row())) : QRect();
    int left = INT_MAX, top = INT_MAX, right = 0, bottom = 0;
    for (const QModelIndex &index : selected) {
        left = std::min(left, index.column() + 1);
        right = std::max(right, index.column() + 1);
        top = std::min(top, index.row() + 1);
        bottom = std::max(bottom, index.row() + 1);
    }
    // QRect built from two points includes both corners: columns 2 to 4 in row 3 give left 2,
    // right 4, width 3 and height 1.
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

void TvzkDrawGrid::SelectRect(int Left, int Top, int Right, int Bottom)
{
    // Setting the current cell changes the selection too, so it has to come before the rectangle
    // is selected. The other way round, only the top left cell would stay selected.
    SetCurrentCell(Left, Top);
    selectionModel()->select(QItemSelection(FModel->index(Top - 1, Left - 1), FModel->index(Bottom - 1, Right - 1)),
                             QItemSelectionModel::ClearAndSelect);
}

void TvzkDrawGrid::Neuzeichnen()
{
    FModel->AllesGeaendert();
    viewport()->update();
}

void TvzkDrawGrid::GetCellText(int ACol, int ARow, QString &Text, int &Vordergrund, int &Hintergrund)
{
    Vordergrund = PlanerFarben::clBlack;
    Hintergrund = PlanerFarben::clWhite;
    if (ACol == 0 && ARow == 0)
        Text = QString::number(FColCount) + u'/' + QString::number(FRowCount);
    else if (ACol == 0)
        Text = QString::number(ARow);
    else if (ARow == 0)
        Text = QString::number(ACol);
    else
        Text.clear();
}

// The window colours are set beforehand so that a GetCellText that leaves them alone still yields
// valid ones. For header cells only the text counts, because their colours are replaced
// afterwards. With (3, 5) as the current cell, (3, 0) and (0, 5) get the marking colours; the
// corner never does.
void TvzkDrawGrid::ZellFarben(int ACol, int ARow, QString &Text, int &Vordergrund, int &Hintergrund)
{
    Vordergrund = PlanerFarben::clWindowText;
    Hintergrund = PlanerFarben::clWindow;
    GetCellText(ACol, ARow, Text, Vordergrund, Hintergrund);
    const bool markiert = (ACol == 0 && ARow > 0 && ARow == Row()) || (ARow == 0 && ACol > 0 && ACol == Col());
    if (ACol == 0 || ARow == 0) {
        Hintergrund = markiert ? FarbeMarkierungHG : FarbeFixedHG;
        Vordergrund = markiert ? FarbeMarkierungVG : FarbeFixedVG;
    }
}

void TvzkDrawGrid::ZelleWaehlen(int, int, bool &CanSelect)
{
    CanSelect = true;
    // The whole grid is reported because the old position is not passed in, and its header cells
    // have to lose their marking as well.
    FModel->AllesGeaendert();
}

void TvzkDrawGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableView::currentChanged(current, previous);
    bool can = true;
    // After this test an override gets coordinates of 1 or more, never those of a missing cell.
    if (current.isValid())
        ZelleWaehlen(current.column() + 1, current.row() + 1, can);
}

void TvzkDrawGrid::keyPressEvent(QKeyEvent *e)
{
    const QString text = e->text();
    // Arrow and function keys carry no text and go straight to the table view, as does a character
    // the handler leaves unhandled.
    if (OnKeyPress && text.size() == 1) {
        bool handled = false;
        OnKeyPress(text.at(0), handled);
        if (handled) {
            e->accept();
            return;
        }
    }
    QTableView::keyPressEvent(e);
}

void TvzkDrawGrid::mousePressEvent(QMouseEvent *e)
{
    // The view moves the current cell first, so the callbacks below already find the clicked cell
    // in Col and Row.
    QTableView::mousePressEvent(e);
    const QModelIndex index = indexAt(e->position().toPoint());
    if (!index.isValid())
        return;
    const int col = index.column() + 1, row = index.row() + 1;
    // Both callbacks report changes, not clicks. After (3, 5), a press on (4, 5) calls
    // OnMouseDownCell alone, one on (4, 6) calls both, and a second press on (4, 6) calls neither.
    // The start value of -1 makes the first press count as new.
    const bool zelleNeu = col != FClickCol || row != FClickRow;
    const bool zeileNeu = row != FClickRow;
    FClickCol = col;
    FClickRow = row;
    if (zelleNeu && OnMouseDownCell)
        OnMouseDownCell(col, row);
    if (zeileNeu && OnRowChanged)
        OnRowChanged(col, row);
}

bool TvzkDrawGrid::viewportEvent(QEvent *e)
{
    if (e->type() == QEvent::ToolTip && OnGetHint) {
        auto *help = static_cast<QHelpEvent *>(e);
        const QModelIndex index = indexAt(help->pos());
        if (index.isValid()) {
            const int col = index.column() + 1, row = index.row() + 1;
            if (col != FHintCol || row != FHintRow)
                QToolTip::hideText();
            FHintCol = col;
            FHintRow = row;
            QString text;
            OnGetHint(col, row, text);
            // An empty text hides the tooltip, so a cell without a hint shows none.
            QToolTip::showText(help->globalPos(), text.replace(u';', u'\n').trimmed(), viewport());
            return true;
        }
    }
    return QTableView::viewportEvent(e);
}

void TvzkDrawGrid::SaveCSV(const QString &FileName)
{
    QStringList lines;
    for (int row = 0; row < FRowCount; ++row) {
        QString line;
        for (int col = 0; col < FColCount; ++col) {
            QString text;
            int vg = 0, hg = 0;
            ZellFarben(col, row, text, vg, hg);
            // Column 0 takes two fields: "Januar" is written as "Januar;;". In the other columns
            // ";" becomes a space, otherwise a title of several parts would push the columns after
            // it out of line.
            if (col == 0) {
                // The first cell keeps its fields; without any it gets an empty second one.
                if (!text.contains(u';'))
                    text += u';';
            } else {
                text.replace(u';', u' ');
            }
            line += text + u';';
        }
        lines.append(line);
    }
    // All lines are complete before the file is opened, since opening it with Truncate discards
    // the old contents.
    QFile file(FileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw EFileError(QStringLiteral("Die Datei ") + FileName + QStringLiteral(" kann nicht geschrieben werden."));
    file.write(TextFile::encode(lines, TextFile::writableEncoding(lines, TextFile::Encoding::Windows1252)));
}

void TvzkDrawGrid::PrintRow(ReportWriter &Report, int Row, double Scale)
{
    // The page break comes before the tabs are set and the row is printed, so a row's boxes are
    // not split over two pages.
    if (Report.LinesLeft() < 2)
        Report.NewPage();
    Report.ClearTabs();
    for (int col = 0; col < FColCount; ++col)
        Report.SetTab(ReportWriter::NA, TabJustify::Center, ColWidth(col) * Scale, 5, BoxLineAll, 0);
    for (int col = 0; col < FColCount; ++col) {
        QString text;
        int vg = 0, hg = 0;
        ZellFarben(col, Row, text, vg, hg);
        Report.PrintTab(text.replace(u';', u' ').trimmed());
    }
    Report.NewLine();
}

// With a printable width of 180 and columns adding up to 900 pixels the scale is 0.2, so a column
// of 45 pixels prints 9 wide and the whole row fills the page. A sum of 0 returns 1.0 instead of
// dividing by it.
double TvzkDrawGrid::PrintScale(const ReportWriter &Report) const
{
    double sum = 0;
    for (int col = 0; col < FColCount; ++col)
        sum += ColWidth(col);
    return sum > 0 ? GetPrintableWidth(Report) / sum : 1.0;
}
