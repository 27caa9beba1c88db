// The group bar: clamped sizes, hidden empty groups, heights that follow the bar's font, the
// glyph as the only toggle, item selection with panes and the failures of unknown frame classes.

#include "ML_ComCtrls.h"

#include "Exceptions.h"
#include "ScopedHeadless.h"
#include "TestApplication.h"

#include <QApplication>
#include <QFontMetrics>
#include <QFrame>
#include <QMouseEvent>
#include <QScrollBar>

#include <gtest/gtest.h>

namespace {

// Registered while statics are initialised, so it is in place before the first test runs;
// GoogleTest takes ownership of the environment, which is why nothing here deletes it.
const auto *const mLComCtrlsApplication = ::testing::AddGlobalTestEnvironment(new TestApplication::Environment);

// The fixed height of 80 is the number the last part of UnknownOrNonFrameClassesRaise expects as
// the contents height of a frame group.
class TTestFrame : public QFrame {
public:
    TTestFrame() { resize(100, 80); }
};

// Sends a press without a release, so whatever the tests see must happen on the press. sendEvent()
// delivers at once: the bar's handlers have run when this returns.
void Click(QWidget &w, QPoint p)
{
    QMouseEvent e(QEvent::MouseButtonPress, p, w.mapToGlobal(p), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&w, &e);
}

QPoint Centre(const QRect &r)
{
    return r.center();
}

class GroupBarTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // These names are what FrameClass and SetPaneClass() look up. TWidgetOnly is registered on
        // purpose although QWidget is no QFrame, so that the lookup succeeds and the refusal of a
        // non-frame class can be told from an unknown name.
        TMLFrameClasses::RegisterClass<TTestFrame>(QStringLiteral("TTestFrame"));
        TMLFrameClasses::RegisterClass<QWidget>(QStringLiteral("TWidgetOnly"));
    }
    // Appends a group with the given number of items; tests that need it open call SetOpened(true)
    // themselves. The Identifier is the item's index as text, so a click on the second item
    // reports "1".
    TMLGroup *ListGroup(const QString &caption, int items)
    {
        TMLGroup *group = bar.Groups().Add();
        group->SetCaption(caption);
        for (int i = 0; i < items; ++i) {
            TMLGroupItem *item = group->GroupItems().Add();
            item->SetCaption(QStringLiteral("Eintrag %1").arg(i));
            item->Identifier = QString::number(i);
        }
        return group;
    }
    // GoogleTest builds a new fixture for each test, so groups, callbacks and sizes set in one
    // test do not reach the next.
    TMLGroupBar bar;
};

TEST_F(GroupBarTest, SizesAreClamped)
{
    struct Case {
        int set, gutter, caption;
    };
    // Gutters are limited to 0..50 and caption heights to 20..40. One input may therefore be cut
    // for one size only: 45 stays 45 as gutter width but becomes 40 as caption height, and 10
    // stays 10 but becomes 20.
    for (const Case c : {Case{60, 50, 40}, Case{-3, 0, 20}, Case{10, 10, 20}, Case{45, 45, 40}, Case{30, 30, 30}}) {
        bar.SetGutterWidth(c.set);
        bar.SetGroupCaptionHeight(c.set);
        EXPECT_EQ(bar.GutterWidth(), c.gutter) << c.set;
        EXPECT_EQ(bar.GroupCaptionHeight(), c.caption) << c.set;
    }
}

TEST_F(GroupBarTest, LayoutOfOpenGroupsAndHiddenEmptyOnes)
{
    // The expected heights are built from the bar's own metrics, so the test does not depend on
    // the font of the machine it runs on.
    const int g = bar.GutterWidth(), c = bar.GroupCaptionHeight(), l = bar.LineHeight();
    TMLGroup *empty = ListGroup(QStringLiteral("Leer"), 0);
    TMLGroup *hiddenItems = ListGroup(QStringLiteral("Unsichtbar"), 2);
    hiddenItems->GroupItems().Items(0)->SetVisible(false);
    hiddenItems->GroupItems().Items(1)->SetVisible(false);
    TMLGroup *frameless = bar.Groups().Add();
    // A frame group without a FrameClass opens without an exception, and it counts as empty once
    // HideEmptyGroups is on.
    frameless->Contents = TGroupContents::gcFrame;
    TMLGroup *three = ListGroup(QStringLiteral("Adressgruppen"), 3);
    for (TMLGroup *group : {empty, hiddenItems, frameless, three})
        group->SetOpened(true);

    EXPECT_EQ(empty->GroupRect().height(), g + c + l + 20);
    EXPECT_EQ(hiddenItems->GroupRect().height(), g + c + l + 20) << "all items invisible keep the empty height";
    // Three lines, two gaps of 5 between them and margins of 10 above and below: with a line
    // height of 15 the contents take 45 + 10 + 20 = 75. A group with nothing to show keeps room
    // for one line and the same margins.
    EXPECT_EQ(three->GroupRect().height(), g + c + 3 * l + 2 * 5 + 20);
    // QRect::bottom() is top + height - 1, so the + 1 means that the groups touch without a gap or
    // an overlap.
    EXPECT_EQ(three->GroupRect().top(), frameless->GroupRect().bottom() + 1);
    const TMLGroupItem *second = three->GroupItems().Items(1);
    // The upper margin, the first item's line and one gap lie above the second item; with a line
    // height of 15 that makes 30.
    EXPECT_EQ(second->TextRect().top(), three->ContentsRect().top() + 10 + l + 5);
    EXPECT_EQ(second->TextRect().left(), three->ContentsRect().left() + 5);

    bar.SetHideEmptyGroups(true);
    EXPECT_FALSE(bar.IsShown(empty));
    EXPECT_FALSE(bar.IsShown(frameless));
    EXPECT_TRUE(bar.IsShown(hiddenItems)) << "invisible items still count as items";
    // A hidden group takes no space: with the empty one gone this group moves to the top, and with
    // the frameless one gone the next group follows it directly.
    EXPECT_EQ(hiddenItems->GroupRect().top(), 0);
    EXPECT_EQ(three->GroupRect().top(), hiddenItems->GroupRect().bottom() + 1);
}

