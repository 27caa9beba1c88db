// The tree view: where new nodes go, the id lists over several roots, numbering after a bulk
// load, deleting and moving nodes with their objects, and loading a folder.

#include "vz7_Baum.h"

#include "TestApplication.h"
#include "vz7_TVNodeDrop.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QRadioButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const auto *const vz7BaumApplication = ::testing::AddGlobalTestEnvironment(new TestApplication::Environment);

// Shared by all tests in the file. Several of them expect exact totals, so each must destroy its
// trees; an object leaked by one test would spoil the counts of the next.
int liveObjects = 0;

// An object that counts how many of its kind exist.
struct CountedObj : TvzkBaumObj {
    CountedObj(int id, const QString &text)
    {
        ID = id;
        Text = text;
        ++liveObjects;
    }
    // Counts down even when the tree deletes the object through a pointer to its base type.
    ~CountedObj() override { --liveObjects; }
};

// R1(1) { A(2) { B(3) }, C(4) }, R2(5) { D(6) { E(7) } }, loaded as one bulk change.
struct TwoRoots {
    // The nodes are added in the order they appear from top to bottom, because a new node hangs
    // below the latest one of the level above: C at level 1 goes back up from B to R1.
    TwoRoots()
    {
        tree.SetUpdating(true);
        Add(0, 1, QStringLiteral("R1"));
        Add(1, 2, QStringLiteral("A"));
        Add(2, 3, QStringLiteral("B"));
        Add(1, 4, QStringLiteral("C"));
        Add(0, 5, QStringLiteral("R2"));
        Add(1, 6, QStringLiteral("D"));
        Add(2, 7, QStringLiteral("E"));
        tree.SetUpdating(false);
    }
    // The tree takes over the new object and frees it with its node.
    void Add(int level, int id, const QString &text) { tree.AddKnoten(level, new CountedObj(id, text)); }
    TvzkBaumObj *Obj(int id)
    {
        // Both are left unset and are filled by FindID, so obj may be used only after it has
        // returned true.
        QTreeWidgetItem *node;
        TvzkBaumObj *obj;
        return tree.FindID(id, node, obj) ? obj : nullptr;
    }
    // Gives a null pointer when no entry has exactly this caption, so callers must check before
    // they trigger it.
    QAction *MenuAction(const QString &caption)
    {
        for (QAction *action : tree.PopupMenu()->actions())
            if (action->text() == caption)
                return action;
        return nullptr;
    }
    TvzkBaum tree;
};

TEST(BaumTest, AddKnotenPlacesByTheSelectedLevel)
{
    struct Case {
        int selected;  // id, 0 for none
        int level;
        int expectedParent;  // id, 0 for the top
        int expectedLevel;
    };
    // The level asked for is limited to one below the selected node. With R1 at level 0 selected,
    // level 2 becomes 1 under R1. With B at level 2 selected, level 1 climbs to R1 as parent and
    // level 0 goes to the top. With nothing selected, level 3 becomes 0.
    for (const Case c : {Case{1, 2, 1, 1}, Case{3, 0, 0, 0}, Case{3, 1, 1, 1}, Case{2, 1, 1, 1}, Case{0, 3, 0, 0},
                         Case{7, 1, 5, 1}}) {
        TwoRoots f;
        if (c.selected)
            f.tree.SelectID(c.selected);
        else
            f.tree.setCurrentItem(nullptr);
        auto *added = new CountedObj(99, QStringLiteral("Neu"));
        f.tree.AddKnoten(c.level, added);
        // A node at the top has no parent, which its object records as -1.
        EXPECT_EQ(added->VaterID, c.expectedParent ? c.expectedParent : -1) << c.selected << " " << c.level;
        EXPECT_EQ(added->Ebene, c.expectedLevel) << c.selected << " " << c.level;
        EXPECT_EQ(added->NaechsterID, -1) << "always the last sibling";
        EXPECT_EQ(f.tree.GetSelectedID(), 99);
    }
    // The fixture is built and destroyed in every round, so the seven loaded objects and the added
    // one must all be gone here.
    EXPECT_EQ(liveObjects, 0) << "the tree frees its objects";
}

TEST(BaumTest, LongCaptionIsCutOnlyInTheNode)
{
    TvzkBaum tree;
    const QString text(300, u'x');
    auto *obj = new TvzkBaumObj;
    obj->Text = text;
    // The object carries no ID of its own, so the tree gives it 1 and the next free one is 2.
    tree.AddObj(0, obj);
    EXPECT_EQ(obj->ID, 1);
    EXPECT_EQ(obj->Knoten->text(0).size(), 255);
    EXPECT_EQ(obj->Text, text);
    EXPECT_EQ(tree.NextID(), 2);
}

