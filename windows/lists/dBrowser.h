#pragma once

#include "FbDataSet.h"
#include "FbRowListener.h"
#include "FbTransaction.h"
#include "JqnForm.h"
#include "TStringObjList.h"

#include <QColor>
#include <QString>

#include <functional>
#include <memory>

class FbDataSource;
class QAction;
class QKeyEvent;
class QLabel;
class QMenu;
class QSplitter;
class QTabWidget;
class QTimer;
class QToolBar;
class QToolButton;
class TListStatusBar;
class TjqnDbGrid;
class TvzkNavigator;
class TvzkParameter;

// --- What the plain-grid, browse-panel, search-term and memory-table list windows share ----

// The frame of these list windows, made as Form's children and named as the windows name
// them: the tool bar tb with the back action as its button tb_Zurueck (ButtonWidth wide), below
// it Splitter1 between pa_Left and pa_Right (RightWidth wide; it keeps its width when the
// window is resized), and the status bar sb at the bottom.
struct TBrowserRahmen {
    QToolBar *tb = nullptr;
    QSplitter *Splitter1 = nullptr;
    QWidget *pa_Left = nullptr;
    QWidget *pa_Right = nullptr;
    TListStatusBar *sb = nullptr;
};
TBrowserRahmen BaueBrowserRahmen(TJqnForm *Form, QAction *ax_Zurueck, int ButtonWidth, int RightWidth);

// A named action of Form (its shortcut works while the focus is inside the form); Execute,
// when given, runs guarded when it is triggered.
QAction *BrowserAktion(TJqnForm *Form, const char *Name, const QString &Caption, std::function<void()> Execute);
// A button (75 x 25) that shows and runs Action and follows its enabled and visible state.
QToolButton *AktionsKnopf(QWidget *Parent, const char *Name, QAction *Action);
// An empty panel named Name.
QWidget *BrowserPanel(QWidget *Parent, const char *Name);

// The layout keys "pa_Left" and "pa_Right" (the widths of the two panels) in PAR's section:
// read from PAR's OnLaden (default: the current widths), written from its OnSpeichern.
void LadePanelBreiten(TvzkParameter &PAR, const TBrowserRahmen &Rahmen);
void SpeicherePanelBreiten(TvzkParameter &PAR, const TBrowserRahmen &Rahmen);
// The form-settings component "PAR" of Form (TagInclusive 99) that keeps those two keys.
TvzkParameter *BaueLayoutPAR(TJqnForm *Form, const TBrowserRahmen &Rahmen);

// A search term set by the program: with a text the filter panel is hidden and the label shows
// "Suchbegriff: " + Text; without, the filter panel shows and the label is emptied and hidden.
void ZeigeSuchbegriff(QLabel *la_Suchbegriff, QWidget *pa_Filter, const QString &Text);

// Whenever the MDI sub-window that hosts Form becomes the active one: the sub-window is
// maximised again, Form's activation runs (TJqnForm::Activate), then Aktiviert (guarded).
void BeiMdiAktivierung(TJqnForm *Form, std::function<void()> Aktiviert);

// Whether WParam of a reload message is the handle of Form itself (the window that asked).
bool IstEigenesFenster(const QWidget *Form, qintptr WParam);

// The grid colour of a list: the info colour (clInfoBk) while it is read-only, else the
// window colour (clWindow).
QColor ListenFarbe(bool NurLesen);

// Hears a row store for a window and passes what happened to the window's handlers (each
// only when set): DataChanged after the store opened, closed or was read anew, AfterScroll
// after another record became current, RowsInserted after records came into it (fetched,
// added), RowsRemoved after records left it (deleted, an insert cancelled), StateChanged,
// BeforePost and AfterPost. Register it after the grid that shows
// the store, so that the grid has taken the new rows when the window's handlers run.
class TBrowserEreignisse : public FbRowListener {
public:
    explicit TBrowserEreignisse(FbRowBuffer &Store);
    ~TBrowserEreignisse();
    TBrowserEreignisse(const TBrowserEreignisse &) = delete;
    TBrowserEreignisse &operator=(const TBrowserEreignisse &) = delete;

    std::function<void()> DataChanged, AfterScroll, RowsInserted, RowsRemoved, StateChanged, BeforePost, AfterPost;

private:
    void dataChanged() override;
    void afterScroll() override;
    void rowsInserted(int, int) override;
    void rowsRemoved(int, int) override;
    void stateChanged() override;
    void beforePost() override;
    void afterPost() override;

    FbRowBuffer &FStore;
};

// --- Td_Browser ------------------------------------------------------------------------------

// The data set of the plain-grid list: while the list is read-only it takes no changes, so
// the controls bound to it stay read-only too.
class TBrowserDataSet : public FbDataSet {
public:
    using FbDataSet::FbDataSet;
    bool NurLesen = false;
    bool canModify() const override { return !NurLesen && FbDataSet::canModify(); }
};

