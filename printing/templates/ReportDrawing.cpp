/*
 * Drawing helpers shared by report templates: tab rows, title bars, frames, memo texts, bullets
 * and pen handling, plus the conversion of a report file to PDF. They work directly on the
 * ReportWriter passed in, whose margins, offsets and current position decide where things land.
 * Helpers that need another font, brush or tab set for a moment save the caller's first and
 * restore it at the end. PageSetupLabel is different: its orientation, margins and tab are meant
 * to stay.
 */
#include "ReportDrawing.h"

#include "FbField.h"
#include "vz7_sys.h"

#include <QFile>

namespace {

void SetThreeTabs(ReportWriter &Report, double Left, double Width, bool Framed, int Shade)
{
    // The middle column takes Width less two thirds, so the three add up to exactly Width.
    const double Third = Width / 3;
    const double Margin = Framed ? 5 : 0;
    // Each column draws only its outer sides, so the three cells form one box without inner lines.
    // Unframed, the lines and the margin become 0 while the shade still applies.
    const auto Lines = [Framed](int Value) { return Framed ? Value : 0; };
    Report.ClearTabs();
    Report.SetTab(Left, TabJustify::Left, Third, Margin, Lines(BoxLineLeft | BoxLineTop | BoxLineBottom), Shade);
    Report.SetTab(ReportWriter::NA, TabJustify::Center, Width - 2 * Third, Margin, Lines(BoxLineTop | BoxLineBottom),
                  Shade);
    Report.SetTab(ReportWriter::NA, TabJustify::Right, Third, Margin, Lines(BoxLineRight | BoxLineTop | BoxLineBottom),
                  Shade);
}

double PrintableLeft(const ReportWriter &Report)
{
    // The margin counts only where it lies inside the printable area; otherwise the printer's
    // offset wins.
    return qMax(Report.LeftMargin, Report.OffsetLeft);
}

// Prints Text at size 12 and then restores the font. An empty FontName keeps the current typeface
// and changes only the size.
void GlyphBullet(ReportWriter &Report, const QString &FontName, const QString &Text)
{
    const ReportFont Saved = Report.Font();
    ReportFont Font = Saved;
    if (!FontName.isEmpty())
        Font.Name = InstalledFontName(FontName);
    Font.Size = 12;
    Report.SetFont(Font);
    Report.Print(Text);
    Report.SetFont(Saved);
}

}  // namespace

void PageSetupLabel(ReportWriter &Report)
{
    Report.SetOrientation(ReportOrientation::Portrait);
    Report.LeftMargin = Report.OffsetLeft;
    Report.TopMargin = Report.OffsetTop;
    Report.RightMargin = Report.OffsetRight + 1;
    Report.BottomMargin = Report.OffsetBottom + 0.25;
    Report.ClearTabs();
    // Has to follow the margins, because PrintableLeft reads LeftMargin.
    Report.SetTab(PrintableLeft(Report), TabJustify::Left, GetPrintableWidth(Report));
}

double RemainingLineWidth(const ReportWriter &Report)
{
    // The larger of margin and offset bounds the line. On a page 210 wide with margin 10, offset 5
    // and XPos 150, 50 remain; past the bound the result is negative.
    return Report.PageWidth() - qMax(Report.RightMargin, Report.OffsetRight) - Report.XPos;
}

void FitTextToWidth(const ReportWriter &Report, const QString &Text, QString &Result, double Width)
{
    Result = Report.FitText(Text, Width);
}

int PreviewZoomFactor(const ReportWriter &Report, int ScreenHeight)
{
    // Portrait needs the taller screen: at a screen height of 1080 a portrait report opens at 80
    // percent, a landscape one at 100.
    const int Limit = Report.Orientation() == ReportOrientation::Portrait ? 1200 : 1000;
    return ScreenHeight < Limit ? 80 : 100;
}

TabJustify TabJustifyFromLetter(const QString &Text)
{
    // Only the first letter counts, in either case: "r" gives right and "Zentriert" centre, while
    // an empty or other text falls back to left.
    const QString Letter = Text.left(1).toUpper();
    if (Letter == u"R")
        return TabJustify::Right;
    if (Letter == u"Z")
        return TabJustify::Center;
    return TabJustify::Left;
}

int TabBoxLinesFromLetters(const QString &Text)
{
    // The letters may stand in any order and case: "ul" gives the bottom and left lines, an empty
    // text gives 0.
    const QString Upper = Text.toUpper();
    int Result = 0;
    if (Upper.contains(u'L'))
        Result |= BoxLineLeft;
    if (Upper.contains(u'R'))
        Result |= BoxLineRight;
    if (Upper.contains(u'O'))
        Result |= BoxLineTop;
    if (Upper.contains(u'U'))
        Result |= BoxLineBottom;
    return Result;
}

void DrawSheetFrame(ReportWriter &Report)
{
    // The brush is saved because the frame is drawn with an invalid QColor in its place, and the
    // caller's fill colour must survive.
    const QColor Brush = Report.BrushColor();
    Report.SetBrush(QColor());
    Report.Rectangle(Report.OffsetLeft, Report.OffsetTop, Report.PageWidth() - Report.OffsetRight,
                     Report.PageHeight() - Report.OffsetBottom);
    Report.SetBrush(Brush);
}