TEST(BaumTest, IdListsNumbersAndPathsOverSeveralRoots)
{
    TwoRoots f;
    // All descendants from top to bottom, each followed by a semicolon. GetUnterEbeneIDs stops at
    // the direct children, and an unknown ID gives an empty text in place of an error.
    EXPECT_EQ(f.tree.GetAlleUnterIDs(1), QStringLiteral("2;3;4;"));
    EXPECT_EQ(f.tree.GetAlleUnterIDs(3), QString());
    EXPECT_EQ(f.tree.GetUnterEbeneIDs(1), QStringLiteral("2;4;"));
    EXPECT_EQ(f.tree.GetUnterEbeneIDs(42), QString());
    // This path leaves out the root but includes the node itself, so B gives 2 and 3 without 1.
    // GetPfad on the object starts with the root.
    EXPECT_EQ(f.tree.GetElternPfad(3), QStringLiteral("2;3;"));
    EXPECT_EQ(f.Obj(7)->GetPfad(), QStringLiteral("5;6;7;")) << "from the node's own root";
    EXPECT_EQ(f.Obj(5)->GetPfad(), QStringLiteral("5;"));
    // Roots are not counted: seven nodes less two roots.
    EXPECT_EQ(f.tree.CountUnterKnoten(), 5);

    // The number is the position at each level: E is the first child of the first child of the
    // second root. GetNummerText drops the root's part.
    EXPECT_EQ(f.Obj(7)->Nummer, QStringLiteral("2.1.1."));
    EXPECT_EQ(f.Obj(4)->Nummer, QStringLiteral("1.2."));
    EXPECT_EQ(f.Obj(7)->GetNummerText(), QStringLiteral("1.1."));
    // NaechsterID and VorherigerID stay among siblings, while DavorID and DanachID follow the
    // order on screen across levels: above C comes B, below it R2.
    EXPECT_EQ(f.Obj(2)->NaechsterID, 4);
    EXPECT_EQ(f.Obj(4)->VorherigerID, 2);
    EXPECT_EQ(f.Obj(4)->DavorID, 3);
    EXPECT_EQ(f.Obj(4)->DanachID, 5);
    EXPECT_EQ(f.Obj(5)->ErstesKindID, 6);
    EXPECT_TRUE(f.Obj(1)->IstErster);

    // A hidden node drops out of the lists, but its children do not: B is still listed under R1
    // although A is hidden.
    f.Obj(2)->Ausgeblendet = true;
    EXPECT_EQ(f.tree.GetAlleUnterIDs(1), QStringLiteral("3;4;"));
    EXPECT_EQ(f.tree.GetUnterEbeneIDs(1), QStringLiteral("4;"));
}

TEST(BaumTest, BulkLoadFiresOneChangeAndNoChangedFlag)
{
    TvzkBaum tree;
    int changes = 0, flagged = 0;
    // The selection moves with each added node, yet only one change may arrive: from nothing,
    // level -1 and a null object, straight to the last node added.
    tree.OnKnotenChange = [&](QObject *, int oldLevel, TvzkBaumObj *oldObj, int newLevel, TvzkBaumObj *newObj) {
        ++changes;
        EXPECT_EQ(oldLevel, -1);
        EXPECT_EQ(oldObj, nullptr);
        EXPECT_EQ(newLevel, 1);
        EXPECT_EQ(newObj->Text, QStringLiteral("Kind"));
    };
    // Loading is not an edit by the user, so it must neither call this handler nor leave the flag
    // set.
    tree.OnGeaendert = [&](QObject *) { ++flagged; };
    tree.SetUpdating(true);
    tree.AddObj(0, new CountedObj(0, QStringLiteral("Wurzel")));
    tree.AddObj(1, new CountedObj(0, QStringLiteral("Kind")));
    tree.SetUpdating(false);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(flagged, 0);
    EXPECT_FALSE(tree.Geaendert());
}

TEST(BaumTest, MenuDeleteAsksAndFreesTheSubtree)
{
    TwoRoots f;
    QAction *loeschen = f.MenuAction(QStringLiteral("Eintrag löschen"));
    ASSERT_NE(loeschen, nullptr);
    EXPECT_EQ(loeschen->shortcut(), QKeySequence(QStringLiteral("Ctrl+D")));
    f.tree.SelectID(2);
    loeschen->trigger();
    EXPECT_EQ(liveObjects, 7) << "without a handler nothing is deleted";

    bool askedChildren = false;
    // The handler's answer decides, and this one agrees only for node 2. hasChildren tells it that
    // a subtree would go as well.
    f.tree.OnEintragDelete = [&](QObject *, TvzkBaumObj *obj, bool hasChildren) {
        askedChildren = hasChildren;
        return obj->ID == 2;
    };
    loeschen->trigger();
    EXPECT_TRUE(askedChildren);
    EXPECT_EQ(liveObjects, 5) << "A and its child B are freed";
    EXPECT_EQ(f.tree.GetAlleUnterIDs(1), QStringLiteral("4;"));
    // C moves up into the place of A, so its number changes from 1.2. to 1.1.
    EXPECT_EQ(f.Obj(4)->Nummer, QStringLiteral("1.1."));
    EXPECT_TRUE(f.tree.Geaendert());

    f.tree.SelectID(4);
    loeschen->trigger();
    EXPECT_EQ(liveObjects, 5) << "the handler refused";
}

