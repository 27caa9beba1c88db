// The rich-text toolbar: where its buttons sit and how large they grow with the font, formats
// applied to the selection or to the whole edit, the buttons following the caret, addresses
// under the caret and Ctrl+click, saving, clearing, and an edit that outlives or leaves its
// toolbar.

#include "vz7_EditToolPanel.h"

#include "QtPrinters.h"
#include "TestApplication.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextList>
#include <QToolButton>

#include <memory>

namespace {

// Initialised before main runs, which registers the environment in time for RUN_ALL_TESTS; the
// fixture's widgets need an application when they are constructed. The variable exists for that
// side effect, and googletest owns and deletes the environment.
const auto *const vz7EditToolPanelApplication = ::testing::AddGlobalTestEnvironment(new TestApplication::Environment);

// An edit holding "eins zwei drei" with its toolbar.
struct Toolbar : ::testing::Test {
    Toolbar()
    {
        // The words lie at 0 to 3, 5 to 8 and 10 to 13, and the text ends at position 14. The
        // tests use these numbers.
        edit.setPlainText(QStringLiteral("eins zwei drei"));
        // A modified flag found later then comes from the test itself and not from this setup.
        edit.document()->setModified(false);
        panel.SetRichEdit(&edit);
    }
    // Selects the characters From..To of the text.
    void Select(int From, int To)
    {
        // From is included and To is not: Select(5, 9) marks "zwei". The caret ends up at To.
        QTextCursor cursor(edit.document());
        cursor.setPosition(From);
        cursor.setPosition(To, QTextCursor::KeepAnchor);
        edit.setTextCursor(cursor);
    }
    void Caret(int Pos) { Select(Pos, Pos); }
    // A cursor reports the format of the character before it, hence Pos + 1. Resolving against the
    // default font also counts a format that was set for the whole document and not on the
    // characters.
    bool BoldAt(int Pos)
    {
        QTextCursor cursor(edit.document());
        cursor.setPosition(Pos + 1);
        return cursor.charFormat().font().resolve(edit.document()->defaultFont()).bold();
    }

