// The main program's settings dialog: its pages, the default file masks stored when the
// key is missing, the folder edit enabled by its group's check box, cancelling.

#include "am_KontaktParGlobal.h"
#include "am_FontSizeDlg.h"
#include "of_Passwort.h"

#include "../../../windows/tests/forms/support/FormsTest.h"
#include "jqnCombo.h"
#include "vz7_Groupbox.h"
#include "vz7_KeyComboBox.h"
#include "vz7_FontSize.h"
#include "vz7_fib.h"
#include "vz7_sys.h"
#include "SingleInstances.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QDir>
#include <QPushButton>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

// Registered during static initialisation, so the environment is known to GoogleTest before the
// first test runs. GoogleTest takes ownership of the object; the pointer exists only so that the
// call can stand at namespace scope.
const auto *const amKontaktParGlobalApplication = ::testing::AddGlobalTestEnvironment(new TestApplication::Environment);

class SettingsDialog : public FormsTest {
protected:
    // COALESCE turns a NULL value into the text '<NULL>', which keeps a row without a value apart
    // from a missing row: for the latter the cancel test expects an invalid QVariant. Name goes
    // into the SQL text as it stands, so it must be a plain parameter name without quotes.
    QVariant Stored(const QString &Name)
    {
        return Committed(QStringLiteral("SELECT COALESCE(WERT, '<NULL>') FROM QJ_PAR WHERE NAME='%1'").arg(Name));
    }
};

TEST_F(SettingsDialog, PagesAndTheDefaultMasksStoredWhenTheKeyIsMissing)
{
    // Removed and committed before the dialog loads, so the masks expected below come from the
    // default and not from a stored value.
    ExecSQL(Datenbank().qu, QStringLiteral("DELETE FROM QJ_PAR WHERE NAME='LISTVIEWJOKER'"));
    CommitIfActive(tr());
    Tam_KontaktParGlobal &dialog = am_KontaktParGlobal();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Einstellungen"));
    QStringList tabs;
    // Hidden pages still count in count(), so they have to be filtered out here.
    for (int i = 0; i < dialog.pc->count(); ++i)
        if (dialog.pc->isTabVisible(i))
            tabs << dialog.pc->tabText(i);
    EXPECT_EQ(tabs, (QStringList{"Backup", "ToDo-Liste", "Weiteres"}));
    EXPECT_EQ(dialog.pc->currentWidget(), dialog.pc_BackUp);
    EXPECT_EQ(dialog.ED_TODO_ANSPRECHPARTNER->itemText(0), QStringLiteral("[alle Adressgruppen]"));

    QString shown;
    // Must be set up before ExecuteOhneMeldung, which returns only once the dialog is closed: the
    // callback reads the field while the dialog is open and then closes it with OK.
    WhenShown([&] {
        shown = dialog.ED_LISTVIEWJOKER->text();
        dialog.ax_OK->trigger();
    });
    EXPECT_TRUE(dialog.ExecuteOhneMeldung());
    EXPECT_EQ(shown, QStringLiteral("*.doc;*.xls;*.ppt;*.mdb;*.pdf;"));
    EXPECT_EQ(Stored(QStringLiteral("LISTVIEWJOKER")).toString(), QStringLiteral("*.doc;*.xls;*.ppt;*.mdb;*.pdf;"));
    EXPECT_EQ(Stored(QStringLiteral("DATENSICHERUNG_KOPIE_ENABLED")).toString(), QStringLiteral("Nein"));
    // An empty key is expected in the database as NULL, which Stored reports as '<NULL>'; any
    // other key is expected as it is.
    EXPECT_EQ(Stored(QStringLiteral("TODO_ANSPRECHPARTNER")).toString(), dialog.ED_TODO_ANSPRECHPARTNER->Key().isEmpty()
                                                                              ? QStringLiteral("<NULL>")
                                                                              : dialog.ED_TODO_ANSPRECHPARTNER->Key());
    // The change message is posted, so it reaches Main only when the queue is processed. One
    // message is expected for the whole save, not one for each parameter.
    ProcessPosted();
    EXPECT_EQ(Main.Messages, QList<int>{WM_DATACHANGED});
}

TEST_F(SettingsDialog, TheBackupFolderIsEditableOnlyWhileItsGroupIsTicked)
{
    Tam_KontaktParGlobal &dialog = am_KontaktParGlobal();
    dialog.Laden();
    EXPECT_FALSE(dialog.ED_DATENSICHERUNG_KOPIE_ENABLED->AllEnabled());
    EXPECT_FALSE(dialog.ED_DATENSICHERUNG_KOPIE->isEnabled());
    // click() takes the path of a user's click, with its signals, and these enable the folder
    // edit.
    dialog.ED_DATENSICHERUNG_KOPIE_ENABLED->CheckBox()->click();
    EXPECT_TRUE(dialog.ED_DATENSICHERUNG_KOPIE->isEnabled());
    dialog.ED_DATENSICHERUNG_KOPIE->setText(QStringLiteral("/sicherung/kopie"));
    dialog.Speichern();
    EXPECT_EQ(Stored(QStringLiteral("DATENSICHERUNG_KOPIE_ENABLED")).toString(), QStringLiteral("Ja"));
    EXPECT_EQ(Stored(QStringLiteral("DATENSICHERUNG_KOPIE")).toString(), QStringLiteral("/sicherung/kopie"));

    // Freeing the dialog forces a new one, so the values checked below have to come from the
    // database and not from widgets that still hold them.
    am_KontaktParGlobalFree();
    Tam_KontaktParGlobal &again = am_KontaktParGlobal();
    again.Laden();
    EXPECT_TRUE(again.ED_DATENSICHERUNG_KOPIE->isEnabled());
    EXPECT_EQ(again.ED_DATENSICHERUNG_KOPIE->text(), QStringLiteral("/sicherung/kopie"));
}

