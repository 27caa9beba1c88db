// The layout and drawing commands of the template engine: positions, margins, fonts, tab
// columns, rules, frames, pictures, bullets, page control and the four-A6 mode.

#include "vzk_TXTVorlage.h"

#include "ReportDrawing.h"
#include "vz7_str.h"
#include "vz7_str_colors.h"
#include "vz7_str_numbers.h"

#include <QFileInfo>
#include <QImage>

#include <algorithm>
#include <cmath>

namespace {

// Returns Default both when the list has no entry at Index and when the entry is not an integer,
// so a command may leave out its trailing values.
int ZahlOder(const QStringList &Values, int Index, int Default)
{
    if (Index >= Values.size() || !IsIntegerText(Values.at(Index)))
        return Default;
    return Values.at(Index).trimmed().toInt();
}

// A colour of the templates (an integer is a Windows colour value: blue, green, red bytes).
QColor Farbe(const QStringList &Values, int Index, int Default)
{
    // A missing colour field never reaches the name lookup; Default also goes into the lookup as
    // its second argument.
    const int Value = Index < Values.size() ? ColorNameToColor(Values.at(Index).trimmed(), Default) : Default;
    // The lowest byte is red: 255 gives pure red, 0xFF0000 pure blue, and 0xFF8000 gives red 0,
    // green 128, blue 255.
    return QColor(Value & 0xFF, (Value >> 8) & 0xFF, (Value >> 16) & 0xFF);
}

constexpr int clSilver = 0xC0C0C0;
constexpr int clBlack = 0;

int Zeilennummer(const ReportWriter &R)
{
    return static_cast<int>(std::floor((R.YPos - R.TopMargin) / R.LineHeight() + 1e-6)) + 1;
}

}  // namespace

