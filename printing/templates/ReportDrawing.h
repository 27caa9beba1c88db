#pragma once

#include "ReportTools.h"
#include "ReportWriter.h"

#include <QColor>
#include <QString>

class FbField;

// The drawing routines that the templates and the list prints share, besides the page
// set-ups of ReportTools. All lengths are millimetres.

// --- Measures and set-ups ---------------------------------------------------------------

// Portrait; margins equal to the unprintable edges (right + 1, bottom + 0.25); one full-width
// left tab (label printers).
void PageSetupLabel(ReportWriter &Report);
// Page width less max(right margin, right edge) less the current X.
double RemainingLineWidth(const ReportWriter &Report);
// Result = Text, or its longest beginning that is at most Width wide (possibly empty).
void FitTextToWidth(const ReportWriter &Report, const QString &Text, QString &Result, double Width);
// Zoom percent of a preview: 80 below 1200 screen pixels (portrait) or 1000 (landscape), else 100.
int PreviewZoomFactor(const ReportWriter &Report, int ScreenHeight);
// "R..." right, "Z..." centred, anything else left.
TabJustify TabJustifyFromLetter(const QString &Text);
// "L" left, "R" right, "O" top, "U" bottom line, any combination (ReportBoxLine flags).
int TabBoxLinesFromLetters(const QString &Text);

// --- Frames and fills (the cursor stays where it was) -----------------------------------

// The printable sheet: inside the unprintable edges.
void DrawSheetFrame(ReportWriter &Report);
// The printable sheet divided at its middles into four frames (four A6 cards on A4).
void DrawA6Frames(ReportWriter &Report);
// From (left margin, top margin) to (page width - right margin, page height - bottom margin).
void DrawMarginFrame(ReportWriter &Report);
// The section (inside the margins) cross-hatched in Color.
void FillSectionHatched(ReportWriter &Report, const QColor &Color);

struct ReportPen {
    QColor Color;
    double Width = 0;
    bool Dotted = false;
};
void SavePen(const ReportWriter &Report, ReportPen &Pen);
void RestorePen(ReportWriter &Report, const ReportPen &Pen);
// A pen width in the device pixels of the templates (a 300 dpi printer) in millimetres; 0 is
// the thinnest line.
double DevicePixelsToMm(int Pixels);

// --- Text -------------------------------------------------------------------------------

// Text at (X', Y): X' = X - width / 2 (justification Center), X - width (Right) or X; with an
// Angle (degrees) the shift takes the line height in place of the width and the text turns.
void PrintTextAt(ReportWriter &Report, const QString &Text, TabJustify Justify, double X, double Y, double Angle = 0);
// Three columns of a third of the printable width (left, centred, right; inner margin 5),
// then a new line; the tabs are restored.
void PrintThreeColumns(ReportWriter &Report, const QString &Left, const QString &Middle, const QString &Right);
// A title bar in three cells (tabs in Text move between them) across Width in Size points;
// framed: box lines around and inner margin 5; Shade percent grey; then a new line.
void PrintTitleBarSized(ReportWriter &Report, const QString &Text, bool Framed, int Shade, double Width, double Size);
// Across the printable width in 16 and 14 points.
void PrintTitleBar(ReportWriter &Report, const QString &Text, bool Framed, int Shade);
void PrintTitleBar14(ReportWriter &Report, const QString &Text, bool Framed, int Shade);
// Word-wrapped text in tab column Column (1-based; the printable width when it has no
// extent); Span > 0 pads the text to the width of "m" plus Span - 1 column widths. Tabs
// become blanks.
void PrintMemoText(ReportWriter &Report, const QString &Text, int Column, int Span);
void PrintMemoTextPlain(ReportWriter &Report, const QString &Text);
// The plain text of a memo field across the margins, line by line with page breaks;
// nothing for a NULL or empty field.
void PrintMemoField(ReportWriter &Report, const FbField &Field);

// The glyph bullets 1 to 7 of the templates, 12 points (the symbol fonts' glyphs as Unicode
// characters of a font that has them); the font is restored.
void PrintGlyphBullet(ReportWriter &Report, int Number);
void PrintGlyphBullet1(ReportWriter &Report);
void PrintGlyphBullet2(ReportWriter &Report);
void PrintGlyphBullet3(ReportWriter &Report);
void PrintGlyphBullet4(ReportWriter &Report);
void PrintGlyphBullet5(ReportWriter &Report);
void PrintGlyphBullet6(ReportWriter &Report);
void PrintGlyphBullet7(ReportWriter &Report);
// The font a template names, as installed: the symbol fonts become a font with their glyphs.
QString InstalledFontName(const QString &Name);

// Loads the report file and writes it as PDF; the file-missing message (ShowFileNotFound)
// and false when it does not exist.
bool NdrToPdf(const QString &ReportFile, const QString &PdfFile);
