// The file and folder edits and the folder and file choosers: where the dialog starts, what a
// confirmed or cancelled dialog leaves in the text, environment-variable paths, the browse
// options, and the choosers' lists.

#include "jqnButtonEdit.h"

#include "QtPrinters.h"
#include "ScopedEnvironment.h"
#include "TestApplication.h"
#include "vz7_DirectoryKeyComboBox.h"
#include "vz7_FileKeyComboBox.h"
#include "vz7_KeyComboBox.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>

#include <optional>

namespace {

// Initialised before main runs, so GoogleTest knows the environment before the first test and sets
// it up ahead of all of them. GoogleTest takes ownership; the pointer must not be deleted here.
const auto *const jqnButtonEditApplication = ::testing::AddGlobalTestEnvironment(new TestApplication::Environment);

// The answer the next dialog gives: a file name, or nothing for a cancelled dialog; and what
// the dialog was shown with.
std::optional<QString> NextAnswer;
// Both variables outlive a single test, so a test has to set or reset NextAnswer before it clicks.
QString ShownInitialDir;

}  // namespace

// An open dialog that answers from NextAnswer instead of showing itself.
class AnsweringOpenDialog : public TOpenDialog {
    Q_OBJECT
public:
    // DialogClass hands over only a meta-object, and Qt can construct through a meta-object only
    // with a constructor marked Q_INVOKABLE.
    Q_INVOKABLE explicit AnsweringOpenDialog(QObject *parent = nullptr) : TOpenDialog(parent) {}
    bool Execute(QWidget *) override
    {
        // Noted before the answer is looked at, so a cancelled dialog also reports the folder it
        // started in.
        ShownInitialDir = InitialDir;
        if (!NextAnswer)
            return false;
        FileName = *NextAnswer;
        return true;
    }
};

