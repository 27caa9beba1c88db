/*
 * Line edits with a button at the right end that lets the user pick a file or a folder and writes
 * the choice into the text. The base class owns the button and a helper dialog object, and a click
 * runs through BeforeExecute, the dialog and, if confirmed, AfterExecute. Derived classes supply
 * picture and dialog class through virtual methods, so their constructors must call CreateParts
 * once their own type is in force. The folder edit replaces the whole click and asks Qt directly.
 */
#include "jqnButtonEdit.h"

#include "jqnCombo.h"

#include "jqn_tools.h"
#include "vz7_str.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QMetaObject>
#include <QStyle>

#include <array>

namespace {

// The three pictures of a button from one standard picture: normal, disabled, hot.
QIcon ButtonImages(QStyle::StandardPixmap Picture)
{
    const QIcon standard = QApplication::style()->standardIcon(Picture);
    QIcon images;
    for (const QSize &size : {QSize(16, 16), QSize(24, 24)}) {
        images.addPixmap(standard.pixmap(size, QIcon::Normal), QIcon::Normal);
        images.addPixmap(standard.pixmap(size, QIcon::Disabled), QIcon::Disabled);
        images.addPixmap(standard.pixmap(size, QIcon::Active), QIcon::Active);
    }
    return images;
}

}  // namespace

TOpenDialog::TOpenDialog(QObject *parent) : QObject(parent) {}

// Returns false on cancel and then leaves FileName as it was. InitialDir takes precedence; only
// when it is empty does the previous FileName decide where the dialog opens.
bool TOpenDialog::Execute(QWidget *Parent)
{
    // The program writes its filters as "Beschreibung|Muster|..."; Qt takes them in its own form.
    const QString filter = Filter.contains(u'|') ? DialogNameFilters(Filter).join(QStringLiteral(";;")) : Filter;
    const QString chosen =
        QFileDialog::getOpenFileName(Parent, Title, InitialDir.isEmpty() ? FileName : InitialDir, filter);
    if (chosen.isEmpty())
        return false;
    FileName = QDir::toNativeSeparators(chosen);
    return true;
}

TjqnCustomButtonedEdit::TjqnCustomButtonedEdit(QWidget *parent) : QLineEdit(parent)
{
    // During this constructor the virtual call reaches only the base picture; CreateParts
    // exchanges it later.
    FButton = addAction(CreateImages(), QLineEdit::TrailingPosition);
    FButton->setObjectName(QStringLiteral("RightButton"));
    // The lambda makes the virtual call at the time of the click, so an override in a derived
    // class is honoured.
    connect(FButton, &QAction::triggered, this, [this] { ButtonClick(); });
}

TjqnCustomButtonedEdit::~TjqnCustomButtonedEdit()
{
    // Set before the delete, because the handler for a destroyed dialog reads it and must not
    // create a new one for a dying edit.
    FDestroying = true;
    delete FDialog;
}

// May run once per level of derivation: each constructor that calls it sees the overrides of its
// own class, and the last call determines picture and dialog.
void TjqnCustomButtonedEdit::CreateParts()
{
    FButton->setIcon(CreateImages());
    CreateDialog();
}

// Brings the dialog into line with DialogClass and does nothing if it already fits, so repeated
// calls do no harm. Without a class there is no dialog.
void TjqnCustomButtonedEdit::CreateDialog()
{
    const QMetaObject *dialogClass = DialogClass();
    if (FDialog && FDialog->metaObject() != dialogClass)
        delete FDialog;  // a kind further down names another class
    if (!dialogClass || FDialog)
        return;
    // newInstance finds only constructors marked Q_INVOKABLE, so a dialog class needs such a
    // constructor taking a QObject pointer. The edit becomes the parent.
    QObject *dialog = dialogClass->newInstance(Q_ARG(QObject *, this));
    // Named after its class without the leading "T", as the stored settings know it.
    dialog->setObjectName(QString::fromLatin1(dialogClass->className()).mid(1));
    FDialog = dialog;
    // A dialog freed from outside is replaced, so that the edit always has one.
    connect(dialog, &QObject::destroyed, this, [this] {
        // The connection is queued, so this runs from the event loop after the old dialog has
        // gone. If CreateDialog itself replaced the dialog, the late call finds the new one in
        // place and returns.
        if (!FDestroying)
            CreateDialog();
    }, Qt::QueuedConnection);
}

QIcon TjqnCustomButtonedEdit::CreateImages() const
{
    return ButtonImages(QStyle::SP_FileDialogContentsView);
}