TEST_F(GroupBarTest, EntriesAndCaptionsTakeTheirHeightsFromTheBarsFont)
{
    TMLGroup *group = ListGroup(QStringLiteral("Adressgruppen"), 4);
    group->SetOpened(true);
    // The group stays open while the font changes, so its rectangles have to follow each new font
    // without being closed and opened again.
    for (const int size : {9, 16, 24}) {
        QFont font = bar.font();
        font.setPointSize(size);
        bar.setFont(font);
        QFont bold = font;
        bold.setBold(true);
        const int line = QFontMetrics(font).height();
        // Captions are measured in bold, which can be taller than the plain font, with at least 6
        // pixels to spare.
        EXPECT_GE(group->CaptionRect().height(), QFontMetrics(bold).height() + 6) << size;
        // Walks downwards from the caption: each entry must begin below the rectangle before it,
        // so no two of them overlap at any of the font sizes.
        QRect above = group->CaptionRect();
        for (int i = 0; i < group->GroupItems().Count(); ++i) {
            const QRect text = group->GroupItems().Items(i)->TextRect();
            EXPECT_GE(text.height(), line) << size << ' ' << i;
            EXPECT_GT(text.top(), above.bottom()) << size << ' ' << i;
            above = text;
        }
        EXPECT_LE(above.bottom(), group->ContentsRect().bottom()) << size;
    }
}

TEST_F(GroupBarTest, OnlyTheGlyphOfAnEnabledGroupToggles)
{
    TMLGroup *group = ListGroup(QStringLiteral("Adressgruppen"), 2);
    QStringList events;
    bar.OnOpenGroup = [&](TMLGroup *g) { events << QStringLiteral("auf ") + g->Caption(); };
    bar.OnCloseGroup = [&](TMLGroup *g) { events << QStringLiteral("zu ") + g->Caption(); };

    Click(bar, Centre(group->CaptionTextRect()));
    EXPECT_FALSE(group->Opened());
    Click(bar, Centre(group->GlyphRect()));
    EXPECT_TRUE(group->Opened());
    Click(bar, Centre(group->GlyphRect()));
    EXPECT_FALSE(group->Opened());
    // Compares the whole list, so the click on the caption text must have fired nothing and each
    // glyph click exactly one event.
    EXPECT_EQ(events, (QStringList{QStringLiteral("auf Adressgruppen"), QStringLiteral("zu Adressgruppen")}));

    group->SetEnabled(false);
    Click(bar, Centre(group->GlyphRect()));
    EXPECT_FALSE(group->Opened());
    // The item was never disabled itself; it reports the state of its group.
    EXPECT_FALSE(group->GroupItems().Items(1)->Enabled());
}

