/*
 * Drives the save/cancel dialog base with key presses and button clicks inside its modal loop,
 * using an ini file in a temporary folder. run() queues the test's action and enters ShowModal();
 * the action must close the dialog, or the call does not return. Afterwards stored() reads what
 * reached the file. Places are kept under the form class name, so a second dialog on the same file
 * takes up the place of the first. The last test covers frames, whose after-create callback and
 * release go through the event loop.
 */
#include "dFormF2.h"

#include "JqnFrame.h"
#include "QtPrinters.h"
#include "ScopedEnvironment.h"
#include "ScopedHeadless.h"
#include "TIniFile.h"
#include "TestApplication.h"
#include "jqnEdit.h"
#include "vz7_Parameter.h"
#include "vz7_sys.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

// A dialog with one edit, its settings in a file of the test's own folder.
class EditDialog : public Td_FormF2 {
public:
    explicit EditDialog(const QString &iniFile)
    {
        // Names the ini section that stored() reads, so the two strings must stay the same.
        SetFormClassName(this, QStringLiteral("Td_EditDialog"));
        // Set before the dialog is shown, so that its place is both read from and written to the
        // test's own file.
        PAR->DateiName = iniFile;
        edit = new TjqnEdit(this);
        // This name is the key under which a control value would be stored;
        // F2InAControlSavesAndStoresThePlace checks that it stays absent.
        edit->setObjectName(QStringLiteral("ed_Name"));
        InsertClient(edit);
    }
    TjqnEdit *edit;
};

// A dialog that fits its edit to the client area's width whenever it is resized, as the
// input dialogs do.
class FittingDialog : public EditDialog {
public:
    using EditDialog::EditDialog;

protected:
    // The base class handles the new size first and the edit is fitted afterwards. It starts 12
    // pixels from the left and should end 12 before the right edge, hence the 24 in the test
    // below.
    void resizeEvent(QResizeEvent *e) override
    {
        EditDialog::resizeEvent(e);
        edit->move(12, edit->y());
        FitWidthToParent(edit);
    }
};

class FormF2Test : public ::testing::Test {
protected:
    // Widgets need an application object, so it is made sure of before a test body builds its
    // dialog.
    FormF2Test() { TestApplication::instance(); }

    // Runs the dialog modally; Action runs once its loop is up.
    int run(Td_FormF2 &dialog, std::function<void()> action)
    {
        // Queued before ShowModal(), which blocks until the dialog closes; the timer fires once
        // the loop runs. With the dialog as context it is dropped should the dialog be gone by
        // then.
        QTimer::singleShot(0, &dialog, [&dialog, action] {
            dialog.activateWindow();
            // Shortcuts and focus work only in an active window, so a key sent earlier could be
            // lost.
            EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
            action();
        });
        return dialog.ShowModal();
    }
    QString stored(const char *key) const
    {
        // Opens the file anew for each call. The default "-" marks a missing key, which tells it
        // from a stored value.
        return TIniFile(ini).ReadString(QStringLiteral("Td_EditDialog"), QString::fromLatin1(key), QStringLiteral("-"));
    }

    QTemporaryDir folder;
    // Members are initialised in the order of their declaration, so this must stay below folder,
    // whose path it uses.
    QString ini = folder.filePath(QStringLiteral("test.ini"));
    ScopedHeadless ui;
};

