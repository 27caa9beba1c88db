#pragma once

#include "WindowMessage.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <initializer_list>

class QCloseEvent;
class QKeyEvent;
class QMdiArea;
struct QMetaObject;

// The base of every window of both programs. It adds to a plain widget:
// - Enter moving the focus like Tab (Shift+Enter backwards), except on controls of the
//   exempt classes, where Enter keeps its meaning (a focused push button is clicked);
// - OnAfterCreate, fired once after construction has fully finished: the constructor posts
//   the after-create message (WM_AFTERCREATE) to the form, so the event runs once the creator
//   has returned to the event loop (for a modal dialog: once its loop runs);
// - OnFirstActivate, fired on the first activation only;
// - window messages (WindowMessage.h), handed to the virtual WindowMessage;
// - the close query: the virtual CloseQuery is asked before the form closes;
// - sizing to a control or to the main window (MaxWindow, MainFormSize);
// - a global Alt+F1 hook and the single-instance helpers AutoCreate / isFormCreate.
//
// It is a QWidget, not a QDialog: module windows live inside a QMdiSubWindow, and a dialog
// is either this widget shown as a top-level window (Qt::Dialog flags, window modality) or
// placed inside a QDialog. The Enter handling sits in event(), where a key arrives that the
// focused control left unhandled, so it works the same in every host: controls that use
// Enter themselves (multi-line edits, buttons of a QDialog) keep it.
//
// Subclasses build their controls in their own constructor and may switch ActivReturn off
// there (the stored setting overrides the default); they set the events as std::function
// members. Handlers run guarded: a failure shows its message and stays in the handler.
class TJqnForm : public QWidget {
    Q_OBJECT
public:
    explicit TJqnForm(QWidget *parent = nullptr, Qt::WindowFlags f = {});
    ~TJqnForm() override;

    // Whether the form may close now: CloseQuery, run guarded (a failure shows its message
    // and counts as a refusal).
    bool CanClose();

    // Enter acts as Tab (default true).
    bool ActivReturn = true;
    // Free for a form's own use.
    QString TagString;
    std::function<void(QObject *Sender)> OnAfterCreate;
    std::function<void(QObject *Sender)> OnFirstActivate;
    // Asked before Enter becomes Tab (only while a control has the focus); clearing
    // ReplaceReturn keeps Enter as Enter for that key press.
    std::function<void(QObject *Sender, bool &ReplaceReturn)> OnTestReturn;

    bool MainFormSize() const { return FMainFormSize; }
    // Switching it on sizes the form to the main window at once (MaxWindow()), as loading a
    // form with this setting does.
    void SetMainFormSize(bool Value);

    // True once the form was activated.
    bool isFirstActivate() const { return FisFirstActivate; }
    // The activation: the first one fires OnFirstActivate. Runs on the window's activation;
    // a host that activates the form otherwise (an MDI area) calls it.
    void Activate();

    // Nothing without a main window or on the main window itself. With a control: the form
    // gets the size of its frame plus the control's right and bottom edge plus 10 pixels,
    // centred on the main window. Without: on a desktop wider than 800 pixels the main
    // window's exact geometry, else maximised.
    void MaxWindow(QWidget *aControl = nullptr);

    // The first form of class T that exists, or a new top-level one.
    template <class T>
    static T *AutoCreate()
    {
        if (TJqnForm *form = FindForm(T::staticMetaObject))
            return static_cast<T *>(form);
        return new T();
    }
    // Whether a form of class T exists.
    template <class T>
    static bool isFormCreate()
    {
        return FindForm(T::staticMetaObject) != nullptr;
    }

    // Adds classes (and so their subclasses) on which Enter keeps its own meaning; classes
    // already listed are skipped. The list starts with QPushButton.
    static void AddNoReturnClasses(std::initializer_list<const QMetaObject *> Classes);
    // The global Alt+F1 hook (empty unless a program sets it).
    static std::function<void(TJqnForm *)> &AltF1Handler();

protected:
    // The handler of the window messages posted or sent to the form (all but the after-create
    // message, which the form handles itself). Returns true when it handled the message and
    // sets Result for a sent one (0 unless set). An override handles its own messages and
    // hands the others to its base class; this one handles none. Runs guarded: a failure shows
    // its message, and a sender then gets the result set so far.
    virtual bool WindowMessage(int Msg, qintptr WParam, qintptr LParam, qintptr &Result);

    // Asked (through CanClose) when the form is about to close: by the user, close(), or the
    // MDI sub-window that hosts it. True lets it close, false keeps it open; this one allows
    // closing. The MDI main window asks its children first:
    //   bool CloseQuery() override { return MdiChildrenCloseQuery(*area) && ...; }
    virtual bool CloseQuery();

    bool event(QEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

private:
    static TJqnForm *FindForm(const QMetaObject &Class);
    QWidget *ActiveControl() const;
    bool DialogKey(QKeyEvent *e);
    void AfterCreate();
    bool DispatchWindowMessage(WindowMessageEvent &Message);

    bool FMainFormSize = false;
    bool FisFirstActivate = false;
};

// Asks every form in an MDI sub-window of Area whether it may close (CanClose), in the order
// the sub-windows were made, and stops at the first that refuses: true when all of them let
// the main window close. Nothing is closed here; sub-windows that hold no TJqnForm are not
// asked.
bool MdiChildrenCloseQuery(const QMdiArea &Area);
