// Printing a record card: pages with a header and a footer line.

#include "am_rvGrundlage.h"

#include "PrintJob.h"
#include "vz7_date.h"
#include "vz7_str.h"
#include "vz7_str_translit.h"

#include <QAbstractTextDocumentLayout>
#include <QGuiApplication>
#include <QPainter>
#include <QPrinter>
#include <QScreen>
#include <QTextBrowser>
#include <QTextDocument>

#include <memory>

namespace {

constexpr qreal RandMillimeter = 20.0;

// The resolution a document lays itself out in when it has no paint device of its own.
qreal ScreenDpi()
{
    const QScreen *Screen = QGuiApplication::primaryScreen();
    // Without a screen, 96 dpi keeps the divisor of the print scale above zero.
    return Screen ? Screen->logicalDotsPerInchY() : 96.0;
}

}  // namespace

QString Tam_rvGrundlage::ExpandPlaceholders(const QString &Text, int PageNo, int PageCount)
{
    QString Result = StrReplaceAll(Text, QStringLiteral("&s"),
                                   QStringLiteral("Seite ") + QString::number(PageNo) + QStringLiteral(" von ")
                                       + QString::number(PageCount));
    // Tested first so that the date is fetched only for texts that need it.
    if (Result.contains(QStringLiteral("&z")))
        Result = StrReplaceAll(Result, QStringLiteral("&z"), DateTimeToStrOrEmpty(GetSystemdatumNow()));
    return Result;
}

void Tam_rvGrundlage::Drucken()
{
    // The settings cache holds no printer of its own yet: the system's default printer.
    QPrinter Printer(QPrinter::HighResolution);
    Drucken(Printer);
}

int Tam_rvGrundlage::Drucken(QPrinter &Printer)
{
    Printer.setDocName(SafeFileName(ReportTitel));
    Printer.setCopyCount(1);
    Printer.setCollateCopies(true);
    Printer.setColorMode(QPrinter::GrayScale);
    // Puts the painter's origin at the paper's corner; PrintPages measures its margins from there.
    Printer.setFullPage(true);
    return PrintPages(Printer);
}

int Tam_rvGrundlage::PrintPages(QPrinter &Printer)
{
    const QRect PageRect = Printer.paperRect(QPrinter::DevicePixel).toRect();
    // At 600 dpi this is 20 / 25.4 * 600, rounded to 472 pixels.
    const int RandX = qRound(RandMillimeter / 25.4 * Printer.logicalDpiX());
    const int RandY = qRound(RandMillimeter / 25.4 * Printer.logicalDpiY());
    const QRect PrintArea = PageRect.adjusted(RandX, RandY, -RandX, -RandY);

    // The card is laid out in screen units and painted scaled, so that the column widths of
    // its rows keep their proportions on paper.
    const qreal Scale = Printer.logicalDpiY() / ScreenDpi();
    // A clone, so that the page size set below does not change the layout of the card on screen.
    std::unique_ptr<QTextDocument> Document(rv->document()->clone());
    // Converts device pixels to document units: with a 600 dpi printer and a 96 dpi screen Scale
    // is 6.25, and 4000 pixels become 640 units.
    const QSizeF PageSize(PrintArea.width() / Scale, PrintArea.height() / Scale);
    Document->setPageSize(PageSize);
    const int PageCount = qMax(1, Document->pageCount());

    QPainter Canvas;
    BeginPrintJob(Canvas, Printer);
    for (int Page = 1; Page <= PageCount; ++Page) {
        // Only between pages, as the print job already starts on its first page.
        if (Page > 1)
            Printer.newPage();
        Canvas.save();
        Canvas.translate(PrintArea.topLeft());
        Canvas.scale(Scale, Scale);
        // The document stacks its pages vertically: with a height of 900, page 3 starts at 1800,
        // and the translation by -1800 brings it to the top of the print area. The clip keeps out
        // the neighbouring pages.
        const QRectF Clip(0, (Page - 1) * PageSize.height(), PageSize.width(), PageSize.height());
        Canvas.translate(0, -Clip.top());
        QAbstractTextDocumentLayout::PaintContext Context;
        Context.clip = Clip;
        Context.palette.setColor(QPalette::Text, Qt::black);
        Canvas.setClipRect(Clip);
        Document->documentLayout()->draw(&Canvas, Context);
        // Undoes scale, offset and clip, because rvpPagePrepaint works in device pixels and draws
        // outside the print area.
        Canvas.restore();
        rvpPagePrepaint(Canvas, Page, PageCount, PageRect, PrintArea);
    }
    return PageCount;
}

void Tam_rvGrundlage::rvpPagePrepaint(QPainter &Canvas, int PageNo, int PageCount, const QRect &PageRect,
                                      const QRect &PrintArea)
{
    Canvas.save();
    Canvas.setBrush(Qt::NoBrush);
    Canvas.setPen(Qt::black);
    // Taken from rvs, because rvs_Druck has no style 7 and would return style 0.
    Canvas.setFont(rvs.Text(7).font());
    const QFontMetrics Metrics = Canvas.fontMetrics();
    const int H = Metrics.height();
    const int Mitte = (PrintArea.left() + PrintArea.right()) / 2;
    auto Line = [&](int Y, const QString &Links, const QString &MitteText, const QString &Rechts) {
        const QString L = ExpandPlaceholders(Links, PageNo, PageCount);
        const QString M = ExpandPlaceholders(MitteText, PageNo, PageCount);
        const QString R = ExpandPlaceholders(Rechts, PageNo, PageCount);
        // Y is the top of the line.
        const int Base = Y + Metrics.ascent();
        Canvas.drawText(PrintArea.left(), Base, L);
        // A text 200 wide around a middle of 2000 starts at 1900.
        Canvas.drawText(Mitte - Metrics.horizontalAdvance(M) / 2, Base, M);
        Canvas.drawText(PrintArea.right() - Metrics.horizontalAdvance(R), Base, R);
    };
    Line(PageRect.top() + H, KopfLinks, KopfMitte, KopfRechts);
    // Ends the footer line at the middle of the bottom margin: with the print area ending at 6500,
    // the page at 7000 and H 100, its top is 6500 + 250 - 100 = 6650.
    Line(PrintArea.bottom() + (PageRect.bottom() - PrintArea.bottom()) / 2 - H, FussLinks, FussMitte, FussRechts);
    Canvas.restore();
}