TEST_F(FormF2Test, ButtonsActionsAndSettingsComponentAsBuilt)
{
    EditDialog dialog(ini);
    EXPECT_EQ(dialog.objectName(), "d_FormF2");
    EXPECT_EQ(dialog.size(), QSize(304, 202));
    EXPECT_EQ(dialog.bb_OK->text(), "Speichern");
    EXPECT_EQ(dialog.bb_Cancel->text(), "Abbruch");
    EXPECT_EQ(dialog.ax_OK->shortcut(), QKeySequence(Qt::Key_F2));
    // Escape nevertheless cancels, as the next test shows.
    EXPECT_TRUE(dialog.ax_Cancel->shortcut().isEmpty());
    // The buttons by layout: side by side at the right of the bottom bar, at least 75 x 25.
    dialog.show();
    QCoreApplication::processEvents();
    // The buttons may sit inside nested containers, so their corners are mapped to the dialog
    // before they are compared.
    const QRect ok(dialog.bb_OK->mapTo(&dialog, QPoint()), dialog.bb_OK->size());
    const QRect cancel(dialog.bb_Cancel->mapTo(&dialog, QPoint()), dialog.bb_Cancel->size());
    EXPECT_GE(ok.width(), 75);
    EXPECT_GE(ok.height(), 25);
    EXPECT_LT(ok.right(), cancel.left());
    EXPECT_LE(cancel.right(), dialog.width());
    EXPECT_GE(cancel.right(), dialog.width() - 12);
    EXPECT_LE(ok.bottom(), dialog.height());
    dialog.close();
    EXPECT_EQ(dialog.PAR->objectName(), "PAR");
    EXPECT_TRUE(dialog.PAR->FormPosSizeSave);
    EXPECT_EQ(dialog.PAR->TagInclusive, 0);
    EXPECT_EQ(dialog.PAR->TagExclusive, 0);
    EXPECT_TRUE(dialog.Prepare());
}

TEST_F(FormF2Test, EscapeCancelsAndTheButtonsGrowWithTheirCaptions)
{
    EditDialog dialog(ini);
    auto *left = new QPushButton(QStringLiteral("Eine lange Beschriftung links"));
    dialog.AddButtonLeft(left);
    const int result = run(dialog, [&] {
        QCoreApplication::processEvents();
        const QRect leftRect(left->mapTo(&dialog, QPoint()), left->size());
        const QRect okRect(dialog.bb_OK->mapTo(&dialog, QPoint()), dialog.bb_OK->size());
        // A width of at least the size hint keeps a long caption from being cut off.
        EXPECT_GE(left->width(), left->sizeHint().width());
        EXPECT_LT(leftRect.right(), okRect.left()) << "no button lies under another";
        dialog.edit->setFocus();
        // The key goes to the edit, not to the dialog, so it has to find its way from the focused
        // control to the cancelling.
        QTest::keyClick(dialog.edit, Qt::Key_Escape);
    });
    EXPECT_EQ(result, mrCancel);
    EXPECT_EQ(stored("__LEFT"), "-");
}

TEST_F(FormF2Test, AControlFittedInResizeEventSpansTheClientAreaWhenShown)
{
    FittingDialog dialog(ini);
    // Sized before it is shown; the width fitted to the edit has to be right once the window is on
    // screen.
    dialog.resize(458, 120);
    run(dialog, [&] {
        QCoreApplication::processEvents();
        EXPECT_EQ(dialog.edit->width(), dialog.edit->parentWidget()->width() - 24);
        // Of the 458 pixels, 24 are the edit's margins and up to 20 may go to whatever surrounds
        // the client area, so at least 414 must remain.
        EXPECT_GE(dialog.edit->width(), 458 - 24 - 20);
        dialog.bb_Cancel->click();
    });
}

TEST_F(FormF2Test, F2InAControlSavesAndStoresThePlace)
{
    {
        // The block destroys the first dialog before the file is read, so the values below can
        // come only from what it stored.
        EditDialog dialog(ini);
        const int result = run(dialog, [&] {
            dialog.move(120, 90);
            dialog.resize(350, 240);
            dialog.edit->setFocus();
            // F2 is pressed while the edit has the focus: the shortcut of ax_OK must work there
            // and end the dialog with mrOk.
            QTest::keyClick(dialog.edit, Qt::Key_F2);
        });
        EXPECT_EQ(result, mrOk);
    }
    EXPECT_EQ(stored("__LEFT"), "120");
    EXPECT_EQ(stored("__TOP"), "90");
    EXPECT_EQ(stored("__WIDTH"), "350");
    EXPECT_EQ(stored("__HEIGHT"), "240");
    EXPECT_EQ(stored("ed_Name"), "-") << "a plain dialog keeps no control values";

    EditDialog again(ini);
    QPoint place;
    QSize size;
    // Place and size are taken while the dialog is open, then it is cancelled so that this run
    // does not write them again.
    run(again, [&] {
        place = again.pos();
        size = again.size();
        again.bb_Cancel->click();
    });
    EXPECT_EQ(place, QPoint(120, 90));
    EXPECT_EQ(size, QSize(350, 240));
}

