/*
 * Checks the report writer from recording to output. Callbacks set on a ReportWriter run inside
 * Execute(), and the items they draw are collected page by page in a ReportDocument, which the
 * tests then inspect by kind, text, rectangle, font and pen. The first group compares exact
 * positions in millimetres, the order of the page callbacks and the state kept across page breaks.
 * The ReportFileTest group sends documents through a file or a PDF and reads them back, so a
 * report must be fully executed, and a PDF fully written, before it is loaded.
 */
#include "ReportWriter.h"

#include "Exceptions.h"
#include "QtPrinters.h"
#include "TestApplication.h"

#include <QFile>
#include <QPdfDocument>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Registration happens while static variables are initialised, because the environment must be
// known before the tests start; googletest owns the object and deletes it. The pointer only gives
// the call a place at namespace scope.
const auto *const reportWriterApplication = ::testing::AddGlobalTestEnvironment(new TestApplication::Environment);

// Keeps the page order. The pointers lead into page.Items, so the page must outlive the result;
// callers hold the document in a local variable for that reason.
QList<const ReportItem *> ItemsOf(const ReportPage &page, ReportItem::Kind kind)
{
    QList<const ReportItem *> result;
    for (const ReportItem &item : page.Items)
        if (item.kind == kind)
            result << &item;
    return result;
}

// Runs Body on a report of portrait A4 with margins 20/20/10/10 and Arial 10.
ReportDocument Record(const ReportWriter::Event &Body)
{
    ReportWriter report;
    report.OnPrint = Body;
    report.Execute();
    return report.Document();
}

TEST(ReportWriterTest, TabCellGetsTheBoxLinesOfItsFlagsAroundTheLine)
{
    struct Case {
        int flags;
        QList<QLineF> lines;  // expected, for a cell from x 30 to 80 on the line at y 50
    };
    // A fresh writer has the same default font as the one inside Record(), so its line height h is
    // also the height of the tested cell.
    ReportWriter probe;
    const double h = probe.LineHeight();
    // The lists are compared in order: left, right, top, bottom. With all flags the cell gives
    // four lines, with flags 0 none.
    const QList<Case> cases = {
        {0, {}},
        {BoxLineLeft, {QLineF(30, 50, 30, 50 + h)}},
        {BoxLineRight, {QLineF(80, 50, 80, 50 + h)}},
        {BoxLineTop, {QLineF(30, 50, 80, 50)}},
        {BoxLineBottom, {QLineF(30, 50 + h, 80, 50 + h)}},
        {BoxLineLeft | BoxLineBottom, {QLineF(30, 50, 30, 50 + h), QLineF(30, 50 + h, 80, 50 + h)}},
        {BoxLineAll, {QLineF(30, 50, 30, 50 + h), QLineF(80, 50, 80, 50 + h), QLineF(30, 50, 80, 50),
                      QLineF(30, 50 + h, 80, 50 + h)}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.flags);
        const ReportDocument document = Record([&](ReportWriter &r) {
            r.ClearTabs();
            // Position 30 and width 50 put the right edge at 80; the last two arguments are the
            // box flags and the shade.
            r.SetTab(30, TabJustify::Left, 50, 0, c.flags, 0);
            r.YPos = 50;
            r.PrintTab(QStringLiteral("x"));
        });
        QList<QLineF> lines;
        // A line item stores its two end points as corners of Rect, so a vertical line has a
        // rectangle of width 0 and still converts back to the same QLineF.
        for (const ReportItem *item : ItemsOf(document.Pages[0], ReportItem::Kind::Line))
            lines << QLineF(item->Rect.topLeft(), item->Rect.bottomRight());
        EXPECT_EQ(lines, c.lines);
    }
}

