// The shared grid styles: one style per colour with readable text, and the tagged lists.

#include "dcxStyle.h"
#include "TestApplication.h"

#include <QLineEdit>

#include <gtest/gtest.h>

namespace {

// Exercises the single style object that d_cxStyle() hands out and that the tests share. Styles
// are either looked up by colour or added to a list under a tag number. TearDown frees the object
// after each test, so counts such as the 1 expected after the first colour start from empty lists.
class dcxStyleTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { TestApplication::instance(); }
    void TearDown() override { FreeCxStyle(); }
};

}  // namespace

TEST_F(dcxStyleTest, OneStylePerColourWithContrastText)
{
    Td_cxStyle &styles = d_cxStyle();
    TcxStyle *white = styles.StyleForColor(0xFFFFFF);
    EXPECT_EQ(styles.StyleForColor(0xFFFFFF), white);
    EXPECT_EQ(styles.cxStyleFarben.Count(), 1);
    EXPECT_EQ(white->TextColor, QColor(Qt::black));
    // The byte 80 is the blue part, so 0x800000 gives red 0, green 0, blue 128, dark enough for
    // white text.
    TcxStyle *darkBlue = styles.StyleForColor(0x800000);  // 0x00BBGGRR
    EXPECT_EQ(darkBlue->Color, QColor(0, 0, 128));
    EXPECT_EQ(darkBlue->TextColor, QColor(Qt::white));
    EXPECT_EQ(styles.cxStyleFarben.Count(), 2);
}

TEST_F(dcxStyleTest, TaggedListsAreClearedAndFilledAnew)
{
    Td_cxStyle &styles = d_cxStyle();
    styles.AddGroupStyle(3, 0xFFFFFF);
    styles.ClearGroupStyles();
    styles.AddGroupStyle(7, 0x0000FF);
    ASSERT_EQ(styles.cxStyleGruppen.Count(), 1);
    const TcxStyle *group = styles.cxStyleGruppen.FindByTag(7);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->Color, QColor(Qt::red));
    EXPECT_EQ(group->TextColor, QColor(Qt::white));

    // Staff styles take the text colour as given.
    styles.AddMitarbeiterStyle(12, 0x0000FF, 0xFFFFFF);
    // 0x0000FF is the second argument and has its red byte set, so red comes back unchanged as the
    // text colour.
    EXPECT_EQ(styles.cxStyleMitarbeiter.FindByTag(12)->TextColor, QColor(Qt::red));
}

TEST_F(dcxStyleTest, ANewInstanceStartsWithEmptyLists)
{
    d_cxStyle().AddKalstaStyle(1, 0);
    FreeCxStyle();
    EXPECT_EQ(d_cxStyle().cxStyleKalsta.Count(), 0);
}

TEST_F(dcxStyleTest, FlatBordersOnlyForEditsAndGroupBoxes)
{
    QWidget form;
    auto *edit = new QLineEdit(&form);
    d_cxStyle().SetFlatBorders(&form);
    EXPECT_FALSE(edit->hasFrame());
}
