// The check tree: parents take their state from their leaves, a toggle reaches every leaf
// below, AutoMode expands and collapses, and only a click on the image toggles.

#include "jqnCheckTreeView.h"
#include "TestApplication.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

// Drives a small tree, root "Alle" over a checked A and an unchecked B, through its nodes, its
// inner view and real mouse and key events. A leaf holds its own flag, while a node with children
// works out its state from them: 0 unchecked, 1 checked, 2 mixed. ToggleCheck on the inner view
// changes the leaves below the node and reports through OnChangeCheck. SetUp builds the nodes
// afresh, so each test starts from the mixed state.
class jqnCheckTreeViewTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { TestApplication::instance(); }
    void SetUp() override
    {
        root = tree.AddNode(nullptr, QStringLiteral("Alle"));
        a = tree.AddNode(root, QStringLiteral("A"), true);
        b = tree.AddNode(root, QStringLiteral("B"), false);
        tree.resize(200, 200);
    }
    TjqnCheckTreeView tree;
    TjqnCheckTreeNode *root = nullptr;
    TjqnCheckTreeNode *a = nullptr;
    TjqnCheckTreeNode *b = nullptr;
    int changes = 0;
};

}  // namespace

TEST_F(jqnCheckTreeViewTest, ParentsFollowTheirLeaves)
{
    EXPECT_EQ(root->GetState(), 2);
    EXPECT_FALSE(root->GetChecked());
    b->SetChecked(true);
    EXPECT_EQ(root->GetState(), 1);
    EXPECT_TRUE(root->GetChecked());
    // A node without children is a leaf, whatever its level.
    TjqnCheckTreeNode *deep = tree.AddNode(b, QStringLiteral("B1"));
    EXPECT_TRUE(deep->IsLeaf());
    EXPECT_FALSE(b->IsLeaf());
    // B was checked itself, but its new child B1 is unchecked, so B now reports 0 and the root,
    // with A at 1, falls back to 2.
    EXPECT_EQ(b->GetState(), 0);
    EXPECT_EQ(root->GetState(), 2);
}

TEST_F(jqnCheckTreeViewTest, TogglingAPartlyCheckedParentChecksThenUnchecksAllLeaves)
{
    tree.OnChangeCheck = [&](TjqnCheckTreeView *Sender, TjqnCheckTreeNode *Node) {
        EXPECT_EQ(Sender, &tree);
        EXPECT_EQ(Node, root);
        ++changes;
    };
    // Mixed counts as not yet checked, so the first toggle checks both leaves and the second
    // unchecks them. The callback comes once per toggle with the toggled node, not once per leaf,
    // hence 2 changes.
    tree.InnerTreeView()->ToggleCheck(root);
    EXPECT_TRUE(a->GetChecked());
    EXPECT_TRUE(b->GetChecked());
    EXPECT_TRUE(root->isExpanded());
    tree.InnerTreeView()->ToggleCheck(root);
    EXPECT_FALSE(a->GetChecked());
    EXPECT_FALSE(b->GetChecked());
    EXPECT_FALSE(root->isExpanded());
    EXPECT_EQ(changes, 2);

    tree.AutoMode = false;
    root->setExpanded(true);
    tree.InnerTreeView()->ToggleCheck(root);
    EXPECT_TRUE(root->isExpanded());
}

TEST_F(jqnCheckTreeViewTest, OnlyAClickOnTheImageToggles)
{
    tree.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tree));
    // A and B have usable rectangles only while their parent is expanded.
    root->setExpanded(true);
    TjqnInnerTreeView *view = tree.InnerTreeView();
    const QRect image = view->ImageRect(b);
    const QRect text = view->visualItemRect(b);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(text.right() - 5, text.center().y()));
    EXPECT_FALSE(b->GetChecked());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, image.center());
    EXPECT_TRUE(b->GetChecked());
    // Pressed on one image, released over another node: nothing.
    QTest::mousePress(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->ImageRect(a).center());
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, Qt::NoModifier, image.center());
    EXPECT_TRUE(a->GetChecked());

    view->setCurrentItem(a);
    QTest::keyClick(view, Qt::Key_Space);
    EXPECT_FALSE(a->GetChecked());
}

TEST_F(jqnCheckTreeViewTest, AssignCopiesTheFlagAndTheIntegerValue)
{
    a->IntValue = 7;
    a->TextValue = QStringLiteral("x");
    TjqnCheckTreeNode copy;
    copy.Assign(*a);
    EXPECT_TRUE(copy.GetChecked());
    EXPECT_EQ(copy.IntValue, 7);
    // The text set on the source is left behind, so the copy's stays empty.
    EXPECT_EQ(copy.TextValue, QString());
}

TEST_F(jqnCheckTreeViewTest, TheOwnerMayHandOutItsOwnNodeClass)
{
    struct OwnNode : TjqnCheckTreeNode {};
    int asked = 0;
    tree.OnCreateNodeClass = [&](QObject *, TjqnCheckTreeNodeClass &NodeClass) {
        ++asked;
        NodeClass = [] { return new OwnNode; };
    };
    TjqnCheckTreeNode *node = tree.AddNode(nullptr, QStringLiteral("eigen"));
    // SetUp added its three nodes before the callback was set, so one call is counted.
    EXPECT_EQ(asked, 1);
    EXPECT_NE(dynamic_cast<OwnNode *>(node), nullptr);
}