TEST(ReportWriterTest, TabsFollowEachOtherAndJustifyTheirTextInsideShadeAndMargins)
{
    const ReportDocument document = Record([](ReportWriter &r) {
        r.ClearTabs();
        // NA lets a tab start where the one before it ends, the first at the left margin: 20 to
        // 60, 60 to 90 and 90 to 110.
        r.SetTab(ReportWriter::NA, TabJustify::Left, 40, 2, 0, 25);
        r.SetTab(ReportWriter::NA, TabJustify::Right, 30, 1);
        r.SetTab(ReportWriter::NA, TabJustify::Center, 20);
        r.PrintTab(QStringLiteral("links"));
        r.PrintTab(QStringLiteral("rechts"));
        r.PrintTab(QStringLiteral("mitte"));
        r.PrintTab(QStringLiteral("zu viel"));  // no fourth tab
    });
    const ReportPage &page = document.Pages[0];
    EXPECT_EQ(page.Texts(), QStringList({"links", "rechts", "mitte"}));

    const QList<const ReportItem *> boxes = ItemsOf(page, ReportItem::Kind::Box);
    ASSERT_EQ(boxes.size(), 1);  // only the shaded tab is filled
    // Shade 25 is a percentage of black: 1 - 0.25 = 0.75 for each colour channel.
    EXPECT_EQ(boxes[0]->Brush, QColor::fromRgbF(0.75, 0.75, 0.75));
    EXPECT_DOUBLE_EQ(boxes[0]->Rect.left(), 20);
    EXPECT_DOUBLE_EQ(boxes[0]->Rect.width(), 40);

    const QList<const ReportItem *> texts = ItemsOf(page, ReportItem::Kind::Text);
    // The inset applies on both sides: 20 + 2 = 22 and 40 - 2 * 2 = 36. The right tab with inset 1
    // runs from 61 to 89 in the same way.
    EXPECT_EQ(texts[0]->Rect, QRectF(22, 10, 36, texts[0]->Rect.height()));
    EXPECT_EQ(texts[0]->Alignment, int(Qt::AlignLeft));
    EXPECT_EQ(texts[1]->Rect.left(), 61);
    EXPECT_EQ(texts[1]->Rect.right(), 89);
    EXPECT_EQ(texts[1]->Alignment, int(Qt::AlignRight));
    EXPECT_EQ(texts[2]->Rect.left(), 90);
    EXPECT_EQ(texts[2]->Alignment, int(Qt::AlignHCenter));
    EXPECT_TRUE(texts[0]->Clip);
}

TEST(ReportWriterTest, LinesLeftCountsDownToTheBottomMarginAndNewPageRunsFooterAndHeader)
{
    QStringList events;
    int linesOnFirstPage = -1;
    ReportWriter report;
    report.OnNewPage = [&](ReportWriter &r) { events << QStringLiteral("neu %1").arg(r.CurrentPage()); };
    // At this point the page number already counts the new page and YPos stands at the top margin.
    report.OnPrintHeader = [&](ReportWriter &r) {
        events << QStringLiteral("kopf %1").arg(r.CurrentPage());
        EXPECT_DOUBLE_EQ(r.YPos, r.TopMargin);
    };
    report.OnPrintFooter = [&](ReportWriter &r) { events << QStringLiteral("fuss %1").arg(r.CurrentPage()); };
    report.OnPrint = [&](ReportWriter &r) {
        linesOnFirstPage = r.LinesLeft();
        // Three lines more than fit force exactly one page break. LinesLeft() is asked before each
        // line, so the break comes when no whole line is left.
        for (int line = 1; line <= linesOnFirstPage + 3; ++line) {
            if (r.LinesLeft() < 1)
                r.NewPage();
            r.PrintLeft(QString::number(line), r.LeftMargin);
            r.NewLine();
        }
    };
    report.OnAfterPrint = [&](ReportWriter &) { events << QStringLiteral("ende"); };
    report.Execute();

    // The 277 mm between the margins are divided by the line height and cut to a whole number; a
    // height of 5 mm, for instance, would give 55 lines.
    EXPECT_EQ(linesOnFirstPage, static_cast<int>((297 - 10 - 10) / report.LineHeight()));
    // NewPage() closes page 1 with its footer before page 2 opens. The footer of the last page
    // comes from Execute() itself after the body returns, and OnAfterPrint follows it.
    EXPECT_EQ(events, QStringList({"neu 1", "kopf 1", "fuss 1", "neu 2", "kopf 2", "fuss 2", "ende"}));
    ASSERT_EQ(report.Document().PageCount(), 2);
    // Header and footer only log here, so all texts on the page are body lines.
    EXPECT_EQ(report.Document().Pages[0].Texts().size(), linesOnFirstPage);
    EXPECT_EQ(report.Document().Pages[1].Texts(), QStringList({QString::number(linesOnFirstPage + 1),
                                                                QString::number(linesOnFirstPage + 2),
                                                                QString::number(linesOnFirstPage + 3)}));
    // The last line of the first page ends above the bottom margin.
    EXPECT_LE(report.Document().Pages[0].Items.last().Rect.bottom(), 297 - 10 + 1e-9);
}