// Tries the commands one after another and returns true for the first that takes the line. False
// means either that no layout command matched, or that a "BMP" found no picture or a "BULLET" was
// malformed. Ausgabe is written only by "KREUZWENN"; the other commands act directly on the
// report.
bool TvzkTXTVorlage::Layout(const QString &Line, QString &Ausgabe)
{
    ReportWriter &R = Report();
    const bool Aus = IstUnterdrueckt();
    QList<int> N;
    QStringList L;
    QString Value;

    // Position and margins.
    if (Zahlen(Line, QStringLiteral("POSX"), N, 1)) {
        R.XPos = N[0];
    } else if (Zahlen(Line, QStringLiteral("POSY"), N, 1)) {
        R.YPos = N[0];
    } else if (Zahlen(Line, QStringLiteral("POSXY"), N, 2)) {
        R.GotoXY(N[0], N[1]);
    } else if (Zahlen(Line, QStringLiteral("POSXB"), N, 2)) {
        R.XPos = R.LeftMargin = N[0];
        // The right margin is a distance from the right edge of the sheet, so a width has to be
        // converted. On a page 210 wide, values 30 and 100 give a left margin of 30 and a right
        // margin of 80: the column runs from 30 to 130.
        R.RightMargin = R.PageWidth() - N[0] - N[1];
    } else if (Zahlen(Line, QStringLiteral("POSXYB"), N, 3)) {
        R.YPos = N[1];
        R.XPos = R.LeftMargin = N[0];
        R.RightMargin = R.PageWidth() - N[0] - N[2];
    } else if (Bare(Line, QStringLiteral("POSYMITTIG"))) {
        if (!Aus) {
            const double Mitte = (R.PageHeight() - R.OffsetTop - R.OffsetBottom) / 2;
            // A cursor already below the middle moves to a new page first; setting YPos back on
            // the same page would print over what is there.
            if (R.YPos > Mitte)
                R.NewPage();
            R.YPos = Mitte - R.OffsetTop;
        }
    } else if (Zahlen(Line, QStringLiteral("RL"), N, 1)) {
        R.LeftMargin = N[0];
    } else if (Zahlen(Line, QStringLiteral("RR"), N, 1)) {
        R.RightMargin = N[0];
    } else if (Zahlen(Line, QStringLiteral("RO"), N, 1)) {
        R.TopMargin = N[0];
    } else if (Zahlen(Line, QStringLiteral("RU"), N, 1)) {
        R.BottomMargin = N[0];
    } else if (Zahlen(Line, QStringLiteral("RAND"), N, 4)) {
        // The four values are also kept in the FRand fields: in four-A6 mode they are the inset
        // inside each quarter, and "ENDBULLET" returns to FRandL.
        R.LeftMargin = FRandL = N[0];
        R.RightMargin = FRandR = N[1];
        R.TopMargin = FRandO = N[2];
        R.BottomMargin = FRandU = N[3];
        FRandGelesen = true;
        // In four-A6 mode the sheet margins set just above must be replaced at once by those of
        // the current quarter, which are computed from the FRand values.
        if (FVierA6)
            ViertelPlatzieren();
    } else if (Bare(Line, QStringLiteral("HOME"))) {
        R.Home();
    } else if (Bare(Line, QStringLiteral("AL"))) {
        // The cursor is the top of its line: a line fits its font without moving.
    } else if (Bare(Line, QStringLiteral("CRLF"))) {
        if (!Aus)
            R.NewLine();
    } else if (Bare(Line, QStringLiteral("PUSHY"))) {
        // The position commands share one set of fields and do not nest: a second push, also one
        // of another kind that saves the same value, overwrites the first.
        FPushY = R.YPos;
    } else if (Bare(Line, QStringLiteral("POPY"))) {
        R.YPos = FPushY;
    } else if (Bare(Line, QStringLiteral("PUSHXY"))) {
        FPushX = R.XPos;
        FPushY = R.YPos;
    } else if (Bare(Line, QStringLiteral("POPXY"))) {
        R.GotoXY(FPushX, FPushY);
    } else if (Bare(Line, QStringLiteral("PUSHXB"))) {
        // What is saved is the cursor column, not the left margin. "POPXB" then sets both the
        // cursor and the left margin to that column.
        FPushX = R.XPos;
        FPushRechts = R.RightMargin;
    } else if (Bare(Line, QStringLiteral("POPXB"))) {
        R.XPos = R.LeftMargin = FPushX;
        R.RightMargin = FPushRechts;
    } else if (Bare(Line, QStringLiteral("PUSHXYB"))) {
        FPushX = R.XPos;
        FPushY = R.YPos;
        FPushRechts = R.RightMargin;
    } else if (Bare(Line, QStringLiteral("POPXYB"))) {
        R.GotoXY(FPushX, FPushY);
        R.LeftMargin = FPushX;
        R.RightMargin = FPushRechts;
    } else if (Bare(Line, QStringLiteral("PUSHFONT"))) {
        // Unlike the positions, fonts are kept on a real stack, so pushes may nest; a "POPFONT"
        // with nothing pushed leaves the font as it is.
        FFontStack.append(R.Font());
    } else if (Bare(Line, QStringLiteral("POPFONT"))) {
        if (!FFontStack.isEmpty())
            R.SetFont(FFontStack.takeLast());
    }
    // Text settings and tab columns.
    else if (Liste(Line, QStringLiteral("FONT"), L)) {
        // Starts from a copy of the current font, so attributes that the command does not name
        // stay as they were. The size falls back to 10 and the colour to black.
        ReportFont Font = R.Font();
        Font.Name = InstalledFontName(L.value(0).trimmed());
        Font.Size = ZahlOder(L, 1, 10);
        Font.Color = Farbe(L, 2, clBlack);
        R.SetFont(Font);
    } else if (Zahlen(Line, QStringLiteral("WW"), N, 1)) {
        // The wish is remembered apart from the current setting because tab columns switch word
        // wrap off and restore it from here when they end.
        FWordWrapWunsch = N[0] != 0;
        SetWordWrap(FWordWrapWunsch);
    } else if (Zahlen(Line, QStringLiteral("GRAFIK"), N, 1)) {
        FGrafik = N[0] != 0;
    } else if (Wert(Line, QStringLiteral("TAB"), Value)) {
        if (!Aus)
            Tabulatoren(Line, false);
    } else if (Wert(Line, QStringLiteral("TABCUT"), Value)) {
        SetTabCut(IsJaText(Value.trimmed()));
    } else if (Bare(Line, QStringLiteral("FINISHTABBOX"))) {
        // Closes the table with a rule: the last "TAB" line is set up again with only top lines,
        // and one empty cell is printed per column. Tabs and cursor are then put back, so the text
        // that follows goes on as if nothing had been printed.
        if (!Aus && !FLetzteTab.isEmpty()) {
            const QList<ReportTab> Tabs = R.Tabs();
            const double X = R.XPos;
            const double Y = R.YPos;
            Tabulatoren(FLetzteTab, true);
            for (int i = 0; i < R.Tabs().size(); ++i)
                R.PrintTab(QString());
            R.SetTabs(Tabs);
            R.GotoXY(X, Y);
        }
    } else if (Zahlen(Line, QStringLiteral("GRID"), N, 3)) {
        // Accepted for older templates; it has no effect.
    }
    // Lines, frames, pictures and marks.
    else if (Zahlen(Line, QStringLiteral("HR"), N, 1)) {
        // A width of 0 draws with the pen that is already set; other widths take a black pen of
        // that many device pixels.
        if (!Aus)
            Strich(0, 0, N[0], false, N[0] == 0);
    } else if (Bare(Line, QStringLiteral("HR"))) {
        if (!Aus)
            Strich(0, 0, 5, false, false);
    } else if (Bare(Line, QStringLiteral("STRICH"))) {
        if (!Aus)
            Strich(0, 0, 6, false, false);
    } else if (Liste(Line, QStringLiteral("STRICH"), L)) {
        if (!Aus)
            Strich(ZahlOder(L, 0, 0), ZahlOder(L, 1, 0), ZahlOder(L, 2, 0), false, false);
    } else if (Bare(Line, QStringLiteral("DSTRICH"))) {
        if (!Aus)
            Strich(0, 0, 0, true, true);
    } else if (Liste(Line, QStringLiteral("DSTRICH"), L)) {
        if (!Aus)
            Strich(ZahlOder(L, 0, 0), ZahlOder(L, 1, 0), ZahlOder(L, 2, 0), true, false);
    } else if (Wert(Line, QStringLiteral("STRICHTEXTSTRICH"), Value)) {
        StrichTextStrich(Value);
    } else if (Liste(Line, QStringLiteral("LINE"), L)) {
        if (FGrafik) {
            // The line takes the named colour (the brush alone would not colour it).
            const ReportPen Saved{R.PenColor(), R.PenWidth(), R.PenDotted()};
            const QColor Colour = Farbe(L, 4, clSilver);
            R.SetBrush(Colour);
            R.SetPen(Colour, Saved.Width);
            const int X = ZahlOder(L, 0, 0);
            const int Y = ZahlOder(L, 1, 10);
            // The third and fourth values are extents, not an end point: 10, 50, 100, 0 draws a
            // level line from (10, 50) to (110, 50). If the fourth is left out, the line ends 10
            // lower.
            R.Line(X, Y, X + ZahlOder(L, 2, 0), Y + ZahlOder(L, 3, 10));
            RestorePen(R, Saved);
        }
    } else if (Liste(Line, QStringLiteral("RECTANGLE"), L)) {
        if (!Aus && FGrafik) {
            const int X = ZahlOder(L, 0, 0);
            const int Y = ZahlOder(L, 1, 10);
            R.FillRect(X, Y, X + ZahlOder(L, 2, 0), Y + ZahlOder(L, 3, 10), Farbe(L, 4, clSilver));
        }
    } else if (Bare(Line, QStringLiteral("RAHMEN"))) {
        if (FGrafik) {
            const QColor Brush = R.BrushColor();
            // The outline is drawn with an invalid colour as brush; the former brush is put back
            // below so that later drawing keeps its fill.
            R.SetBrush(QColor());
            if (FVierA6) {
                const double MitteX = (R.PageWidth() - R.OffsetRight) / 2;
                const double MitteY = (R.PageHeight() - R.OffsetBottom) / 2;
                // Start and end of the left column, then of the right one, so column i uses
                // entries 2i and 2i + 1. With a page width of 210, offsets of 5 and side insets of
                // 10, the frames run from 15 to 92.5 and from 112.5 to 195.
                const double Xs[] = {R.OffsetLeft, MitteX, MitteX, R.PageWidth() - R.OffsetRight};
                const double Ys[] = {R.OffsetTop, MitteY, MitteY, R.PageHeight() - R.OffsetBottom};
                for (int Spalte = 0; Spalte < 2; ++Spalte)
                    for (int Zeile = 0; Zeile < 2; ++Zeile)
                        R.Rectangle(Xs[2 * Spalte] + FRandL, Ys[2 * Zeile] + FRandO, Xs[2 * Spalte + 1] - FRandR,
                                    Ys[2 * Zeile + 1] - FRandU);
            } else {
                R.Rectangle(R.LeftMargin, R.TopMargin, R.PageWidth() - R.RightMargin,
                            R.PageHeight() - R.BottomMargin);
            }
            R.SetBrush(Brush);
        }
    } else if (Bare(Line, QStringLiteral("MAXRAHMEN"))) {
        if (FGrafik)
            DrawSheetFrame(R);
    } else if (Bare(Line, QStringLiteral("SECTIONRAHMEN"))) {
        if (FGrafik) {
            static const QColor Farben[] = {Qt::red, Qt::green, Qt::blue, Qt::magenta};
            // The colour changes with the record number: 1 green, 2 blue, 3 magenta, 4 red, then
            // again from green. Adding 4 before the second remainder keeps the index within 0 to 3
            // for a negative number too.
            FillSectionHatched(R, Farben[((FListe.LfdNr % 4) + 4) % 4]);
        }
    } else if (Bare(Line, QStringLiteral("BEGINTEXTRAHMEN"))) {
        RahmenOeffnen();
    } else if (Bare(Line, QStringLiteral("ENDTEXTRAHMEN"))) {
        RahmenSchliessen();
    } else if (Wert(Line, QStringLiteral("BMP"), Value)) {
        bool Gefunden = false;
        if (FGrafik)
            Bild(Value, Gefunden);
        // Gefunden also stays false when graphics are switched off, so the line is then reported
        // in the same way as a missing picture.
        if (!Gefunden)
            return false;
    } else if (Liste(Line, QStringLiteral("BULLET"), L)) {
        if (L.size() < 2 || !IsIntegerText(L.at(1)))
            return false;
        Bullet(L.at(0), L.at(1).trimmed().toInt());
    } else if (Bare(Line, QStringLiteral("ENDBULLET"))) {
        EndBullet();
    } else if (Wert(Line, QStringLiteral("KREUZWENN"), Value)) {
        TBedingung Bedingung;
        // A suppressed, unreadable or unfulfilled condition still counts as handled; it just
        // leaves Ausgabe untouched.
        if (Aus || !Bedingung.Parse(Value) || !Bedingung.Erfuellt())
            return true;
        Ausgabe = QStringLiteral("X");
    }
    // Page control and orientation.
    else if (Bare(Line, QStringLiteral("PA"))) {
        if (!Aus)
            R.NewPage();
    } else if (Wert(Line, QStringLiteral("PAWENN"), Value)) {
        if (!Aus && IsJaText(Value.trimmed()))
            R.NewPage();
    } else if (Zahlen(Line, QStringLiteral("CP"), N, 1)) {
        // Breaks the page when less than the wanted height is left above the bottom margin. With a
        // page height of 297, a bottom margin of 20 and YPos 250 there are 27 left: 30 starts a
        // new page, exactly 27 does not.
        if (!Aus && N[0] > R.PageHeight() - R.BottomMargin - R.YPos)
            R.NewPage();
    } else if (Zahlen(Line, QStringLiteral("LINESLEFT"), N, 1)) {
        if (!Aus && R.LinesLeft() < N[0])
            R.NewPage();
    } else if (Bare(Line, QStringLiteral("NEUESEITEBEIUNGERADERSEITENZAHL"))) {
        // Leaves an odd page, so what follows begins on an even one; on an even page nothing
        // happens. The next command is its mirror image.
        if (!Aus && R.CurrentPage() % 2 == 1)
            R.NewPage();
    } else if (Bare(Line, QStringLiteral("NEUESEITEBEIGERADERSEITENZAHL"))) {
        if (!Aus && R.CurrentPage() % 2 == 0)
            R.NewPage();
    } else {
        static const QList<std::pair<QString, int>> Teile = {
            {QStringLiteral("HALBIEREN"), 2}, {QStringLiteral("DRITTELN"), 3}, {QStringLiteral("VIERTELN"), 4}};
        for (const auto &[Wort, Anzahl] : Teile) {
            const bool Nackt = Bare(Line, Wort);
            if (!Nackt && !Wert(Line, Wort, Value))
                continue;
            // The bare word divides unconditionally, the form with a value only for a yes-text.
            if (!Aus && (Nackt || IsJaText(Value.trimmed())))
                Seitenteil(Anzahl);
            // Returned for a "no" value as well, since the line was recognised and must not be
            // passed on as unknown.
            return true;
        }
        return false;
    }
    return true;
}

