/*
 * Checks the shared drawing routines and the weekly calendar page by their results: returned
 * values, and the items a print leaves in the report's document. A print test sets OnPrint and
 * then calls Execute, which runs the callback; only afterwards are the pages of Document()
 * examined. The tests that use a ReportWriter first call TestApplication::instance(). The calendar
 * is tested twice from the same week, once as plain data and once as page geometry.
 */
#include "DruckeKalenderWocheA4.h"
#include "ReportDrawing.h"

#include "GermanFormat.h"
#include "ScopedHeadless.h"
#include "jqn_MemData.h"
#include "QtPrinters.h"
#include "TestApplication.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(ReportDrawing, MeasuresAndLetters)
{
    TestApplication::instance();
    ReportWriter report;
    QString result;
    FitTextToWidth(report, QStringLiteral("Kurz"), result, 100);
    EXPECT_EQ(result, QStringLiteral("Kurz"));
    // The extra 0.01 mm keeps rounding from cutting off the "l", while the following "ä" still
    // does not fit.
    FitTextToWidth(report, QStringLiteral("Ein längerer Text"), result, report.TextWidth(QStringLiteral("Ein l")) + 0.01);
    EXPECT_EQ(result, QStringLiteral("Ein l"));
    // When not even the first character fits, the result is empty and the earlier content of
    // result is replaced.
    FitTextToWidth(report, QStringLiteral("W"), result, 0.1);
    EXPECT_EQ(result, QString());

    EXPECT_EQ(PreviewZoomFactor(report, 1080), 80);
    EXPECT_EQ(PreviewZoomFactor(report, 1200), 100);
    report.SetOrientation(ReportOrientation::Landscape);
    // The same 1080 pixels gave 80 in portrait, where the limit is 1200; in landscape the limit is
    // 1000, so the zoom is 100.
    EXPECT_EQ(PreviewZoomFactor(report, 1080), 100);

    EXPECT_EQ(TabBoxLinesFromLetters(QStringLiteral("LRU")), BoxLineLeft | BoxLineRight | BoxLineBottom);
    // Lower-case letters count as well, and "U" above stands for the bottom line, not the top.
    EXPECT_EQ(TabBoxLinesFromLetters(QStringLiteral("o")), BoxLineTop);
    EXPECT_EQ(TabJustifyFromLetter(QStringLiteral("Rechts")), TabJustify::Right);
    EXPECT_EQ(TabJustifyFromLetter(QStringLiteral("Zentriert")), TabJustify::Center);
    EXPECT_EQ(TabJustifyFromLetter(QStringLiteral("x")), TabJustify::Left);
}

TEST(ReportDrawing, TextAtAPosition)
{
    TestApplication::instance();
    ReportWriter report;
    report.OnPrint = [](ReportWriter &r) {
        PrintTextAt(r, QStringLiteral("Mitte"), TabJustify::Center, 105, 50);
        PrintTextAt(r, QStringLiteral("Rechts"), TabJustify::Right, 190, 60);
        PrintTextAt(r, QStringLiteral("Gedreht"), TabJustify::Left, 30, 70, 90);
    };
    report.Execute();
    const auto &items = report.Document().Pages[0].Items;
    ASSERT_EQ(items.size(), 3);
    // The checks use the anchor of each justification, the middle or the right edge, so they hold
    // whatever width the font gives the text.
    EXPECT_NEAR(items[0].Rect.center().x(), 105, 1e-9);
    EXPECT_NEAR(items[1].Rect.right(), 190, 1e-9);
    EXPECT_EQ(items[2].Angle, 90);
}

TEST(ReportDrawing, WeekListsFromTheMonday)
{
    TDruckeKalenderWocheA4_Object week;
    // Wednesday 02.10.2024: the week of German Unity Day.
    week.SetWoche(TBundesLand(9), GermanFormat::parseDate(QStringLiteral("02.10.2024")));
    // Index 0 is the Monday of the week that contains the given day, so index 3 is Thursday 03.10.
    // and index 6 is Sunday 06.10.
    EXPECT_EQ(week.TagDatum(0), GermanFormat::parseDate(QStringLiteral("30.09.2024")));
    // A day's list holds the weekday, the date and the holiday name, which is empty on an ordinary
    // day.
    EXPECT_EQ(*week.TagListe(0), QStringList({QStringLiteral("Montag"), QStringLiteral("30.09.2024"), QString()}));
    EXPECT_EQ(week.TagListe(3)->at(2), QStringLiteral("Tag der Einheit"));
    EXPECT_EQ(week.TagText(6), QStringLiteral("06"));
    // Past the seventh day there is no list but a null pointer, which callers must not
    // dereference.
    EXPECT_EQ(week.TagListe(7), nullptr);
}

