/*
 * Records a report as pages of drawing items in millimetres and replays them on an image, a
 * printer or a PDF. While Execute runs, the printing calls append items to the last page, with
 * XPos and YPos as the running position and texts measured in the current font. BeginPage and
 * EndPage frame a page with the header and footer handlers. Items keep their own copy of font, pen
 * and brush, so the finished document no longer needs the writer. It can be saved to a binary file
 * and loaded again, and every output goes through RenderPage. Adding an item outside a run throws.
 */
#include "ReportWriter.h"

#include "Exceptions.h"
#include "PainterStart.h"

#include <QBuffer>
#include <QDataStream>
#include <QFile>
#include <QFont>
#include <QImage>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSaveFile>

#include <cmath>

namespace {

constexpr double MmPerInch = 25.4;
// Texts are measured at a printer's resolution, so that widths do not depend on the screen.
constexpr double MeasureDpi = 1200;
constexpr quint32 FileMagic = 0x4F524550;  // "OREP"
// Load accepts exactly this number, so a change to the fields or their order in the stream
// operators needs a new one.
constexpr quint16 FileVersion = 2;
constexpr double A4Short = 210;
constexpr double A4Long = 297;

// The size is a parameter of its own because RenderPage scales it to the output, while measuring
// takes Font.Size as it is.
QFont QtFont(const ReportFont &Font, double PointSize)
{
    QFont Result(Font.Name);
    Result.setPointSizeF(PointSize);
    Result.setBold(Font.Bold);
    Result.setItalic(Font.Italic);
    Result.setUnderline(Font.Underline);
    // Unhinted glyphs keep the same widths at every resolution.
    Result.setHintingPreference(QFont::PreferNoHinting);
    return Result;
}

// One pixel is enough, since only the resolution counts for font metrics: 1200 / 25.4 * 1000
// rounds to 47244 dots per metre.
const QPaintDevice *MeasureDevice()
{
    static QImage Device = [] {
        QImage Image(1, 1, QImage::Format_RGB32);
        const int DotsPerMeter = qRound(MeasureDpi / MmPerInch * 1000);
        Image.setDotsPerMeterX(DotsPerMeter);
        Image.setDotsPerMeterY(DotsPerMeter);
        return Image;
    }();
    return &Device;
}

// Holds only for pixels of MeasureDevice: 600 of them are half an inch, 12.7 mm.
double PixelsToMm(double Pixels)
{
    return Pixels / MeasureDpi * MmPerInch;
}

// Shade is a percentage of black, limited to 0 to 100: 0 gives white, 25 a level of 0.75, 100
// black.
QColor Grey(int Shade)
{
    const double Level = 1.0 - qBound(0, Shade, 100) / 100.0;
    return QColor::fromRgbF(Level, Level, Level);
}

Qt::Alignment JustifyAlignment(TabJustify Justify)
{
    switch (Justify) {
    case TabJustify::Center:
        return Qt::AlignHCenter;
    case TabJustify::Right:
        return Qt::AlignRight;
    case TabJustify::Left:
        break;
    }
    return Qt::AlignLeft;
}

QDataStream &operator<<(QDataStream &Out, const ReportFont &Font)
{
    return Out << Font.Name << Font.Size << Font.Bold << Font.Italic << Font.Underline << Font.Color;
}

QDataStream &operator>>(QDataStream &In, ReportFont &Font)
{
    return In >> Font.Name >> Font.Size >> Font.Bold >> Font.Italic >> Font.Underline >> Font.Color;
}

// The stream carries no field names, so operator>> must read the same fields in the same order and
// widths: the kind as one byte, the alignment as 32 bits.
QDataStream &operator<<(QDataStream &Out, const ReportItem &Item)
{
    return Out << static_cast<quint8>(Item.kind) << Item.Rect << Item.Text << Item.Font << qint32(Item.Alignment)
               << Item.Clip << Item.Pen << Item.PenWidth << Item.Brush << Item.Angle << Item.Dotted << Item.Hatched
               << Item.Picture;
}

QDataStream &operator>>(QDataStream &In, ReportItem &Item)
{
    quint8 Kind = 0;
    qint32 Alignment = 0;
    In >> Kind >> Item.Rect >> Item.Text >> Item.Font >> Alignment >> Item.Clip >> Item.Pen >> Item.PenWidth
        >> Item.Brush >> Item.Angle >> Item.Dotted >> Item.Hatched >> Item.Picture;
    Item.kind = static_cast<ReportItem::Kind>(Kind);
    Item.Alignment = Alignment;
    return In;
}

QString NoReportFile(const QString &FileName)
{
    return QStringLiteral("Die Datei \"%1\" ist keine lesbare Druckdatei.").arg(FileName);
}

}  // namespace