// Sets up the columns of a "TAB" line. With NurObenLinie the same widths are built for the closing
// rule of a table, and the remembered line is left unchanged.
void TvzkTXTVorlage::Tabulatoren(const QString &Line, bool NurObenLinie)
{
    ReportWriter &R = Report();
    if (!NurObenLinie)
        FLetzteTab = Line;
    R.ClearTabs();
    QString Value;
    Wert(Line, QStringLiteral("TAB"), Value);
    // A count of 0, or none that can be read, ends the column mode and brings back the word wrap
    // the template last asked for.
    if (!IsIntegerText(Value) || Value.trimmed().toInt() == 0) {
        FSpaltenModus = false;
        SetWordWrap(FWordWrapWunsch);
        return;
    }
    // More columns than a page can hold are a typing error; the count must not cost time.
    constexpr int MaxSpalten = 100;
    const int Anzahl = std::min(Value.trimmed().toInt(), MaxSpalten);
    FSpaltenModus = true;
    SetWordWrap(false);
    // Entry 0 holds the command itself, so column k is entry k. Columns that the line does not
    // describe come back as empty texts from value().
    const QStringList Felder = Line.split(u';');
    const double Links = R.LeftMargin;
    const double Breite = R.PageWidth() - R.RightMargin - Links;
    double Fest = 0;
    int Flexibel = 0;
    for (int k = 1; k <= Anzahl; ++k) {
        const QString Feld = Felder.value(k);
        const QStringList Teile = Feld.split(u',');
        if (IsIntegerText(Teile.value(0)))
            Fest += Teile.value(0).trimmed().toInt();
        else
            ++Flexibel;
    }
    // Columns without a fixed width share what the fixed ones leave. With 170 between the margins
    // and fixed widths of 30 and 40, one flexible column gets 100 and two get 50 each.
    double Rest = Flexibel > 0 ? (Breite - Fest) / Flexibel : 0;
    const bool Ueberlauf = Breite - Fest < 0;
    for (int k = 1; k <= Anzahl; ++k) {
        const QStringList Teile = Felder.value(k).split(u',');
        const bool Leer = Felder.value(k).trimmed().isEmpty();
        double W = IsIntegerText(Teile.value(0)) ? Teile.value(0).trimmed().toInt() : Rest;
        // When the fixed widths alone exceed the space, all of them are dropped for equal shares:
        // 200 wanted in 170 with three columns gives about 56.7 each. This also keeps the negative
        // Rest from being used as a width.
        if (Ueberlauf)
            W = Breite / Anzahl;
        // Default for a column left empty: the first is left-aligned, the last right-aligned,
        // those between are centred; a single column counts as the first. A described column takes
        // its alignment from its second part instead.
        TabJustify Justify = k == 1 ? TabJustify::Left : k == Anzahl ? TabJustify::Right : TabJustify::Center;
        int Linien = 0;
        int Schatten = 0;
        double Rand = 0;
        if (!Leer) {
            Justify = TabJustifyFromLetter(Teile.value(1).trimmed());
            Linien = TabBoxLinesFromLetters(Teile.value(2).trimmed());
            Schatten = OhneSchatten ? 0 : TrimStrToIntDef(Teile.value(3), 0);
            Rand = TrimStrToIntDef(Teile.value(4), 0) * 0.254;
        }
        if (NurObenLinie)
            Linien = BoxLineTop;
        // Only the first column gets an explicit position, the left margin; the others are passed
        // without one.
        R.SetTab(k == 1 ? Links : ReportWriter::NA, Justify, W, Rand, Linien, Schatten);
    }
}