    // Declared before the panel, so the panel is destroyed first, while its edit still exists.
    QTextEdit edit;
    TvzkEditToolPanel panel;
};

TEST_F(Toolbar, DefaultButtonsArePlacedFromTheLeftWithGroupGaps)
{
    panel.resize(400, 28);
    // Children count as visible once their parent is shown, so the checks below need this.
    panel.show();
    const struct {
        QWidget *control;
        // A button takes 26 pixels and a group gap 5. Gaps stand before Bold, Bullet, Left and
        // Font, and count even if their group is hidden: Bullet is at 3 * 26 + 2 * 5 = 88, Font at
        // 4 * 26 + 4 * 5 = 124.
        int x;
    } shown[] = {{panel.sb_Bold, 5},  {panel.sb_Italic, 31}, {panel.sb_Underline, 57}, {panel.sb_Bullet, 88},
                 {panel.sb_Font, 124}, {panel.pa_Font, 150},  {panel.sb_Clear, 306}};
    for (const auto &c : shown) {
        EXPECT_TRUE(c.control->isVisible()) << c.control->toolTip().toStdString();
        EXPECT_EQ(c.control->x(), c.x) << c.control->toolTip().toStdString();
    }
    for (QWidget *hidden : {panel.sb_New, panel.sb_Open, panel.sb_Save, panel.sb_Print, panel.sb_Left,
                            panel.sb_Center, panel.sb_Right})
        EXPECT_FALSE(hidden->isVisible()) << hidden->toolTip().toStdString();
    EXPECT_EQ(panel.height(), 28);

    // The set replaces the one before it and is not added to it, so Bold and Clear disappear.
    panel.SetVisibleButtons({etNew, etSave, etLeft, etCenter, etRight});
    EXPECT_EQ(panel.sb_New->x(), 0);
    EXPECT_EQ(panel.sb_Save->x(), 26);
    EXPECT_EQ(panel.sb_Left->x(), 52 + 15) << "three gaps, whatever is shown around them";
    EXPECT_FALSE(panel.sb_Bold->isVisible());
    EXPECT_FALSE(panel.sb_Clear->isVisible());
}

TEST_F(Toolbar, ALargerFontMakesButtonsAndBarLargerNeverSmaller)
{
    panel.resize(1000, 28);
    panel.show();
    panel.SetVisibleButtons({etNew, etBold, etItalic, etBullet, etLeft, etFont});
    // Starts with a small size to show that 25 for the controls and 28 for the bar are lower
    // limits.
    for (const int size : {6, 9, 12, 16, 24}) {
        SCOPED_TRACE(size);
        QFont font = panel.font();
        font.setPointSize(size);
        panel.setFont(font);
        // Lets events posted by the font change run before anything is measured.
        QCoreApplication::processEvents();
        EXPECT_GE(panel.height(), 28);
        // Right edge of the control before; -1 lets the first one start at x = 0. The list below
        // must stay in order from left to right for this check to mean anything.
        int rechts = -1;
        for (QWidget *control : {static_cast<QWidget *>(panel.sb_New), static_cast<QWidget *>(panel.sb_Bold),
                                 static_cast<QWidget *>(panel.sb_Italic), static_cast<QWidget *>(panel.sb_Bullet),
                                 static_cast<QWidget *>(panel.sb_Left), static_cast<QWidget *>(panel.sb_Font),
                                 static_cast<QWidget *>(panel.pa_Font), static_cast<QWidget *>(panel.sb_Clear)}) {
            const std::string name = control->toolTip().toStdString();
            EXPECT_GE(control->height(), 25) << name;
            EXPECT_GE(control->height(), control->minimumSizeHint().height()) << name;
            // bottom() is the last row inside the control, so it may equal the last row of the
            // bar, height - 1.
            EXPECT_LE(control->geometry().bottom(), panel.height() - 1) << name << " cut by the bar";
            EXPECT_GT(control->x(), rechts) << name << " overlaps the control before it";
            rechts = control->geometry().right();
        }
        EXPECT_GE(panel.sb_Bold->width(), 25);
    }
}

TEST_F(Toolbar, BoldGoesToTheSelectionOrWithoutOneToTheWholeEdit)
{
    // Bold must reach both ends of "zwei" and stop at the words beside it.
    Select(5, 9);
    panel.sb_Bold->click();
    EXPECT_TRUE(BoldAt(5));
    EXPECT_TRUE(BoldAt(8));
    EXPECT_FALSE(BoldAt(0));
    EXPECT_FALSE(BoldAt(10));
    EXPECT_TRUE(edit.document()->isModified());

    // Nothing is selected in this edit, so the format goes to the document's default font and to
    // the text already in it.
    QTextEdit other;
    other.setPlainText(QStringLiteral("alles"));
    panel.SetRichEdit(&other);
    panel.sb_Italic->click();
    EXPECT_TRUE(other.document()->defaultFont().italic());
    QTextCursor end(other.document());
    end.movePosition(QTextCursor::End);
    EXPECT_TRUE(end.charFormat().font().resolve(other.document()->defaultFont()).italic());
    other.textCursor().insertText(QStringLiteral("!"));
    EXPECT_TRUE(other.currentCharFormat().fontItalic()) << "what is typed next follows";
    // The second edit is a local and dies before the fixture's panel, so it is detached first.
    panel.SetRichEdit(nullptr);
}

TEST_F(Toolbar, ButtonsFollowTheCaretWithoutMarkingTheEditModified)
{
    QTextCursor cursor(edit.document());
    cursor.setPosition(5);
    cursor.setPosition(9, QTextCursor::KeepAnchor);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    bold.setFontFamilies({QStringLiteral("Courier New")});
    bold.setFontPointSize(14);
    // Formats the text past the toolbar, so the buttons can learn of it from the caret alone. This
    // sets the modified flag, which is why it is cleared again before the caret moves.
    cursor.mergeCharFormat(bold);
    edit.document()->setModified(false);

    // Inside "zwei"; position 1 further down lies in "eins", which has kept its plain format.
    Caret(7);
    EXPECT_TRUE(panel.sb_Bold->isChecked());
    EXPECT_TRUE(panel.Tool()->Bold());
    EXPECT_EQ(panel.pa_Font->text(), QStringLiteral("Courier New 14"));
    EXPECT_FALSE(edit.document()->isModified()) << "reading the caret is no change";
    EXPECT_TRUE(panel.sb_Left->isChecked());

    Caret(1);
    EXPECT_FALSE(panel.sb_Bold->isChecked());
    EXPECT_FALSE(edit.document()->isModified());
}

TEST_F(Toolbar, AlignmentButtonsAreExclusiveAndMayAllBeUp)
{
    panel.SetVisibleButtons({etLeft, etCenter, etRight});
    Caret(3);
    panel.sb_Center->click();
    EXPECT_EQ(edit.document()->firstBlock().blockFormat().alignment(), Qt::AlignHCenter);
    panel.sb_Right->click();
    EXPECT_TRUE(panel.sb_Right->isChecked());
    EXPECT_FALSE(panel.sb_Center->isChecked());
    EXPECT_FALSE(panel.sb_Left->isChecked());
    // testFlag lets further alignment bits stand beside AlignRight.
    EXPECT_TRUE(edit.document()->firstBlock().blockFormat().alignment().testFlag(Qt::AlignRight));
}

TEST_F(Toolbar, BulletsMakeAndEndAList)
{
    Caret(3);
    panel.sb_Bullet->click();
    ASSERT_NE(edit.document()->firstBlock().textList(), nullptr);
    EXPECT_EQ(edit.document()->firstBlock().textList()->format().style(), QTextListFormat::ListDisc);
    EXPECT_TRUE(panel.sb_Bullet->isChecked());
    // The second click takes the paragraph out of the list and must leave no indent behind.
    panel.sb_Bullet->click();
    EXPECT_EQ(edit.document()->firstBlock().textList(), nullptr);
    EXPECT_EQ(edit.document()->firstBlock().blockFormat().indent(), 0);
}

TEST(EditToolAddress, IsTheWordAtTheCaretWhenItIsAWebAddress)
{
    const struct {
        const char *word;
        const char *address;
    } cases[] = {
        {"http://www.quarzlicht.de", "www.quarzlicht.de"},
        {"www.quarzlicht.de", "www.quarzlicht.de"},
        {"https://quarzlicht.de/kita", "https://quarzlicht.de/kita"},
        {"http://quarzlicht.de", "http://quarzlicht.de"},
        {"quarzlicht.de", ""},
        {"http://", ""},
        {"https://", ""},
        {"Wwww", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TvzkEditTool::AddressInWord(QString::fromUtf8(c.word)), QString::fromUtf8(c.address)) << c.word;
}

TEST_F(Toolbar, AddressUnderTheCaretAndCtrlClick)
{
    edit.setPlainText(QStringLiteral("Seite:\thttp://www.quarzlicht.de\nEnde"));
    edit.resize(400, 200);
    edit.show();
    Caret(12);
    EXPECT_EQ(panel.URL(), QStringLiteral("www.quarzlicht.de"));
    Caret(2);
    EXPECT_EQ(panel.URL(), QString());

    int clicks = 0;
    QObject *sender = nullptr;
    panel.OnURLClick = [&](QObject *Sender) {
        ++clicks;
        sender = Sender;
    };
    QTextCursor onAddress(edit.document());
    onAddress.setPosition(15);
    // cursorRect gives viewport coordinates, so the clicks go to the viewport and not to the edit.
    const QPoint point = edit.cursorRect(onAddress).center();
    QTest::mouseClick(edit.viewport(), Qt::LeftButton, Qt::ControlModifier | Qt::ShiftModifier, point);
    EXPECT_EQ(clicks, 0) << "Ctrl+Shift is no link click";
    QTest::mouseClick(edit.viewport(), Qt::LeftButton, Qt::NoModifier, point);
    EXPECT_EQ(clicks, 0);
    QTest::mouseClick(edit.viewport(), Qt::LeftButton, Qt::ControlModifier, point);
    EXPECT_EQ(clicks, 1);
    // The handler is told the edit that was clicked, not the toolbar.
    EXPECT_EQ(sender, &edit);
    // The caret was last set to 2, where there is no address, so the clicks have moved it onto the
    // link.
    EXPECT_EQ(panel.URL(), QStringLiteral("www.quarzlicht.de"));
}

TEST_F(Toolbar, SavingClearsTheModifiedFlagUntilTheNextChange)
{
    panel.SetVisibleButtons({etSave});
    int saves = 0;
    // The handler leaves the document alone, so it is the toolbar that clears the modified flag
    // when saving.
    panel.OnSaveClick = [&](QObject *) { ++saves; };
    Select(0, 4);
    panel.Tool()->SetUnderline(true);
    ASSERT_TRUE(edit.document()->isModified());
    panel.sb_Save->click();
    EXPECT_EQ(saves, 1);
    EXPECT_FALSE(edit.document()->isModified());
    EXPECT_FALSE(panel.sb_Save->isEnabled());
    // Behind the last character, so the typed word is appended.
    Caret(14);
    QTest::keyClicks(&edit, QStringLiteral(" vier"));
    EXPECT_TRUE(panel.sb_Save->isEnabled());
}

TEST_F(Toolbar, ClearEmptiesAPlainEdit)
{
    panel.sb_Clear->click();
    EXPECT_TRUE(edit.document()->isEmpty());
}

TEST(EditToolDetach, ADetachedOrFreedToolbarNoLongerListens)
{
    QTextEdit edit;
    edit.setPlainText(QStringLiteral("www.quarzlicht.de und mehr"));
    // Held by pointer so that it can be freed while the edit lives on.
    auto panel = std::make_unique<TvzkEditToolPanel>();
    panel->SetRichEdit(&edit);
    int changes = 0;
    panel->Tool()->OnCursorChanged = [&](TvzkEditTool *) { ++changes; };
    QTextCursor cursor(edit.document());
    cursor.setPosition(3);
    edit.setTextCursor(cursor);
    // At least one, as a single move of the caret may be reported more than once.
    EXPECT_GE(changes, 1);

    panel->SetRichEdit(nullptr);
    const int before = changes;
    cursor.setPosition(20);
    edit.setTextCursor(cursor);
    EXPECT_EQ(changes, before);
    EXPECT_EQ(panel->RichEdit(), nullptr);

    // Attached again, so that the toolbar is freed while it is still connected to the edit.
    panel->SetRichEdit(&edit);
    panel.reset();
    cursor.setPosition(5);
    edit.setTextCursor(cursor);  // must not reach the freed toolbar
    edit.resize(300, 100);
    edit.show();
    // Ctrl+click on the address is the other thing the toolbar listened for, besides the caret.
    QTest::mouseClick(edit.viewport(), Qt::LeftButton, Qt::ControlModifier, QPoint(5, 5));
}

}  // namespace