// --- ReportPage / ReportDocument --------------------------------------------------------------

QStringList ReportPage::Texts() const
{
    QStringList Result;
    for (const ReportItem &Item : Items)
        if (Item.kind == ReportItem::Kind::Text)
            Result << Item.Text;
    return Result;
}

// QSaveFile writes to a temporary file and replaces the target only in commit(), so after a failed
// write an existing file keeps its content.
void ReportDocument::Save(const QString &FileName) const
{
    QSaveFile File(FileName);
    if (!File.open(QIODevice::WriteOnly))
        throw EFileError(QStringLiteral("Die Datei \"%1\" kann nicht geschrieben werden.").arg(FileName));
    QDataStream Out(&File);
    // Pins the encoding of strings, colours and rectangles, so that files stay readable under a
    // later Qt; Load must set the same version.
    Out.setVersion(QDataStream::Qt_6_0);
    Out << FileMagic << FileVersion << Title << qint32(Pages.size());
    for (const ReportPage &Page : Pages) {
        Out << Page.Width << Page.Height << qint32(Page.Items.size());
        for (const ReportItem &Item : Page.Items)
            Out << Item;
    }
    // The stream status comes first: after a write error commit() is not even tried.
    if (Out.status() != QDataStream::Ok || !File.commit())
        throw EFileError(QStringLiteral("Die Datei \"%1\" kann nicht geschrieben werden.").arg(FileName));
}

ReportDocument ReportDocument::Load(const QString &FileName)
{
    QFile File(FileName);
    if (!File.exists())
        throw EFileError(QStringLiteral("Die Datei \"%1\" wurde nicht gefunden.").arg(FileName));
    if (!File.open(QIODevice::ReadOnly))
        throw EFileError(NoReportFile(FileName));
    QDataStream In(&File);
    In.setVersion(QDataStream::Qt_6_0);
    quint32 Magic = 0;
    quint16 Version = 0;
    qint32 PageCount = 0;
    ReportDocument Result;
    In >> Magic >> Version >> Result.Title >> PageCount;
    // A failed read yields zero, so a file too short for the header fails the test of the magic
    // number too.
    if (Magic != FileMagic || Version != FileVersion || PageCount < 0)
        throw EFileError(NoReportFile(FileName));
    // The counts come from the file, so both loops stop at the first failed read: a file that
    // claims 1000 pages but ends after three stops in the fourth, and the status check below
    // rejects it.
    for (qint32 p = 0; p < PageCount && In.status() == QDataStream::Ok; ++p) {
        ReportPage Page;
        qint32 ItemCount = 0;
        In >> Page.Width >> Page.Height >> ItemCount;
        for (qint32 i = 0; i < ItemCount && In.status() == QDataStream::Ok; ++i) {
            ReportItem Item;
            In >> Item;
            Page.Items.append(Item);
        }
        Result.Pages.append(Page);
    }
    if (In.status() != QDataStream::Ok)
        throw EFileError(NoReportFile(FileName));
    return Result;
}

