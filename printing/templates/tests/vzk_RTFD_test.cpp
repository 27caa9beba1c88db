/*
 * Prints short RTF documents and checks the text items that land on the page: fonts, colours,
 * escapes, bullets, wrapping, indents and alignment. Each document is written to a temporary file,
 * and its path goes to a TvzkRTFDruck that prints inside the report's OnPrint, so a page can be
 * read only after Execute. PrintRtf takes the light printing path, PrintRtfFull the full one or
 * the one confined to a box. The last test prints nothing and checks the order of the start
 * checks.
 */
#include "vzk_RTFD.h"

#include "Exceptions.h"
#include "QtPrinters.h"
#include "ReportWriter.h"
#include "TestApplication.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Prints Rtf with DruckenLight on a fresh report and returns the first page.
// Rtf as the file memo.rtf in Dir.
QString WriteRtf(const QTemporaryDir &Dir, const QByteArray &Rtf)
{
    // Both print helpers call WriteRtf before they create a ReportWriter, so the application
    // instance exists before the report does.
    TestApplication::instance();
    const QString file = Dir.filePath(QStringLiteral("memo.rtf"));
    // The local QFile closes on return and so flushes its bytes; the file is complete before the
    // printer opens it.
    QFile out(file);
    out.open(QIODevice::WriteOnly);
    out.write(Rtf);
    return file;
}

ReportPage PrintRtf(const QByteArray &Rtf, bool Colors = false)
{
    // The directory is deleted with this object, so it has to live here until Execute has read the
    // file.
    QTemporaryDir dir;
    const QString file = WriteRtf(dir, Rtf);
    TvzkRTFDruck rtf;
    rtf.RTFDateiName = file;
    rtf.ColorEnabled = Colors;
    rtf.StandardTabulator = 17.7464;
    ReportWriter report;
    report.OnPrint = [&rtf](ReportWriter &r) { rtf.DruckenLight(&r); };
    report.Execute();
    return report.Document().Pages.first();
}

// Leaves the outer RTF group open, so each test has to end its text with a closing brace. The
// colour table starts with an empty entry, which makes red number 1.
const QByteArray Head = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}{\\f1\\fnil\\fcharset2 Symbol;}}"
                        "{\\colortbl ;\\red255\\green0\\blue0;}\r\n";

TEST(RtfPrint, FontSizesInHalfPoints)
{
    // 24 half points are 12 points; 23 are 11.5, and the half is dropped to give 11.
    const ReportPage page = PrintRtf(Head + "\\pard\\fs24 zwoelf\\fs23 elf\\par}");
    ASSERT_EQ(page.Texts(), QStringList({QStringLiteral("zwoelf"), QStringLiteral("elf")}));
    EXPECT_EQ(page.Items[0].Font.Size, 12);
    EXPECT_EQ(page.Items[1].Font.Size, 11);
    EXPECT_EQ(page.Items[0].Font.Name, QStringLiteral("Arial"));
}

TEST(RtfPrint, ColoursOnlyWhenEnabled)
{
    const QByteArray rtf = Head + "\\pard\\cf1 rot\\par}";
    EXPECT_EQ(PrintRtf(rtf).Items[0].Font.Color, QColor(Qt::black));
    EXPECT_EQ(PrintRtf(rtf, true).Items[0].Font.Color, QColor(255, 0, 0));
}

TEST(RtfPrint, TextAndEscapesInNestedGroupsPrint)
{
    const ReportPage page = PrintRtf(Head + "\\pard\\fs20 {\\b Gr\\'fc\\'dfe} und {{\\u8364? 5}}\\par}");
    EXPECT_EQ(page.Texts().join(QString()), QStringLiteral("Grüße und € 5"));
}

TEST(RtfPrint, BulletWithHangingIndent)
{
    // The bullet stands in both \pntext and \pntxtb but may print only once.
    const ReportPage page = PrintRtf(Head + "{\\pntext\\f1\\'B7\\tab}{\\*\\pn\\pnlvlblt\\pnf1\\pnindent0{\\pntxtb\\'B7}}"
                                            "\\fi-360\\li720\\fs20 Erster Punkt\\par}");
    ASSERT_EQ(page.Texts(), QStringList({QStringLiteral("\u2022"), QStringLiteral("Erster Punkt")}));
    const ReportItem &bullet = page.Items[0];
    EXPECT_NEAR(bullet.Rect.left(), 20, 1e-9);
    ReportWriter measure;
    measure.SetFont(bullet.Font);
    // The text starts after the bullet and two blanks, not at the 12.7 mm that \li720 would give.
    EXPECT_NEAR(page.Items[1].Rect.left(), 20 + measure.TextWidth(QStringLiteral("\u2022  ")), 1e-9);
}

