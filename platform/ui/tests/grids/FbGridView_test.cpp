// The grid view over a data source: the store's current record and the view's current row
// follow each other, the footer sums and counts, the cell styles reach the delegate, the rows
// and headers are as high as the grid's font needs.

#include "FbGridView.h"
#include "support/GridViewTest.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QImage>
#include <QSignalSpy>

#include <memory>

namespace {

// The table is created once for the suite, and each test starts with the store open. Record 2 has
// no amount, so the footer and the text checks have a NULL to deal with.
class FbGridViewTest : public GridViewTest {
protected:
    static void SetUpTestSuite()
    {
        TestDatabase::instance().execute({
            QStringLiteral("CREATE TABLE GV (ID INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(20), BETRAG NUMERIC(15,2))"),
            QStringLiteral("INSERT INTO GV VALUES (1, 'Anna', 1234.5)"),
            QStringLiteral("INSERT INTO GV VALUES (2, 'Bert', NULL)"),
            QStringLiteral("INSERT INTO GV VALUES (3, 'Cem', -0.25)"),
        });
    }
    void SetUp() override
    {
        ds.setSelectSql(QStringLiteral("SELECT ID, NAME, BETRAG FROM GV ORDER BY ID"));
        ds.open();
        // Reading all records up front makes the row count 3 at once, without waiting for the view
        // to ask for more.
        ds.fetchAll();
    }
};

}  // namespace

TEST_F(FbGridViewTest, CurrentRowAndStoreRecordFollowEachOther)
{
    FbGridView view;
    view.SetDataSource(&source);
    ASSERT_EQ(view.model()->rowCount(), 3);
    EXPECT_EQ(view.currentIndex().row(), 0);

    // The store moves first and the view must follow, then the other way round. Rows of the model
    // count from 0 and recNo from 1, so row 1 is record 2.
    ds.last();
    EXPECT_EQ(view.currentIndex().row(), 2);

    view.setCurrentIndex(view.model()->index(1, 1));
    EXPECT_EQ(ds.recNo(), 2);
    EXPECT_EQ(ds.field(QStringLiteral("NAME")).asText(), QStringLiteral("Bert"));
}

TEST_F(FbGridViewTest, FooterCountsRowsAndSumsValuesSkippingNull)
{
    FbGridView view;
    view.SetDataSource(&source);
    view.AddFooterSummary({0, FbSummaryKind::Count, QString()});
    view.AddFooterSummary({2, FbSummaryKind::Sum, QStringLiteral(",0.00;-,0.00")});
    // The count takes in all three records, while the sum is 1234.5 - 0.25 = 1234.25 and passes
    // over the NULL of record 2. Column 1 has no summary, so its value is invalid and its text
    // empty.
    EXPECT_EQ(view.FooterValue(0).toInt(), 3);
    EXPECT_DOUBLE_EQ(view.FooterValue(2).toDouble(), 1234.25);
    EXPECT_EQ(view.FooterText(2), QStringLiteral("1.234,25"));
    EXPECT_FALSE(view.FooterValue(1).isValid());
    EXPECT_EQ(view.FooterText(1), QString());
}

TEST_F(FbGridViewTest, FindColumnMatchesTheFieldNameExactly)
{
    FbGridView view;
    view.SetDataSource(&source);
    // Columns count from 0 in the order of the SELECT, so BETRAG is 2. A name that differs only in
    // case gives -1.
    EXPECT_EQ(view.FindColumn(QStringLiteral("BETRAG")), 2);
    EXPECT_EQ(view.FindColumn(QStringLiteral("Betrag")), -1);
}

TEST_F(FbGridViewTest, ContentStyleColoursTheCell)
{
    FbGridView view;
    view.SetDataSource(&source);
    FbCellStyle red;
    red.Color = Qt::red;
    red.TextColor = Qt::white;
    // The handler hands out a pointer to the local style, so the style has to outlive the painting
    // done by grab(). A null pointer leaves the cell as it is.
    view.OnGetContentStyle = [&](int Row, int) { return Row == 1 ? &red : nullptr; };

    view.resize(400, 200);
    const QImage image = view.grab().toImage();
    // A point of the cell's background, right of its text.
    const auto background = [&](int row) {
        // visualRect() is in viewport coordinates, but the image covers the whole view with its
        // headers, so the point has to be mapped. Column 1 is used because its short names leave
        // the right edge of the cell free of text.
        const QRect cell = view.visualRect(view.model()->index(row, 1));
        return image.pixelColor(view.viewport()->mapTo(&view, QPoint(cell.right() - 3, cell.center().y())));
    };
    // Row 2 is the counter-check: the handler returned null for it, so the red must not spread
    // beyond row 1.
    EXPECT_EQ(background(1), QColor(Qt::red));
    EXPECT_NE(background(2), QColor(Qt::red));
}