// DotsPerMm turns the page's millimetres into device dots, and Origin, in dots, shifts the whole
// page. The items are painted in the order they were recorded, so later ones cover earlier ones.
// The painter's state is put back at the end.
void ReportDocument::RenderPage(QPainter &Painter, int Index, double DotsPerMm, QPointF Origin) const
{
    const ReportPage &Page = Pages.at(Index);
    const auto Device = [&](const QRectF &Mm) {
        return QRectF(Origin.x() + Mm.left() * DotsPerMm, Origin.y() + Mm.top() * DotsPerMm, Mm.width() * DotsPerMm,
                      Mm.height() * DotsPerMm);
    };
    // Fonts are given in points of the painter's device, whose resolution may differ from
    // the millimetre scale (a zoomed preview).
    const double DeviceDpi = Painter.device() ? Painter.device()->logicalDpiY() : MeasureDpi;
    // 1 when the device's own resolution matches the millimetre scale. On a 96-dpi device drawn at
    // 192 dots per inch it is 2, so a 10-point font is set at 20 points.
    const double FontScale = DotsPerMm * MmPerInch / DeviceDpi;
    Painter.save();
    Painter.setRenderHint(QPainter::Antialiasing);
    Painter.setRenderHint(QPainter::TextAntialiasing);
    // Empty at first, so the first text sets its font whatever the painter had before.
    std::optional<ReportFont> PainterFont;
    for (const ReportItem &Item : Page.Items) {
        // A line stays visible on a small preview.
        QPen Pen = Item.Pen.isValid() ? QPen(Item.Pen, qMax(1.0, Item.PenWidth * DotsPerMm)) : QPen(Qt::NoPen);
        if (Item.Dotted && Item.Pen.isValid())
            Pen.setStyle(Qt::DotLine);
        switch (Item.kind) {
        case ReportItem::Kind::Text: {
            // Texts of one font in a row set it once: making the font is costly on a PDF.
            if (!PainterFont || !(*PainterFont == Item.Font)) {
                Painter.setFont(QtFont(Item.Font, Item.Font.Size * FontScale));
                PainterFont = Item.Font;
            }
            Painter.setPen(Item.Font.Color);
            int Flags = Item.Alignment | Qt::AlignTop | Qt::TextSingleLine;
            if (!Item.Clip)
                Flags |= Qt::TextDontClip;
            // Qt turns clockwise for positive angles, so the minus makes Angle count
            // anticlockwise, around the top left corner of Rect: 90 lets the text run upwards. The
            // inner save and restore enclose only this turn; the font was set before them, so
            // PainterFont still holds afterwards.
            if (Item.Angle != 0) {
                const QRectF Rect = Device(Item.Rect);
                Painter.save();
                Painter.translate(Rect.topLeft());
                Painter.rotate(-Item.Angle);
                Painter.drawText(QRectF(QPointF(0, 0), Rect.size()), Flags, Item.Text);
                Painter.restore();
            } else {
                Painter.drawText(Device(Item.Rect), Flags, Item.Text);
            }
            break;
        }
        case ReportItem::Kind::Line:
            Painter.setPen(Pen);
            Painter.drawLine(Device(Item.Rect).topLeft(), Device(Item.Rect).bottomRight());
            break;
        case ReportItem::Kind::Box:
            // A box from FillRect has no valid pen colour and so gets no outline.
            Painter.setPen(Pen);
            Painter.setBrush(!Item.Brush.isValid() ? QBrush(Qt::NoBrush)
                             : Item.Hatched       ? QBrush(Item.Brush, Qt::DiagCrossPattern)
                                                  : QBrush(Item.Brush));
            Painter.drawRect(Device(Item.Rect));
            break;
        case ReportItem::Kind::Image: {
            QImage Image;
            // Picture bytes that do not decode draw nothing; the rest of the page still appears.
            if (Image.loadFromData(Item.Picture, "PNG"))
                Painter.drawImage(Device(Item.Rect), Image);
            break;
        }
        }
    }
    Painter.restore();
}