void DrawA6Frames(ReportWriter &Report)
{
    const double Left = Report.OffsetLeft;
    const double Top = Report.OffsetTop;
    const double Right = Report.PageWidth() - Report.OffsetRight;
    const double Bottom = Report.PageHeight() - Report.OffsetBottom;
    // Neighbouring boxes share the edges at MidX and MidY, so there is no gap between them.
    const double MidX = Right / 2;
    const double MidY = Bottom / 2;
    const QColor Brush = Report.BrushColor();
    Report.SetBrush(QColor());
    Report.Rectangle(Left, Top, MidX, MidY);
    Report.Rectangle(Left, MidY, MidX, Bottom);
    Report.Rectangle(MidX, Top, Right, MidY);
    Report.Rectangle(MidX, MidY, Right, Bottom);
    Report.SetBrush(Brush);
}

void DrawMarginFrame(ReportWriter &Report)
{
    const QColor Brush = Report.BrushColor();
    Report.SetBrush(QColor());
    // Follows the margins of the report, whereas DrawSheetFrame follows the printer's offsets.
    Report.Rectangle(Report.LeftMargin, Report.TopMargin, Report.PageWidth() - Report.RightMargin,
                     Report.PageHeight() - Report.BottomMargin);
    Report.SetBrush(Brush);
}

void FillSectionHatched(ReportWriter &Report, const QColor &Color)
{
    Report.HatchRect(Report.LeftMargin, Report.TopMargin, Report.PageWidth() - Report.RightMargin,
                     Report.PageHeight() - Report.BottomMargin, Color);
}

// Use in pairs with RestorePen around code that changes the pen.
void SavePen(const ReportWriter &Report, ReportPen &Pen)
{
    Pen = ReportPen{Report.PenColor(), Report.PenWidth(), Report.PenDotted()};
}

void RestorePen(ReportWriter &Report, const ReportPen &Pen)
{
    Report.SetPen(Pen.Color, Pen.Width);
    // The dotted state is not part of SetPen's arguments and needs its own call.
    Report.SetPenDotted(Pen.Dotted);
}

double DevicePixelsToMm(int Pixels)
{
    // Counts 300 pixels to the inch, so 3 pixels give 0.254 mm. Zero or less gives a thin line of
    // 0.1 mm instead of no width.
    return Pixels <= 0 ? 0.1 : Pixels * 25.4 / 300;
}

void PrintTextAt(ReportWriter &Report, const QString &Text, TabJustify Justify, double X, double Y, double Angle)
{
    // Turned text extends across X by its line height and not by its length, so that is what the
    // justification shifts by. Unturned text 30 wide at X 100 starts at 85 when centred and at 70
    // when right-justified.
    const double Shift = Angle != 0 ? Report.LineHeight() : Report.TextWidth(Text);
    double Left = X;
    if (Justify == TabJustify::Center)
        Left = X - Shift / 2;
    else if (Justify == TabJustify::Right)
        Left = X - Shift;
    if (Angle != 0) {
        Report.PrintRotated(Text, Left, Y, Angle);
        return;
    }
    Report.GotoXY(Left, Y);
    Report.Print(Text);
}

void PrintThreeColumns(ReportWriter &Report, const QString &Left, const QString &Middle, const QString &Right)
{
    // A copy, since ClearTabs below empties the report's own list.
    const QList<ReportTab> Saved = Report.Tabs();
    const double Width = GetPrintableWidth(Report);
    Report.ClearTabs();
    Report.SetTab(PrintableLeft(Report), TabJustify::Left, Width / 3, 5);
    Report.SetTab(ReportWriter::NA, TabJustify::Center, Width - 2 * (Width / 3), 5);
    Report.SetTab(ReportWriter::NA, TabJustify::Right, Width / 3, 5);
    Report.PrintTab(Left);
    Report.PrintTab(Middle);
    Report.PrintTab(Right);
    Report.NewLine();
    Report.SetTabs(Saved);
}

void PrintTitleBarSized(ReportWriter &Report, const QString &Text, bool Framed, int Shade, double Width, double Size)
{
    const QList<ReportTab> SavedTabs = Report.Tabs();
    const ReportFont SavedFont = Report.Font();
    SetThreeTabs(Report, PrintableLeft(Report), Width, Framed, Shade);
    Report.SetFont(SavedFont.Name, Size);
    const QStringList Cells = Text.trimmed().split(u'\t');
    // Always prints three cells, so that the frame and shade reach the right edge. "A", a tab and
    // "B" fill the first two and leave the third blank; parts after the third are dropped.
    for (int i = 0; i < 3; ++i)
        Report.PrintTab(i < Cells.size() ? Cells.at(i) : QString());
    Report.NewLine();
    Report.SetFont(SavedFont);
    Report.SetTabs(SavedTabs);
}

