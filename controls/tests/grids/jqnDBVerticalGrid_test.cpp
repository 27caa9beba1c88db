// The vertical record grid: rows made from the store's fields while it is open, column widths,
// editing through the store and leaving the grid with Up and Down.

#include "Exceptions.h"
#include "jqnDBVerticalGrid.h"
#include "support/GridTest.h"

#include <QLineEdit>
#include <QTest>

namespace {

// Runs the grid on a data set with one record, showing each field as a row with its label on the
// left and its value on the right. Row 0 is the title, so ID, GESAMT, TAGESSTAETTE and BEHINDERT
// stand at rows 1 to 4. Opening the data set creates the rows if the form added none; typed values
// pass through the model's setData into the field. The grid sits between two line edits so that
// focus leaving it can be seen.
class jqnDBVerticalGridTest : public GridTest {
protected:
    static void SetUpTestSuite()
    {
        TestDatabase::instance().execute({
            QStringLiteral("CREATE TABLE VG (ID INTEGER NOT NULL PRIMARY KEY, GESAMT INTEGER, TAGESSTAETTE INTEGER, "
                           "BEHINDERT INTEGER)"),
            QStringLiteral("INSERT INTO VG VALUES (1, 40, 25, NULL)"),
        });
    }
    void SetUp() override
    {
        ds.setSelectSql(QStringLiteral("SELECT ID, GESAMT, TAGESSTAETTE, BEHINDERT FROM VG ORDER BY ID"));
        ds.setUpdateSql(QStringLiteral("UPDATE VG SET GESAMT=:GESAMT, TAGESSTAETTE=:TAGESSTAETTE, "
                                       "BEHINDERT=:BEHINDERT WHERE ID=:OLD_ID"));
    }
    QString Cell(int row, int column) const { return grid.model()->index(row, column).data().toString(); }

    // The form is declared first so that it is destroyed last: its children are members, and each
    // takes itself off the parent before the form could try to delete it. The order of creation
    // also gives the tab order before, grid, after.
    QWidget form;
    QLineEdit before{&form};
    TjqnDBVerticalGrid grid{&form};
    QLineEdit after{&form};
};

}  // namespace

TEST_F(jqnDBVerticalGridTest, RowsComeAndGoWithTheStore)
{
    grid.SetDataSource(&source);
    EXPECT_EQ(grid.model()->rowCount(), 2);  // title and one empty row
    ds.open();
    EXPECT_TRUE(grid.AutoRows());
    ASSERT_EQ(grid.model()->rowCount(), 5);
    EXPECT_EQ(Cell(2, 0), QStringLiteral("GESAMT"));
    EXPECT_EQ(Cell(2, 1), QStringLiteral("40"));
    ds.close();
    // Rows the grid made itself go with the store; rows added by the form survive a close.
    EXPECT_EQ(grid.Rows().size(), 0);
    EXPECT_EQ(grid.model()->rowCount(), 2);
}

TEST_F(jqnDBVerticalGridTest, RowsOfTheFormStayAndShowTheirLabels)
{
    grid.AddRow(QStringLiteral("GESAMT"), QStringLiteral("Gesamtplätze"));
    grid.AddRow(QStringLiteral("TAGESSTAETTE"), QStringLiteral("- davon Tagesstättenplätze"));
    grid.SetDataSource(&source);
    ds.open();
    EXPECT_FALSE(grid.AutoRows());
    ASSERT_EQ(grid.model()->rowCount(), 3);
    EXPECT_EQ(Cell(1, 0), QStringLiteral("Gesamtplätze"));
    EXPECT_EQ(Cell(2, 1), QStringLiteral("25"));
    ds.close();
    EXPECT_EQ(grid.Rows().size(), 2);
    // The field's own label clears the row's.
    grid.SetRowDisplayLabel(0, QStringLiteral("GESAMT"));
    EXPECT_EQ(grid.Rows().at(0).DisplayLabel, QString());
}