// Zoom is a percentage: an A4 page at 96 dpi and zoom 50 is drawn at 48 dpi and becomes 397 by 561
// pixels. The image carries that resolution itself, which keeps RenderPage's font scale at about
// 1.
QImage ReportDocument::PageImage(int Index, double Zoom, double ScreenDpi) const
{
    const ReportPage &Page = Pages.at(Index);
    const double Dpi = ScreenDpi * Zoom / 100.0;
    const double DotsPerMm = Dpi / MmPerInch;
    QImage Image(qMax(1, qRound(Page.Width * DotsPerMm)), qMax(1, qRound(Page.Height * DotsPerMm)),
                 QImage::Format_RGB32);
    Image.setDotsPerMeterX(qRound(Dpi / MmPerInch * 1000));
    Image.setDotsPerMeterY(qRound(Dpi / MmPerInch * 1000));
    Image.fill(Qt::white);
    QPainter Painter(&Image);
    RenderPage(Painter, Index, DotsPerMm);
    return Image;
}

// First and Last count from 1, and a Last outside the document means its last page: of five pages,
// 0 and 0 prints all, 4 and 2 prints nothing. An empty document returns before the painter starts.
void ReportDocument::Print(QPagedPaintDevice &Device, int First, int Last, int Copies) const
{
    First = qMax(1, First);
    if (Last < 1 || Last > PageCount())
        Last = PageCount();
    if (First > Last)
        return;
    const auto Layout = [this](int Index) {
        const ReportPage &Page = Pages.at(Index);
        // QPageSize takes the upright sheet and the orientation turns it: a page of 297 by 210
        // becomes the size 210 by 297 with Landscape.
        const QPageSize Size(QSizeF(qMin(Page.Width, Page.Height), qMax(Page.Width, Page.Height)),
                             QPageSize::Millimeter);
        const auto Orientation =
            Page.Orientation() == ReportOrientation::Landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
        return QPageLayout(Size, Orientation, QMarginsF(), QPageLayout::Millimeter);
    };
    QPainter Painter;
    // Repeats the whole range for each copy, so the copies come out sorted: 1, 2, 1, 2.
    for (int Copy = 0; Copy < qMax(1, Copies); ++Copy) {
        for (int Index = First - 1; Index < Last; ++Index) {
            // The layout must be set before the page starts, that is before begin() for the first
            // page and before newPage() for the others, since it takes effect with the next page.
            Device.setPageLayout(Layout(Index));
            if (!Painter.isActive()) {
                if (!BeginPainterQuietly(Painter, &Device))
                    throw EFileError(QStringLiteral("Der Druck kann nicht begonnen werden."));
            } else {
                Device.newPage();
            }
            const int Dpi = Device.logicalDpiX();
            // The painter's zero point is the corner of the printable area, while the items count
            // from the paper's edge. Where a device keeps a margin of 5 mm at 600 dpi, the page
            // moves by about -118 dots.
            const QPointF Origin = -QPointF(Device.pageLayout().paintRectPixels(Dpi).topLeft());
            RenderPage(Painter, Index, Dpi / MmPerInch, Origin);
        }
    }
    Painter.end();
}

void ReportDocument::WritePdf(const QString &FileName) const
{
    {
        // Finds out beforehand whether the file can be opened, so that the message names it; Print
        // could only say that printing did not begin. The block closes the probe before QPdfWriter
        // opens the same file.
        QFile Probe(FileName);
        if (!Probe.open(QIODevice::WriteOnly))
            throw EFileError(QStringLiteral("Die Datei \"%1\" kann nicht geschrieben werden.").arg(FileName));
    }
    QPdfWriter Writer(FileName);
    Writer.setTitle(Title);
    Writer.setResolution(600);
    Print(Writer);
}

// --- ReportWriter -------------------------------------------------------------------------

ReportWriter::ReportWriter() = default;