// A list window on a plain data grid whose records are changed in the window itself: "Neu",
// "Speichern", "Abbruch", "Löschen" and "Kopie" work on the list's data set dt, in the
// window's own read-write transaction tr. Every stored change is committed (retaining) and
// tells the main window that data changed. A descendant opens its statement on dt in LoadData
// (with its update, insert and delete statements) and fills its detail pane.
//
// The window is a maximised MDI child sized to the main window; its layout ("pa_Left",
// "pa_Right", "ax_GridLayoutSpeichern" and, while that is marked, the grid's columns) is kept
// in the section of its class. A descendant class declares Q_OBJECT.
class Td_Browser : public TJqnForm {
    Q_OBJECT

public:
    explicit Td_Browser(QWidget *parent = nullptr);
    // Stores the layout; a failure is only logged.
    ~Td_Browser() override;

    // --- Components ------------------------------------------------------------------------
    QSplitter *Splitter1;
    TListStatusBar *sb;       // panels 100, 100, 592: search text, record count
    QWidget *pa_Right;        // width 496
    QTabWidget *pc;
    QWidget *pa_Button;       // at the bottom of pa_Right
    QToolButton *bb_OK, *bb_Cancel, *bb_Del, *bb_Neu, *bb_Kopie;
    QWidget *pa_Left;
    QWidget *pa_Nav;          // height 41, above the grid
    QLabel *la_Suchbegriff;
    QWidget *pa_Filter;
    QWidget *pa_NavR;
    TvzkNavigator *nav;
    TjqnDbGrid *gr;
    QToolBar *tb;
    QMenu *pugr;              // the grid's context menu
    QTimer *TimerSkip;        // 50 ms, single shot
    TvzkParameter *PAR;       // TagInclusive 99, position not kept
    FbTransaction trans;  // "tr" is taken by QObject::tr; read-write, read committed, on the program's connection
    TBrowserDataSet dt;
    FbDataSource *ds;
    TStringObjList sl_Kopie;

    QAction *ax_Neu;             // "Neu", Ctrl+N
    QAction *ax_OK;              // "Speichern", F2
    QAction *ax_Cancel;          // "Abbruch", Esc
    QAction *ax_Kopie;           // "Kopie", Ctrl+K; disabled and invisible at first
    QAction *ax_Del;             // "Löschen", Ctrl+D
    QAction *ax_Zurueck;         // "Anfang"
    QAction *ax_InterneAnzeige;  // "Interne Datensatzanzeige"
    QAction *ax_SQLToClipboard;  // "SQLToClipboard"
    QAction *ax_GridLayoutSpeichern;  // "Eigenes Gridlayout verwenden", checkable

    // --- Fields ----------------------------------------------------------------------------
    bool NurLesen = false;
    int ShowRecordId = 0;   // reset by the refresh button
    QString Suchbegriff;    // a search term set by the program
    QString SuchText;       // typed in the grid, upper case
    bool Posting = false;   // between before-post and after-post of dt

    // --- Virtual operations ----------------------------------------------------------------
    // Runs once the cursor rested (TimerSkip) after a move or an open; nothing here.
    virtual void DoAfterScrollDelayed() {}
    // Opens the descendant's statement on dt; nothing here.
    virtual void LoadData() {}
    // The colour of the cells that are not selected: the grid's own colour here (the window
    // colour, the info colour while the list is read-only).
    virtual QColor GetGridColor();
    // pa_Filter takes the width that the font-size re-arrangement of its controls needs.
    virtual void ResizeButtons();
    // "SQLToClipboard" shown only in the administrator mode, then LoadData.
    virtual void Refresh();

    // Read-only: the grid in the info colour, pa_Button hidden, and dt takes no changes
    // (new, copied, changed and deleted records are refused silently).
    void SetNurLesen(bool Flag);
    // A search term: pa_Filter hidden and la_Suchbegriff shows "Suchbegriff: " + Text; an
    // empty one shows the filter panel and hides the label. Then LoadData.
    void SetSuchbegriff(const QString &Text);

    // The actions' work.
    void ax_NeuExecute();
    void ax_OKExecute();
    void ax_CancelExecute();
    void ax_KopieExecute();
    void ax_DelExecute();
    void ax_ZurueckExecute();
    void ax_InterneAnzeigeExecute();
    void ax_SQLToClipboardExecute();
    void ax_GridLayoutSpeichernExecute();
    // The navigator's refresh: ShowRecordId and the search term cleared, the settings cache
    // reloaded, Refresh, and back on the record it was on.
    void navRefreshClick();
    // A character typed in the grid: Backspace takes the last one off SuchText, the blank
    // and every character above it are appended upper-cased; then panel 0 shows the text and
    // LoadData runs. Other characters are no search keys (false).
    bool grKeyPress(QChar Key);

protected:
    // $800F: Refresh unless wParam is this window's own handle.
    bool WindowMessage(int Msg, qintptr WParam, qintptr LParam, qintptr &Result) override;

private:
    // The parts of the window: the actions, pa_Right with pc and the button row, pa_Left
    // with the navigation bar and the grid.
    void BaueAktionen();
    void BaueSeiten();
    void BaueListe();
    void JqnFormAfterCreate();
    // Throws the silent abort while the list is read-only.
    void AbbruchWennNurLesen() const;
    void grKeyDown(QKeyEvent *Event);
    void dsStateChange();
    void dtAfterOpen();
    void dtAfterPost();
    void dtAfterScroll();
    void RecordCount();
    void PARLaden();
    void PARSpeichern();

    std::unique_ptr<TBrowserEreignisse> FEreignisse;
    TBrowserRahmen FRahmen;
};
