/*
 * Checks how dmFastReport() turns a grid into a printed list. The fixture links a memory table, a
 * data source and a grid view, and printed() sends the view through PrintGridView while
 * PrintCapture takes the finished document in place of the preview window. The tests then read
 * texts, boxes and orientation from the captured pages. The report module is reached through a
 * function, outside the fixture, so its column and row counts are read right after the print they
 * belong to.
 */
#include "dm_FastReport.h"

#include "Clocks.h"
#include "FbDataSource.h"
#include "FbGridView.h"
#include "QtPrinters.h"
#include "ScopedHeadless.h"
#include "TestApplication.h"
#include "jqn_MemData.h"
#include "support/PrintCapture.h"

#include <QDate>

#include <gtest/gtest.h>

namespace {

// Initialising this variable registers the environment before main runs, early enough for
// RUN_ALL_TESTS. GoogleTest owns the object, so nothing here may delete it.
const auto *const dmFastReportApplication = ::testing::AddGlobalTestEnvironment(new TestApplication::Environment);

// A grid of three columns (name, number, a hidden note) over three rows in a memory table.
class GridPrintTest : public ::testing::Test {
protected:
    // The rows go in as Bert, Anna, Carl, so a sorted print can be told from one in the order of
    // entry. The columns need their descriptions from SetDataSource before they can be hidden or
    // sized by index.
    GridPrintTest()
    {
        table.AddField(QStringLiteral("NAME"), ftString, 30);
        table.AddField(QStringLiteral("NR"), ftInteger);
        table.AddField(QStringLiteral("NOTIZ"), ftString, 30);
        table.open();
        addRow(QStringLiteral("Bert"), 2, QStringLiteral("geheim B"));
        addRow(QStringLiteral("Anna"), 1, QStringLiteral("geheim A"));
        addRow(QStringLiteral("Carl"), 3, QStringLiteral("geheim C"));
        view.SetDataSource(&source, {column("NAME", "Name"), column("NR", "Nummer"), column("NOTIZ", "Notiz")});
        view.setColumnHidden(2, true);
        setWidths(200, 200, 300);
    }
    static FbColumnDesc column(const char *field, const char *caption)
    {
        FbColumnDesc desc;
        desc.fieldName = QString::fromLatin1(field);
        desc.caption = QString::fromLatin1(caption);
        return desc;
    }
    void addRow(const QString &name, int nr, const QString &note)
    {
        table.append();
        table.field(QStringLiteral("NAME")).setText(name);
        table.field(QStringLiteral("NR")).setInt(nr);
        table.field(QStringLiteral("NOTIZ")).setText(note);
        table.post();
    }
    void setWidths(int name, int nr, int note)
    {
        view.setColumnWidth(0, name);
        view.setColumnWidth(1, nr);
        view.setColumnWidth(2, note);
    }
    // Expects exactly one captured run, so a test that prints repeatedly must clear capture.runs
    // in between. The result refers into that list and is valid only until the list changes.
    const PrintCapture::Run &printed(const QString &title, int orientation)
    {
        dmFastReport().PrintGridView(&view, title, orientation);
        EXPECT_EQ(capture.runs.size(), 1);
        return capture.runs.last();
    }