// Runs the handlers in a fixed order. OnBeforePrint comes before the first page exists, so it can
// set the title, margins and font but cannot draw. OnPrint draws the body between the first
// BeginPage and the last EndPage. Saving and OnAfterPrint follow once the run is over, with the
// finished document.
void ReportWriter::Execute()
{
    if (FPrinting)
        throw EInternalError(QStringLiteral("Interner Fehler im Modul [ReportWriter]: der Bericht läuft schon."));
    FDocument = ReportDocument();
    FPrinting = true;
    try {
        if (OnBeforePrint)
            OnBeforePrint(*this);
        FDocument.Title = Title;
        BeginPage();
        if (OnPrint)
            OnPrint(*this);
        EndPage();
    } catch (...) {
        // Without this reset a handler that throws would leave the writer refusing every later
        // run.
        FPrinting = false;
        throw;
    }
    FPrinting = false;
    if (!FileName.isEmpty())
        FDocument.Save(FileName);
    if (OnAfterPrint)
        OnAfterPrint(*this);
}

// Follows the orientation at the time of the call; BeginPage copies the size into the page, so
// finished pages keep theirs when the orientation changes.
double ReportWriter::PageWidth() const
{
    return FOrientation == ReportOrientation::Landscape ? A4Long : A4Short;
}

double ReportWriter::PageHeight() const
{
    return FOrientation == ReportOrientation::Landscape ? A4Short : A4Long;
}

void ReportWriter::Home()
{
    XPos = LeftMargin;
    YPos = TopMargin;
    FTabIndex = 0;
}

// Moves down by the line height of the font set now, so a font change before this call changes the
// step. The next PrintTab starts at the first tab again.
void ReportWriter::NewLine()
{
    YPos += LineHeight();
    XPos = LeftMargin;
    FTabIndex = 0;
}

// With 20 mm of room and lines of 5 mm the result is 4; below the bottom margin it is 0, never
// negative.
int ReportWriter::LinesLeft() const
{
    const double Room = PageHeight() - BottomMargin - YPos;
    // A line that fits to a rounding error still counts.
    return qMax(0, static_cast<int>(std::floor(Room / LineHeight() + 1e-6)));
}

void ReportWriter::NewPage()
{
    EndPage();
    BeginPage();
}

// The page is appended before the handlers run, so that they can draw on it. The position stays
// where the header leaves it, and the body goes on from there.
void ReportWriter::BeginPage()
{
    ReportPage Page;
    Page.Width = PageWidth();
    Page.Height = PageHeight();
    FDocument.Pages.append(Page);
    Home();
    if (OnNewPage)
        OnNewPage(*this);
    if (OnPrintHeader)
        OnPrintHeader(*this);
}

void ReportWriter::EndPage()
{
    if (!OnPrintFooter)
        return;
    // The footer begins with the default font, colour, pen and brush, whatever the body left
    // set; the body goes on with its own on the next page.
    const ReportFont BodyFont = FFont;
    // The footer starts with the body's tabs and may set its own. The position is not kept,
    // because the next BeginPage goes back to the top margin.
    const QList<ReportTab> BodyTabs = FTabs;
    const QColor BodyPen = FPen, BodyBrush = FBrush;
    const double BodyPenWidth = FPenWidth;
    const bool BodyPenDotted = FPenDotted;
    // A fresh writer serves as the source of the default values.
    const ReportWriter Defaults;
    FFont = Defaults.FFont;
    FPen = Defaults.FPen;
    FPenWidth = Defaults.FPenWidth;
    FPenDotted = Defaults.FPenDotted;
    FBrush = Defaults.FBrush;
    OnPrintFooter(*this);
    FFont = BodyFont;
    FTabs = BodyTabs;
    FPen = BodyPen;
    FBrush = BodyBrush;
    FPenWidth = BodyPenWidth;
    FPenDotted = BodyPenDotted;
}