// Draws a rule across the current line. A is an offset from the left margin but B an absolute
// position, and 0 means the margin for either. With margins of 20 on a page 210 wide, 10 and 150
// draw from 30 to 150, while 0 and 0 draw from 20 to 190.
void TvzkTXTVorlage::Strich(double A, double B, int Breite, bool Doppelt, bool MitStift)
{
    ReportWriter &R = Report();
    ReportPen Saved;
    SavePen(R, Saved);
    if (!MitStift)
        R.SetPen(Qt::black, DevicePixelsToMm(Breite));
    R.SetPenDotted(false);
    const double Links = R.LeftMargin;
    const double Rechts = R.PageWidth() - R.RightMargin;
    const double Von = A == 0 ? Links : Links + A;
    const double Bis = B == 0 ? Rechts : B;
    const double H = R.LineHeight();
    if (Doppelt) {
        // The two rules lie evenly around the middle of the line: at YPos 100 with a line height
        // of 5 they are at 102 and 103, where a single rule would be at 102.5.
        R.Line(Von, R.YPos + 0.4 * H, Bis, R.YPos + 0.4 * H);
        R.Line(Von, R.YPos + 0.6 * H, Bis, R.YPos + 0.6 * H);
    } else {
        R.Line(Von, R.YPos + H / 2, Bis, R.YPos + H / 2);
    }
    RestorePen(R, Saved);
    // The first step leaves the line that carries the rule, the second adds an empty line below
    // it.
    R.NewLine();
    R.NewLine();
}