TEST(RtfPrint, LongWordsWrapWithinTheLine)
{
    const ReportPage page = PrintRtf(Head + "\\pard\\fs20 " + QByteArray("W").repeated(200) + "\\par}");
    EXPECT_GT(page.Items.size(), 1);
    for (const ReportItem &item : page.Items)
        EXPECT_LE(item.Rect.right(), 190 + 1e-6);
}

// Prints Rtf with Drucken or, with a Box, DruckenSection into it.
ReportPage PrintRtfFull(const QByteArray &Rtf, const QRectF &Box = {})
{
    QTemporaryDir dir;
    const QString file = WriteRtf(dir, Rtf);
    TvzkRTFDruck rtf;
    rtf.RTFDateiName = file;
    ReportWriter report;
    // A default QRectF is null, which selects Drucken.
    report.OnPrint = [&](ReportWriter &r) {
        if (Box.isNull())
            rtf.Drucken(&r);
        else
            rtf.DruckenSection(&r, Box.x(), Box.y(), Box.width(), Box.height());
    };
    report.Execute();
    return report.Document().Pages.first();
}

TEST(RtfPrint, SectionKeepsTheTextInItsBox)
{
    const QRectF box(100, 50, 40, 30);
    const ReportPage page = PrintRtfFull(Head + "\\pard\\fs20 " + QByteArray("Wort ").repeated(20) + "\\par Ende}", box);
    ASSERT_GT(page.Items.size(), 2);
    for (const ReportItem &item : page.Items) {
        EXPECT_GE(item.Rect.left(), box.left() - 1e-9) << item.Text.toStdString();
        EXPECT_LE(item.Rect.right(), box.right() + 1e-6) << item.Text.toStdString();
        EXPECT_GT(item.Rect.top(), box.top());
    }
    EXPECT_EQ(page.Items.last().Text, QStringLiteral("Ende"));
    EXPECT_NEAR(page.Items.last().Rect.left(), box.left(), 1e-9);
}

TEST(RtfPrint, FullPrintIndentsAndCentres)
{
    // The second \pard has to clear the indent, so the line centres between the margins: (20 +
    // 190) / 2 = 105.
    const ReportPage page = PrintRtfFull(Head + "\\pard\\li1136\\fs20 eingerueckt\\par\\pard\\qc Mitte\\par}");
    ASSERT_EQ(page.Texts(), QStringList({QStringLiteral("eingerueckt"), QStringLiteral("Mitte")}));
    // 1136 twips are 20 mm at 56.8 twips a millimetre.
    EXPECT_NEAR(page.Items[0].Rect.left(), 40, 1e-9);
    EXPECT_NEAR(page.Items[1].Rect.center().x(), 105, 1e-6);
}

TEST(RtfPrint, Errors)
{
    TestApplication::instance();
    TvzkRTFDruck rtf;
    ReportWriter report;
    // Gives an empty text when nothing is thrown, so a missing exception fails the comparison.
    const auto message = [&rtf](ReportWriter *r) {
        try {
            rtf.DruckenLight(r);
        } catch (const EInternalError &e) {
            return e.message();
        }
        return QString();
    };
    // The file name is empty here too, so this also shows that the sender is checked first.
    EXPECT_EQ(message(nullptr), QStringLiteral("Interner Fehler im Modul [vzk_RTFD]\rSender (TBaseReport) nicht angegeben."));
    EXPECT_EQ(message(&report), QStringLiteral("Interner Fehler im Modul [vzk_RTFD]\rRTFDateiName ist leer."));
    rtf.RTFDateiName = QStringLiteral("/nonexistent.rtf");
    EXPECT_EQ(message(&report),
              QStringLiteral("Interner Fehler im Modul [vzk_RTFD]\rRTFDatei \r/nonexistent.rtf\rnicht gefunden."));
}

}  // namespace