// Every item passes through here, which ties drawing to a running report. The reference holds only
// until the next page is appended, as the list may then move its pages.
ReportPage &ReportWriter::Page()
{
    if (FDocument.Pages.isEmpty() || !FPrinting)
        throw EInternalError(QStringLiteral("Interner Fehler im Modul [ReportWriter]: kein Bericht läuft."));
    return FDocument.Pages.last();
}

void ReportWriter::SetFont(const QString &Name, double Size)
{
    FFont.Name = Name;
    FFont.Size = Size;
}

// Keeps one entry of metrics and text widths per font. While the font stays the same the last
// entry is used directly; a change looks it up by name, size and style, without the colour, which
// has no effect on widths.
const QFontMetricsF &ReportWriter::Metrics() const
{
    if (!FCurrentMeasure || !(FMetricsFont == FFont)) {
        const QString Key = QStringLiteral("%1|%2|%3%4%5")
                                .arg(FFont.Name)
                                .arg(FFont.Size)
                                .arg(int(FFont.Bold))
                                .arg(int(FFont.Italic))
                                .arg(int(FFont.Underline));
        // The entries are held by pointer, so that FCurrentMeasure stays valid when the hash grows
        // and moves its values.
        std::shared_ptr<MeasuredFont> &Measured = FMeasured[Key];
        if (!Measured)
            Measured = std::make_shared<MeasuredFont>(
                MeasuredFont{QFontMetricsF(QtFont(FFont, FFont.Size), MeasureDevice()), {}});
        FCurrentMeasure = Measured.get();
        FMetricsFont = FFont;
    }
    return FCurrentMeasure->Metrics;
}

double ReportWriter::LineHeight() const
{
    return PixelsToMm(Metrics().lineSpacing());
}

double ReportWriter::TextWidth(const QString &Text) const
{
    // Must come before FCurrentMeasure is used, since this call points it to the entry of the
    // current font.
    const QFontMetricsF &FontMetrics = Metrics();
    QHash<QString, double> &Widths = FCurrentMeasure->Widths;
    const auto Known = Widths.constFind(Text);
    if (Known != Widths.constEnd())
        return *Known;
    const double Width = PixelsToMm(FontMetrics.horizontalAdvance(Text));
    // Bounded, so that a long run of ever new texts does not keep them all.
    if (Widths.size() >= 20000)
        Widths.clear();
    Widths.insert(Text, Width);
    return Width;
}

QString ReportWriter::FitText(const QString &Text, double Width) const
{
    if (TextWidth(Text) <= Width)
        return Text;
    int Low = 0;
    int High = Text.size();
    // The longest beginning that fits: widths grow with the length.
    while (Low < High) {
        // Rounds up, so that Low = Mid always moves on; rounded down, Low 4 and High 5 would
        // repeat forever. With "Rechnung" and room for five letters, Mid takes 4, 6 and 5, and
        // "Rechn" is returned. If not even one character fits, the result is empty.
        const int Mid = (Low + High + 1) / 2;
        if (TextWidth(Text.left(Mid)) <= Width)
            Low = Mid;
        else
            High = Mid - 1;
    }
    return Text.left(Low);
}

// Copies the current font into the item, so later font changes leave it alone. Without Clip the
// text may run past Rect, which matters when the output font comes out slightly wider than
// measured.
void ReportWriter::AddText(const QRectF &Rect, const QString &Text, int Alignment, bool Clip)
{
    ReportItem Item;
    Item.kind = ReportItem::Kind::Text;
    Item.Rect = Rect;
    Item.Text = Text;
    Item.Font = FFont;
    Item.Alignment = Alignment;
    Item.Clip = Clip;
    Page().Items.append(Item);
}

void ReportWriter::Print(const QString &Text)
{
    const double Width = TextWidth(Text);
    AddText(QRectF(XPos, YPos, Width, LineHeight()), Text, Qt::AlignLeft, false);
    XPos += Width;
}

void ReportWriter::PrintLn(const QString &Text)
{
    Print(Text);
    NewLine();
}