TEST_F(GroupBarTest, ItemClickShowsPaneAndSelects)
{
    QWidget host;
    TMLGroup *group = ListGroup(QStringLiteral("Adressgruppen"), 2);
    TMLGroupItem *item = group->GroupItems().Items(1);
    item->SetPaneParent(&host);
    // The pane is created as soon as its class is set, which is why the parent is given first and
    // Pane() is checked right after.
    item->SetPaneClass(QStringLiteral("TTestFrame"));
    ASSERT_NE(item->Pane(), nullptr);
    EXPECT_EQ(item->Pane()->objectName(), QStringLiteral("TTestFrame1"));
    // The host is never shown, so isVisible() would be false throughout; isVisibleTo() tells
    // whether the pane would appear together with its host.
    EXPECT_FALSE(item->Pane()->isVisibleTo(&host));
    QStringList selected;
    bar.OnSelectGroupItem = [&](TMLGroupItem *i) { selected << i->Identifier; };

    Click(bar, Centre(item->TextRect()));
    EXPECT_TRUE(selected.isEmpty()) << "a closed group's items take no clicks";
    group->SetOpened(true);
    Click(bar, Centre(item->TextRect()));
    EXPECT_EQ(selected, QStringList{QStringLiteral("1")});
    EXPECT_TRUE(item->Pane()->isVisibleTo(&host));
    EXPECT_EQ(item->Pane()->parentWidget(), &host);

    group->SetEnabled(false);
    Click(bar, Centre(item->TextRect()));
    EXPECT_EQ(selected.size(), 1) << "a disabled group selects nothing";

    // QPointer turns null when its widget is destroyed, so it shows the deletion without touching
    // a freed pane.
    QPointer<QWidget> pane = item->Pane();
    group->GroupItems().Clear();
    EXPECT_TRUE(pane.isNull()) << "an item frees its pane";
}

TEST_F(GroupBarTest, UnknownOrNonFrameClassesRaise)
{
    TMLGroup *group = bar.Groups().Add();
    group->Contents = TGroupContents::gcFrame;
    group->FrameClass = QStringLiteral("TGibtEsNicht");
    bool opened = false;
    bar.OnOpenGroup = [&](TMLGroup *) { opened = true; };
    try {
        // The frame is created during opening. When that fails, the group must stay closed and
        // OnOpenGroup must not fire, which the checks after the catch confirm.
        group->SetOpened(true);
        ADD_FAILURE() << "no exception";
    } catch (const Exception &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Unable to create an instance of the TGibtEsNicht class"));
    }
    EXPECT_FALSE(group->Opened());
    EXPECT_FALSE(opened);

    TMLGroupItem *item = ListGroup(QStringLiteral("Liste"), 1)->GroupItems().Items(0);
    try {
        // This class can be found, so the message differs from the one for an unknown name: it
        // complains about the base class.
        item->SetPaneClass(QStringLiteral("TWidgetOnly"));
        ADD_FAILURE() << "no exception";
    } catch (const Exception &e) {
        EXPECT_EQ(e.message(), QStringLiteral("The TWidgetOnly class must inherit from TFrame"));
    }

    // The same group opens once it has a usable class, so the failed attempt left nothing behind
    // that blocks it.
    group->FrameClass = QStringLiteral("TTestFrame");
    group->SetOpened(true);
    ASSERT_NE(group->Frame(), nullptr);
    // A frame fills the contents without the margins a list has: only its own height of 80 is
    // added, and it starts at the top edge of the contents.
    EXPECT_EQ(group->GroupRect().height(), bar.GutterWidth() + bar.GroupCaptionHeight() + 80);
    EXPECT_EQ(group->Frame()->geometry().top(), group->ContentsRect().top());
}

TEST_F(GroupBarTest, ClosingAtTheEndScrollsBackUp)
{
    // At a height of 200 a group of 20 entries does not fit, so the scroll bar is needed as long
    // as one of the two large groups is open.
    bar.resize(225, 200);
    TMLGroup *first = ListGroup(QStringLiteral("Erste"), 20);
    TMLGroup *second = ListGroup(QStringLiteral("Zweite"), 20);
    const TMLGroup *last = ListGroup(QStringLiteral("Letzte"), 1);
    first->SetOpened(true);
    second->SetOpened(true);
    ASSERT_TRUE(bar.ScrollBar()->isVisibleTo(&bar));
    bar.ScrollBar()->setValue(bar.ScrollBar()->maximum());
    // Scrolled to the end, the last group leaves one gutter width free below it.
    EXPECT_EQ(last->GroupRect().bottom() + 1 + bar.GutterWidth(), bar.height());

    // Closing this group shortens the contents while the bar stands at its end. The scroll value
    // has to follow the smaller maximum, or blank space would appear below the last group.
    second->SetOpened(false);
    EXPECT_TRUE(bar.ScrollBar()->isVisibleTo(&bar));
    EXPECT_EQ(bar.ScrollBar()->value(), bar.ScrollBar()->maximum());
    EXPECT_EQ(last->GroupRect().bottom() + 1 + bar.GutterWidth(), bar.height()) << "the end stays at the bottom";

    // With all groups closed the contents fit again, so the scroll bar goes and the offset must
    // return to 0; otherwise the first group would stay above the visible area.
    first->SetOpened(false);
    EXPECT_FALSE(bar.ScrollBar()->isVisibleTo(&bar));
    EXPECT_EQ(bar.ScrollBar()->value(), 0);
    EXPECT_EQ(first->GroupRect().top(), 0);
}

}  // namespace
