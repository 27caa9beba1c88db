/*
 * Tests how the main window manages module windows, where it places itself on the screen and how
 * it keeps the font size, using windows built directly in the tests. Module windows go to
 * ShowChild together with a function that frees them, and their effects are checked after pending
 * events have been processed. Dialog tests queue their button press with OnDialog before they open
 * the dialog, since that call blocks. Tests that register a local window with setMainForm reset it
 * to null before the window is destroyed.
 */
#include "am_FontSizeDlg.h"
#include "dMDIChild.h"
#include "dMDIMain.h"
#include "support/MainWindowTest.h"

#include "MainForm.h"
#include "SingleInstances.h"
#include "WindowMessage.h"
#include "vz7_FontSize.h"
#include "vz7_Parameter.h"
#include "vz7_str_params.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// A module window that counts the reload requests it receives.
class CountingChild : public Td_MDIChild {
public:
    // The object name is what the main window records as the Name of the entry in sl_Childs.
    explicit CountingChild(const QString &Name) { setObjectName(Name); }
    int reloads = 0;

protected:
    bool WindowMessage(int Msg, qintptr WParam, qintptr LParam, qintptr &Result) override
    {
        // Returning true marks the message as handled, so the base class does not see a reload
        // request. Other messages keep their normal handling.
        if (Msg == WM_RELOADLIST) {
            ++reloads;
            return true;
        }
        return Td_MDIChild::WindowMessage(Msg, WParam, LParam, Result);
    }
};

// Objects released with deleteLater wait for an event loop to delete them, and these tests run
// none of their own. The null receiver delivers the pending deletes of any object.
void ProcessDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(MDIMain, ShowChildRecordsEachWindowOnceAndCloseChildsKeepsTheStartPage)
{
    Td_MDIMain main;
    auto *start = new CountingChild(QStringLiteral("am_Anfang"));
    main.SetStartPage(start);
    main.ShowStartPage();
    // QPointer turns null when the window is deleted, so the test can check for the deletion
    // without touching freed memory.
    QPointer<CountingChild> child = new CountingChild(QStringLiteral("am_Adr"));
    int released = 0;
    auto release = [&] {
        ++released;
        delete child.data();
    };
    main.ShowChild(child, release);
    // Showing the same window again must not add a second entry; otherwise CloseChilds could call
    // release twice.
    main.ShowChild(child, release);
    ASSERT_EQ(main.sl_Childs.size(), 1);
    EXPECT_EQ(main.sl_Childs.first().Name, QStringLiteral("am_Adr"));
    EXPECT_TRUE(child->MdiSubWindow()->isMaximized());
    EXPECT_EQ(main.mdi->activeSubWindow(), child->MdiSubWindow());

    main.CloseChilds();
    ProcessDeletes();
    EXPECT_EQ(released, 1);
    EXPECT_TRUE(child.isNull());
    EXPECT_TRUE(main.sl_Childs.isEmpty());
    // The start page was set with SetStartPage and is not in sl_Childs, so closing the recorded
    // windows leaves it as the only one.
    ASSERT_EQ(main.mdi->subWindowList().size(), 1);
    EXPECT_EQ(main.mdi->subWindowList().first()->widget(), start);
}

TEST(MDIMain, RefreshReachesEveryRecordedWindowOnceAndKeepsTheActiveOne)
{
    Td_MDIMain main;
    QList<CountingChild *> children;
    for (const char *name : {"am_A", "am_B", "am_C"}) {
        auto *child = new CountingChild(QString::fromLatin1(name));
        // The pointer is captured by value because the loop variable is gone by the time the
        // window is released.
        main.ShowChild(child, [child] { delete child; });
        children << child;
    }
    // The middle window is chosen because the last one shown would be active anyway; a refresh
    // that moved the activation would then go unnoticed.
    main.mdi->setActiveSubWindow(children[1]->MdiSubWindow());
    main.ax_RefreshChilds->trigger();
    QCoreApplication::processEvents();
    for (CountingChild *child : children)
        EXPECT_EQ(child->reloads, 1) << child->objectName().toStdString();
    EXPECT_EQ(main.mdi->activeSubWindow(), children[1]->MdiSubWindow());
    EXPECT_EQ(main.ax_RefreshChilds->shortcut(), QKeySequence(Qt::Key_F5));
}