TEST_F(jqnDBVerticalGridTest, ColumnWidthsFollowTheGrid)
{
    grid.resize(303, 100);
    grid.AdjustColWidths(nullptr);  // as its resize event does once it is shown
    // X = 3 columns' lines + 3 = 6: the two columns share 297 in their proportion.
    EXPECT_EQ(grid.ColFix.Width() + grid.ColData.Width(), 297);
    grid.ColFix.SetWidth(5);
    // A width this small is not taken over as it stands.
    EXPECT_NE(grid.ColFix.Width(), 5);
    grid.ColFix.SetWidth(100);
    // The total stays 297, so setting one column to 100 leaves 197 for the other.
    EXPECT_EQ(grid.ColData.Width(), 197);
    grid.SetOptions(vgoTitle | vgoAutoWidth);
    EXPECT_EQ(grid.model()->columnCount(), 1);
    // With one column the deduction is 2 lines + 3 = 5, leaving 298.
    EXPECT_EQ(grid.ColData.Width(), 303 - 5);
}

TEST_F(jqnDBVerticalGridTest, ATypedValueGoesIntoTheField)
{
    grid.SetDataSource(&source);
    ds.open();
    ASSERT_TRUE(grid.model()->setData(grid.model()->index(2, 1), QStringLiteral("42")));
    EXPECT_EQ(ds.state(), FbDataSetState::Edit);
    EXPECT_EQ(ds.field(QStringLiteral("GESAMT")).asInt(), 42);
}

TEST_F(jqnDBVerticalGridTest, ARefusedValueKeepsTheRowAndShowsTheMessage)
{
    grid.SetDataSource(&source);
    ds.open();
    // Row 3 is the integer field TAGESSTAETTE, so "viele" cannot be converted; setData reports
    // this with false and a message instead of letting the exception out.
    EXPECT_FALSE(grid.model()->setData(grid.model()->index(3, 1), QStringLiteral("viele")));
    EXPECT_EQ(grid.currentIndex().row(), 3);
    EXPECT_EQ(ui->messages.size(), 1u);
    // Called directly the failure reaches the caller.
    EXPECT_THROW(grid.ApplyEdit(), Exception);
}

TEST_F(jqnDBVerticalGridTest, UpAndDownLeaveTheGridAtItsEnds)
{
    form.show();
    form.activateWindow();
    // Focus is given only in an active window, so without this wait the hasFocus checks could
    // fail.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    grid.SetDataSource(&source);
    ds.open();
    grid.setFocus();
    grid.setCurrentIndex(grid.model()->index(1, 1));
    QTest::keyClick(&grid, Qt::Key_Up);
    EXPECT_TRUE(before.hasFocus());

    grid.setFocus();
    grid.setCurrentIndex(grid.model()->index(4, 1));
    QTest::keyClick(&grid, Qt::Key_Down);
    EXPECT_TRUE(after.hasFocus());
}

TEST_F(jqnDBVerticalGridTest, EscapeDropsTheTypedValueButNotTheEditState)
{
    grid.SetDataSource(&source);
    ds.open();
    ds.edit();
    grid.setCurrentIndex(grid.model()->index(2, 1));
    QTest::keyClick(&grid, Qt::Key_Escape);
    EXPECT_EQ(ds.state(), FbDataSetState::Edit);
    EXPECT_EQ(Cell(2, 1), QStringLiteral("40"));
}

TEST_F(jqnDBVerticalGridTest, EnterInTheEditorWritesAndMovesDown)
{
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    grid.SetDataSource(&source);
    ds.open();
    grid.setFocus();
    grid.setCurrentIndex(grid.model()->index(2, 1));
    grid.edit(grid.currentIndex());
    // The two other line edits are siblings of the grid, so the in-place editor is the one found
    // below it.
    auto *editor = grid.findChild<QLineEdit *>();
    ASSERT_NE(editor, nullptr);
    editor->setText(QStringLiteral("41"));
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(ds.field(QStringLiteral("GESAMT")).asInt(), 41);
    EXPECT_EQ(grid.currentIndex().row(), 3);
}