TEST_F(FormF2Test, CancelAndTheCloseBoxStoreNothing)
{
    // Only the left position exists beforehand. A cancelled run that saved would either overwrite
    // the 33 or add the missing __TOP, and the checks would notice both.
    TIniFile(ini).WriteInteger(QStringLiteral("Td_EditDialog"), QStringLiteral("__LEFT"), 33);
    for (const bool closeBox : {false, true}) {
        SCOPED_TRACE(closeBox);
        EditDialog dialog(ini);
        const int result = run(dialog, [&] {
            // Moves the window away from its stored place, so that there is a change which could
            // wrongly be saved.
            dialog.move(200, 150);
            if (closeBox)
                dialog.close();
            else
                dialog.bb_Cancel->click();
        });
        EXPECT_EQ(result, mrCancel);
        EXPECT_EQ(stored("__LEFT"), "33");
        EXPECT_EQ(stored("__TOP"), "-");
    }
}

TEST_F(FormF2Test, AStoredSizeLargerThanTheScreenIsShrunk)
{
    TIniFile file(ini);
    file.WriteInteger(QStringLiteral("Td_EditDialog"), QStringLiteral("__WIDTH"), 3000);
    file.WriteInteger(QStringLiteral("Td_EditDialog"), QStringLiteral("__HEIGHT"), 2000);
    EditDialog dialog(ini);
    QSize size;
    run(dialog, [&] {
        size = dialog.size();
        dialog.bb_Cancel->click();
    });
    // Compares with the work area instead of fixed numbers, since the screen differs between
    // machines.
    EXPECT_LE(size.width(), WorkAreaWidth());
    EXPECT_LE(size.height(), WorkAreaHeight());
}

TEST(JqnFrameTest, AfterCreateRunsLaterOncePerFrameAndNeverForAFrameGoneBefore)
{
    TestApplication::instance();
    QStringList fired;
    auto *gone = new TjqnFrame;
    // The callback can be set after construction because it fires only from the event loop. This
    // frame is deleted before the loop runs, so "gone" must never appear in the list.
    gone->OnAfterCreate = [&](QObject *) { fired << "gone"; };
    delete gone;
    TjqnFrame first;
    TjqnFrame second;
    first.OnAfterCreate = [&](QObject *Sender) { fired << (Sender == &first ? "first" : "?"); };
    second.OnAfterCreate = [&](QObject *) { fired << "second"; };
    EXPECT_TRUE(fired.isEmpty()) << "not before the event loop runs";
    QApplication::processEvents();
    // Each frame fires once, in the order of creation; the first also confirms that Sender is the
    // frame itself.
    EXPECT_EQ(fired, QStringList({"first", "second"}));

    bool destroyed = false;
    QPointer<TjqnFrame> freed(new TjqnFrame);
    freed->OnDestroy = [&](QObject *) { destroyed = true; };
    // The message is only queued here; the frame goes while events are processed, not inside this
    // call.
    PostWindowMessage(freed, WM_JQNFRAMEFREE);
    QApplication::processEvents();
    // Outside a running event loop processEvents() leaves deferred deletions waiting, so they are
    // delivered explicitly before the pointer is checked.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(freed.isNull());
    EXPECT_TRUE(destroyed);
}

}  // namespace
