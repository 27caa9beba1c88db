// The data grid's check-box columns on a real data set: the state table, what a click
// writes, the images with and without the grey state, title lines and the keys.

#include "FbBandedHeader.h"
#include "FbCheckImages.h"
#include "jqnDbGrid.h"
#include "support/GridTest.h"

#include <QTest>

namespace {

// Clicks, keys and direct calls act on check-box columns over four records chosen to cover
// checked, unchecked, other and NULL values. The enumerators are column positions and must keep
// the order in which SetUp adds the columns. A column turns the field's value into a state, the
// state into an image, and a permitted click or space into the opposite value written to the
// field, which puts the data set into edit state until it is posted or cancelled. Rows count from
// 0 in the grid, records from 1 in the data set.
enum Col { Id, Auswahl, Aktiv, Notiz };

// The three check columns differ in how they are set up: AUSWAHL has both texts, AKTIV is a
// Boolean and needs none, NOTIZ has just a false text.
class jqnDbGridTest : public GridTest {
protected:
    static void SetUpTestSuite()
    {
        TestDatabase::instance().execute({
            QStringLiteral("CREATE TABLE DG (ID INTEGER NOT NULL PRIMARY KEY, AUSWAHL CHAR(1), AKTIV BOOLEAN, NOTIZ VARCHAR(10))"),
            QStringLiteral("INSERT INTO DG VALUES (1, 'J', TRUE, 'x')"),
            QStringLiteral("INSERT INTO DG VALUES (2, 'N', FALSE, NULL)"),
            QStringLiteral("INSERT INTO DG VALUES (3, 'X', NULL, '')"),
            QStringLiteral("INSERT INTO DG VALUES (4, NULL, NULL, 'y')"),
        });
    }
    void SetUp() override
    {
        ds.setSelectSql(QStringLiteral("SELECT ID, AUSWAHL, AKTIV, NOTIZ FROM DG ORDER BY ID"));
        ds.setUpdateSql(QStringLiteral("UPDATE DG SET AUSWAHL=:AUSWAHL, AKTIV=:AKTIV, NOTIZ=:NOTIZ WHERE ID=:OLD_ID"));
        ds.open();
        // All four records have to be loaded, since the tests click on and ask about rows up to
        // index 3.
        ds.fetchAll();
        grid.AddColumn(QStringLiteral("ID"));
        auswahl = grid.AddColumn(QStringLiteral("AUSWAHL"));
        auswahl->CheckBox = true;
        auswahl->CheckValueTrue = QStringLiteral("J");
        auswahl->CheckValueFalse = QStringLiteral("N");
        aktiv = grid.AddColumn(QStringLiteral("AKTIV"));
        aktiv->CheckBox = true;
        notiz = grid.AddColumn(QStringLiteral("NOTIZ"));
        notiz->CheckBox = true;
        notiz->CheckValueFalse = QStringLiteral("-");
        grid.SetDataSource(&source);
        grid.resize(400, 200);
    }

    // A click on the middle of a cell, where a check column's box is.
    void Click(int row, int col)
    {
        const QRect cell = grid.visualRect(grid.model()->index(row, col));
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    }

    TjqnDbGrid grid;
    TjqnGridColumn *auswahl = nullptr;
    TjqnGridColumn *aktiv = nullptr;
    TjqnGridColumn *notiz = nullptr;
};

}  // namespace

TEST_F(jqnDbGridTest, CheckStatesOfTextAndBooleanColumns)
{
    struct Case {
        int recNo;
        int auswahl;  // J/N column
        int aktiv;    // Boolean column
        bool notizChecked;  // text column without a true text: any value counts
    };
    const Case cases[] = {
        {1, 1, 1, true},
        {2, 0, 0, false},
        {3, 2, 2, true},  // "X" is neither text; "" is a value
        {4, 2, 2, true},
    };
    for (const Case &c : cases) {
        // CheckState and Checked read the current record, so the data set is moved first;
        // ImageIndex takes a row instead.
        ds.setRecNo(c.recNo);
        EXPECT_EQ(auswahl->CheckState(), c.auswahl) << c.recNo;
        EXPECT_EQ(auswahl->Checked(), c.auswahl == 1) << c.recNo;
        EXPECT_EQ(aktiv->CheckState(), c.aktiv) << c.recNo;
        EXPECT_EQ(notiz->Checked(), c.notizChecked && c.recNo != 2) << c.recNo;
    }
}