void TjqnCustomButtonedEdit::ButtonClick()
{
    if (!FDialog)
        return;
    BeforeExecute();
    // Only a TOpenDialog can be executed here; any other dialog class counts as not confirmed, and
    // AfterExecute is skipped.
    const bool confirmed = [&] {
        if (auto *open = qobject_cast<TOpenDialog *>(FDialog.data()))
            return open->Execute(this);
        return false;
    }();
    if (confirmed)
        AfterExecute();
}

void TjqnCustomButtonedEdit::changeEvent(QEvent *e)
{
    // The action has an enabled state of its own, which is what selects the disabled picture.
    if (e->type() == QEvent::EnabledChange)
        FButton->setEnabled(isEnabled());
    QLineEdit::changeEvent(e);
}

TjqnFileEdit::TjqnFileEdit(QWidget *parent) : TjqnCustomButtonedEdit(parent)
{
    CreateParts();
}

TOpenDialog *TjqnFileEdit::Dialog() const
{
    return qobject_cast<TOpenDialog *>(DialogObject());
}

const QMetaObject *TjqnFileEdit::DialogClass() const
{
    return &TOpenDialog::staticMetaObject;
}

// Opens the dialog in the folder of the current text, but only if that folder exists; otherwise
// InitialDir keeps its earlier value. The callback comes last and can still change what was set
// here.
void TjqnFileEdit::BeforeExecute()
{
    if (!text().isEmpty()) {
        const QString folder = FilePathOf(text());
        if (!folder.isEmpty() && QDir(folder).exists())
            Dialog()->InitialDir = folder;
    }
    if (OnBeforeExecute)
        OnBeforeExecute(this);
}

void TjqnFileEdit::AfterExecute()
{
    const QString chosen = Dialog()->FileName;
    setText(UseEnvironmentStrings ? PathToEnvironmentStrings(chosen) : chosen);
}

QIcon TjqnFileEdit::CreateImages() const
{
    return ButtonImages(QStyle::SP_FileIcon);
}

// Adds the options that others require, so the stored set can be larger than the one passed in.
// Each call starts from Value, and additions from an earlier call do not linger.
void TjqnDirectoryDlg::SetOptions(const TjqnBrowseOptions &Value)
{
    FOptions = Value;
    if (FOptions.contains(bifBrowseIncludeURLs))
        FOptions << bifBrowseIncludeFiles << bifUseNewUI;
    if (FOptions.contains(bifShareable))
        FOptions << bifNewDialogStyle;
}

unsigned TjqnDirectoryDlg::ShellFlags() const
{
    // In the order of TjqnBrowseOption.
    static constexpr std::array<unsigned, 16> Flags{0x1000, 0x2000, 0x4000, 0x80, 0x2,   0x10, 0x40,  0x200,
                                                    0x400,  0x8,    0x1,    0x8000, 0x4, 0x100, 0x50, 0x20};
    unsigned flags = 0;
    // The option's number is the index into the table, so a new option needs its entry at the same
    // position. The values share bits and must be combined with OR: 0x10 | 0x50 stays 0x50, while
    // a sum would give 0x60.
    for (TjqnBrowseOption option : FOptions)
        flags |= Flags[option];
    return flags;
}

TjqnDirectoryEdit::TjqnDirectoryEdit(QWidget *parent) : TjqnCustomButtonedEdit(parent)
{
    CreateParts();
}

// Bypasses the helper dialog and the hooks of the base class; BeforeExecute and AfterExecute are
// not called for folders.
void TjqnDirectoryEdit::ButtonClick()
{
    QString folder;
    if (!BrowseForFolder(folder))
        return;
    setText(UseEnvironmentStrings ? PathToEnvironmentStrings(folder) : folder);
}

// Folder is written only when the user confirms. RootDir is merely where the dialog starts, with
// the home directory in its place when empty.
bool TjqnDirectoryEdit::BrowseForFolder(QString &Folder)
{
    const QString start = Dialog.RootDir.isEmpty() ? QDir::homePath() : Dialog.RootDir;
    const QString chosen = QFileDialog::getExistingDirectory(this, Dialog.Caption, start);
    if (chosen.isEmpty())
        return false;
    Folder = QDir::toNativeSeparators(chosen);
    return true;
}

QIcon TjqnDirectoryEdit::CreateImages() const
{
    return ButtonImages(QStyle::SP_DirIcon);
}
