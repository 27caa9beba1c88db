/*
 * Checks the shell helpers in a headless Qt application, from SQL text on the clipboard and
 * document opening to menus, layout, tab focus, owned list objects and file dialogs. Tests that
 * expect message boxes use a fixture that records each box, so they compare texts and counts
 * instead of waiting for a click. File dialogs do open, and a zero timer queued beforehand answers
 * them from inside their own event loop.
 */
#include "MainForm.h"
#include "QtPrinters.h"
#include "ScopedHeadless.h"
#include "TestApplication.h"
#include "UserInteraction.h"
#include "vz7_sys.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>

namespace {

// Registered during static initialisation, before the tests start; GoogleTest takes ownership of
// the pointer.
const auto *const vz7SysShellApplication = ::testing::AddGlobalTestEnvironment(new TestApplication::Environment);

class ShellTest : public ::testing::Test {
protected:
    ScopedHeadless ui;
};

}  // namespace

TEST(SqlClipboard, FormatsTheStatementLineByLine)
{
    // The break before SELECT applies at position 0 too, which is why the list starts with an
    // empty line.
    CopySqlToClipboard("SELECT A, B FROM T WHERE X=1 AND Y=2");
    EXPECT_EQ(QGuiApplication::clipboard()->text().split("\r\n"),
              (QStringList{"", "SELECT ", "A,", " B ", "FROM T ", "WHERE X=1 ", "AND Y=2"}));

    CopySqlToClipboard("SELECT * FROM T WHERE N=\"a\"");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "\r\nSELECT \r\n* \r\nFROM T \r\nWHERE N='a'");
}

TEST(SqlClipboard, KeywordBreaksOnlyWhenTheFirstOccurrenceStartsAWord)
{
    // The first "FROM" sits inside an identifier: nothing is broken.
    EXPECT_EQ(BreakBeforeKeyword("SELECT XFROM FROM T", "FROM"), "SELECT XFROM FROM T");
    // Not followed by two more characters.
    EXPECT_EQ(BreakBeforeKeyword("X AND Y", "AND"), "X \r\nAND Y");
    EXPECT_EQ(BreakBeforeKeyword("X ANDY", "ANDY"), "X ANDY");
    // Once the first qualifies, every occurrence is broken, inside identifiers too.
    EXPECT_EQ(BreakBeforeKeyword("A AND BAND C", "AND"), "A \r\nAND B\r\nAND C");
    // A comma at position 0 suppresses the later break as well; in the next call the first comma
    // sits at 1 and the break follows it.
    EXPECT_EQ(BreakAfterText(", a, b", ","), ", a, b");
    EXPECT_EQ(BreakAfterText("a, b", ","), "a,\r\n b");
}

TEST_F(ShellTest, ShellFailuresAreReportedNeverCountedAsSuccess)
{
    QTemporaryDir dir;
    const QString missing = dir.filePath("fehlt.pdf");
    EXPECT_FALSE(ShellOpen(nullptr, missing, QString(), QString(), true));
    ASSERT_EQ(ui->messages.size(), 1);
    EXPECT_EQ(ui->messages[0].text,
              "Bei der Ausführung von \r" + missing + "\rist folgender Fehler aufgetreten :\rDatei nicht gefunden.");

    // The offscreen platform opens no document: the desktop refuses, and that is a failure.
    const QString doc = dir.filePath("brief.txt");
    QFile(doc).open(QIODevice::WriteOnly);
    // The last argument decides whether a failure is shown: with false the count stays at 1.
    EXPECT_FALSE(ShellOpen(nullptr, doc, QString(), QString(), false));
    EXPECT_EQ(ui->messages.size(), 1);
    // The document exists, but the folder in the fourth argument does not, which selects another
    // text.
    EXPECT_FALSE(ShellOpen(nullptr, doc, QString(), dir.filePath("kein"), true));
    EXPECT_TRUE(ui->messages.last().text.endsWith(":\rDas angegebene Verzeichnis/Datei existiert nicht."));
    EXPECT_FALSE(OpenMailTo("info@example.org"));
}