TEST_F(jqnDbGridTest, ImagesWithAndWithoutGreyState)
{
    // Row 4: NULL everywhere.
    EXPECT_EQ(aktiv->ImageIndex(3), FbCheckImages::Unchecked);
    aktiv->AllowGrayed = true;
    EXPECT_EQ(aktiv->ImageIndex(3), FbCheckImages::CheckedGray);
    EXPECT_EQ(aktiv->ImageIndex(0), FbCheckImages::Checked);
    aktiv->AllowGrayed = false;
    // Grey is also used for read-only columns: TRUE at row 0 then shows CheckedGray, the same
    // image that stood for NULL under AllowGrayed.
    aktiv->SetReadOnly(true);
    EXPECT_EQ(aktiv->ImageIndex(3), FbCheckImages::UncheckedGray);
    EXPECT_EQ(aktiv->ImageIndex(0), FbCheckImages::CheckedGray);
    // "X" in the J/N column: unchecked box.
    EXPECT_EQ(auswahl->ImageIndex(2), FbCheckImages::Unchecked);
}

TEST_F(jqnDbGridTest, AClickOnTheBoxWritesTheOtherValue)
{
    Click(1, Auswahl);  // N -> J
    // The click also moves the data set to the clicked record: grid row 1 is record 2.
    EXPECT_EQ(ds.recNo(), 2);
    EXPECT_EQ(ds.field(QStringLiteral("AUSWAHL")).asText(), QStringLiteral("J"));
    // Posted so that the next click, on another record, starts from browse state.
    ds.post();

    Click(2, Auswahl);  // "X" counts as unchecked -> J
    EXPECT_EQ(ds.field(QStringLiteral("AUSWAHL")).asText(), QStringLiteral("J"));
    ds.post();

    Click(3, Aktiv);  // NULL Boolean -> true
    EXPECT_TRUE(ds.field(QStringLiteral("AKTIV")).asBool());
    ds.post();

    // Without a true text a checked row gets the false text, an unchecked one the empty true text.
    Click(0, Notiz);
    EXPECT_EQ(ds.field(QStringLiteral("NOTIZ")).asText(), QStringLiteral("-"));
    ds.post();
    Click(1, Notiz);
    EXPECT_EQ(ds.field(QStringLiteral("NOTIZ")).asText(), QString());
    // The empty text is stored as a value, not as NULL, and so counts as checked, as it does in
    // record 3.
    EXPECT_FALSE(ds.field(QStringLiteral("NOTIZ")).isNull());
}

TEST_F(jqnDbGridTest, AClickBesideTheBoxOrOnAReadOnlyColumnChangesNothing)
{
    const QRect cell = grid.visualRect(grid.model()->index(1, Auswahl));
    // One pixel from the left edge is clear of the box in the middle of the cell.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(cell.left() + 1, cell.center().y()));
    EXPECT_EQ(ds.state(), FbDataSetState::Browse);

    auswahl->SetReadOnly(true);
    Click(1, Auswahl);
    EXPECT_EQ(ds.field(QStringLiteral("AUSWAHL")).asText(), QStringLiteral("N"));

    auswahl->SetReadOnly(false);
    auswahl->SetClickTyp(TjqnClickType::ctNone);
    Click(1, Auswahl);
    EXPECT_EQ(ds.field(QStringLiteral("AUSWAHL")).asText(), QStringLiteral("N"));
}

TEST_F(jqnDbGridTest, ReadOnlyGridTogglesOnlyAlwaysColumns)
{
    // A ctNormal column obeys the read-only grid, while ctAlways overrides it and even puts the
    // data set into edit state.
    grid.SetReadOnly(true);
    Click(1, Auswahl);
    EXPECT_EQ(ds.field(QStringLiteral("AUSWAHL")).asText(), QStringLiteral("N"));
    auswahl->SetClickTyp(TjqnClickType::ctAlways);
    Click(1, Auswahl);
    EXPECT_EQ(ds.state(), FbDataSetState::Edit);
    EXPECT_EQ(ds.field(QStringLiteral("AUSWAHL")).asText(), QStringLiteral("J"));
}

