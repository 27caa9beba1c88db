#pragma once

#include <QIcon>
#include <QLineEdit>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

#include <functional>

class QAction;
struct QMetaObject;

// The open-file dialog that a file edit owns as its sub-component "OpenDialog": its settings
// live with the edit, Execute shows it.
class TOpenDialog : public QObject {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TOpenDialog(QObject *parent = nullptr);

    // Shows the dialog (modal to Parent); true when the user chose a file, which FileName then
    // holds. Title, Filter ("Texte (*.txt)", empty: every file) and InitialDir preset it.
    virtual bool Execute(QWidget *Parent);

    QString Title;
    QString Filter;
    QString InitialDir;
    QString FileName;
};

// An edit with a picture button at its right end that runs a dialog. Kinds name the class of
// their dialog sub-component (DialogClass), prepare it (BeforeExecute) and take its result
// (AfterExecute); the button shows the first of three pictures of CreateImages, the second
// while the edit is disabled, the third under the mouse. The button follows the edit's enabled
// state.
class TjqnCustomButtonedEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TjqnCustomButtonedEdit(QWidget *parent = nullptr);
    ~TjqnCustomButtonedEdit() override;

    // The value the form settings store: the edit's text.
    QString Text() const { return text(); }
    void SetText(const QString &Value) { setText(Value); }

    // Runs the dialog: nothing without one; else BeforeExecute, the dialog, and AfterExecute
    // only when the user confirmed it.
    virtual void ButtonClick();
    // The picture button at the right end.
    QAction *Button() const { return FButton; }

protected:
    // Sets the button's pictures and makes the dialog sub-component (replacing one of another
    // class); kinds call it at the end of their constructor, once their DialogClass answers.
    void CreateParts();
    // The class of the dialog sub-component (it must have an invokable constructor taking the
    // parent); none here.
    virtual const QMetaObject *DialogClass() const { return nullptr; }
    virtual void BeforeExecute() {}
    virtual void AfterExecute() {}
    // The button's pictures: normal, disabled and hot.
    virtual QIcon CreateImages() const;
    // The dialog sub-component, or nullptr.
    QObject *DialogObject() const { return FDialog; }

    void changeEvent(QEvent *e) override;

private:
    void CreateDialog();

    QAction *FButton = nullptr;
    QPointer<QObject> FDialog;
    bool FDestroying = false;
};

// A file edit: the button opens the open-file dialog, in the folder of the text when that
// exists; the chosen file becomes the text (with %VARIABLE% folders when
// UseEnvironmentStrings is set).
class TjqnFileEdit : public TjqnCustomButtonedEdit {
    Q_OBJECT
public:
    explicit TjqnFileEdit(QWidget *parent = nullptr);

    TOpenDialog *Dialog() const;
    bool UseEnvironmentStrings = false;
    // Fired right before the dialog opens (Sender: the edit).
    std::function<void(QObject *Sender)> OnBeforeExecute;

protected:
    const QMetaObject *DialogClass() const override;
    void BeforeExecute() override;
    void AfterExecute() override;
    QIcon CreateImages() const override;
};

// The options of the folder browser, in the order of their flags (ShellFlags).
enum TjqnBrowseOption {
    bifBrowseForComputer,
    bifBrowseForPrinter,
    bifBrowseIncludeFiles,
    bifBrowseIncludeURLs,
    bifDontGoBelowDomain,
    bifEditBox,
    bifNewDialogStyle,
    bifNoNewFolderButton,
    bifNoTranslateTargets,
    bifReturnFSAncestors,
    bifReturnOnlyFSDirs,
    bifShareable,
    bifStatusText,
    bifUAHint,
    bifUseNewUI,
    bifValidate,
};
using TjqnBrowseOptions = QSet<TjqnBrowseOption>;

// The settings of a directory edit's folder browser: its prompt, its options and the folder
// shown as its root (empty: the user's home folder).
class TjqnDirectoryDlg {
public:
    QString Caption;
    QString RootDir;

    const TjqnBrowseOptions &Options() const { return FOptions; }
    // Stores the options; bifBrowseIncludeURLs brings bifBrowseIncludeFiles and bifUseNewUI
    // with it, bifShareable brings bifNewDialogStyle.
    void SetOptions(const TjqnBrowseOptions &Value);
    // The OR of the browse flags of the options (bifBrowseForComputer $1000 ... bifValidate
    // $20), as the settings were stored.
    unsigned ShellFlags() const;

private:
    TjqnBrowseOptions FOptions{bifNewDialogStyle, bifReturnOnlyFSDirs};
};

// A folder edit: the button opens the folder browser at Dialog.RootDir (not at the folder of
// the text); the chosen folder becomes the text (with %VARIABLE% folders when
// UseEnvironmentStrings is set).
class TjqnDirectoryEdit : public TjqnCustomButtonedEdit {
    Q_OBJECT
public:
    explicit TjqnDirectoryEdit(QWidget *parent = nullptr);

    // The folder: the text, unchanged both ways.
    QString GetDirectory() const { return text(); }
    void SetDirectory(const QString &Value) { setText(Value); }

    TjqnDirectoryDlg Dialog;
    bool UseEnvironmentStrings = false;

    void ButtonClick() override;

protected:
    // Shows the folder browser; true when the user chose a folder, which Folder then holds.
    virtual bool BrowseForFolder(QString &Folder);
    QIcon CreateImages() const override;
};
