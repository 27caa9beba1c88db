/*
 * Prints a grid as a table and shows the result in the preview. PrintGridView first copies the
 * grid, or a sample when there is none, into a GridTable, so the report callbacks work on plain
 * lists and not on the view. It then fixes page format, scale and footer position, runs the report
 * into a temporary file and opens the preview on it. The callbacks capture local variables by
 * reference, so Report.Execute has to run inside that method.
 */
#include "dm_FastReport.h"

#include "FbGridView.h"
#include "ReportTools.h"
#include "ReportWriter.h"
#include "SingleInstances.h"
#include "dm_Datenbank.h"
#include "jqn_RPVorschau.h"
#include "vz7_str_translit.h"
#include "vz7_sys_files.h"

#include <QFile>
#include <QHeaderView>

namespace {

constexpr int WideTable = 500;  // pixels of visible columns above which a table prints landscape
constexpr int CaptionShade = 10;

// The table as the grid shows it.
struct GridTable {
    QStringList Captions;
    QList<int> Widths;  // pixels
    QList<TabJustify> Justify;
    QList<QStringList> Rows;
    QStringList Footer;

    int Width() const
    {
        int Sum = 0;
        for (int Value : Widths)
            Sum += Value;
        return Sum;
    }
};

TabJustify JustifyOf(const QVariant &Alignment)
{
    // A model that gives no alignment yields 0 here and so ends up left-aligned. Vertical flags do
    // not disturb the bit tests: right plus vertically centred is still Right.
    const int Flags = Alignment.toInt();
    if (Flags & Qt::AlignRight)
        return TabJustify::Right;
    if (Flags & Qt::AlignHCenter)
        return TabJustify::Center;
    return TabJustify::Left;
}

GridTable ReadView(FbGridView &View)
{
    GridTable Table;
    QAbstractItemModel *Model = View.model();
    if (!Model)
        return Table;
    // The footer sums and the printed rows cover every row, not only those fetched so far.
    while (Model->canFetchMore({}))
        Model->fetchMore({});
    QList<int> Columns;
    const QHeaderView *Header = View.horizontalHeader();
    // Walks the columns by screen position and maps each to its model index, so columns the user
    // has moved print in the order shown and hidden ones are dropped.
    for (int Visual = 0; Visual < Header->count(); ++Visual) {
        const int Column = Header->logicalIndex(Visual);
        if (View.isColumnHidden(Column))
            continue;
        Columns << Column;
        // Semicolons in a header become single spaces: "Preis;;netto" turns into "Preis netto".
        Table.Captions << Model->headerData(Column, Qt::Horizontal).toString().split(u';', Qt::SkipEmptyParts).join(u' ');
        Table.Widths << View.columnWidth(Column);
        // The first row's alignment stands for the whole column; without rows there is no cell to
        // ask, so the column is left-aligned.
        Table.Justify << (Model->rowCount() > 0 ? JustifyOf(Model->index(0, Column).data(Qt::TextAlignmentRole))
                                                : TabJustify::Left);
        Table.Footer << View.FooterText(Column);
    }
    const QHeaderView *Rows = View.verticalHeader();
    for (int Visual = 0; Visual < Rows->count(); ++Visual) {
        const int Row = Rows->logicalIndex(Visual);
        if (View.isRowHidden(Row))
            continue;
        QStringList Cells;
        for (int Column : Columns)
            Cells << Model->index(Row, Column).data().toString();
        Table.Rows << Cells;
    }
    return Table;
}

// Without a grid: 10 rows by 6 columns and a sum row.
GridTable SampleTable()
{
    GridTable Table;
    for (int Column = 0; Column < 6; ++Column) {
        Table.Captions << QStringLiteral("Spalte_%1").arg(Column);
        Table.Widths << 100;
        Table.Justify << TabJustify::Left;
        Table.Footer << QStringLiteral("Summe: %1").arg(Column);
    }
    for (int Row = 0; Row < 10; ++Row) {
        QStringList Cells;
        for (int Column = 0; Column < 6; ++Column)
            Cells << QStringLiteral("Zelle: %1,%2").arg(Column).arg(Row);
        Table.Rows << Cells;
    }
    return Table;
}

QString ProgramTitle()
{
    const TDatenbank *Db = SingleInstance<TDatenbank>::find();
    return Db ? Db->GetProgrammTitel() : QString();
}

// One table row in tabs of the columns' widths scaled to the printable width.
void PrintRow(ReportWriter &Report, const GridTable &Table, const QStringList &Cells, double Scale, int Shade)
{
    Report.ClearTabs();
    for (int Column = 0; Column < Table.Widths.size(); ++Column) {
        // Only the first column gets an absolute position, the larger of margin and printer
        // offset; the others pass NA in its place.
        const double Left = Column == 0 ? qMax(Report.LeftMargin, Report.OffsetLeft) : ReportWriter::NA;
        Report.SetTab(Left, Table.Justify.at(Column), Table.Widths.at(Column) * Scale, 1, BoxLineAll, Shade);
    }
    for (const QString &Cell : Cells)
        Report.PrintTab(Cell);
    Report.NewLine();
}

}  // namespace