TEST_F(ShellTest, DateiStartenNeedsTheMainForm)
{
    EXPECT_FALSE(DateiStarten("/tmp/x.pdf", true));
    ASSERT_EQ(ui->messages.size(), 1);
    EXPECT_EQ(ui->messages[0].text, InternalErrorText("vzkDateiStarten", "Mainform noch nicht erzeugt."));

    QMainWindow main;
    EXPECT_EQ(mainForm(), &main);
    EXPECT_FALSE(DateiStarten("/nirgends/x.pdf", true));
    EXPECT_TRUE(ui->messages.last().text.endsWith(":\rDas angegebene Verzeichnis/Datei existiert nicht."));
}

TEST(ShellErrorTexts, KnownCodesAndTheRest)
{
    EXPECT_EQ(ShellErrorText(0), "");
    EXPECT_EQ(ShellErrorText(42), "");
    EXPECT_EQ(ShellErrorText(2), "Datei nicht gefunden.");
    EXPECT_EQ(ShellErrorText(31), "There is no application associated with the given filename extension.");
    EXPECT_EQ(ShellErrorText(0xC0000138), "A older or mismatched version of a DLL in your path.");
    EXPECT_EQ(ShellErrorText(99), "Unbekannter Fehler (99)");
}

TEST(Menus, SeparatorBeforeEveryActionOfAnotherCategoryThanTheFirst)
{
    QAction a1("A1"), a2("A2"), b1("B1"), b2("B2"), c1("C1");
    SetActionCategory(&a1, "A");
    SetActionCategory(&a2, "A");
    SetActionCategory(&b1, "B");
    SetActionCategory(&b2, "B");
    auto itemTexts = [](QMenu &menu) {
        QStringList texts;
        for (QAction *action : menu.actions())
            texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
        return texts;
    };

    QMenu menu;
    menu.addAction("alt");
    // The old entry is removed first. Each category is compared with that of a1, not of the
    // preceding action, so b2 gets its own separator although b1 is also B.
    BuildMenuFromActions({&a1, &a2, &b1, &b2}, &menu, "");
    EXPECT_EQ(itemTexts(menu), (QStringList{"A1", "A2", "-", "B1", "-", "B2"}));
    EXPECT_TRUE(menu.separatorsCollapsible());

    // a1 is filtered out but still sets the reference category A, so B1 keeps a leading separator,
    // which actions() lists even if the display collapses it.
    BuildMenuFromActions({&a1, &b1, &c1}, &menu, "B");
    EXPECT_EQ(itemTexts(menu), (QStringList{"-", "B1"}));  // c1 has no category
    BuildMenuFromActions({}, &menu, "");
    EXPECT_TRUE(menu.actions().isEmpty());
}

TEST(Layout, ControlsStretchToTheParentWidth)
{
    QWidget parent;
    parent.resize(500, 300);
    QWidget label(&parent), edit(&parent), button(&parent);
    label.setGeometry(8, 10, 50, 20);
    edit.setGeometry(70, 10, 50, 20);
    // The label ends at 8 + 100 = 108, the edit starts 8 further on at 116, and 116 + 376 = 492
    // leaves 8 of 500.
    FitLabelAndEdit(&label, &edit);
    EXPECT_EQ(label.width(), 100);
    EXPECT_EQ(edit.width(), 376);
    EXPECT_EQ(edit.x(), 116);

    // Edit with a "..." button: the gap of 4 stays, the button ends 8 before the right edge.
    edit.setGeometry(8, 40, 100, 20);
    button.setGeometry(112, 40, 25, 20);
    // 500 - 8 - 25 puts the button at 467; 467 - 4 - 8 leaves 455 for the edit.
    FitWidthBeside(&edit, &button, 0);
    EXPECT_EQ(button.x(), 467);
    EXPECT_EQ(edit.width(), 455);

    // The numbers are right and bottom margins: 500 - 8 - 10 = 482 and 300 - 40 - 20 = 240.
    FitSizeToParent(&edit, 10, 20);
    EXPECT_EQ(edit.size(), QSize(482, 240));
    FitWidthToParent(&label);
    EXPECT_EQ(label.width(), 484);
}

