#pragma once

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <QFontMetricsF>

#include <QHash>

#include <functional>
#include <memory>
#include <optional>

class QImage;
class QPagedPaintDevice;
class QPainter;

// The program's code-drawn reports: a ReportWriter runs a report's events and records what
// they draw as pages (ReportDocument), which are written to a report file, read back, shown,
// printed and written as PDF. Every length is in millimetres, measured from the top left
// corner of the sheet.

enum class ReportOrientation { Portrait, Landscape };
enum class TabJustify { Left, Center, Right };

// The box lines of a tab cell, combined as flags.
enum ReportBoxLine { BoxLineLeft = 1, BoxLineRight = 2, BoxLineTop = 4, BoxLineBottom = 8, BoxLineAll = 15 };

struct ReportFont {
    QString Name = QStringLiteral("Arial");
    double Size = 10;  // points
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    QColor Color = Qt::black;

    bool operator==(const ReportFont &) const = default;
};

// One tab column of the current line.
struct ReportTab {
    double Left = 0;
    double Width = 0;
    TabJustify Justify = TabJustify::Left;
    double Margin = 0;  // inner margin left and right of the text
    int BoxLines = 0;   // ReportBoxLine flags
    int Shade = 0;      // grey fill in percent (0 none, 100 black)
};

// One drawing of a page. Text is drawn into Rect with the alignment (Qt::Alignment), turned
// by Angle degrees counter-clockwise about Rect's top left; a line runs from Rect's top left to
// its bottom right; a box is Rect, filled with Brush when valid (cross-hatched in Brush when
// Hatched); a picture (Image, PNG bytes) is stretched into Rect.
struct ReportItem {
    enum class Kind : quint8 { Text, Line, Box, Image };

    Kind kind = Kind::Text;
    QRectF Rect;
    QString Text;
    ReportFont Font;
    int Alignment = 0;
    bool Clip = false;  // text cut at Rect
    QColor Pen;         // invalid: no outline
    double PenWidth = 0;
    QColor Brush;       // invalid: not filled
    double Angle = 0;
    bool Dotted = false;  // the line or outline is dotted
    bool Hatched = false;
    QByteArray Picture;

    bool operator==(const ReportItem &) const = default;
};

struct ReportPage {
    double Width = 210;
    double Height = 297;
    QList<ReportItem> Items;  // in drawing order

    ReportOrientation Orientation() const
    {
        return Width > Height ? ReportOrientation::Landscape : ReportOrientation::Portrait;
    }
    // The texts of the page in drawing order.
    QStringList Texts() const;

    bool operator==(const ReportPage &) const = default;
};

// The recorded pages of a report and what can be done with them.
class ReportDocument {
public:
    QString Title;
    QList<ReportPage> Pages;

    int PageCount() const { return static_cast<int>(Pages.size()); }

    // Writes the pages as a report file (our own page stream); EFileError when it cannot.
    void Save(const QString &FileName) const;
    // Reads a report file; EFileError when it is missing, unreadable or no report file.
    static ReportDocument Load(const QString &FileName);

    // Draws page Index (0-based) with Painter, DotsPerMm device pixels to the millimetre,
    // the sheet's top left corner at Origin (device pixels).
    void RenderPage(QPainter &Painter, int Index, double DotsPerMm, QPointF Origin = {}) const;
    // Page Index as a white image at Zoom percent of its size on a screen of ScreenDpi.
    QImage PageImage(int Index, double Zoom = 100, double ScreenDpi = 96) const;
    // Prints pages First to Last (1-based, clamped to the pages there are; Last below 1: to
    // the end) Copies times on Device, each sheet in its page's orientation and placed on the
    // paper as recorded, whatever margins the device keeps. Nothing when there is no page in
    // the range; EFileError when the device cannot be painted on.
    void Print(QPagedPaintDevice &Device, int First = 1, int Last = -1, int Copies = 1) const;
    // Writes every page to a PDF file; EFileError when it cannot be written.
    void WritePdf(const QString &FileName) const;

    bool operator==(const ReportDocument &) const = default;
};

// Runs a report and records its pages. Execute runs the events in this order:
//   OnBeforePrint; the first page begins; OnPrint (the body); the last page ends; the pages
//   are written to FileName (when set); OnAfterPrint.
// Each page begins with OnNewPage, then OnPrintHeader (cursor at the top margin, first
// tab), and ends with OnPrintFooter. The body begins further pages with NewPage.
//
// The cursor: YPos is the top of the current line, XPos the position within it; a line is
// LineHeight high (the current font's line spacing). Printing never moves YPos; NewLine does.
class ReportWriter {
public:
    using Event = std::function<void(ReportWriter &)>;

    ReportWriter();

    // --- Report ---
    QString Title;     // the report's title (the printed document's name)
    QString FileName;  // report file written by Execute; empty: pages only kept
    Event OnBeforePrint, OnPrint, OnNewPage, OnPrintHeader, OnPrintFooter, OnAfterPrint;

    // Runs the report (above); the pages of an earlier run are dropped. A failure of an event
    // leaves the report unfinished and nothing written.
    void Execute();
    // The pages recorded by the last run (or the one running).
    const ReportDocument &Document() const { return FDocument; }
    // True while Execute runs.
    bool Printing() const { return FPrinting; }