TdmFastReport::TdmFastReport()
{
    setObjectName(QStringLiteral("dmFastReport"));
}

TdmFastReport::~TdmFastReport() = default;

void TdmFastReport::PrintGridView(FbGridView *View, const QString &Title, int Orientation)
{
    const GridTable Table = View ? ReadView(*View) : SampleTable();
    FColumnCount = static_cast<int>(Table.Captions.size());
    FRowCount = static_cast<int>(Table.Rows.size()) + 1;
    // A shade of 10 percent gives a level of 0.9 for red, green and blue, the light grey kept as
    // the first cell's colour.
    const double Level = 1.0 - CaptionShade / 100.0;
    FFirstCellColor = QColor::fromRgbF(Level, Level, Level);

    // 2 forces landscape and 1 portrait; with other values the width decides. The sample's six
    // columns of 100 pixels make 600, above the limit of 500, so it prints landscape.
    const bool Landscape = Orientation == 2 || (Orientation != 1 && Table.Width() > WideTable);
    QString Heading = Title;
    Heading.replace(u'[', u'(').replace(u']', u')');
    const QString FooterMiddle = ProgramTitle();

    ReportWriter Report;
    Report.Title = SafeFileName(Heading);
    Report.FileName = GetTempFileWithExt(QStringLiteral(".vzkReport"));
    ApplyPrinterOffsets(Report);
    if (Landscape)
        PageSetupQuerformat(Report);
    else
        PageSetupHochformat(Report);
    const double PrintWidth = GetPrintableWidth(Report);
    // Columns keep their proportions and fill the line: 100 and 300 pixels on a printable width of
    // 180 give 0.45, hence 45 and 135. A table without width uses 1 to avoid dividing by zero.
    const double Scale = Table.Width() > 0 ? PrintWidth / Table.Width() : 1;
    const double Left = qMax(Report.LeftMargin, Report.OffsetLeft);

    Report.SetFont(QStringLiteral("Arial"), 8);
    // Must be computed before BottomMargin is enlarged below. With page height 297, margin 10 and
    // line height 4 it is 283, and the new margin becomes 18.
    const double FooterTop = Report.PageHeight() - qMax(Report.BottomMargin, Report.OffsetBottom) - Report.LineHeight();
    // The body ends two footer lines above the footer.
    Report.BottomMargin = Report.PageHeight() - FooterTop + Report.LineHeight();

    Report.OnPrintHeader = [&](ReportWriter &R) {
        // The heading appears on the first page only, while the caption row is repeated on each
        // page.
        if (R.CurrentPage() == 1) {
            R.SetFont(QStringLiteral("Arial"), 12);
            R.SetBold(true);
            R.PrintMemo(Heading, Left, Left + PrintWidth);
            R.NewLine();
        }
        R.SetFont(QStringLiteral("Arial"), 9);
        R.SetBold(true);
        PrintRow(R, Table, Table.Captions, Scale, CaptionShade);
        R.SetBold(false);
    };
    Report.OnPrint = [&](ReportWriter &R) {
        for (const QStringList &Cells : Table.Rows) {
            if (R.LinesLeft() < 1)
                R.NewPage();
            PrintRow(R, Table, Cells, Scale, 0);
        }
        // The last body row may have used up the page, so the sum row needs its own check.
        if (R.LinesLeft() < 1)
            R.NewPage();
        PrintRow(R, Table, Table.Footer, Scale, CaptionShade);
    };
    Report.OnPrintFooter = [&](ReportWriter &R) {
        // Font and position are saved and put back at the end, so that the footer's smaller font
        // and fixed position do not carry over into what is printed next.
        const ReportFont Font = R.Font();
        const double Y = R.YPos;
        R.SetFont(QStringLiteral("Arial"), 8);
        R.SetBold(false);
        R.YPos = FooterTop;
        PrintFooterLine(R, QStringLiteral("&d"), FooterMiddle, QStringLiteral("Seite &s"));
        R.SetFont(Font);
        R.YPos = Y;
    };

    // Declared before the preview dialog and therefore destroyed after it: the file exists as long
    // as the dialog may read it, and it is also removed when Execute throws.
    struct RemoveFile {
        QString Name;
        ~RemoveFile() { QFile::remove(Name); }
    } Temporary{Report.FileName};
    Report.Execute();

    TVorschauDlg Vorschau(this);
    Vorschau.FileName = Report.FileName;
    Vorschau.Caption = Heading;
    Vorschau.Execute();
}

TdmFastReport &dmFastReport()
{
    return SingleInstance<TdmFastReport>::get();
}