TEST(ReportDrawing, WeekPageGeometry)
{
    TestApplication::instance();
    TDruckeKalenderWocheA4_Object week;
    week.SetWoche(TBundesLand(9), GermanFormat::parseDate(QStringLiteral("02.10.2024")));
    ReportWriter report;
    report.OnPrint = [&week](ReportWriter &r) { PrintKalenderWocheA4(r, week); };
    report.Execute();
    const ReportPage &page = report.Document().Pages[0];
    // Content 20 .. 200 mm wide, 0 .. 297 mm high: boxes (297 - 13) / 7 high, 5 writing lines
    // each (4 dotted lines), date column 45 mm, note box 133 mm.
    const double h = (297.0 - 13) / 7;
    // The pointers refer to items inside the report's document, so they are valid only while the
    // report lives and is not printed again.
    QList<const ReportItem *> frames;
    int dotted = 0;
    for (const ReportItem &item : page.Items) {
        // A box with a valid brush is a fill; only the unfilled ones count as frames.
        if (item.kind == ReportItem::Kind::Box && !item.Brush.isValid())
            frames << &item;
        if (item.kind == ReportItem::Kind::Line && item.Dotted)
            ++dotted;
    }
    // Each of the seven days has two frames, first the note box and then the date box, so
    // frames[2] is the note box of the second day.
    ASSERT_EQ(frames.size(), 14);
    EXPECT_EQ(dotted, 7 * 4);
    EXPECT_NEAR(frames[0]->Rect.left(), 20, 1e-9);
    EXPECT_NEAR(frames[0]->Rect.width(), 133, 1e-9);
    EXPECT_NEAR(frames[0]->Rect.height(), h, 1e-9);
    // 20 + 133 + a gap of 2 gives 155, and 155 + 45 ends at the right content edge of 200.
    EXPECT_NEAR(frames[1]->Rect.left(), 155, 1e-9);
    EXPECT_NEAR(frames[1]->Rect.width(), 45, 1e-9);
    EXPECT_NEAR(frames[2]->Rect.top(), h + 2, 1e-9);
    const QStringList texts = page.Texts();
    EXPECT_TRUE(texts.contains(QStringLiteral("Donnerstag")));
    EXPECT_TRUE(texts.contains(QStringLiteral("03")));
}

TEST(ReportDrawing, MemoFieldsAndTitleBars)
{
    TestApplication::instance();
    TjqnMemTable memo;
    memo.AddField(QStringLiteral("BEMERKUNG"), ftString, 200);
    memo.open();
    // The record is posted without a value, so the field is still NULL when the print starts.
    memo.append();
    memo.post();
    ReportWriter report;
    double afterNull = 0;
    report.OnPrint = [&](ReportWriter &r) {
        // The NULL field has to be printed first: the position read after it must still be the
        // starting one. The field is filled only then, inside the same print.
        PrintMemoField(r, memo.field(0));
        afterNull = r.YPos;
        memo.edit();
        memo.field(0).setText(QStringLiteral("Erste Zeile\tmit Tab\nZweite Zeile"));
        memo.post();
        PrintMemoField(r, memo.field(0));
        PrintTitleBar(r, QStringLiteral("Links\tMitte\tRechts"), true, 20);
    };
    report.Execute();
    const ReportPage &page = report.Document().Pages[0];
    // A NULL memo prints nothing and moves nothing.
    EXPECT_DOUBLE_EQ(afterNull, 10);
    const QStringList texts = page.Texts();
    // The tab has become a blank within its line, while the line break has produced a second text
    // item.
    EXPECT_EQ(texts.mid(0, 2), QStringList({QStringLiteral("Erste Zeile mit Tab"), QStringLiteral("Zweite Zeile")}));
    // In a title bar the tabs separate cells instead, so the three words are separate items.
    EXPECT_EQ(texts.mid(2), QStringList({QStringLiteral("Links"), QStringLiteral("Mitte"), QStringLiteral("Rechts")}));
    for (const ReportItem &item : page.Items) {
        if (item.kind == ReportItem::Kind::Text && item.Text == u"Mitte") {
            EXPECT_EQ(item.Font.Size, 16);
        }
    }
}

TEST(ReportDrawing, ReportFileToPdf)
{
    TestApplication::instance();
    ScopedHeadless ui;
    QTemporaryDir dir;
    ReportWriter report;
    // With a file name set, Execute also leaves the report on disk, which NdrToPdf then reads.
    report.FileName = dir.filePath(QStringLiteral("DRUCK.TMP"));
    report.OnPrint = [](ReportWriter &r) { r.Print(QStringLiteral("Bericht")); };
    report.Execute();
    const QString pdf = dir.filePath(QStringLiteral("bericht.pdf"));
    EXPECT_TRUE(NdrToPdf(report.FileName, pdf));
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.read(5) == "%PDF-");
    EXPECT_FALSE(NdrToPdf(dir.filePath(QStringLiteral("fehlt.tmp")), pdf));
    // The one message belongs to the missing file; the successful conversion before it must not
    // have added any.
    EXPECT_EQ(ui->messages.size(), 1);
}

}  // namespace
