#pragma once

#include "TStringObjList.h"
#include "dListBrowser.h"

#include <QColor>
#include <QString>

class QKeyEvent;
class QLabel;
class QMenu;
class QTabWidget;
class QTimer;
class QToolButton;
class TjqnDbGrid;
class TvzkNavigator;

// A list window on a plain data grid whose records are changed in the window itself: "Neu",
// "Speichern", "Abbruch", "Löschen" and "Kopie" work on the list's data set dt, in the
// window's own read-write transaction tr. Every stored change is committed (retaining) and
// tells the main window that data changed. A descendant opens its statement on dt in LoadData
// (with its update, insert and delete statements) and fills its detail pane.
//
// The window is a maximised MDI child sized to the main window; its layout ("pa_Left",
// "pa_Right", "ax_GridLayoutSpeichern" and, while that is marked, the grid's columns) is kept
// in the section of its class. Typing in the grid searches with the blank and every character
// above it; DISTINCT statements are counted on the client. A descendant class declares
// Q_OBJECT.
class Td_Browser : public Td_ListBrowser {
    Q_OBJECT

public:
    explicit Td_Browser(QWidget *parent = nullptr);
    // Stores the layout; a failure is only logged.
    ~Td_Browser() override;

    // --- Components ------------------------------------------------------------------------
    QTabWidget *pc;
    QWidget *pa_Button;       // at the bottom of pa_Right (width 496)
    QToolButton *bb_OK, *bb_Cancel, *bb_Del, *bb_Neu, *bb_Kopie;
    QWidget *pa_Nav;          // height 41, above the grid
    QLabel *la_Suchbegriff;
    QWidget *pa_Filter;
    QWidget *pa_NavR;
    TvzkNavigator *nav;
    TjqnDbGrid *gr;
    QMenu *pugr;              // the grid's context menu
    QTimer *TimerSkip;        // 50 ms, single shot
    TStringObjList sl_Kopie;

    QAction *ax_Neu;             // "Neu", Ctrl+N
    QAction *ax_OK;              // "Speichern", F2
    QAction *ax_Cancel;          // "Abbruch", Esc
    QAction *ax_Kopie;           // "Kopie", Ctrl+K; disabled and invisible at first
    QAction *ax_Del;             // "Löschen", Ctrl+D
    QAction *ax_SQLToClipboard;  // "SQLToClipboard"
    QAction *ax_GridLayoutSpeichern;  // "Eigenes Gridlayout verwenden", checkable

    // --- Fields ----------------------------------------------------------------------------
    bool NurLesen = false;
    int ShowRecordId = 0;   // reset by the refresh button
    QString Suchbegriff;    // a search term set by the program
    bool Posting = false;   // between before-post and after-post of dt

    // --- Virtual operations ----------------------------------------------------------------
    // Runs once the cursor rested (TimerSkip) after a move or an open; nothing here.
    virtual void DoAfterScrollDelayed() {}
    // The colour of the cells that are not selected: the grid's own colour here (the window
    // colour, the info colour while the list is read-only).
    virtual QColor GetGridColor();
    // pa_Filter takes the width that the font-size re-arrangement of its controls needs.
    void ResizeButtons() override;
    // "SQLToClipboard" shown only in the administrator mode, then LoadData.
    void Refresh() override;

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
    void ax_GridLayoutSpeichernExecute();
    // The navigator's refresh: ShowRecordId and the search term cleared, the settings cache
    // reloaded, Refresh, and back on the record it was on.
    void navRefreshClick();
    // A character typed in the grid: Backspace takes the last one off SuchText, the blank
    // and every character above it are appended upper-cased; then panel 0 shows the text and
    // LoadData runs. Other characters are no search keys (false).
    bool grKeyPress(QChar Key);

protected:
    void JqnFormAfterCreate() override;
    // The record count, then the detail pane once the cursor rests.
    void dtAfterOpen() override;
    // TimerSkip started, or pending events processed while it runs.
    void dtAfterScroll() override;
    void PARLaden() override;
    void PARSpeichern() override;

private:
    // The parts of the window: the actions, pa_Right with pc and the button row, pa_Left
    // with the navigation bar and the grid.
    void BaueAktionen();
    void BaueSeiten();
    void BaueListe();
    // Throws the silent abort while the list is read-only.
    void AbbruchWennNurLesen() const;
    void grKeyDown(QKeyEvent *Event);
    void dsStateChange();
    void dtAfterPost();
};
