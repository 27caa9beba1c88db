/*
 * Sets up the pages of code-drawn reports and draws their header and footer lines. The
 * ReportWriter passed in carries the shared state: orientation, margins, unprintable edges, tabs,
 * font and position. Order matters: ApplyPrinterOffsets stores the edges, then SetupReportPage
 * derives margins, tab and frame from them, so changed edges need a new set-up. PrintAtTop and
 * PrintFooterLine put back the position, font or tabs they borrow, so that the report's body goes
 * on where it was.
 */
#include "ReportTools.h"

#include "ReportWriter.h"
#include "vz7_date.h"
#include "vz7_str.h"

#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>

namespace {

// Needs orientation and margins set beforehand, as the tab's start and width are read from them.
void OneFullWidthTab(ReportWriter &Report)
{
    Report.ClearTabs();
    Report.SetTab(qMax(Report.LeftMargin, Report.OffsetLeft), TabJustify::Left, GetPrintableWidth(Report));
}

}  // namespace

void PageSetupStandard(ReportWriter &Report)
{
    Report.LeftMargin = 20;
    Report.RightMargin = 20;
    Report.TopMargin = 10;
    Report.BottomMargin = 10;
    OneFullWidthTab(Report);
}

void PageSetupHochformat(ReportWriter &Report)
{
    Report.SetOrientation(ReportOrientation::Portrait);
    PageSetupStandard(Report);
}

void PageSetupQuerformat(ReportWriter &Report)
{
    Report.SetOrientation(ReportOrientation::Landscape);
    // The 2 mm keep the margin clear of the unprintable edge: with OffsetTop 19 the top margin
    // becomes 21, with 4 it is 20.
    Report.TopMargin = qMax(Report.OffsetTop + 2, 20.0);
    Report.LeftMargin = qMax(Report.OffsetLeft + 2, 5.0);
    Report.RightMargin = qMax(Report.OffsetRight + 2, 5.0);
    Report.BottomMargin = qMax(Report.OffsetBottom + 2, 10.0);
    OneFullWidthTab(Report);
}

double GetPrintableWidth(const ReportWriter &Report)
{
    // On each side the larger value counts: a page 210 wide with margins of 20, a left edge of 4
    // and a right edge of 25 leaves 210 - 25 - 20 = 165.
    return Report.PageWidth() - qMax(Report.RightMargin, Report.OffsetRight)
           - qMax(Report.LeftMargin, Report.OffsetLeft);
}

void ApplyPrinterOffsets(ReportWriter &Report)
{
    const QPrinterInfo Info = QPrinterInfo::defaultPrinter();
    QMarginsF Edges;
    if (!Info.isNull()) {
        const QPrinter Printer(Info, QPrinter::HighResolution);
        QPageLayout Layout = Printer.pageLayout();
        // Must precede minimumMargins(), which answers in the layout's current units.
        Layout.setUnits(QPageLayout::Millimeter);
        Edges = Layout.minimumMargins();
    }
    Report.OffsetLeft = Edges.left();
    Report.OffsetTop = Edges.top();
    Report.OffsetRight = Edges.right();
    Report.OffsetBottom = Edges.bottom();
}

ReportPageFrame SetupReportPage(ReportWriter &Report)
{
    if (Report.Orientation() == ReportOrientation::Landscape)
        PageSetupQuerformat(Report);
    else
        PageSetupHochformat(Report);
    ReportPageFrame Frame;
    Frame.PrintWidth = GetPrintableWidth(Report);
    // With a top margin of 10, lines of 4 and an edge of 5, two lines up would be 2, so the header
    // starts at 5.
    Frame.HeaderTop = qMax(Report.TopMargin - 2 * Report.LineHeight(), Report.OffsetTop);
    Frame.FooterTop = Report.PageHeight() - Report.OffsetBottom;
    return Frame;
}

void PrintAtTop(ReportWriter &Report, double Top, const std::function<void()> &Draw)
{
    const ReportFont Font = Report.Font();
    const double X = Report.XPos;
    const double Y = Report.YPos;
    Report.GotoXY(Report.LeftMargin, Top);
    Draw();
    Report.SetFont(Font);
    Report.GotoXY(X, Y);
}

QString ExpandReportText(const ReportWriter &Report, const QString &Text)
{
    QString Result = StrReplaceAll(Text, QStringLiteral("&s"), QString::number(Report.CurrentPage()));
    if (Result.contains(QStringLiteral("&d")))
        Result = StrReplaceAll(Result, QStringLiteral("&d"), DateToStrOrEmpty(GetSystemdatum()));
    if (Result.contains(QStringLiteral("&z")))
        Result = StrReplaceAll(Result, QStringLiteral("&z"), DateTimeToStrOrEmpty(GetSystemdatumNow()));
    return Result;
}

void PrintFooterLine(ReportWriter &Report, const QString &Left, const QString &Middle, const QString &Right)
{
    const QList<ReportTab> Saved = Report.Tabs();
    const double Third = GetPrintableWidth(Report) / 3;
    Report.ClearTabs();
    Report.SetTab(qMax(Report.LeftMargin, Report.OffsetLeft), TabJustify::Left, Third);
    Report.SetTab(ReportWriter::NA, TabJustify::Center, Third);
    Report.SetTab(ReportWriter::NA, TabJustify::Right, GetPrintableWidth(Report) - 2 * Third);
    Report.PrintTab(ExpandReportText(Report, Left));
    Report.PrintTab(ExpandReportText(Report, Middle));
    Report.PrintTab(ExpandReportText(Report, Right));
    Report.NewLine();
    Report.SetTabs(Saved);
}