namespace {

class AnsweringFileEdit : public TjqnFileEdit {
public:
    // A virtual call made while the base constructor runs does not reach an override. Called from
    // here, CreateParts already sees the DialogClass below.
    AnsweringFileEdit() { CreateParts(); }
    int afterExecutes = 0;

protected:
    const QMetaObject *DialogClass() const override { return &AnsweringOpenDialog::staticMetaObject; }
    void AfterExecute() override
    {
        // Counted apart from the base's own work, which still runs, so the tests can tell a
        // confirmed dialog from a cancelled one.
        ++afterExecutes;
        TjqnFileEdit::AfterExecute();
    }
};

// Answers the folder browser from NextAnswer. A cancelled browse leaves Folder untouched and
// returns false.
class AnsweringDirectoryEdit : public TjqnDirectoryEdit {
protected:
    bool BrowseForFolder(QString &Folder) override
    {
        if (!NextAnswer)
            return false;
        Folder = *NextAnswer;
        return true;
    }
};

TEST(ButtonEdit, FileDialogStartsInTheTextsExistingFolder)
{
    QTemporaryDir folder;
    AnsweringFileEdit edit;
    ASSERT_NE(edit.Dialog(), nullptr);
    int beforeExecutes = 0;
    edit.OnBeforeExecute = [&](QObject *sender) {
        EXPECT_EQ(sender, &edit);
        ++beforeExecutes;
    };

    // Only the folder exists; liste.csv is never created. The start folder is therefore taken from
    // the path alone, and it is handed over with a final slash.
    edit.setText(folder.path() + QStringLiteral("/liste.csv"));
    NextAnswer = folder.path() + QStringLiteral("/neu.csv");
    edit.ButtonClick();
    EXPECT_EQ(ShownInitialDir, folder.path() + u'/');
    EXPECT_EQ(edit.text(), folder.path() + QStringLiteral("/neu.csv"));
    EXPECT_EQ(beforeExecutes, 1);
    EXPECT_EQ(edit.afterExecutes, 1);

    edit.Dialog()->InitialDir = QStringLiteral("/eigener/Start");
    edit.setText(QStringLiteral("/gibt/es/nicht/liste.csv"));
    NextAnswer.reset();
    edit.ButtonClick();
    EXPECT_EQ(ShownInitialDir, QStringLiteral("/eigener/Start")) << "a missing folder leaves the dialog's own";
    EXPECT_EQ(edit.text(), QStringLiteral("/gibt/es/nicht/liste.csv")) << "cancelled: the text stays";
    EXPECT_EQ(edit.afterExecutes, 1) << "cancelled: no AfterExecute";
    // OnBeforeExecute runs ahead of the dialog and so counts a cancelled one too: 2 here, while
    // afterExecutes stays at 1.
    EXPECT_EQ(beforeExecutes, 2);
}

TEST(ButtonEdit, ChosenPathsInsideAnEnvironmentFolderAreStoredWithTheVariable)
{
    QTemporaryDir appData;
    // Points APPDATA at the temporary folder, so the picked paths lie inside it whatever the
    // machine has set. Declared after the folder, it is destroyed before the folder is.
    ScopedEnvironment variable("APPDATA", QFile::encodeName(appData.path()));

    AnsweringDirectoryEdit directory;
    directory.UseEnvironmentStrings = true;
    NextAnswer = appData.path() + QStringLiteral("/Export");
    directory.ButtonClick();
    EXPECT_EQ(directory.GetDirectory(), QStringLiteral("%APPDATA%/Export"));
    directory.UseEnvironmentStrings = false;
    // NextAnswer is unchanged, so the same folder is picked again. Only the switch decides whether
    // the variable or the full path is stored.
    directory.ButtonClick();
    EXPECT_EQ(directory.GetDirectory(), appData.path() + QStringLiteral("/Export"));
    NextAnswer.reset();
    directory.ButtonClick();
    EXPECT_EQ(directory.GetDirectory(), appData.path() + QStringLiteral("/Export")) << "cancelled";

    AnsweringFileEdit file;
    file.UseEnvironmentStrings = true;
    NextAnswer = appData.path() + QStringLiteral("/liste.csv");
    file.ButtonClick();
    EXPECT_EQ(file.text(), QStringLiteral("%APPDATA%/liste.csv"));
}

TEST(ButtonEdit, BrowseOptionsBringTheirCompanions)
{
    TjqnDirectoryEdit edit;
    EXPECT_EQ(edit.Dialog.Options(), TjqnBrowseOptions({bifNewDialogStyle, bifReturnOnlyFSDirs}));
    EXPECT_EQ(edit.Dialog.ShellFlags(), 0x41u);
    // The shell shows URLs only together with files and the new user interface, so asking for the
    // one option brings the other two along.
    edit.Dialog.SetOptions({bifBrowseIncludeURLs});
    EXPECT_EQ(edit.Dialog.Options(), TjqnBrowseOptions({bifBrowseIncludeURLs, bifBrowseIncludeFiles, bifUseNewUI}));
    // One term for each of the three options, together 0x40D0. The lowest bit of the earlier 0x41
    // is gone: SetOptions replaces the set and does not add to it.
    EXPECT_EQ(edit.Dialog.ShellFlags(), 0x80u | 0x4000u | 0x50u);
    edit.Dialog.SetOptions({bifShareable, bifValidate});
    // The URL and file options from the call before are gone, and only the new dialog style is
    // added to the two requested.
    EXPECT_EQ(edit.Dialog.Options(), TjqnBrowseOptions({bifShareable, bifValidate, bifNewDialogStyle}));
}

TEST(ButtonEdit, ButtonFollowsTheEnabledStateAndAFreedDialogIsReplaced)
{
    TjqnFileEdit edit;
    EXPECT_TRUE(edit.Button()->isEnabled());
    edit.setEnabled(false);
    EXPECT_FALSE(edit.Button()->isEnabled());
    edit.setEnabled(true);
    EXPECT_TRUE(edit.Button()->isEnabled());

    delete edit.Dialog();
    // Gives a replacement that is made from the event loop the chance to appear before the edit is
    // asked for it.
    QCoreApplication::processEvents();
    ASSERT_NE(edit.Dialog(), nullptr) << "the edit always has its dialog";
    EXPECT_EQ(edit.Dialog()->objectName(), QStringLiteral("OpenDialog"));
}

class AnsweringDirectoryChooser : public TvzkDirectoryKeyComboBox {
protected:
    bool PickDirectory(QString &Dir) override
    {
        // Dir carries the starting folder in and the picked one out, so it has to be saved before
        // it is overwritten.
        pickedFrom = Dir;
        if (!NextAnswer)
            return false;
        Dir = *NextAnswer;
        return true;
    }

public:
    QString pickedFrom;
};

TEST(KeyComboChooser, PickedFolderIsAddedChosenAndReadsBackAsPicked)
{
    AnsweringDirectoryChooser chooser;
    int changes = 0;
    chooser.ComboBox()->OnChange = [&](QObject *) { ++changes; };
    chooser.AddKey(QStringLiteral("C:\\Daten"), QStringLiteral("Daten"));
    // The key is stored as it was added, without a final backslash. Directory() adds one on
    // reading, while KeyList and the dialog's start show the stored form.
    chooser.SetDirectory(QStringLiteral("C:\\Daten"));
    EXPECT_EQ(chooser.Directory(), QStringLiteral("C:\\Daten\\")) << "a final delimiter is added";
    chooser.SetDirectory(QStringLiteral("D:\\Fremd"));
    EXPECT_EQ(chooser.Directory(), QStringLiteral("C:\\Daten\\")) << "a folder not in the list is not chosen";

    // The picked folder is not in the list, so it is appended with its path as both key and text.
    // It already ends in a backslash, and Directory() does not add a second.
    NextAnswer = QStringLiteral("E:\\Export\\");
    chooser.Button()->click();
    EXPECT_EQ(chooser.pickedFrom, QStringLiteral("C:\\Daten")) << "the dialog starts at the current key";
    EXPECT_EQ(chooser.Directory(), QStringLiteral("E:\\Export\\"));
    EXPECT_EQ(chooser.KeyList(), QStringList({QStringLiteral("C:\\Daten"), QStringLiteral("E:\\Export\\")}));
    EXPECT_EQ(chooser.Items(), QStringList({QStringLiteral("Daten"), QStringLiteral("E:\\Export\\")}));
    // The two SetDirectory calls above have not fired OnChange; the single change comes from the
    // pick.
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(chooser.Button()->toolTip(), QStringLiteral("Verzeichnis wählen"));
    EXPECT_EQ(chooser.Button()->text(), QStringLiteral("..."));
    EXPECT_EQ(chooser.Button()->focusPolicy(), Qt::NoFocus);

    NextAnswer.reset();
    chooser.Button()->click();
    EXPECT_EQ(chooser.Directory(), QStringLiteral("E:\\Export\\"));
    EXPECT_EQ(changes, 1);
}

TEST(KeyComboChooser, FileNameNotInTheListIsAddedAndChosen)
{
    TvzkFileKeyComboBox chooser;
    EXPECT_EQ(chooser.vzkDlgCaption, QStringLiteral("Datei öffnen"));
    EXPECT_EQ(chooser.vzkDlgJoker, QStringLiteral("*.*"));
    EXPECT_EQ(chooser.Button()->toolTip(), QStringLiteral("Datei wählen"));
    // Unlike SetDirectory, which passes over an unknown folder, SetFileName adds an unknown name
    // and chooses it. A second call with the same name finds the entry and adds nothing.
    chooser.SetFileName(QStringLiteral("/daten/liste.csv"));
    EXPECT_EQ(chooser.FileName(), QStringLiteral("/daten/liste.csv"));
    chooser.SetFileName(QStringLiteral("/daten/liste.csv"));
    EXPECT_EQ(chooser.KeyList(), QStringList({QStringLiteral("/daten/liste.csv")})) << "added once";
    chooser.SetvzkPAR_Save_Keys(true);
    EXPECT_TRUE(chooser.ComboBox()->vzkPAR_Save_Keys);
}

TEST(KeyComboChooser, ComboFillsThePanelButForTheSquareButton)
{
    TvzkDirectoryKeyComboBox chooser;
    chooser.resize(300, 80);
    chooser.show();
    QCoreApplication::processEvents();
    const int height = chooser.ComboBox()->height();
    // The requested height of 80 is given up: the panel takes the height of its combo.
    EXPECT_EQ(chooser.height(), height);
    // With a combo 22 high the button is 20 by 20 at x = 280, and the combo is 278 wide, which
    // leaves a gap of 2 between them.
    EXPECT_EQ(chooser.Button()->geometry(), QRect(300 - (height - 2), 0, height - 2, height - 2));
    EXPECT_EQ(chooser.ComboBox()->geometry(), QRect(0, 0, 300 - (height - 2) - 2, height));
}

}  // namespace

#include "jqnButtonEdit_test.moc"