TEST(MDIMain, AnfangReturnsToTheStartPage)
{
    Td_MDIMain main;
    setMainForm(&main);
    auto *start = new CountingChild(QStringLiteral("am_Anfang"));
    main.SetStartPage(start);
    main.ShowStartPage();
    QPointer<CountingChild> child = new CountingChild(QStringLiteral("am_Adr"));
    main.ShowChild(child, [&] { delete child.data(); });

    // A changed back message is posted instead of the default one.
    child->BackMessage = WM_RELOADLIST;
    child->ax_Zurueck->trigger();
    QCoreApplication::processEvents();
    EXPECT_FALSE(child.isNull());
    EXPECT_EQ(start->reloads, 0);

    // The same action now closes the module window: BackMessage is evaluated when the action is
    // triggered, so it can be changed on a living window.
    child->BackMessage = WM_BACKTOSTART;
    child->ax_Zurueck->trigger();
    QCoreApplication::processEvents();
    ProcessDeletes();
    EXPECT_TRUE(child.isNull());
    EXPECT_TRUE(main.sl_Childs.isEmpty());
    EXPECT_EQ(main.mdi->activeSubWindow(), start->MdiSubWindow());
    setMainForm(nullptr);
}

TEST(MDIMain, PlacementOnTheWorkArea)
{
    struct Case {
        const char *what;
        QRect area;
        bool links, rechts;
        TMainPlacement expected;
    };
    // Half a screen is the width divided by 2, less 1: 1920 gives 959, starting at 1 on the left
    // or at 961 on the right, where 961 + 959 = 1920. The height stays 768 even when 1040 is
    // available. A height of 768 is enough to make a screen small, however wide it is; Left is -1
    // where no side is requested.
    const Case cases[] = {
        {"/Links on 1920", QRect(0, 0, 1920, 1040), true, false, {false, false, 1, 959, 768}},
        {"/Rechts on 1920", QRect(0, 0, 1920, 1040), false, true, {false, false, 961, 959, 768}},
        {"/Links wins over /Rechts", QRect(0, 0, 1600, 900), true, true, {false, false, 1, 799, 768}},
        {"exactly 1024 x 768 is small", QRect(0, 0, 1024, 768), false, false, {false, true, -1, 0, 0}},
        {"low screen is small", QRect(0, 0, 1600, 768), false, false, {false, true, -1, 0, 0}},
        {"large screen keeps the stored position", QRect(0, 0, 1280, 1024), false, false, {true, false, -1, 1024, 768}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const TMainPlacement p = Td_MDIMain::Placement(c.area, c.links, c.rechts);
        EXPECT_EQ(p.PosSizeSave, c.expected.PosSizeSave);
        EXPECT_EQ(p.WholeWorkArea, c.expected.WholeWorkArea);
        EXPECT_EQ(p.Left, c.expected.Left);
        EXPECT_EQ(p.Width, c.expected.Width);
        EXPECT_EQ(p.Height, c.expected.Height);
    }

    // Lower case on purpose of the check: "/links" has to work like "/Links". The first entry is
    // the program name.
    SetProgramArguments({QStringLiteral("orgadesk"), QStringLiteral("/links")});
    Td_MDIMain main;
    main.PARBeforeLaden(QRect(0, 0, 1920, 1040));
    // The arguments are global, so they are cleared as soon as the window has read them.
    SetProgramArguments({});
    EXPECT_EQ(main.x(), 1);
    EXPECT_EQ(main.width(), 959);
    EXPECT_EQ(main.height(), 768);
    EXPECT_FALSE(main.PAR->FormPosSizeSave);
}

TEST(MDIMain, FontSizeIsKeptInTheIniFile)
{
    {
        // The first window lives only in this block, so the second one below can get the size from
        // nowhere but the saved settings.
        Td_MDIMain main;
        setMainForm(&main);
        SetvzkFontSizeEnabled(true);
        main.SetFontSize(12);
        EXPECT_EQ(main.font().pointSize(), 12);
        main.PAR->Speichern();
        EXPECT_EQ(main.PAR->ReadString(QStringLiteral("vzkFontSize")), QStringLiteral("12"));
        EXPECT_EQ(main.PAR->ReadString(QStringLiteral("vzkFontSizeEnabled")), QStringLiteral("Ja"));
        setMainForm(nullptr);
    }
    // Switched off so that the true expected after Laden must come from the file and is not left
    // over from above.
    SetvzkFontSizeEnabled(false);
    Td_MDIMain again;
    again.PAR->Laden();
    EXPECT_TRUE(vzkFontSizeEnabled());
    EXPECT_EQ(again.FontSize, 12);
    EXPECT_EQ(again.font().pointSize(), 12);
    // Saves the option as off, which checks the other value and does not leave it switched on for
    // later tests.
    SetvzkFontSizeEnabled(false);
    again.PAR->Speichern();
    EXPECT_EQ(again.PAR->ReadString(QStringLiteral("vzkFontSizeEnabled")), QStringLiteral("Nein"));
}

// Runs Press on the font-size dialog once it is shown.
void OnDialog(const std::function<void(Tam_FontSizeDlg &)> &Press)
{
    // A delay of 0 fires once an event loop runs, which is the dialog's own. Press is copied
    // because OnDialog has returned by then; whatever it refers to must still exist when the
    // dialog opens.
    QTimer::singleShot(0, [Press] {
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (auto *dialog = qobject_cast<Tam_FontSizeDlg *>(widget); dialog && dialog->isVisible())
                Press(*dialog);
    });
}

TEST(MDIMain, FontSizeDialog)
{
    struct Case {
        const char *what;
        int typed;
        const char *button;  // bb_OK, bb_Standard, bb_Cancel
        bool result, enabled;
        int size;
    };
    // The size goes in as 10 with the option on. Abbruch hands both back unchanged although 20 was
    // typed, and Standard returns the typed 11 but turns the option off.
    const Case cases[] = {
        {"Speichern switches the option on", 14, "bb_OK", true, true, 14},
        {"Standard switches it off with the chosen size", 11, "bb_Standard", true, false, 11},
        {"Abbruch changes nothing", 20, "bb_Cancel", false, true, 10},
        {"only 8 to 24", 30, "bb_OK", true, true, 24},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QString preview;
        OnDialog([&](Tam_FontSizeDlg &dialog) {
            // The spin box limits the value itself: 30 becomes 24, and the preview already shows
            // 24 before a button is pressed.
            dialog.ed_Wert->setValue(c.typed);
            preview = dialog.la_Anzeige->text();
            dialog.findChild<QPushButton *>(QString::fromLatin1(c.button))->click();
        });
        bool enabled = true;
        int size = 10;
        EXPECT_EQ(ExecuteFontSizeDlg(enabled, size), c.result);
        EXPECT_EQ(enabled, c.enabled);
        EXPECT_EQ(size, c.size);
        EXPECT_EQ(preview, QStringLiteral("Schriftgröße ") + QString::number(std::clamp(c.typed, 8, 24)));
    }
}

TEST(MDIMain, StandardResetsTheDefaultSizeThenSwitchesTheOptionOff)
{
    Td_MDIMain main;
    setMainForm(&main);
    QCoreApplication::processEvents();  // the after-create step: the stored size loaded
    const int standard = main.DefaultFontSize;
    SetvzkFontSizeEnabled(true);
    main.SetFontSize(16);
    // Must be queued before the trigger, which does not return until the dialog is closed.
    OnDialog([](Tam_FontSizeDlg &dialog) { dialog.bb_Standard->click(); });
    main.ax_FontSize->trigger();
    EXPECT_FALSE(vzkFontSizeEnabled());
    // The dialog passes back the chosen size with Standard, as the case with 11 above shows. The
    // main window goes back to DefaultFontSize instead.
    EXPECT_EQ(main.FontSize, standard);
    EXPECT_EQ(main.font().pointSize(), standard);
    setMainForm(nullptr);
}

}  // namespace