void TvzkTXTVorlage::StrichTextStrich(const QString &Text)
{
    ReportWriter &R = Report();
    if (R.XPos > R.LeftMargin)
        R.NewLine();
    // The added blanks are measured with the text and so keep a gap between it and the two rules.
    const QString Titel = u' ' + Text.trimmed() + u' ';
    const double Links = R.LeftMargin;
    const double Rechts = R.PageWidth() - R.RightMargin;
    const double Mitte = (Links + Rechts) / 2;
    const double Breite = R.TextWidth(Titel);
    ReportPen Saved;
    SavePen(R, Saved);
    R.SetPen(Qt::black, DevicePixelsToMm(1));
    R.SetPenDotted(false);
    const double Y = R.YPos + R.LineHeight() / 2;
    // Both rules stop at the edges of the centred title. Between 20 and 190 the middle is 105; a
    // title 40 wide leaves rules from 20 to 85 and from 125 to 190.
    R.Line(Links, Y, Mitte - Breite / 2, Y);
    R.Line(Mitte + Breite / 2, Y, Rechts, Y);
    R.PrintCenter(Titel, Mitte);
    RestorePen(R, Saved);
    R.NewLine();
}

void TvzkTXTVorlage::Bild(const QString &Name, bool &Gefunden)
{
    QString Datei = Name.trimmed();
    // When the host has a handler, its answer alone decides: a path that is not an existing file
    // means not found, without a search in the template folders.
    if (OnNextBmp) {
        OnNextBmp(this, Datei);
        Datei = QFileInfo(Datei).isFile() ? Datei : QString();
    } else {
        Datei = FindeDatei(Datei);
    }
    Gefunden = !Datei.isEmpty();
    if (!Gefunden)
        return;
    const QImage Image(Datei);
    // A file that exists but cannot be read as an image still counts as found and draws nothing.
    // The width check protects the division below.
    if (Image.isNull() || Image.width() == 0)
        return;
    ReportWriter &R = Report();
    const double Breite = R.PageWidth() - R.RightMargin - R.LeftMargin;
    // The picture fills the width between the margins and keeps its proportions: 800 by 400 pixels
    // in a column of 170 becomes 85 high.
    R.StretchDraw(QRectF(R.XPos, R.YPos, Breite, Breite * Image.height() / Image.width()), Image);
}

