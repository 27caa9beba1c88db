// The record tree: where nodes go, finding and selecting by record id, the change reports and
// moving a node under another by drag and drop.

#include "vzkcxBaum.h"

#include "TestApplication.h"

#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Builds small trees, acts on them and compares the whole structure as one line of text, together
// with the list of reported ids. Each node is a QTreeWidgetItem with a TvzkcxBaumObj that holds
// its id, its parent's id and a changed flag; siblings are shown in the order of their texts. The
// fixture's handler collects the id of every change report, so a test sees how many reports an
// action causes as well as which. Drags are played by calling the tree's own drag start and then
// sending Qt's drag events to the viewport.
const auto *const cxBaumApplication = ::testing::AddGlobalTestEnvironment(new TestApplication::Environment);

class CxBaumTest : public ::testing::Test {
protected:
    CxBaumTest()
    {
        tree.resize(300, 400);
        tree.OnKnotenChange = [this](QObject *Sender, TvzkcxBaumObj *Obj) {
            EXPECT_EQ(Sender, &tree);
            reports.push_back(Obj->Id);
        };
        // The drag helpers aim at a node's rectangle in the viewport, so the tree needs a size and
        // must be shown.
        tree.show();
    }

    // "text(id:VaterId)" of every node in display order, children in brackets.
    static QString shape(const QTreeWidgetItem *Node)
    {
        // The place comes from the tree and the ids from the object, so a node that moved without
        // its VaterId being updated shows up: Garten under Anna must read "Garten(4:2)", not
        // "Garten(4:0)".
        const TvzkcxBaumObj *obj = TvzkcxBaum::ObjOf(Node);
        QString text = Node->text(0) + u'(' + QString::number(obj->Id) + u':' + QString::number(obj->VaterId) + u')';
        if (Node->childCount()) {
            text += u'[';
            for (int i = 0; i < Node->childCount(); ++i)
                text += (i ? QStringLiteral(" ") : QString()) + shape(Node->child(i));
            text += u']';
        }
        return text;
    }
    QString shape() const
    {
        QStringList top;
        for (int i = 0; i < tree.topLevelItemCount(); ++i)
            top << shape(tree.topLevelItem(i));
        return top.join(u' ');
    }