// Takes YPos but leaves XPos alone, as do PrintCenter and PrintRight, so several texts can be
// placed on one line before NewLine.
void ReportWriter::PrintLeft(const QString &Text, double X)
{
    AddText(QRectF(X, YPos, TextWidth(Text), LineHeight()), Text, Qt::AlignLeft, false);
}

// X is the middle of the text: at 105 a text 30 mm wide reaches from 90 to 120.
void ReportWriter::PrintCenter(const QString &Text, double X)
{
    const double Width = TextWidth(Text);
    AddText(QRectF(X - Width / 2, YPos, Width, LineHeight()), Text, Qt::AlignHCenter, false);
}

// X is the right edge, so numbers printed below each other at one X line up on the right.
void ReportWriter::PrintRight(const QString &Text, double X)
{
    const double Width = TextWidth(Text);
    AddText(QRectF(X - Width, YPos, Width, LineHeight()), Text, Qt::AlignRight, false);
}

void ReportWriter::PrintXY(double X, double Y, const QString &Text)
{
    GotoXY(X, Y);
    Print(Text);
}

// Breaks the whole text into lines first, then prints them from YPos on, with a new page wherever
// no line fits any more. Where ten letters fit, "Bitte bald zahlen" becomes "Bitte bald" and
// "zahlen". Runs of blanks shrink to one, and an empty paragraph gives an empty line.
void ReportWriter::PrintMemo(const QString &Text, double Left, double Right)
{
    const double Width = Right - Left;
    QStringList Lines;
    // "\r\n" stands first, so that this pair counts as one line break and not two.
    static const QRegularExpression LineBreak(QStringLiteral("\r\n|\r|\n"));
    for (const QString &Paragraph : Text.split(LineBreak)) {
        QString Line;
        for (QString Word : Paragraph.split(u' ', Qt::SkipEmptyParts)) {
            const QString Joined = Line.isEmpty() ? Word : Line + u' ' + Word;
            if (TextWidth(Joined) <= Width) {
                Line = Joined;
                continue;
            }
            if (!Line.isEmpty())
                Lines << Line;
            // A word wider than the area is cut into pieces that fit.
            while (TextWidth(Word) > Width) {
                const QString Piece = FitText(Word, Width);
                // When not even one character fits, the rest of the word is kept whole; without
                // this exit the loop would never end.
                if (Piece.isEmpty())
                    break;
                Lines << Piece;
                Word.remove(0, Piece.size());
            }
            Line = Word;
        }
        Lines << Line;
    }
    for (const QString &Line : Lines) {
        if (LinesLeft() < 1)
            NewPage();
        PrintLeft(Line, Left);
        NewLine();
    }
}

void ReportWriter::ClearTabs()
{
    FTabs.clear();
    FTabIndex = 0;
}

void ReportWriter::SetTab(double Left, TabJustify Justify, double Width, double Margin, int BoxLines, int Shade)
{
    // A negative Left places the tab directly after the one before, or at the left margin if it is
    // the first: with a margin of 20 and widths of 30 and 50, tabs start at 20 and 50, and a third
    // at 100.
    if (Left < 0)
        Left = FTabs.isEmpty() ? LeftMargin : FTabs.last().Left + FTabs.last().Width;
    FTabs.append(ReportTab{Left, Width, Justify, Margin, BoxLines, Shade});
}

void ReportWriter::SetTabs(const QList<ReportTab> &Tabs)
{
    FTabs = Tabs;
    FTabIndex = 0;
}