TEST(Focus, ActivatesTheTabPageHoldingTheControl)
{
    QWidget form;
    auto *tabs = new QTabWidget(&form);
    auto *page1 = new QWidget;
    auto *page2 = new QWidget;
    tabs->addTab(page1, "Eins");
    tabs->addTab(page2, "Zwei");
    // The edit lies two levels below the tab page, so checking its direct parent alone would miss
    // the page.
    auto *edit = new QLineEdit(new QWidget(page2));
    ASSERT_EQ(tabs->currentWidget(), page1);

    FocusControlOnPage(edit);
    EXPECT_EQ(tabs->currentWidget(), page2);
    FocusControlOnPage(nullptr);
}

namespace {

// Counts destructor runs in the test's own variable, which must therefore outlive the objects.
struct Owned {
    explicit Owned(int &count) : deleted(count) {}
    ~Owned() { ++deleted; }
    int &deleted;
};

// The shape of a string list that owns the objects of its lines.
struct FakeStringList {
    QStringList lines;
    QList<Owned *> objects;
    int Count() const { return int(lines.size()); }
    Owned *Objects(int i) const { return objects[i]; }
    void PutObject(int i, Owned *object) { objects[i] = object; }
    // Drops the pointers without deleting them, so the objects must be freed first or they leak.
    void Clear()
    {
        lines.clear();
        objects.clear();
    }
};

}  // namespace

TEST(ListObjects, FreedOnceAndSlotsCleared)
{
    int deleted = 0;
    FakeStringList list;
    list.lines = {"a", "b", "c"};
    list.objects = {new Owned(deleted), nullptr, new Owned(deleted)};
    // Slots 0 and 2 are deleted, the empty slot 1 is passed over. Because the slots are nulled,
    // the second round below adds one to the count, not three.
    FreeListObjects(&list);
    EXPECT_EQ(deleted, 2);
    EXPECT_EQ(list.objects, (QList<Owned *>{nullptr, nullptr, nullptr}));
    EXPECT_EQ(list.Count(), 3);

    list.objects[1] = new Owned(deleted);
    ClearListWithObjects(&list);
    EXPECT_EQ(deleted, 3);
    EXPECT_EQ(list.Count(), 0);
    ClearListWithObjects<FakeStringList>(nullptr);
}

TEST(FileDialogs, MaskAndSaveDialogLeavesNameUntouchedOnCancel)
{
    EXPECT_EQ(MaskFromExt(".pdf"), "*.pdf");
    EXPECT_EQ(MaskFromExt("*.pdf"), "*.pdf");

    QTemporaryDir dir;
    QString fileName = dir.filePath("liste.csv");
    QStringList filters;
    QString suffix;
    bool confirmsOverwrite = false;
    // Must be queued before the dialog call, which blocks until the dialog closes; the timer fires
    // in that nested event loop.
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        filters = dialog->nameFilters();
        suffix = dialog->defaultSuffix();
        confirmsOverwrite = !dialog->testOption(QFileDialog::DontConfirmOverwrite);
        dialog->reject();
    });
    EXPECT_FALSE(SaveFileDialog("Speichern", fileName, "*.csv"));
    EXPECT_EQ(fileName, dir.filePath("liste.csv"));
    EXPECT_EQ(filters, QStringList{"*.csv"});
    EXPECT_EQ(suffix, "csv");
    EXPECT_TRUE(confirmsOverwrite);  // not a developer machine

    QString folder = dir.path() + "/";
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        // accept() is protected in QFileDialog, so it is invoked by name through the meta-object.
        QMetaObject::invokeMethod(dialog, "accept");
    });
    EXPECT_TRUE(SelectDirectoryOpenDialog(folder, "*.*"));
    EXPECT_EQ(folder, QDir(dir.path()).canonicalPath() + "/");
}