    // A drag entering the tree and moving over Target's node as the drag machinery sends it;
    // true when the tree would take the drop there.
    bool dragOver(QTreeWidgetItem *Target)
    {
        // A node under a closed parent has no rectangle to aim at, so Target must be visible. The
        // enter event goes first, as in a real drag, but the answer is read from the move event.
        const QPoint at = tree.visualItemRect(Target).center();
        QDragEnterEvent enter(at, Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(tree.viewport(), &enter);
        QDragMoveEvent move(at, Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(tree.viewport(), &move);
        return move.isAccepted();
    }
    // The drop that ends the drag over Target (delivered only when the tree took the drag in).
    void drop(QTreeWidgetItem *Target)
    {
        QDropEvent e(tree.visualItemRect(Target).center(), Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(tree.viewport(), &e);
    }
    // Starts a drag of Node the way the tree's drag start does.
    void startDrag(QTreeWidgetItem *Node)
    {
        // BaumStartDrag takes no node, so the node to drag is made the current one first. That
        // selection can itself be reported, which is why a test clears reports before it counts
        // those of the drop.
        tree.setCurrentItem(Node);
        tree.BaumStartDrag();
    }

    // Kinder (1) with Anna (2) and her child Bert (3); Garten (4).
    void fill()
    {
        QTreeWidgetItem *kinder = tree.AddKnoten(nullptr, 1, QStringLiteral("Kinder"), 0);
        QTreeWidgetItem *anna = tree.AddKnoten(kinder, 2, QStringLiteral("Anna"), 1);
        tree.AddKnoten(anna, 3, QStringLiteral("Bert"), 2);
        tree.AddKnoten(nullptr, 4, QStringLiteral("Garten"), 0);
        // Opens every node so that the drag helpers can reach the inner ones.
        tree.expandAll();
    }

    TvzkcxBaum tree;
    QMimeData mime;
    std::vector<int> reports;
};

}  // namespace

TEST_F(CxBaumTest, AddKnotenZuVaterFindsTheParent)
{
    // Father 99 does not exist and nothing is selected, so node 1 goes to the top level but keeps
    // 99 as its VaterId. Node 3, with the unknown father 77, lands under the selected node 2. Node
    // 4 finds its father 1 in spite of the selection.
    tree.AddKnotenZuVater(1, 99, QStringLiteral("ohne Vater"));
    tree.AddKnotenZuVater(2, 1, QStringLiteral("unter 1"));
    tree.setCurrentItem(tree.FindKnoten(2));
    tree.AddKnotenZuVater(3, 77, QStringLiteral("unter Auswahl"));
    tree.AddKnotenZuVater(4, 1, QStringLiteral("auch unter 1"));
    EXPECT_EQ(shape(), "ohne Vater(1:99)[auch unter 1(4:1) unter 1(2:1)[unter Auswahl(3:77)]]");
}

TEST_F(CxBaumTest, LongTextsAreCut)
{
    const QString lang = QString(300, u'x');
    tree.AddKnoten(nullptr, 5, lang, 0);
    int vaterId = -1;
    QString text;
    tree.GetKnotenText(5, vaterId, text);
    EXPECT_EQ(text.size(), 255);
    EXPECT_EQ(tree.FindKnoten(5)->text(0).size(), 255);

    // AddKnoten cuts the text for the object and the node alike, while SetKnotenText cuts only
    // what the node shows: of 256 characters the object keeps 256 and the tree shows 255.
    tree.SetKnotenText(5, QString(256, u'y'));
    tree.GetKnotenText(5, vaterId, text);
    EXPECT_EQ(text, QString(256, u'y')) << "the object keeps the whole text";
    EXPECT_EQ(tree.FindKnoten(5)->text(0), QString(255, u'y'));

    // An unknown id still overwrites both results, with 0 and an empty text, so nothing remains
    // from the call before.
    tree.GetKnotenText(6, vaterId, text);
    EXPECT_EQ(vaterId, 0);
    EXPECT_EQ(text, "");
}

TEST_F(CxBaumTest, SelectIdTakesTheFirstNodeInDisplayOrder)
{
    fill();
    // Ids 7 and 3 twice: the node added later is shown first.
    tree.AddKnoten(nullptr, 7, QStringLiteral("Zaun"), 0);
    // Garten sorts before Zaun, so Beet below it comes ahead of Zaun; in the same way Ast comes
    // ahead of Bert, who is under Kinder.
    tree.AddKnoten(tree.FindKnoten(4), 7, QStringLiteral("Beet"), 4);
    tree.AddKnoten(nullptr, 3, QStringLiteral("Ast"), 0);
    // Starting from closed nodes shows that SelectId finds a node below a closed parent, and that
    // an open node later on was opened by the call.
    tree.collapseAll();

    ASSERT_TRUE(tree.SelectId(7));
    EXPECT_EQ(tree.currentItem()->text(0), "Beet");
    EXPECT_EQ(reports, std::vector<int>{7});

    ASSERT_TRUE(tree.SelectId(3));
    EXPECT_EQ(tree.currentItem()->text(0), "Ast");
    EXPECT_EQ(reports, (std::vector<int>{7, 3}));

    ASSERT_TRUE(tree.SelectId(1));
    EXPECT_TRUE(tree.currentItem()->isExpanded());
    EXPECT_FALSE(tree.currentItem()->child(0)->isExpanded()) << "one level only";
    // Qt sends no change signal when the current item is set again, so the second report for 1
    // cannot rest on that signal alone.
    ASSERT_TRUE(tree.SelectId(1));
    EXPECT_EQ(reports, (std::vector<int>{7, 3, 1, 1})) << "every call reports once";

    EXPECT_FALSE(tree.SelectId(42));
    EXPECT_EQ(tree.GetId(tree.currentItem()), 1);
    EXPECT_EQ(reports.size(), 4u);
}

TEST_F(CxBaumTest, ZumAnfangSelectsTheFirstNodeCollapsed)
{
    fill();
    // Garten gets two levels below it, so that opening one level can be told from opening the
    // whole branch.
    QTreeWidgetItem *beet = tree.AddKnoten(tree.FindKnoten(4), 5, QStringLiteral("Beet"), 4);
    tree.AddKnoten(beet, 6, QStringLiteral("Rose"), 5);
    tree.expandAll();
    // The start is the opposite of the expected end: everything open and Bert selected. Selecting
    // him may be reported, so the list is cleared before the call.
    tree.setCurrentItem(tree.FindKnoten(3));
    reports.clear();

    tree.ZumAnfang();
    EXPECT_EQ(tree.currentItem()->text(0), "Garten") << "the first node by text";
    EXPECT_TRUE(tree.FindKnoten(4)->isExpanded());
    EXPECT_FALSE(tree.FindKnoten(5)->isExpanded());
    EXPECT_FALSE(tree.FindKnoten(1)->isExpanded());
    EXPECT_EQ(reports, std::vector<int>{4});
}

TEST_F(CxBaumTest, NoReportsInsideAnUpdateBracket)
{
    fill();
    tree.setCurrentItem(tree.FindKnoten(4));
    EXPECT_EQ(reports, std::vector<int>{4}) << "a selection outside a bracket is reported";
    // Resets the flag so that finding it set at the end can come only from what happens inside the
    // bracket.
    tree.SetGeaendert(false);

    tree.BeginUpdate();
    // If clearing the tree ended the bracket, the selection of node 8 below would be reported.
    tree.Leeren();
    EXPECT_TRUE(tree.Aktualisierung()) << "Leeren keeps the owner's bracket open";
    QTreeWidgetItem *neu = tree.AddKnoten(nullptr, 8, QStringLiteral("Neu"), 0);
    tree.setCurrentItem(neu);
    tree.EndUpdate();

    // Not even EndUpdate makes up for the selection of node 8, so an owner that needs a report has
    // to cause one after the bracket.
    EXPECT_EQ(reports, std::vector<int>{4});
    EXPECT_TRUE(tree.Geaendert());
    EXPECT_FALSE(tree.Aktualisierung());
    EXPECT_EQ(shape(), "Neu(8:0)");
}

TEST_F(CxBaumTest, NothingIsDroppedWhileDraggingIsOff)
{
    fill();
    startDrag(tree.FindKnoten(4));
    EXPECT_FALSE(dragOver(tree.FindKnoten(1)));
    drop(tree.FindKnoten(1));
    // The direct call goes past Qt's drag events, so the method itself has to refuse the move.
    // Building the tree left the changed flags unset, so they must still be unset here.
    tree.BaumDragDrop(tree.FindKnoten(1));
    EXPECT_EQ(shape(), "Garten(4:0) Kinder(1:0)[Anna(2:1)[Bert(3:2)]]");
    EXPECT_FALSE(tree.Geaendert());
    EXPECT_FALSE(TvzkcxBaum::ObjOf(tree.FindKnoten(4))->Geaendert);
}

TEST_F(CxBaumTest, DropMovesTheNodeUnderTheTarget)
{
    fill();
    tree.SetDragDrop(true);
    startDrag(tree.FindKnoten(4));
    EXPECT_EQ(tree.DragKnoten(), tree.FindKnoten(4));
    EXPECT_TRUE(dragOver(tree.FindKnoten(2)));
    reports.clear();
    drop(tree.FindKnoten(2));

    // The move updates VaterId along with the place, from 4:0 to 4:2, and Garten sorts in after
    // Bert. The moved node and the tree are marked as changed, the new sibling Bert is not.
    EXPECT_EQ(shape(), "Kinder(1:0)[Anna(2:1)[Bert(3:2) Garten(4:2)]]");
    EXPECT_EQ(tree.GetId(tree.currentItem()), 4);
    EXPECT_EQ(reports, std::vector<int>{4});
    EXPECT_TRUE(tree.Geaendert());
    EXPECT_TRUE(TvzkcxBaum::ObjOf(tree.FindKnoten(4))->Geaendert);
    EXPECT_FALSE(TvzkcxBaum::ObjOf(tree.FindKnoten(3))->Geaendert);
}

TEST_F(CxBaumTest, DropOnItselfOrInsideItselfIsRefused)
{
    fill();
    tree.SetDragDrop(true);
    const QString before = shape();
    // The targets are the node itself, its child and its grandchild. Taking any of them would make
    // the branch its own ancestor and cut it off from the tree.
    for (const int target : {1, 2, 3}) {
        SCOPED_TRACE(target);
        startDrag(tree.FindKnoten(1));
        EXPECT_FALSE(dragOver(tree.FindKnoten(target)));
        drop(tree.FindKnoten(target));
        tree.BaumDragDrop(tree.FindKnoten(target));
        EXPECT_EQ(shape(), before);
        EXPECT_FALSE(tree.Geaendert());
        EXPECT_FALSE(TvzkcxBaum::ObjOf(tree.FindKnoten(1))->Geaendert);
    }
}