TEST_F(jqnDbGridTest, ColumnPropertiesSetEachOther)
{
    auswahl->SetClickTyp(TjqnClickType::ctAlways);
    // ReadOnly and ctAlways exclude each other and the later setting wins: this line drops
    // ctAlways to ctNormal, and setting ctAlways again clears ReadOnly.
    auswahl->SetReadOnly(true);
    EXPECT_EQ(auswahl->ClickTyp(), TjqnClickType::ctNormal);
    auswahl->SetClickTyp(TjqnClickType::ctAlways);
    EXPECT_FALSE(auswahl->ReadOnly());
    auswahl->AllowGrayed = true;
    TjqnGridColumn copy(grid, QString());
    copy.Assign(*auswahl);
    EXPECT_TRUE(copy.CheckBox);
    EXPECT_EQ(copy.CheckValueTrue, QStringLiteral("J"));
    EXPECT_EQ(copy.ClickTyp(), TjqnClickType::ctAlways);
    // Assign leaves AllowGrayed out, though the source has it set.
    EXPECT_FALSE(copy.AllowGrayed);
    copy.RestoreDefaults();
    EXPECT_FALSE(copy.CheckBox);
    EXPECT_EQ(copy.ClickTyp(), TjqnClickType::ctNormal);
}

TEST_F(jqnDbGridTest, SpaceTogglesTheFirstClickableColumnInRowSelect)
{
    grid.SetOptions(grid.Options() | GridOption(dgRowSelect));
    grid.setCurrentIndex(grid.model()->index(1, Id));
    QTest::keyClick(&grid, Qt::Key_Space);
    EXPECT_EQ(ds.field(QStringLiteral("AUSWAHL")).asText(), QStringLiteral("J"));
    // Drops the pending edit, as the check at the end expects browse state.
    ds.cancel();

    // With its only check column not clickable, space is passed on.
    auswahl->SetClickTyp(TjqnClickType::ctNone);
    aktiv->CheckBox = false;
    notiz->CheckBox = false;
    // Sent by hand because the accepted flag has to be read afterwards; a key event starts out
    // accepted, so false shows that the grid ignored it.
    QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QCoreApplication::sendEvent(&grid, &space);
    EXPECT_FALSE(space.isAccepted());
    EXPECT_EQ(ds.state(), FbDataSetState::Browse);
}

TEST_F(jqnDbGridTest, EnterMovesOnAsTabDoesButAltEnterDoesNot)
{
    grid.setCurrentIndex(grid.model()->index(0, Notiz));
    QTest::keyClick(&grid, Qt::Key_Return);
    // Notiz is the last column, so Enter wraps to the first column of the next row.
    EXPECT_EQ(grid.currentIndex(), grid.model()->index(1, Id));
    QTest::keyClick(&grid, Qt::Key_Return, Qt::AltModifier);
    EXPECT_EQ(grid.currentIndex(), grid.model()->index(1, Id));
}

TEST_F(jqnDbGridTest, TitleRowsSplitTheColumnTitles)
{
    auswahl->Title = QStringLiteral("Ein;kommen");
    grid.SetDataSource(&source);
    grid.SetTitelRowHeight(2);
    EXPECT_EQ(grid.TitelRowHeight(), 2);
    grid.SetTitelRowHeight(6);
    // Neither 6 nor 0 is taken over, so the height stays at 2.
    grid.SetTitelRowHeight(0);
    EXPECT_EQ(grid.TitelRowHeight(), 2);
    EXPECT_EQ(FbBandedHeader::SplitTitle(grid.model()->headerData(Auswahl, Qt::Horizontal).toString(), 2),
              (QStringList{QStringLiteral("Ein"), QStringLiteral("kommen")}));
}

TEST_F(jqnDbGridTest, AutoColor2ColoursEverySecondRowOnScreen)
{
    grid.AutoColor2 = true;
    ASSERT_TRUE(grid.OnGetContentStyle);
    EXPECT_NE(grid.OnGetContentStyle(0, Id)->Color, grid.Color2);
    EXPECT_EQ(grid.OnGetContentStyle(1, Id)->Color, grid.Color2);
    grid.setRowHidden(0, false);
    grid.scrollTo(grid.model()->index(3, 0), QAbstractItemView::PositionAtTop);
    // Stripes count from the top row on screen, not from the record number. rowAt(0) finds that
    // row, as the list may be too short to bring row 3 to the top.
    const int top = grid.rowAt(0);
    EXPECT_NE(grid.OnGetContentStyle(top, Id)->Color, grid.Color2);
}