// The footer is drawn with the default font, colour and pen, not with what the body left set;
// the body goes on with its own font, tabs and pen on the next page.
TEST(ReportWriterTest, FooterBeginsWithItsOwnFontAndColour)
{
    ReportWriter report;
    report.OnPrintFooter = [](ReportWriter &r) {
        r.SetFont(QStringLiteral("Arial"), 8);
        r.PrintXY(r.LeftMargin, r.PageHeight() - 10, QStringLiteral("Seite %1").arg(r.CurrentPage()));
        // A tab and a line of the footer's own: neither may change the body's state, whose tab and
        // pen are checked on page 2.
        r.SetTab(ReportWriter::NA, TabJustify::Right, 50);
        r.Line(0, 0, 1, 1);
    };
    report.OnPrint = [](ReportWriter &r) {
        r.SetFont(QStringLiteral("Times New Roman"), 14);
        r.SetBold(true);
        r.SetItalic(true);
        r.SetUnderline(true);
        r.SetFontColor(Qt::red);
        r.SetPen(Qt::blue, 1);
        r.SetPenDotted(true);
        r.SetBrush(Qt::yellow);
        r.SetTab(ReportWriter::NA, TabJustify::Center, 30);
        r.PrintLn(QStringLiteral("Text"));
        // The break comes while the body's settings are active, so the footer of page 1 runs in
        // the middle of them.
        r.NewPage();
        r.PrintTab(QStringLiteral("weiter"));
        r.Line(0, 0, 1, 1);
    };
    report.Execute();
    // Only the size is changed, so the expected footer is the default font at 8 points with no
    // style or colour from the body.
    ReportFont footer;
    footer.Size = 8;
    ReportFont body;
    body.Name = QStringLiteral("Times New Roman");
    body.Size = 14;
    body.Bold = body.Italic = body.Underline = true;
    body.Color = Qt::red;
    const ReportDocument &document = report.Document();
    ASSERT_EQ(document.PageCount(), 2);
    // The body draws first and the footer last on both pages, so first() and last() tell them
    // apart. Page 1 has only the footer's line.
    for (const ReportPage &page : document.Pages) {
        const QList<const ReportItem *> texts = ItemsOf(page, ReportItem::Kind::Text);
        ASSERT_FALSE(texts.isEmpty());
        EXPECT_EQ(texts.last()->Text.left(5), QStringLiteral("Seite"));
        EXPECT_EQ(texts.last()->Font, footer);
        EXPECT_EQ(texts.first()->Font, body);
        const QList<const ReportItem *> lines = ItemsOf(page, ReportItem::Kind::Line);
        EXPECT_EQ(lines.last()->Pen, QColor(Qt::black));
        EXPECT_FALSE(lines.last()->Dotted);
    }
    const ReportPage &second = document.Pages[1];
    // Centred means the body's tab is back; the footer's tab is right-aligned.
    EXPECT_EQ(ItemsOf(second, ReportItem::Kind::Text).first()->Alignment, int(Qt::AlignHCenter));
    EXPECT_EQ(ItemsOf(second, ReportItem::Kind::Line).first()->Pen, QColor(Qt::blue));
    // Holds after the last footer too: the body's font is in place again once the report ends.
    EXPECT_EQ(report.Font(), body);
}

TEST(ReportWriterTest, MemoWrapsWordsKeepsLineBreaksAndGoesOnOnANewPage)
{
    ReportWriter report;
    report.OnPrint = [](ReportWriter &r) {
        // Leaves room for exactly two lines above the bottom margin, so the third line of the memo
        // has to move to page 2.
        r.YPos = r.PageHeight() - r.BottomMargin - 2 * r.LineHeight();
        // As wide as the first two words, so "drei" no longer fits beside them. The CR LF pair
        // counts as one break and gives no empty line.
        const double width = r.TextWidth(QStringLiteral("eins zwei"));
        r.PrintMemo(QStringLiteral("eins zwei drei\r\nvier"), 20, 20 + width);
    };
    report.Execute();
    ASSERT_EQ(report.Document().PageCount(), 2);
    EXPECT_EQ(report.Document().Pages[0].Texts(), QStringList({"eins zwei", "drei"}));
    EXPECT_EQ(report.Document().Pages[1].Texts(), QStringList({"vier"}));
}

TEST(ReportWriterTest, LandscapePagesAreWiderThanHigh)
{
    ReportWriter report;
    report.SetOrientation(ReportOrientation::Landscape);
    // No OnPrint is set; Execute() still produces one page.
    report.Execute();
    EXPECT_DOUBLE_EQ(report.PageWidth(), 297);
    EXPECT_EQ(report.Document().Pages[0].Orientation(), ReportOrientation::Landscape);
}