TEST(BaumTest, MovingKeepsObjectsAndLevels)
{
    TwoRoots f;
    TvzkBaumObj *moved = nullptr;
    f.tree.OnKnotenMoved = [&](QObject *, TvzkBaumObj *obj) { moved = obj; };
    // D is at level 1, so A lands at level 2 and takes B along to level 3. The moved node ends up
    // selected.
    f.tree.MoveKnoten(f.Obj(2)->Knoten, f.Obj(6)->Knoten, TvzkBaum::TAttachMode::LetztesKind);
    EXPECT_EQ(moved, f.Obj(2));
    EXPECT_EQ(f.Obj(2)->Ebene, 2);
    EXPECT_EQ(f.Obj(3)->Ebene, 3);
    EXPECT_EQ(f.Obj(3)->GetPfad(), QStringLiteral("5;6;2;3;"));
    EXPECT_EQ(f.tree.GetSelectedID(), 2);

    // Cleared first, so that a call of the handler would show. B now lies below R2, and placing R2
    // in front of B would put it inside itself.
    moved = nullptr;
    f.tree.MoveKnoten(f.Obj(5)->Knoten, f.Obj(3)->Knoten, TvzkBaum::TAttachMode::Vor);
    EXPECT_EQ(moved, nullptr) << "a node never moves into its own subtree";

    // A root may change places with another root. The count of seven shows that a move neither
    // copies nor frees an object.
    f.tree.MoveKnoten(f.Obj(5)->Knoten, f.Obj(1)->Knoten, TvzkBaum::TAttachMode::Vor);
    EXPECT_EQ(f.tree.GetFirstID(), 5);
    EXPECT_EQ(liveObjects, 7);
}

TEST(BaumTest, PlacementDialogKeepsItsChoice)
{
    // The one dialog lives on between calls and keeps its choice, so the check for 0 holds only
    // while nothing has set another index before this test.
    Tam_TVNodeDrop &dialog = Tam_TVNodeDrop::Instance();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Eintrag verschieben "));
    EXPECT_EQ(dialog.ItemIndex(), 0);
    const QList<QRadioButton *> radios = dialog.findChildren<QRadioButton *>();
    ASSERT_EQ(radios.size(), 5);
    EXPECT_EQ(radios[0]->text(), QStringLiteral("vor den Zieleintrag "));
    EXPECT_EQ(radios[4]->text(), QStringLiteral("als letzter Untereintrag"));
    dialog.SetItemIndex(3);
    EXPECT_EQ(Tam_TVNodeDrop::Instance().ItemIndex(), 3);
}

void Touch(const QString &path)
{
    // QFile does not create folders, so the path to the file has to be made first.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

TEST(BaumTest, LadeVerzeichnisShowsOnlyFoldersWithMatches)
{
    QTemporaryDir dir;
    Touch(dir.filePath(QStringLiteral("a/x.txt")));
    Touch(dir.filePath(QStringLiteral("a/b/y.dat")));
    Touch(dir.filePath(QStringLiteral("c/d/Z.TXT")));
    Touch(dir.filePath(QStringLiteral("w.txt")));
    Touch(dir.filePath(QStringLiteral("v.txt~")));
    TvzkBaum tree;

    // The seven nodes are the root, a/, x.txt, c/, d/, Z.TXT and w.txt. Case does not matter to
    // the pattern, v.txt~ does not match it, and a/b/ is left out because it holds only y.dat.
    EXPECT_EQ(tree.LadeVerzeichnis(dir.path(), QStringLiteral("*.txt"), false, 1000), 7);
    const QString root = dir.path() + u'/';
    // A file is found by its full path and a folder by its path with a slash at the end.
    EXPECT_TRUE(tree.SelectPfad(root + QStringLiteral("c/d/Z.TXT")));
    EXPECT_EQ(tree.GetSelectedLevel(), 3);
    EXPECT_FALSE(tree.SelectPfad(root + QStringLiteral("a/b/"))) << "a folder without a match stays out";
    EXPECT_TRUE(tree.SelectPfad(root + QStringLiteral("a/")));
    EXPECT_EQ(tree.GetSelectedObj()->Text, QStringLiteral("a/"));
    // Sorted by text: a/, c/, w.txt below the root.
    QTreeWidgetItem *top = tree.topLevelItem(0);
    ASSERT_EQ(top->childCount(), 3);
    EXPECT_EQ(top->child(2)->text(0), QStringLiteral("w.txt"));
    EXPECT_EQ(tree.CountUnterKnoten(), 6);

    // With true the files hang directly below the root without folder nodes: the root and x.txt,
    // y.dat, Z.TXT and w.txt make five. The call replaces the earlier content.
    EXPECT_EQ(tree.LadeVerzeichnis(dir.path(), QStringLiteral("*.txt;*.dat"), true, 1000), 5);
    EXPECT_EQ(tree.topLevelItem(0)->childCount(), 4);

    // A missing folder gives -1 and still empties the tree, so the old content is not mistaken for
    // the new.
    EXPECT_EQ(tree.LadeVerzeichnis(dir.filePath(QStringLiteral("fehlt")), QStringLiteral("*.txt"), false, 1000), -1);
    EXPECT_EQ(tree.topLevelItemCount(), 0);
}

}  // namespace
