/*
 * Draws and manages a table whose cells keep plain text while an optional object beside each holds
 * type, colour and read-only flags. The delegate asks the grid for these when a cell is shown and
 * formats a copy, so the stored text stays as entered. A cell without an object takes its type
 * from the row-0 object of its column, and read-only flags also come from row 0 and column 0.
 * TvzkBlattObject wraps such a grid as a titled sheet and fills text and object together.
 */
#include "vz7_StringGrid.h"

#include "GermanFormat.h"
#include "vz7_sys.h"

#include <QHeaderView>
#include <QStyledItemDelegate>

#include <cmath>

namespace {

const QString Module = QStringLiteral("vz7_StringGrid");

// Shows a cell's text formatted by its type, aligned and coloured as the grid says.
class CellDelegate : public QStyledItemDelegate {
public:
    // The grid is also the delegate's parent and deletes it, so FGrid stays valid for the
    // delegate's whole life.
    explicit CellDelegate(TvzkStringGridX *Grid) : QStyledItemDelegate(Grid), FGrid(Grid) {}

protected:
    void initStyleOption(QStyleOptionViewItem *Option, const QModelIndex &Index) const override
    {
        // The base class fills the option from the item first; called later, it would overwrite
        // the text and alignment set below.
        QStyledItemDelegate::initStyleOption(Option, Index);
        const int Col = Index.column();
        const int Row = Index.row();
        const quint8 Type = FGrid->CellType(Col, Row);
        Option->text = TvzkStringGridX::FormatCellText(FGrid->Cells(Col, Row), Type);
        Option->displayAlignment = TvzkStringGridX::CellAlignment(Type) | Qt::AlignVCenter;
        // The fixed first row and column look like headings.
        if (Col == 0 || Row == 0)
            Option->backgroundBrush = Option->palette.button();
        else if (const QColor Color = FGrid->CellColor(Col, Row); Color.isValid())
            Option->backgroundBrush = Color;
    }

private:
    TvzkStringGridX *FGrid;
};

// Dots are removed as thousands separators before parsing: "1.234,50" becomes 1234.5. A dot is
// therefore never a decimal point, and "12.50" reads as 1250.
double GermanNumber(const QString &Text)
{
    double Value = 0;
    GermanFormat::tryParseFloat(QString(Text).remove(u'.'), Value);
    return Value;
}

}  // namespace

TvzkStringGridX::TvzkStringGridX(QWidget *parent) : QTableWidget(2, 2, parent)
{
    horizontalHeader()->hide();
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(20);
    horizontalHeader()->setDefaultSectionSize(100);
    setItemDelegate(new CellDelegate(this));
    // Edit triggers apply to the whole table, so they are set anew whenever the current cell
    // changes. The signal gives the row first, while the grid's own methods take the column first.
    // Without a current cell both are -1, which CellReadOnly would answer with the internal error.
    connect(this, &QTableWidget::currentCellChanged, this, [this](int Row, int Col) {
        setEditTriggers(Row >= 0 && Col >= 0 && !CellReadOnly(Col, Row) ? QAbstractItemView::AllEditTriggers
                                                                          : QAbstractItemView::NoEditTriggers);
    });
}

TvzkStringGridX::~TvzkStringGridX() = default;

QString TvzkStringGridX::Cells(int Col, int Row) const
{
    const QTableWidgetItem *Cell = item(Row, Col);
    return Cell ? Cell->text() : QString();
}

// A position outside the grid is ignored here, while GetCellObj raises an error for it.
void TvzkStringGridX::SetCells(int Col, int Row, const QString &Text)
{
    if (Col < 0 || Col >= ColCount() || Row < 0 || Row >= RowCount())
        return;
    if (QTableWidgetItem *Cell = item(Row, Col))
        Cell->setText(Text);
    else
        setItem(Row, Col, new QTableWidgetItem(Text));
}

TvzkStringGridCellObj *TvzkStringGridX::GetCellObj(int Col, int Row) const
{
    if (Col < 0 || Col >= ColCount())
        RaiseInternalError(Module, QStringLiteral("GetCellObj aCol außerhalb des Bereichs"));
    if (Row < 0 || Row >= RowCount())
        RaiseInternalError(Module, QStringLiteral("GetCalcObj aRow außerhalb des Bereichs"));
    // The grid keeps ownership; the pointer is good until the cell gets another object or
    // ClearGrid runs.
    const auto Found = FObjects.find({Col, Row});
    return Found == FObjects.end() ? nullptr : Found->second.get();
}

