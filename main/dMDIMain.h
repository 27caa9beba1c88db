#pragma once

#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QString>

#include <functional>

class QAction;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QMenuBar;
class QStatusBar;
class Td_MDIChild;
class TvzkParameter;

// One module window of the main window's child list: its component name, the window and the
// release routine that frees it and clears its accessor (so the next call creates it anew).
struct TvzkChildsObj {
    QString Name;
    QPointer<QWidget> Form;
    std::function<void()> Release;
};

// Where the main window goes before its stored layout loads (PARBeforeLaden).
struct TMainPlacement {
    bool PosSizeSave = false;  // whether the stored position and size apply
    bool WholeWorkArea = false;
    int Left = -1;  // -1: unchanged
    int Width = 0;
    int Height = 0;
};

// The base of the program's MDI main window (Tam_Main is its only descendant): the module
// windows open as maximised children of the MDI area and are recorded in the child list
// (ShowChild) until the user returns to the start page (CloseChilds); "Refresh der Anzeige"
// asks every recorded window to reload; navigation and back messages; the help; the
// placement on the screen ("/Links", "/Rechts", small screens) and the program-wide font size
// with its dialog, kept in the per-user ini (section Tam_Main: "vzkFontSize",
// "vzkFontSizeEnabled").
//
// Like TJqnForm it takes window messages (WindowMessage), runs JqnFormAfterCreate once the
// event loop runs after construction, and asks CloseQuery before it closes.
class Td_MDIMain : public QMainWindow {
    Q_OBJECT

public:
    explicit Td_MDIMain(QWidget *parent = nullptr);
    ~Td_MDIMain() override;

    // --- Components ------------------------------------------------------------------------
    QMdiArea *mdi;
    QStatusBar *sb;
    QObject *ax;  // the action list; its QAction children in their order (ActionList)
    QAction *ax_Ende;           // "Beenden"
    QAction *ax_Hilfe;          // "Hilfe", F1
    QAction *ax_RefreshChilds;  // "Refresh der Anzeige", F5
    QAction *ax_FontSize;       // "Schriftgröße ändern"
    QMenuBar *mm;  // F10 opens its first menu; every title and entry has an Alt+letter
    QMenu *mm_Datei;
    QMenu *mm_Hilfe;
    TvzkParameter *PAR;
    QList<TvzkChildsObj> sl_Childs;

    // --- Fields ----------------------------------------------------------------------------
    QPointer<Td_MDIChild> StartPage;
    int FontSize = 8;
    int DefaultFontSize = 8;

    // The actions of ax in their order (navigation code 15 runs them by position).
    QList<QAction *> ActionList() const { return FActions; }

    // Shows Form maximised in the MDI area (hosting it there first) and records it with its
    // release routine unless an entry of that exact component name exists; then the
    // developer status line.
    void ShowChild(QWidget *Form, std::function<void()> Release);
    // Closes and releases every recorded window but the start page, empties the list, then
    // closes every other MDI child but the start page.
    void CloseChilds();
    // Posts WM_RELOADLIST (0, 0) to every recorded window (a failure for one is ignored) and
    // keeps the active child in front.
    void RefreshChilds();
    void SetStartPage(Td_MDIChild *Page);
    // The start page maximised in front (nothing without one).
    void ShowStartPage();
    // The font size in force becomes Size (nothing when the option is on and it is the size
    // already): the window's and main form's font, the status bar, every MDI child adapted;
    // then WM_ARRANGEBUTTONS is posted to the main window.
    void SetFontSize(int Size);

    // The placement for a work area: "/Links" left half, "/Rechts" right half (neither
    // saving the position), a screen of at most 1024 x 768 the whole work area (not saved),
    // else 1024 x 768 with the stored position.
    static TMainPlacement Placement(const QRect &WorkArea, bool Links, bool Rechts);
    // Placement for WorkArea and the switches, applied; FontSize and DefaultFontSize become
    // the form's font size.
    void PARBeforeLaden(const QRect &WorkArea);
    void PARLaden();
    void PARSpeichern();

    // "Schriftgröße ändern": the dialog; with the option chosen it is switched on and the
    // size applied, with "Standard" the default size is applied and the option switched off.
    void ax_FontSizeExecute();

    // Base navigation: code 1 with a start page closes the module windows and shows the
    // start page again (its RefreshData runs).
    virtual void Navigate(int Code, int Index);
    // Empty here.
    virtual void SettingsChanged(bool Initial);

    // The status hint of the developer machine: "<n> geöffnete Fenster. | <m> erfasste Fenster.".
    void DeveloperStatus();

protected:
    // The window messages of the main window (WM_NAVIGATE, WM_SETTINGSCHANGED,
    // WM_BACKTOSTART, WM_SHOWHELP, WM_CLOSESTARTPAGE); true when handled. Overrides hand
    // the others on.
    virtual bool WindowMessage(int Msg, qintptr WParam, qintptr LParam, qintptr &Result);
    // Once after construction: PAR loads (placement, then the stored values).
    virtual void JqnFormAfterCreate();
    // The MDI children are asked first; the layout is saved; closing is allowed when no start
    // page is set, there is no child, or the start page is the active child. Otherwise the
    // module windows are closed, the start page shown, SettingsChanged(false), and closing is
    // refused.
    virtual bool CloseQuery();
    // The children asked in CloseQuery all agreed.
    bool ChildrenAgreed() const { return FChildrenAgreed; }

    bool event(QEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

    // A new action of ax with caption and shortcut, its slot run guarded.
    QAction *NewAction(const QString &Name, const QString &Caption, const std::function<void()> &Execute,
                       const QKeySequence &Shortcut = QKeySequence());

    // The actions in their order; a descendant inserts its own before ax_FontSize.
    QList<QAction *> FActions;

    // Keeps the menu bar whole: the window is never narrower than its menu, so no entry hides
    // behind the overflow arrow; the minimum follows entries added and the font.
    bool eventFilter(QObject *Watched, QEvent *e) override;

private:
    void FollowMenuWidth();
    bool FChildrenAgreed = true;
    bool FMenuWidthPending = false;
};