    // --- Sheet (A4) ---
    ReportOrientation Orientation() const { return FOrientation; }
    // Takes effect with the next page that begins.
    void SetOrientation(ReportOrientation Value) { FOrientation = Value; }
    double PageWidth() const;
    double PageHeight() const;
    double LeftMargin = 20, RightMargin = 20, TopMargin = 10, BottomMargin = 10;
    // The printer's unprintable edges (0 until the printing layer sets the printer's).
    double OffsetLeft = 0, OffsetRight = 0, OffsetTop = 0, OffsetBottom = 0;

    // --- Cursor and pages ---
    double XPos = 0;
    double YPos = 0;
    void GotoXY(double X, double Y)
    {
        XPos = X;
        YPos = Y;
    }
    // XPos to the left margin, YPos to the top margin, the first tab.
    void Home();
    // The next line: YPos one line height down, XPos to the left margin, the first tab.
    void NewLine();
    // Whole lines from YPos down to the bottom margin.
    int LinesLeft() const;
    // Ends the current page (OnPrintFooter) and begins the next (OnNewPage, OnPrintHeader).
    void NewPage();
    // The number of the current page, from 1; 0 outside a run.
    int CurrentPage() const { return static_cast<int>(FDocument.Pages.size()); }

    // --- Fonts ---
    const ReportFont &Font() const { return FFont; }
    void SetFont(const ReportFont &Font) { FFont = Font; }
    void SetFont(const QString &Name, double Size);
    void SetBold(bool Value) { FFont.Bold = Value; }
    void SetItalic(bool Value) { FFont.Italic = Value; }
    void SetUnderline(bool Value) { FFont.Underline = Value; }
    void SetFontColor(const QColor &Color) { FFont.Color = Color; }
    double LineHeight() const;
    // The width of Text in the current font.
    double TextWidth(const QString &Text) const;
    // Text, or its longest beginning that is at most Width wide (possibly empty).
    QString FitText(const QString &Text, double Width) const;

    // --- Text on the current line ---
    // At XPos; XPos moves behind the text.
    void Print(const QString &Text);
    // Print, then NewLine.
    void PrintLn(const QString &Text);
    void PrintLeft(const QString &Text, double X);
    void PrintCenter(const QString &Text, double X);
    void PrintRight(const QString &Text, double X);
    void PrintXY(double X, double Y, const QString &Text);
    // Word-wrapped text between Left and Right; line breaks ("\n", "\r\n", "\r") are kept.
    // Each line is printed and followed by NewLine; a new page begins when no line is left.
    void PrintMemo(const QString &Text, double Left, double Right);

    // --- Tabs ---
    // Left value of SetTab: the tab begins where the previous one ends (the left margin for
    // the first).
    static constexpr double NA = -1;
    void ClearTabs();
    void SetTab(double Left, TabJustify Justify, double Width, double Margin = 0, int BoxLines = 0, int Shade = 0);
    const QList<ReportTab> &Tabs() const { return FTabs; }
    void SetTabs(const QList<ReportTab> &Tabs);
    // Index of the tab that PrintTab fills next (0-based).
    int TabIndex() const { return FTabIndex; }
    // Fills the next tab of the current line: its shade, its box lines around the line's
    // height, and Text in it, justified within its margins and cut at its edges. Nothing
    // beyond the last tab.
    void PrintTab(const QString &Text);

    // --- Lines and boxes ---
    void SetPen(const QColor &Color, double Width = 0.2);
    // Lines and outlines drawn from now on are dotted (or solid again).
    void SetPenDotted(bool Value) { FPenDotted = Value; }
    bool PenDotted() const { return FPenDotted; }
    QColor PenColor() const { return FPen; }
    double PenWidth() const { return FPenWidth; }
    QColor BrushColor() const { return FBrush; }
    // Invalid colour: boxes are not filled.
    void SetBrush(const QColor &Color) { FBrush = Color; }
    void Line(double X1, double Y1, double X2, double Y2);
    // A box with the pen, filled with the brush.
    void Rectangle(double X1, double Y1, double X2, double Y2);
    // A box filled with Color, without outline.
    void FillRect(double X1, double Y1, double X2, double Y2, const QColor &Color);
    // A box cross-hatched in Color, without outline.
    void HatchRect(double X1, double Y1, double X2, double Y2, const QColor &Color);
    // Text with its top left corner at (X, Y), turned by Angle degrees counter-clockwise.
    void PrintRotated(const QString &Text, double X, double Y, double Angle);
    // A picture stretched into the box; a null image draws nothing.
    void StretchDraw(const QRectF &Rect, const QImage &Image);

private:
    void BeginPage();
    void EndPage();
    ReportPage &Page();
    void AddText(const QRectF &Rect, const QString &Text, int Alignment, bool Clip);
    // The metrics of the current font, kept while the font stays the same.
    const QFontMetricsF &Metrics() const;

    ReportDocument FDocument;
    ReportOrientation FOrientation = ReportOrientation::Portrait;
    ReportFont FFont;
    QList<ReportTab> FTabs;
    int FTabIndex = 0;
    QColor FPen = Qt::black;
    double FPenWidth = 0.2;
    bool FPenDotted = false;
    QColor FBrush;
    bool FPrinting = false;
    // The metrics of every font measured so far with the widths of the texts measured in it:
    // a serial print measures the same texts again and again.
    struct MeasuredFont {
        QFontMetricsF Metrics;
        QHash<QString, double> Widths;
    };
    mutable QHash<QString, std::shared_ptr<MeasuredFont>> FMeasured;
    mutable MeasuredFont *FCurrentMeasure = nullptr;
    mutable ReportFont FMetricsFont;
};