    // The order matters: source takes the address of table, and view is given the address of
    // source. Destruction runs backwards, so the view goes before the source and the table.
    ScopedHeadless ui;
    PrintCapture capture;
    TjqnMemTable table;
    FbDataSource source{static_cast<FbRowBuffer *>(&table)};
    FbGridView view;
};

TEST_F(GridPrintTest, OrientationFollowsTheWidthOfTheVisibleColumnsUnlessForced)
{
    struct Case {
        int name, nr, orientation;
        ReportOrientation expected;
    };
    // The hidden column (300 pixels) never counts.
    const QList<Case> cases = {
        {240, 240, 0, ReportOrientation::Portrait},   {260, 260, 0, ReportOrientation::Landscape},
        {250, 250, 0, ReportOrientation::Portrait},   {260, 260, 1, ReportOrientation::Portrait},
        {240, 240, 2, ReportOrientation::Landscape},  {260, 260, 7, ReportOrientation::Landscape},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 + %2, %3").arg(c.name).arg(c.nr).arg(c.orientation).toStdString());
        setWidths(c.name, c.nr, 300);
        capture.runs.clear();
        const PrintCapture::Run &run = printed(QStringLiteral("Liste"), c.orientation);
        ASSERT_FALSE(run.document.Pages.isEmpty());
        EXPECT_EQ(run.document.Pages[0].Orientation(), c.expected);
    }
}

TEST_F(GridPrintTest, PrintsTheVisibleColumnsAndRowsInViewOrderWithTheFooterRow)
{
    Clocks::setWorkingDate(TDateTime::fromDate(QDate(2026, 3, 9)));
    table.SortBy(QStringLiteral("NAME"), true, false);
    view.AddFooterSummary({0, FbSummaryKind::Count, QString()});
    view.AddFooterSummary({1, FbSummaryKind::Sum, QString()});

    const PrintCapture::Run &run = printed(QStringLiteral("Kinder [Gruppe A]"), 0);
    // Reset before the first ASSERT, which would leave the test early and let the fixed date reach
    // later tests.
    Clocks::setWorkingDate(TDateTime());
    EXPECT_TRUE(run.preview);
    EXPECT_EQ(run.caption, QStringLiteral("Kinder (Gruppe A)"));
    ASSERT_EQ(run.document.PageCount(), 1);
    // Title, two captions, three rows of two cells, the footer with count 3 and sum 1 + 2 + 3,
    // then date, an empty text and page number: 14 texts.
    EXPECT_EQ(run.document.Pages[0].Texts(),
              QStringList({"Kinder (Gruppe A)", "Name", "Nummer", "Anna", "1", "Bert", "2", "Carl", "3", "3", "6,00",
                           "09.03.2026", "", "Seite 1"}));
    EXPECT_EQ(dmFastReport().ColumnCount(), 2);
    EXPECT_EQ(dmFastReport().RowCount(), 4);
}

TEST_F(GridPrintTest, WithoutFooterSummariesTheLastRowIsEmptyAndShaded)
{
    const PrintCapture::Run &run = printed(QStringLiteral("Liste"), 0);
    const QStringList texts = run.document.Pages[0].Texts();
    ASSERT_GE(texts.size(), 4);
    // The last three texts are the page's own footer line, so the two cells of the list's last row
    // start five from the end.
    EXPECT_EQ(texts.mid(texts.size() - 5, 2), QStringList({"", ""}));
    int shaded = 0;
    for (const ReportItem &item : run.document.Pages[0].Items)
        if (item.kind == ReportItem::Kind::Box && item.Brush == dmFastReport().FirstCellColor())
            ++shaded;
    EXPECT_EQ(shaded, 4) << "two caption cells and two footer cells";
}

TEST_F(GridPrintTest, LongListsGoOnOnNewPagesUnderTheCaptions)
{
    for (int nr = 4; nr <= 150; ++nr)
        addRow(QStringLiteral("Kind %1").arg(nr), nr, QString());
    const PrintCapture::Run &run = printed(QStringLiteral("Liste"), 1);
    ASSERT_GE(run.document.PageCount(), 2);
    const QStringList second = run.document.Pages[1].Texts();
    EXPECT_EQ(second.mid(0, 2), QStringList({"Name", "Nummer"}));
    EXPECT_EQ(second.last(), QStringLiteral("Seite 2"));
    // Counts captions, not data rows: no cell contains just "Nummer", so each page must add
    // exactly one.
    int rows = 0;
    for (const ReportPage &page : run.document.Pages)
        rows += page.Texts().count(QStringLiteral("Nummer"));
    EXPECT_EQ(rows, run.document.PageCount());
}

TEST(GridPrintSampleTest, WithoutAGridPrintsTheSampleTable)
{
    ScopedHeadless ui;
    PrintCapture capture;
    dmFastReport().PrintGridView(nullptr, QStringLiteral("Muster"), 0);
    ASSERT_EQ(capture.runs.size(), 1);
    const QStringList texts = capture.runs[0].document.Pages[0].Texts();
    EXPECT_EQ(capture.runs[0].document.Pages[0].Orientation(), ReportOrientation::Landscape);
    // Index 0 is passed over; the six captions follow, then the first cell.
    EXPECT_EQ(texts.mid(1, 7), QStringList({"Spalte_0", "Spalte_1", "Spalte_2", "Spalte_3", "Spalte_4", "Spalte_5",
                                            "Zelle: 0,0"}));
    EXPECT_TRUE(texts.contains(QStringLiteral("Zelle: 5,9")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Summe: 5")));
}

}  // namespace
