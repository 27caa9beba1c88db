// The printed list of the in-memory grid editor: the grid's visible columns scaled to the
// printable width, the rows of mem, a summary row and a footer, shown in the preview.

#include "dcxMemBrowserEingabe.h"

#include "FbFieldText.h"
#include "FbGridView.h"
#include "ReportTools.h"
#include "ReportWriter.h"
#include "jqn_MemData.h"
#include "jqn_RPVorschau.h"
#include "vz7_BrowserCxGridFrame.h"
#include "vz7_str_translit.h"
#include "vz7_sys_files.h"

#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QScopeGuard>
#include <QScreen>

namespace {

// The maker's notice at the left of every page's footer.
const QString kHerstellerHinweis = QStringLiteral("Erstellt mit Orgadesk");

// Tests single bits, so vertical flags in the same value do no harm. Anything neither right nor
// centred prints left.
TabJustify JustifyOf(Qt::Alignment Alignment)
{
    if (Alignment & Qt::AlignRight)
        return TabJustify::Right;
    if (Alignment & Qt::AlignHCenter)
        return TabJustify::Center;
    return TabJustify::Left;
}

}  // namespace

void Td_cxMemBrowserEingabe::ax_DruckExecute()
{
    Drucken(false);
}

void Td_cxMemBrowserEingabe::ax_DruckQuerExecute()
{
    Drucken(true);
}

// FQuer has to be set before Execute, because RPBeforePrint picks the page setup and RPAfterPrint
// the zoom by it. PreviewAfterPrint is set to true for each print, so a descendant that wants to
// print directly clears it in a hook during the run, such as InitPrint. The grid gets the focus
// back even when CanPrint refuses.
void Td_cxMemBrowserEingabe::Drucken(bool Quer)
{
    if (CanPrint()) {
        PreviewAfterPrint = true;
        FQuer = Quer;
        RP->SetOrientation(Quer ? ReportOrientation::Landscape : ReportOrientation::Portrait);
        RP->Execute();
    }
    gv->setFocus();
}

// Prepares one run. The page setup has to come before the measurements, since width, height and
// margins depend on the orientation.
void Td_cxMemBrowserEingabe::RPBeforePrint(ReportWriter &Report)
{
    ReportFile = GetTempFileWithExt(QStringLiteral(".vzkReport"));
    Report.FileName = ReportFile;
    ApplyPrinterOffsets(Report);
    if (FQuer)
        PageSetupQuerformat(Report);
    else
        PageSetupHochformat(Report);
    PrintWidth = GetPrintableWidth(Report);
    // Two lines above the top margin, but not above the area the printer can reach. With a margin
    // of 20, a line height of 4 and an offset of 5 this is 12; with a margin of 10 the offset wins
    // and it is 5.
    HeaderTop = qMax(Report.TopMargin - 2 * Report.LineHeight(), Report.OffsetTop);
    FooterTop = Report.PageHeight() - Report.OffsetBottom;
    int width = 0;
    for (const int column : VisibleColumns())
        width += gv->columnWidth(column);
    // Stretches or shrinks the visible columns to fill the printable width. Columns of 200 and 400
    // pixels on a width of 180 give 0.3, so they print 60 and 120 wide. Without a visible column
    // the 1 avoids a division by zero.
    FColumnScale = width > 0 ? PrintWidth / width : 1;
    // Called before the title is read, so an override can set its own DruckTitel.
    InitPrint();
    Report.Title = SafeFileName(FDruckTitel);
}

void Td_cxMemBrowserEingabe::PrintHeader(ReportWriter &Report)
{
    // Saved and put back below, so the small header font does not carry over into headings and
    // rows.
    const ReportFont font = Report.Font();
    Report.SetFont(QStringLiteral("Arial"), 8);
    Report.GotoXY(Report.LeftMargin, HeaderTop);
    PrintFooterLine(Report, windowTitle(), QString(), QStringLiteral("&d"));
    Report.SetFont(font);
    PrintColumnHeadings(Report);
    SetRowTabs(Report, BoxLineTop | BoxLineBottom, 0);
}