void ReportWriter::PrintTab(const QString &Text)
{
    // Texts beyond the last tab are dropped without an error until NewLine, Home or a new set of
    // tabs starts the count again.
    if (FTabIndex >= FTabs.size())
        return;
    const ReportTab Tab = FTabs.at(FTabIndex++);
    const double Top = YPos;
    const double Bottom = YPos + LineHeight();
    const double Right = Tab.Left + Tab.Width;
    // The shade is recorded first, then the border lines, then the text, because a later fill
    // would cover them.
    if (Tab.Shade > 0)
        FillRect(Tab.Left, Top, Right, Bottom, Grey(Tab.Shade));
    if (Tab.BoxLines & BoxLineLeft)
        Line(Tab.Left, Top, Tab.Left, Bottom);
    if (Tab.BoxLines & BoxLineRight)
        Line(Right, Top, Right, Bottom);
    if (Tab.BoxLines & BoxLineTop)
        Line(Tab.Left, Top, Right, Top);
    if (Tab.BoxLines & BoxLineBottom)
        Line(Tab.Left, Bottom, Right, Bottom);
    // The margin is taken off both sides: a tab 30 wide with a margin of 2 leaves 26 for the text,
    // which is clipped there and so cannot run into the next cell.
    const QRectF Inner(Tab.Left + Tab.Margin, Top, qMax(0.0, Tab.Width - 2 * Tab.Margin), Bottom - Top);
    AddText(Inner, Text, JustifyAlignment(Tab.Justify), true);
    XPos = Right;
}

void ReportWriter::SetPen(const QColor &Color, double Width)
{
    FPen = Color;
    FPenWidth = Width;
}

void ReportWriter::Line(double X1, double Y1, double X2, double Y2)
{
    ReportItem Item;
    Item.kind = ReportItem::Kind::Line;
    // Not normalized, unlike the boxes: a rising line from (10, 50) to (40, 20) keeps its negative
    // height, and RenderPage draws between the same two points.
    Item.Rect = QRectF(QPointF(X1, Y1), QPointF(X2, Y2));
    Item.Pen = FPen;
    Item.PenWidth = FPenWidth;
    Item.Dotted = FPenDotted;
    Page().Items.append(Item);
}

void ReportWriter::Rectangle(double X1, double Y1, double X2, double Y2)
{
    ReportItem Item;
    Item.kind = ReportItem::Kind::Box;
    // The corners may be given in any order.
    Item.Rect = QRectF(QPointF(X1, Y1), QPointF(X2, Y2)).normalized();
    Item.Pen = FPen;
    Item.PenWidth = FPenWidth;
    Item.Dotted = FPenDotted;
    Item.Brush = FBrush;
    Page().Items.append(Item);
}

void ReportWriter::FillRect(double X1, double Y1, double X2, double Y2, const QColor &Color)
{
    ReportItem Item;
    Item.kind = ReportItem::Kind::Box;
    Item.Rect = QRectF(QPointF(X1, Y1), QPointF(X2, Y2)).normalized();
    // The pen stays unset, and the writer's own pen and brush are neither used nor changed.
    Item.Brush = Color;
    Page().Items.append(Item);
}

void ReportWriter::HatchRect(double X1, double Y1, double X2, double Y2, const QColor &Color)
{
    FillRect(X1, Y1, X2, Y2, Color);
    // This is the box FillRect has just appended; nothing may be added between the two lines.
    Page().Items.last().Hatched = true;
}

// X and Y are the point the text turns around. The rectangle is that of the unturned text, and the
// running position does not move.
void ReportWriter::PrintRotated(const QString &Text, double X, double Y, double Angle)
{
    AddText(QRectF(X, Y, TextWidth(Text), LineHeight()), Text, Qt::AlignLeft, false);
    Page().Items.last().Angle = Angle;
}

void ReportWriter::StretchDraw(const QRectF &Rect, const QImage &Image)
{
    if (Image.isNull())
        return;
    ReportItem Item;
    Item.kind = ReportItem::Kind::Image;
    Item.Rect = Rect.normalized();
    // The buffer writes straight into the item, so the picture must be encoded before the item is
    // copied into the page. PNG keeps the pixels without loss, and the bytes go into the saved
    // file as they are.
    QBuffer Buffer(&Item.Picture);
    Buffer.open(QIODevice::WriteOnly);
    Image.save(&Buffer, "PNG");
    Page().Items.append(Item);
}