void TvzkTXTVorlage::Bullet(const QString &Marke, int Einzug)
{
    ReportWriter &R = Report();
    if (R.XPos > R.LeftMargin)
        R.NewLine();
    // Must be taken before the indent is added below, because "ENDBULLET" returns to it when the
    // template has set no "RAND".
    FBulletEinzug = R.LeftMargin;
    const QString M = Marke.trimmed();
    // "X1" to "X7", in either case, select a drawn glyph; any other mark is printed as text, with
    // its blanks.
    if (M.size() == 2 && M.at(0).toUpper() == u'X' && M.at(1) >= u'1' && M.at(1) <= u'7')
        PrintGlyphBullet(R, M.at(1).digitValue());
    else
        R.Print(Marke);
    R.LeftMargin += Einzug;
    R.XPos = R.LeftMargin;
}

void TvzkTXTVorlage::EndBullet()
{
    ReportWriter &R = Report();
    if (R.XPos > R.LeftMargin)
        R.NewLine();
    // Without a "RAND" the margin stays where the bullet list began, not at the sheet's edge.
    const double Links = FRandGelesen ? FRandL : (FBulletEinzug >= 0 ? FBulletEinzug : R.LeftMargin);
    // A negative value stands for no open bullet list, so a further "ENDBULLET" without a "RAND"
    // leaves the left margin where it is.
    FBulletEinzug = -1;
    R.LeftMargin = Links;
    R.XPos = Links;
}