void PrintTitleBar(ReportWriter &Report, const QString &Text, bool Framed, int Shade)
{
    PrintTitleBarSized(Report, Text, Framed, Shade, GetPrintableWidth(Report), 16);
}

void PrintTitleBar14(ReportWriter &Report, const QString &Text, bool Framed, int Shade)
{
    PrintTitleBarSized(Report, Text, Framed, Shade, GetPrintableWidth(Report), 14);
}

void PrintMemoText(ReportWriter &Report, const QString &Text, int Column, int Span)
{
    double Left = PrintableLeft(Report);
    double Right = Report.PageWidth() - qMax(Report.OffsetRight, Report.RightMargin);
    const QList<ReportTab> &Tabs = Report.Tabs();
    double ColumnWidth = 0;
    // Column counts from 1. A column outside the tab list or without a width leaves the full
    // printable width in force and ColumnWidth at 0.
    if (Column >= 1 && Column <= Tabs.size() && Tabs.at(Column - 1).Width > 0) {
        Left = Tabs.at(Column - 1).Left;
        ColumnWidth = Tabs.at(Column - 1).Width;
        Right = Left + ColumnWidth;
    }
    // A tab character would otherwise stand in the running text, where columns have no meaning.
    QString Padded = QString(Text).replace(u'\t', u' ');
    if (Span > 0) {
        // Spaces are added until the text is as wide as one "m" plus Span - 1 columns: with an "m"
        // of 3, Span 3 and columns of 40, up to at least 83. Text already that wide is left as it
        // is.
        const double Target = Report.TextWidth(QStringLiteral("m")) + (Span - 1) * ColumnWidth;
        while (Report.TextWidth(Padded) < Target)
            Padded += u' ';
    }
    Report.PrintMemo(Padded, Left, Right);
}

void PrintMemoTextPlain(ReportWriter &Report, const QString &Text)
{
    // Column 1 without padding.
    PrintMemoText(Report, Text, 1, 0);
}

void PrintMemoField(ReportWriter &Report, const FbField &Field)
{
    // A null or empty field prints nothing, so it takes no line in the report either.
    if (Field.isNull() || Field.asText().isEmpty())
        return;
    Report.PrintMemo(Field.asText().replace(u'\t', u' '), Report.LeftMargin, Report.PageWidth() - Report.RightMargin);
}

QString InstalledFontName(const QString &Name)
{
    // DejaVu Sans has the glyphs of the symbol fonts' bullets and boxes as Unicode characters.
    if (Name.compare(QLatin1String("Symbol"), Qt::CaseInsensitive) == 0
        || Name.startsWith(QLatin1String("Wingdings"), Qt::CaseInsensitive))
        return QStringLiteral("DejaVu Sans");
    // "Symbol" has to match as a whole, but "Wingdings" only as the beginning, so "Wingdings 2" is
    // replaced too. Other names pass unchanged.
    return Name;
}

// The characters are Unicode code points and not positions in the symbol fonts, so they rely on
// the replacement in InstalledFontName. Numbers 6 and 7 pass no font name and print in the current
// typeface.
void PrintGlyphBullet1(ReportWriter &Report) { GlyphBullet(Report, QStringLiteral("Wingdings"), QStringLiteral("\u2751 ")); }
void PrintGlyphBullet2(ReportWriter &Report) { GlyphBullet(Report, QStringLiteral("Symbol"), QStringLiteral("\u2297")); }
void PrintGlyphBullet3(ReportWriter &Report) { GlyphBullet(Report, QStringLiteral("Symbol"), QStringLiteral("\u00F7")); }
void PrintGlyphBullet4(ReportWriter &Report) { GlyphBullet(Report, QStringLiteral("Wingdings"), QStringLiteral("\u2612")); }
void PrintGlyphBullet5(ReportWriter &Report) { GlyphBullet(Report, QStringLiteral("Wingdings"), QStringLiteral("\u25FB")); }
void PrintGlyphBullet6(ReportWriter &Report) { GlyphBullet(Report, QString(), QStringLiteral("\u2022")); }
void PrintGlyphBullet7(ReportWriter &Report) { GlyphBullet(Report, QString(), QStringLiteral(" \u2022 ")); }

void PrintGlyphBullet(ReportWriter &Report, int Number)
{
    static void (*const Bullets[])(ReportWriter &) = {PrintGlyphBullet1, PrintGlyphBullet2, PrintGlyphBullet3,
                                                      PrintGlyphBullet4, PrintGlyphBullet5, PrintGlyphBullet6,
                                                      PrintGlyphBullet7};
    // Numbers start at 1 and the table at 0. The 7 is the length of the table and must change with
    // it; any other number prints nothing.
    if (Number >= 1 && Number <= 7)
        Bullets[Number - 1](Report);
}

bool NdrToPdf(const QString &ReportFile, const QString &PdfFile)
{
    // Checked first so that a missing file gives the user a message and the caller false, before
    // Load is tried.
    if (!QFile::exists(ReportFile)) {
        ShowFileNotFound(ReportFile);
        return false;
    }
    ReportDocument::Load(ReportFile).WritePdf(PdfFile);
    return true;
}