void Td_cxMemBrowserEingabe::PrintColumnHeadings(ReportWriter &Report)
{
    const FbTableModel *model = gv->TableModel();
    const QList<int> columns = VisibleColumns();
    QList<QStringList> titles;
    int lines = 1;
    for (const int column : columns) {
        // The caption in FColumns still has its line breaks, whereas the model's copy has them
        // replaced by semicolons. The model's header text serves columns that have no caption
        // there.
        const QString caption = column < FColumns.size() && !FColumns.at(column).caption.isEmpty()
            ? FColumns.at(column).caption
            : model->headerData(column, Qt::Horizontal).toString();
        titles.append(TitleLines(caption));
        lines = qMax(lines, static_cast<int>(titles.last().size()));
    }
    for (int line = 0; line < lines; ++line) {
        // Only the outer lines are drawn, so a title of several lines looks like one box: of three
        // lines the first gets the top line, the second none, the third the bottom line. A single
        // line gets both.
        int flags = 0;
        if (line == 0)
            flags |= BoxLineTop;
        if (line == lines - 1)
            flags |= BoxLineBottom;
        SetRowTabs(Report, flags, 10);
        // value() gives an empty string past the end of a shorter title, so each column still
        // prints its cell and the later ones stay in place.
        for (const QStringList &title : std::as_const(titles))
            Report.PrintTab(title.value(line));
        Report.NewLine();
    }
}

// Replaces all tabs. The cells printed next have to follow the order of VisibleColumns, one
// PrintTab for each tab.
void Td_cxMemBrowserEingabe::SetRowTabs(ReportWriter &Report, int Flags, int Shade)
{
    Report.ClearTabs();
    for (const int column : VisibleColumns()) {
        Report.SetTab(ReportWriter::NA, JustifyOf(FTitleAlignments.value(column, Qt::AlignLeft)),
                      gv->columnWidth(column) * FColumnScale, 1, Flags | BoxLineLeft | BoxLineRight, Shade);
    }
}

// A column without a field prints empty. A text function of the column takes precedence over its
// display format.
QString Td_cxMemBrowserEingabe::CellText(int Row, int Column) const
{
    const FbTableModel *model = gv->TableModel();
    const int field = model->fieldIndex(Column);
    if (field < 0)
        return QString();
    const FbColumnDesc &desc = model->columnDesc(Column);
    const FbField value = mem->rowField(Row, field);
    return desc.text ? desc.text(value) : FbFieldText::display(value, desc.displayFormat);
}

void Td_cxMemBrowserEingabe::PrintBody(ReportWriter &Report)
{
    const QList<int> columns = VisibleColumns();
    for (int row = 0; row < mem->recordCount(); ++row) {
        // Keeps room for the row and one more line, so the summary row is not parted from the last
        // record.
        if (Report.LinesLeft() < 2)
            Report.NewPage();
        // Set again for each row, because a new page prints the headings and leaves their tabs
        // behind.
        SetRowTabs(Report, RowFrame, 0);
        for (const int column : columns)
            Report.PrintTab(CellText(row, column));
        Report.NewLine();
    }
    // Also printed when mem has no records; the list then consists of headings and this row.
    SetRowTabs(Report, BoxLineAll, 10);
    for (const int column : columns) {
        QString summary;
        GetFooterSummaryText(gv, column, summary);
        // Line breaks in a summary become spaces, as the row is one line high.
        Report.PrintTab(TitleLines(summary).join(u' '));
    }
    Report.NewLine();
}

void Td_cxMemBrowserEingabe::PrintFooter(ReportWriter &Report)
{
    Report.SetFont(QStringLiteral("Arial"), 8);
    // The line ends where the printer's printable area ends.
    Report.GotoXY(Report.LeftMargin, FooterTop - Report.LineHeight());
    PrintFooterLine(Report, kHerstellerHinweis, QStringLiteral("&z"), QStringLiteral("&s"));
}

void Td_cxMemBrowserEingabe::RPAfterPrint(ReportWriter &)
{
    // The guard removes the temporary file on every way out, an exception included. It runs after
    // the preview or the printing has returned, so the file is there while they use it.
    const auto removeFile = qScopeGuard([this] { QFile::remove(ReportFile); });
    AfterPrint();
    Vorschau->FileName = ReportFile;
    // On screens higher than 1000 pixels the zoom is 100 for landscape and 80 for portrait; on
    // smaller ones it is left as it was.
    if (const QScreen *screen = QGuiApplication::primaryScreen(); screen && screen->geometry().height() > 1000)
        Vorschau->SetZoomFactor(FQuer ? 100 : 80);
    if (PreviewAfterPrint)
        Vorschau->Execute();
    else
        Vorschau->Print();
}

// The handlers read the caption when they are called, so a title set after the constructor is
// used. The mail gets the file name without an extension, the save dialog the full path with
// ".pdf".
void Td_cxMemBrowserEingabe::InitVorschau()
{
    Vorschau->OnInitSaveDlg = [this](QObject *, QFileDialog &SaveDlg) {
        SaveDlg.selectFile(DokumentenDatei(QStringLiteral(".pdf")));
    };
    Vorschau->OnInitEMail = [this](QObject *, QString &, QString &, QString &aSubject, QString &,
                                   QString &aDateiName) {
        aSubject = windowTitle();
        aDateiName = SafeFileName(windowTitle());
    };
}