TEST_F(FbGridViewTest, AStoreThatGoesFirstLeavesSourceAndGridEmpty)
{
    // This test needs a store of its own on the heap, because the fixture's ds lives until the
    // test is over and could not be destroyed while the grid is still bound.
    auto store = std::make_unique<FbDataSet>(transaction);
    store->setSelectSql(QStringLiteral("SELECT ID, NAME, BETRAG FROM GV ORDER BY ID"));
    store->open();
    store->fetchAll();
    auto storeSource = std::make_unique<FbDataSource>(store.get());
    // The spy is attached before the grid is bound, so the check further down covers the binding
    // as well as the end of the store.
    QSignalSpy told(storeSource.get(), &FbDataSource::dataChanged);
    auto view = std::make_unique<FbGridView>();
    view->SetDataSource(storeSource.get());
    view->AddFooterSummary({0, FbSummaryKind::Count, QString()});
    view->AddFooterSummary({2, FbSummaryKind::Sum, QString()});
    view->SetFooterVisible(true);
    view->resize(400, 200);
    view->show();
    ASSERT_EQ(view->FooterValue(0).toInt(), 3);

    // The store goes while source and view are both alive. The table model stays in place but
    // reports no store, so rows, footer and column lookup have to answer from nothing: the count
    // is 0 and the sum is invalid rather than 0.
    store.reset();
    EXPECT_EQ(storeSource->DataSet(), nullptr);
    EXPECT_EQ(storeSource->State(), FbDataSetState::Inactive);
    EXPECT_TRUE(told.isEmpty()) << "the source lets go of the store without a word";
    ASSERT_NE(view->TableModel(), nullptr);
    EXPECT_EQ(view->TableModel()->store(), nullptr);
    EXPECT_EQ(view->model()->rowCount(), 0);
    EXPECT_EQ(view->FooterValue(0).toInt(), 0);
    EXPECT_FALSE(view->FooterValue(2).isValid());
    EXPECT_EQ(view->FindColumn(QStringLiteral("NAME")), -1);
    // Painting and column creation have no expectation of their own; they are run here because
    // both would reach for the store if a pointer to it were left over.
    view->grab();
    view->CreateAllColumns();
    view->SetDataSource(storeSource.get());
    EXPECT_EQ(view->TableModel(), nullptr) << "a source without a store shows nothing";
    // The view goes before the source it is bound to.
    view.reset();
    storeSource.reset();
}

TEST_F(FbGridViewTest, RowsAndHeadersFollowTheFontSetAfterTheGridWasMade)
{
    FbGridView view;
    view.SetDataSource(&source);
    view.SetFooterVisible(true);
    view.resize(400, 300);
    view.show();
    // Sets the font size on the grid already shown, checks each row and the header against the new
    // line height and returns the height of the first row for the comparison below.
    const auto fits = [&](int Size) {
        SCOPED_TRACE(Size);
        QFont font = view.font();
        font.setPointSize(Size);
        view.setFont(font);
        // Pending events are worked off first, so that the heights are measured after the grid has
        // reacted to the font.
        QCoreApplication::processEvents();
        const int line = QFontMetrics(view.font()).lineSpacing();
        for (int row = 0; row < view.model()->rowCount(); ++row) {
            EXPECT_GE(view.rowHeight(row), line) << row;
            // The vertical header has a font of its own, and a row has to be high enough for its
            // line too.
            EXPECT_GE(view.rowHeight(row), QFontMetrics(view.verticalHeader()->font()).lineSpacing()) << row;
        }
        EXPECT_GE(view.horizontalHeader()->height(), line);
        return view.rowHeight(0);
    };
    const int large = fits(24);
    const int small = fits(9);
    // Back at the small font the rows shrink again, so no more rows are scrolled than needed.
    EXPECT_LT(small, large);
}

// A grid whose first column is hidden (the id of most lists) still reads the rows it has
// room for: the view's own check for more rows looks at the first column only.
TEST_F(FbGridViewTest, AHiddenFirstColumnStillReadsTheRowsThatFit)
{
    // SetUp() has already read everything, so the data set is opened again to start with part of
    // the rows. If all three were there already, the row count at the end would prove nothing,
    // hence the assertion.
    ds.open();
    ASSERT_LT(ds.recordCount(), 3) << "the data set has not read every row yet";
    FbGridView view;
    view.SetDataSource(&source);
    view.setColumnHidden(0, true);
    view.resize(400, 400);
    view.show();
    // Handling one event can post further ones, so several rounds are run. The fixed number lets
    // the test fail instead of waiting without end when no rows arrive.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(view.model()->rowCount(), 3);
}