class ReportFileTest : public ::testing::Test {
protected:
    // Records a page with styled non-ASCII text and a filled rectangle, and a second with a boxed,
    // shaded tab. Because FileName is set, Execute() also writes the report to that file; the
    // returned document is the one from memory.
    ReportDocument TwoPages()
    {
        ReportWriter report;
        report.Title = QStringLiteral("Liste");
        report.FileName = file;
        report.OnPrint = [](ReportWriter &r) {
            r.SetFont(QStringLiteral("Arial"), 14);
            r.SetBold(true);
            r.SetFontColor(Qt::darkBlue);
            // 105 is the middle of the 210 mm page width.
            r.PrintCenter(QStringLiteral("Überschrift „Größe“"), 105);
            r.NewLine();
            r.SetBrush(Qt::yellow);
            r.Rectangle(20, 40, 60, 50);
            r.NewPage();
            r.SetTab(ReportWriter::NA, TabJustify::Right, 50, 1, BoxLineAll, 10);
            r.PrintTab(QStringLiteral("Zelle"));
        };
        report.Execute();
        return report.Document();
    }

    QTemporaryDir folder;
    // Built from folder, which must therefore be declared first: members are initialised in
    // declaration order.
    QString file = folder.filePath(QStringLiteral("DRUCK.TMP"));
};

TEST_F(ReportFileTest, WrittenAndReadBackGivesTheSamePages)
{
    const ReportDocument written = TwoPages();
    ASSERT_TRUE(QFile::exists(file));
    const ReportDocument read = ReportDocument::Load(file);
    EXPECT_EQ(read.PageCount(), 2);
    EXPECT_EQ(read.Title, QStringLiteral("Liste"));
    EXPECT_TRUE(read == written);
}

TEST_F(ReportFileTest, MissingOrForeignFileRaisesAFileError)
{
    EXPECT_THROW(ReportDocument::Load(folder.filePath(QStringLiteral("fehlt.tmp"))), EFileError);
    // This time the file exists but holds no report, so the error has to come from its content. It
    // is closed before Load() so that the bytes are written out by then.
    QFile foreign(file);
    ASSERT_TRUE(foreign.open(QIODevice::WriteOnly));
    foreign.write("kein Bericht");
    foreign.close();
    EXPECT_THROW(ReportDocument::Load(file), EFileError);
}

TEST_F(ReportFileTest, PdfHoldsThePagesAndTheirTexts)
{
    const ReportDocument document = TwoPages();
    const QString pdf = folder.filePath(QStringLiteral("liste.pdf"));
    document.WritePdf(pdf);
    QPdfDocument read;
    ASSERT_EQ(read.load(pdf), QPdfDocument::Error::None);
    ASSERT_EQ(read.pageCount(), 2);
    EXPECT_TRUE(read.getAllText(0).text().contains(QStringLiteral("Überschrift „Größe“")));
    EXPECT_TRUE(read.getAllText(1).text().contains(QStringLiteral("Zelle")));
    // A4 is 210 mm wide, and 210 / 25.4 * 72 gives about 595.3 points.
    EXPECT_NEAR(read.pagePointSize(0).width(), 595, 1);
}

TEST_F(ReportFileTest, PrintingARangeInCopiesRendersThePagesOncePerCopyInTheirOrientation)
{
    ReportWriter report;
    report.OnPrint = [](ReportWriter &r) {
        for (int page = 1; page <= 3; ++page) {
            if (page > 1) {
                // Set before NewPage(), since it takes effect on the page opened next: pages 1 and
                // 2 are portrait, page 3 is landscape.
                r.SetOrientation(page == 3 ? ReportOrientation::Landscape : ReportOrientation::Portrait);
                r.NewPage();
            }
            r.PrintLeft(QStringLiteral("Blatt %1").arg(page), 20);
        }
    };
    report.Execute();
    const QString pdf = folder.filePath(QStringLiteral("kopien.pdf"));
    {
        // The inner block ends the writer's life: the PDF is complete once the writer is
        // destroyed, and the file is read right after.
        QPdfWriter writer(pdf);
        // Pages 2 to 3 in three copies.
        report.Document().Print(writer, 2, 3, 3);
    }
    QPdfDocument read;
    ASSERT_EQ(read.load(pdf), QPdfDocument::Error::None);
    ASSERT_EQ(read.pageCount(), 6);
    for (int page = 0; page < 6; ++page) {
        SCOPED_TRACE(page);
        // Copies come as whole sets, 2 3 2 3 2 3, so an odd index, counted from 0, holds page 3,
        // the landscape one.
        const bool third = page % 2 == 1;
        EXPECT_EQ(read.getAllText(page).text().trimmed(), third ? QStringLiteral("Blatt 3") : QStringLiteral("Blatt 2"));
        EXPECT_EQ(read.pagePointSize(page).width() > read.pagePointSize(page).height(), third);
    }
}

}  // namespace
