// The multi-text panel: values from the row store, the caption size rule, editing with the
// mouse on the grid, scaling with caption fitting and the order of flagged boxes.

#include "jqndbMultiText.h"

#include "FbDataSet.h"
#include "FbTransaction.h"
#include "TestApplication.h"
#include "TestDatabase.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Tests a panel of caption and value boxes: geometry, caption size, moving and sizing by mouse,
// scaling, paint order and the values taken from a data set. The fixture gives each test a fresh
// panel at 9 points with one item, to which the expected pixel sizes refer. Mouse events go
// straight to the panel, and a move carries the left button as held, as in a real drag. The panel
// is rendered with grab instead of being shown, both to read pixels and ahead of the checks on
// scaled sizes.
void Mouse(QWidget &w, QEvent::Type type, QPoint p, Qt::MouseButton button = Qt::NoButton)
{
    const Qt::MouseButtons held = type == QEvent::MouseMove ? Qt::MouseButtons(Qt::LeftButton) : Qt::MouseButtons(button);
    QMouseEvent e(type, p, w.mapToGlobal(p), button, held, Qt::NoModifier);
    QApplication::sendEvent(&w, &e);
}

class MultiTextTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { TestApplication::instance(); }
    void SetUp() override
    {
        QFont font = panel.font();
        font.setPointSize(9);
        panel.setFont(font);
        panel.resize(400, 200);
        item = panel.AddItem();
        item->SetDisplayLabel(QStringLiteral("geändert"));
    }
    TjqnDbMultiText panel;
    TjqnDbMultiTextItem *item = nullptr;
};

TEST_F(MultiTextTest, NewItemsStackBelowThePreviousOne)
{
    // The 150 pixels are 45 of caption, a gap of 5 and 100 of value; DisplayWidth covers the first
    // two, 50.
    EXPECT_EQ(item->ItemRect(), QRect(5, 5, 150, 13));
    EXPECT_EQ(item->CaptionRect(), QRect(5, 5, 45, 13));
    EXPECT_EQ(item->ValueRect(), QRect(55, 5, 100, 13));
    // The item becomes 50 + 60 = 110 wide, and the next item takes over that width. Its top is one
    // grid step further down, 5 + 20 = 25.
    item->SetValueWidth(60);
    panel.GridSizeY = 20;
    TjqnDbMultiTextItem *second = panel.AddItem();
    EXPECT_EQ(second->Top(), 25);
    EXPECT_EQ(second->Width(), 110);
    EXPECT_EQ(second->DisplayWidth(), 50);
}

TEST_F(MultiTextTest, LabelFontSizeTakesOnlySmallerSizes)
{
    struct Case {
        int set, stored;
    };
    // All cases run on one panel, so their order counts: 12, 0 and -2 are ignored and leave the 7,
    // while 4 and 9, the panel's own size, set the stored value to 0.
    for (const Case c : {Case{7, 7}, Case{12, 7}, Case{0, 7}, Case{-2, 7}, Case{4, 0}, Case{8, 8}, Case{9, 0}}) {
        panel.SetLabelFontSize(c.set);
        EXPECT_EQ(panel.LabelFontSize(), c.stored) << c.set;
    }
}

TEST_F(MultiTextTest, DraggingSnapsToTheGridAndRightClickRestores)
{
    panel.SetRuntimeEditor(true);
    panel.GridSizeX = 5;
    panel.GridSizeY = 4;
    const QPoint inValue(100, 10);
    // The result tells what a drag will do: 5 moves the item, 2 changes its width and 3 shifts the
    // border between caption and value.
    EXPECT_EQ(TjqnDbMultiText::HitTest(*item, inValue, panel.ItemHeight()), 5);
    Mouse(panel, QEvent::MouseButtonPress, inValue, Qt::LeftButton);
    Mouse(panel, QEvent::MouseMove, inValue + QPoint(13, 7));
    Mouse(panel, QEvent::MouseButtonRelease, inValue + QPoint(13, 7), Qt::LeftButton);
    // The distance dragged is cut to whole grid steps, the position is not rounded to the grid: 13
    // becomes 10 and 7 becomes 4, so 5 + 10 = 15 and 5 + 4 = 9.
    EXPECT_EQ(item->Left(), 15);
    EXPECT_EQ(item->Top(), 9);

    const QPoint rightEdge(item->Left() + item->Width() + 1, 12);
    EXPECT_EQ(TjqnDbMultiText::HitTest(*item, rightEdge, panel.ItemHeight()), 2);
    Mouse(panel, QEvent::MouseButtonPress, rightEdge, Qt::LeftButton);
    Mouse(panel, QEvent::MouseMove, rightEdge + QPoint(31, 0));
    EXPECT_EQ(item->Width(), 180);
    // Undoes only the drag in progress, so the earlier move to 15, 9 stays.
    Mouse(panel, QEvent::MouseButtonPress, rightEdge + QPoint(31, 0), Qt::RightButton);
    EXPECT_EQ(item->ItemRect(), QRect(15, 9, 150, 13)) << "the right click puts the item back";
    // This move still reports the left button as held, so the end of the drag must be kept in the
    // panel's own state.
    Mouse(panel, QEvent::MouseMove, rightEdge + QPoint(50, 0));
    EXPECT_EQ(item->Width(), 150) << "the drag has ended";

    const QPoint boundary(item->Left() + item->DisplayWidth() + 1, 12);
    EXPECT_EQ(TjqnDbMultiText::HitTest(*item, boundary, panel.ItemHeight()), 3);
    Mouse(panel, QEvent::MouseButtonPress, boundary, Qt::LeftButton);
    // Steps are cut towards zero to the left as well: -9 becomes -5, and 50 - 5 = 45.
    Mouse(panel, QEvent::MouseMove, boundary + QPoint(-9, 0));
    EXPECT_EQ(item->DisplayWidth(), 45);
}

