#pragma once

#include <QString>

#include <functional>

class ReportWriter;

// The page set-ups and drawing routines that the program's code-drawn reports share. All
// lengths are millimetres.

// Millimetres; margins left 20, right 20, top 10, bottom 10; one left-justified tab as wide
// as the printable width.
void PageSetupStandard(ReportWriter &Report);
// Portrait, then PageSetupStandard.
void PageSetupHochformat(ReportWriter &Report);
// Landscape; margins top max(top edge + 2, 20), left max(left edge + 2, 5), right max(right
// edge + 2, 5), bottom max(bottom edge + 2, 10) (edges: the printer's unprintable ones); one
// full-width left tab.
void PageSetupQuerformat(ReportWriter &Report);
// Page width less max(right margin, right edge) less max(left margin, left edge).
double GetPrintableWidth(const ReportWriter &Report);
// The printer's unprintable edges of the system's default printer (0 without one).
void ApplyPrinterOffsets(ReportWriter &Report);

// Where the header and the footer of a code-drawn report lie on its pages.
struct ReportPageFrame {
    double PrintWidth = 0;
    double HeaderTop = 0;  // two lines above the top margin, not above the top edge
    double FooterTop = 0;  // the bottom edge
};
// PageSetupQuerformat or PageSetupHochformat by the report's orientation; then the frame.
ReportPageFrame SetupReportPage(ReportWriter &Report);
// Draw run at the left margin at Top; the font and the position are restored afterwards.
void PrintAtTop(ReportWriter &Report, double Top, const std::function<void()> &Draw);

// Text with "&s" replaced by the current page number, "&d" by the working date and "&z" by
// the working date with the current time.
QString ExpandReportText(const ReportWriter &Report, const QString &Text);
// One footer line at the current line in three tab columns of a third of the printable width
// each (the last takes the rest), left-justified, centred and right-justified, without lines
// and margins; each text expanded (ExpandReportText); then a new line. The tabs are
// restored afterwards.
void PrintFooterLine(ReportWriter &Report, const QString &Left, const QString &Middle, const QString &Right);