// FSeitenteil is the number of the part in use, counted from 1. With thirds on a page 297 high,
// the first call moves to 99, the second to 198, and the third finds the last part used, starts a
// new page and counts from 1 again.
void TvzkTXTVorlage::Seitenteil(int Teile)
{
    ReportWriter &R = Report();
    if (FSeitenteil % Teile == 0) {
        FSeitenteil = 1;
        R.NewPage();
        return;
    }
    const double Y = FSeitenteil * R.PageHeight() / Teile;
    R.Line(0, Y, R.PageWidth(), Y);
    R.YPos = Y;
    R.NewLine();
    ++FSeitenteil;
}

void TvzkTXTVorlage::VierA6Einschalten()
{
    // Has to be set before the placing, which does nothing while the mode is off.
    FVierA6 = true;
    DrawA6Frames(Report());
    ViertelPlatzieren();
}

// Moves margins and cursor to the quarter of the current record, going down the left half first:
// record 1 top left, 2 bottom left, 3 top right, 4 bottom right. Number 0, before the first
// record, also means top left.
void TvzkTXTVorlage::ViertelPlatzieren()
{
    if (!FVierA6)
        return;
    ReportWriter &R = Report();
    const int Rest = ((FListe.LfdNr % 4) + 4) % 4;
    // Record 5, 9 and so on need a fresh sheet with its frames. Record 1 is left out because its
    // frames were drawn when the mode was switched on.
    if (Rest == 1 && FListe.LfdNr > 1) {
        R.NewPage();
        DrawA6Frames(R);
    }
    const double MitteX = (R.PageWidth() - R.OffsetRight) / 2;
    const double MitteY = (R.PageHeight() - R.OffsetBottom) / 2;
    const bool Rechts = Rest == 3 || (Rest == 0 && FListe.LfdNr > 0);
    const bool Unten = Rest == 2 || (Rest == 0 && FListe.LfdNr > 0);
    const double Links = Rechts ? MitteX : R.OffsetLeft;
    const double RechtsX = Rechts ? R.PageWidth() - R.OffsetRight : MitteX;
    const double Oben = Unten ? MitteY : R.OffsetTop;
    const double UntenY = Unten ? R.PageHeight() - R.OffsetBottom : MitteY;
    R.LeftMargin = Links + FRandL;
    // Turns the inner right edge of the quarter into a distance from the sheet's edge. On a page
    // 210 wide with a right offset of 5 and an inset of 10, the right half ends at 205 and gives
    // 210 - 195 = 15.
    R.RightMargin = R.PageWidth() - (RechtsX - FRandR);
    R.TopMargin = Oben + FRandO;
    R.BottomMargin = R.PageHeight() - (UntenY - FRandU);
    // Changing the margins does not place the cursor in the quarter, so it is moved there
    // explicitly.
    R.GotoXY(R.LeftMargin, R.TopMargin);
    R.NewLine();
}