void TvzkStringGridX::SetCellObj(int Col, int Row, std::unique_ptr<TvzkStringGridCellObj> Obj)
{
    // Called only for its range check, which raises the error before anything is stored.
    GetCellObj(Col, Row);
    FObjects[{Col, Row}] = std::move(Obj);
}

// An object's own type wins even if it was never set: an object made just for a colour shows its
// cell as left-aligned text, whatever the column's type.
quint8 TvzkStringGridX::CellType(int Col, int Row) const
{
    if (const TvzkStringGridCellObj *Obj = GetCellObj(Col, Row))
        return Obj->CellType;
    if (const TvzkStringGridCellObj *Head = GetCellObj(Col, 0))
        return Head->ColType;
    return ctTextLinks;
}

// One flag is enough to lock a cell, and a cell cannot lift the lock of its column, row or grid.
bool TvzkStringGridX::CellReadOnly(int Col, int Row) const
{
    const TvzkStringGridCellObj *Obj = GetCellObj(Col, Row);
    const TvzkStringGridCellObj *Head = GetCellObj(Col, 0);
    const TvzkStringGridCellObj *First = GetCellObj(0, Row);
    return GridReadOnly || (Obj && Obj->ReadOnly) || (Head && Head->ColReadOnly) || (First && First->RowReadOnly);
}

QColor TvzkStringGridX::CellColor(int Col, int Row) const
{
    // Read-only cells lose their own colour, so that they can be recognised as locked.
    if (CellReadOnly(Col, Row))
        return ReadOnlyColor;
    const TvzkStringGridCellObj *Obj = GetCellObj(Col, Row);
    return Obj ? Obj->Color : QColor();
}

QString TvzkStringGridX::FormatCellText(const QString &Text, quint8 CellType)
{
    switch (CellType) {
    case ctBetrag:
    case ctBetragLeer: {
        const double Value = GermanNumber(Text);
        // The amount is tested before rounding: with ctBetragLeer, "0,004" is not 0 and still
        // shows as "0,00".
        if (CellType == ctBetragLeer && Value == 0)
            return QString();
        return GermanFormat::formatFloat(Value, 2, true);
    }
    case ctZahl:
    case ctZahlLeer: {
        // Integers are rounded before the test, halves away from zero: "2,5" shows as 3, and "0,4"
        // with ctZahlLeer shows nothing.
        const qint64 Value = std::llround(GermanNumber(Text));
        if (CellType == ctZahlLeer && Value == 0)
            return QString();
        return GermanFormat::formatInteger(Value);
    }
    default:
        return Text;
    }
}

Qt::Alignment TvzkStringGridX::CellAlignment(quint8 CellType)
{
    switch (CellType) {
    case ctTextLinks:
        return Qt::AlignLeft;
    case ctTextZentriert:
        return Qt::AlignHCenter;
    default:
        // Relies on the order of TvzkCellType: a new type above ctZahlLeer is aligned left unless
        // it gets its own case.
        return CellType <= ctZahlLeer ? Qt::AlignRight : Qt::AlignLeft;
    }
}

void TvzkStringGridX::ClearGrid()
{
    FObjects.clear();
    clearContents();
    setColumnCount(1);
    setRowCount(1);
}

// Rows come before columns here, unlike in the cell methods. Grid is a widget, so a QApplication
// must exist before a sheet is made.
TvzkBlattObject::TvzkBlattObject(const QString &Name, const QString &Titel, int Rows, int Cols)
    : Name(Name), Titel(Titel)
{
    Grid.SetRowCount(Rows);
    Grid.SetColCount(Cols);
}

TvzkStringGridCellObj *TvzkBlattObject::SetCell(int Col, int Row, quint8 CellType, int Attribut, const QString &Text)
{
    if (Col < 0 || Col >= ColCount() || Row < 0 || Row >= RowCount())
        return nullptr;
    // The range check above keeps this call from raising the error. An existing object is reused
    // and keeps its colour, read-only flags and column type.
    TvzkStringGridCellObj *Obj = Grid.GetCellObj(Col, Row);
    if (!Obj) {
        auto Made = std::make_unique<TvzkStringGridCellObj>();
        Obj = Made.get();
        Grid.SetCellObj(Col, Row, std::move(Made));
    }
    Obj->CellType = CellType;
    Obj->Attribut = Attribut;
    Grid.SetCells(Col, Row, Text);
    return Obj;
}