TEST_F(MultiTextTest, ScalingThenShrinkingCaptionsToFit)
{
    panel.SetLabelFontSize(8);
    item->SetLeft(10);
    item->SetDisplayWidth(60);
    item->SetWidth(101);
    // Sizes are multiplied by 3/2 and rounded: 101 gives 151.5 and then 152. The caption size
    // grows with them from 8 to 12.
    panel.ScaleBy(3, 2);
    panel.grab();
    EXPECT_EQ(item->Left(), 15);
    EXPECT_EQ(item->DisplayWidth(), 90);
    EXPECT_EQ(item->Width(), 152);
    EXPECT_EQ(panel.ItemHeight(), 20);
    EXPECT_EQ(panel.LabelFontSize(), 12) << "the short caption fits at the scaled size";

    item->SetDisplayLabel(QStringLiteral("veröffentlicht am Tag der Freigabe durch die Leitung"));
    // A factor of one scales nothing, so the drop from 12 to 8 comes from fitting the long
    // caption.
    panel.ScaleBy(1, 1);
    panel.grab();
    EXPECT_EQ(panel.LabelFontSize(), 8) << "shrunk, but never below 8";
}

TEST_F(MultiTextTest, FlaggedBoxesAreDrawnLast)
{
    TjqnDbMultiTextItem *plain = panel.AddItem();
    // With both items on the same spot, the pixel shows whichever box was painted last.
    plain->SetTop(item->Top());
    item->SetWarning(true);
    const QImage image = panel.grab().toImage();
    EXPECT_EQ(image.pixelColor(item->ValueRect().center()), QColor(Qt::red));
    item->SetWarning(false);
    plain->SetWarning(true);
    EXPECT_EQ(panel.grab().toImage().pixelColor(item->ValueRect().center()), QColor(Qt::red));
    plain->SetWarning(false);
    EXPECT_EQ(panel.grab().toImage().pixelColor(item->ValueRect().center()), panel.TextColor());
}

TEST_F(MultiTextTest, ValuesFollowTheCurrentRecord)
{
    TestDatabase::instance().execute({
        QStringLiteral("CREATE TABLE MT (ID INTEGER NOT NULL PRIMARY KEY, GEAENDERT DATE, BETRAG NUMERIC(9,2))"),
        QStringLiteral("INSERT INTO MT VALUES (1, '2024-02-01', 1234.5)"),
        QStringLiteral("INSERT INTO MT VALUES (2, NULL, 7)"),
    });
    FbTransaction transaction{TestDatabase::instance().connection()};
    FbDataSet ds{transaction};
    ds.setSelectSql(QStringLiteral("SELECT ID, GEAENDERT, BETRAG FROM MT ORDER BY ID"));
    ds.open();

    panel.SetDataSource(&ds);
    item->SetFieldName(QStringLiteral("GEAENDERT"));
    TjqnDbMultiTextItem *amount = panel.AddItem();
    amount->SetFieldName(QStringLiteral("betrag"));
    TjqnDbMultiTextItem *missing = panel.AddItem();
    missing->SetDisplayLabel(QStringLiteral("veröffentlicht"));
    missing->SetFieldName(QStringLiteral("VEROEFFENTLICHT"));

    EXPECT_EQ(item->Value(), QStringLiteral("01.02.2024"));
    // A field that is found replaces the caption set earlier; an unknown one leaves the caption
    // alone and the value empty. The lower-case name shows that case does not matter.
    EXPECT_EQ(item->DisplayLabel(), QStringLiteral("GEAENDERT"));
    EXPECT_EQ(amount->Value(), QStringLiteral("1.234,50"));
    EXPECT_EQ(amount->Alignment(), Qt::AlignRight);
    EXPECT_EQ(missing->Value(), QString());
    EXPECT_EQ(missing->DisplayLabel(), QStringLiteral("veröffentlicht"));

    ds.next();
    EXPECT_EQ(item->Value(), QString());
    EXPECT_EQ(amount->Value(), QStringLiteral("7,00"));
    ds.close();
    EXPECT_EQ(amount->Value(), QString());
    // The panel belongs to the fixture and outlives the local data set, so it is detached before
    // the data set goes.
    panel.SetDataSource(nullptr);
}

TEST_F(MultiTextTest, AStoreThatGoesFirstLeavesThePanelEmpty)
{
    FbTransaction transaction{TestDatabase::instance().connection()};
    auto ds = std::make_unique<FbDataSet>(transaction);
    ds->setSelectSql(QStringLiteral("SELECT 12 AS NR FROM RDB$DATABASE"));
    ds->open();
    panel.SetDataSource(ds.get());
    item->SetFieldName(QStringLiteral("NR"));
    ASSERT_EQ(item->Value(), QStringLiteral("12"));

    // No detaching this time: the panel has to drop its pointer by itself when the data set is
    // destroyed, and items added later must find no source either.
    ds.reset();
    EXPECT_EQ(panel.DataSource(), nullptr);
    EXPECT_EQ(item->Value(), QString());
    TjqnDbMultiTextItem *later = panel.AddItem();
    later->SetFieldName(QStringLiteral("NR"));
    EXPECT_EQ(later->Value(), QString());
    panel.grab();
}

}  // namespace