void TvzkTXTVorlage::Orientierung(ReportOrientation Value)
{
    ReportWriter &R = Report();
    if (Value == R.Orientation())
        return;
    R.SetOrientation(Value);
    // A page is started only when the cursor is past the first line, so an orientation command at
    // the top of a page does not leave an empty one behind.
    if (Zeilennummer(R) > 1)
        R.NewPage();
}

void TvzkTXTVorlage::RahmenOeffnen()
{
    ReportWriter &R = Report();
    FRahmenOffen = true;
    FRahmenOben = R.YPos;
    FRahmenLinks = R.LeftMargin;
    // Kept as a position on the sheet, not as a margin, and taken before the margins move inwards,
    // so the frame later lies 0.5 outside the text on both sides.
    FRahmenRechts = R.PageWidth() - R.RightMargin;
    R.LeftMargin += 0.5;
    R.RightMargin += 0.5;
}

void TvzkTXTVorlage::RahmenSchliessen()
{
    // Without an open frame the margins must stay alone; otherwise each stray end command would
    // widen the text by 0.5 on both sides.
    if (!FRahmenOffen)
        return;
    ReportWriter &R = Report();
    // Only the drawing depends on suppression. The margins are restored in either case, because
    // opening the frame narrowed them without that check.
    if (!IstUnterdrueckt()) {
        const QColor Brush = R.BrushColor();
        R.SetBrush(QColor());
        // The lower edge is the cursor's present position, so the height of the frame follows the
        // text printed since it was opened.
        R.Rectangle(FRahmenLinks, FRahmenOben, FRahmenRechts, R.YPos);
        R.SetBrush(Brush);
    }
    R.LeftMargin -= 0.5;
    R.RightMargin -= 0.5;
    FRahmenOffen = false;
}