TEST_F(SettingsDialog, CancellingLeavesEveryParameterAsItWas)
{
    // With the row gone, an invalid result at the end proves that cancelling inserted nothing, not
    // even the unchanged default.
    ExecSQL(Datenbank().qu, QStringLiteral("DELETE FROM QJ_PAR WHERE NAME='TERMINETODESKTOPKALENDER'"));
    CommitIfActive(tr());
    Tam_KontaktParGlobal &dialog = am_KontaktParGlobal();
    WhenShown([&] {
        dialog.ED_TERMINETODESKTOPKALENDER->setChecked(true);
        dialog.ED_LISTVIEWJOKER->setText(QStringLiteral("*.txt;"));
        dialog.ax_Cancel->trigger();
    });
    EXPECT_FALSE(dialog.ExecuteOhneMeldung());
    EXPECT_FALSE(Stored(QStringLiteral("TERMINETODESKTOPKALENDER")).isValid());
    EXPECT_NE(Stored(QStringLiteral("LISTVIEWJOKER")).toString(), QStringLiteral("*.txt;"));
    ProcessPosted();
    EXPECT_TRUE(Main.Messages.isEmpty());
}

// The dialogs at the font sizes the font-size dialog offers, on a screen of 1024 x 768: each
// fits the screen and its buttons lie inside it. With ORGA_SHOTS naming a folder, each is
// saved there as a picture to look at.
TEST_F(SettingsDialog, DialogsFitTheScreenAtEveryFontSize)
{
    SetvzkFontSizeEnabled(true);
    const QString shots = qEnvironmentVariable("ORGA_SHOTS");
    // Queues the checks for the moment the dialog shows, then calls Run, which blocks while the
    // dialog is open. The cancel has to stay the last step of the callback, since it lets Run
    // return.
    const auto check = [&](Td_FormF2 &Dialog, const QString &Name, int Size, const std::function<void()> &Run) {
        SCOPED_TRACE((Name + u' ' + QString::number(Size)).toStdString());
        WhenShown([&] {
            // Lets pending layout work finish before sizes are measured.
            QCoreApplication::processEvents();
            EXPECT_LE(Dialog.width(), std::min(1024, WorkAreaWidth()));
            EXPECT_LE(Dialog.height(), std::min(768, WorkAreaHeight()));
            for (QPushButton *button : {Dialog.bb_OK, Dialog.bb_Cancel}) {
                if (button->isHidden())
                    continue;
                // The button's geometry is relative to its own parent, so its corner is mapped
                // into the dialog before the two rectangles are compared.
                const QRect shown(button->mapTo(&Dialog, QPoint()), button->size());
                EXPECT_TRUE(Dialog.rect().contains(shown)) << button->objectName().toStdString();
                // A button may fall short of its preferred width by a tenth, in whole pixels: a
                // hint of 85 gives 765 / 10 = 76, so 76 passes and 75 fails.
                EXPECT_GE(shown.width(), button->sizeHint().width() * 9 / 10) << button->objectName().toStdString();
            }
            if (!shots.isEmpty())
                Dialog.grab().save(QDir(shots).filePath(QStringLiteral("%1-%2pt.png").arg(Name).arg(Size)));
            Dialog.ax_Cancel->trigger();
        });
        Run();
    };
    for (const int size : {9, 12, 16, 24}) {
        QFont font = Main.font();
        font.setPointSize(size);
        // The font is set before the dialogs of this round are built, so that they are created at
        // the new size.
        Main.setFont(font);
        Tam_KontaktParGlobal &settings = am_KontaktParGlobal();
        check(settings, QStringLiteral("einstellungen"), size, [&] { settings.ExecuteOhneMeldung(); });
        // The settings dialog is a single instance and would otherwise be reused at the next size;
        // the other two are locals and are built anew in each round.
        SingleInstance<Tam_KontaktParGlobal>::release();
        Tam_FontSizeDlg fontSize;
        check(fontSize, QStringLiteral("schriftgroesse"), size, [&] { fontSize.ShowModal(); });
        Tam_Passwort passwort;
        check(passwort, QStringLiteral("passwort"), size, [&] { passwort.ShowModal(); });
    }
    SetvzkFontSizeEnabled(false);
}

}  // namespace
