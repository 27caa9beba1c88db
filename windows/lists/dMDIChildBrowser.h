#pragma once

#include "TStringObjList.h"
#include "dListBrowser.h"

class QKeyEvent;
class QLabel;
class QMenu;
class QMenuBar;
class QTabWidget;
class QToolButton;
class QWidget;
class TvzkBrowserPanel;

// A list window on the browse panel with a search-term line above the list, a tab control
// and an edit-button row: the list's data set dt in a read-only, read committed transaction
// tr and its record count in the status bar. A descendant opens its statement on dt in
// LoadData, shows the current record's details in DoAfterScroll, handles "Neu", "Bearbeiten"
// and "Löschen", fills the main menu mm and wires the handlers below to its controls.
//
// The window is a maximised MDI child sized to the main window; the panel widths
// ("pa_Left", "pa_Right") are kept in the section of its class. DISTINCT statements are
// counted on the client. A descendant class declares Q_OBJECT.
class Td_MDIChildBrowser : public Td_ListBrowser {
    Q_OBJECT

public:
    explicit Td_MDIChildBrowser(QWidget *parent = nullptr);
    // Stores the layout; a failure is only logged.
    ~Td_MDIChildBrowser() override;

    // --- Components ------------------------------------------------------------------------
    QMenuBar *mm;             // empty; descendants fill it
    QTabWidget *pc;
    QWidget *pa_Button;       // the edit-button row
    QWidget *pa_ButtonRight;
    QToolButton *bb_Del, *bb_Kopie, *bb_Neu, *bb_Edit;
    QWidget *pa_Nav;          // above the list
    QLabel *la_Suchbegriff;
    QWidget *pa_NavR;
    QWidget *pa_Filter;
    TvzkBrowserPanel *gr;     // row select, refreshed after its commands
    QMenu *pugr;              // the panel's context menu
    TStringObjList sl_Kopie;

    QAction *ax_Neu;             // "Neu", Ctrl+N
    QAction *ax_Kopie;           // "Kopie", Ctrl+K; disabled and invisible
    QAction *ax_Del;             // "Löschen", Ctrl+D
    QAction *ax_Edit;            // "Bearbeiten"

    // --- Fields ----------------------------------------------------------------------------
    int ShowRecordId = 0;   // reset by the refresh button
    bool NurLesen = false;
    QString Suchbegriff;    // a search term set by the program
    // True from creation on; descendants set it while they fill their controls and ignore
    // change events while it is true.
    bool Updating = true;

    // --- Virtual operations ----------------------------------------------------------------
    // Runs after every move of dt and after it opened; nothing here.
    virtual void DoAfterScroll() {}

    // Read-only: the list in the info colour and the edit-button row hidden.
    void SetNurLesen(bool Flag);
    // A search term: pa_Filter hidden and la_Suchbegriff shows "Suchbegriff: " + Text; an
    // empty one shows the filter panel and empties and hides the label. Then LoadData.
    void SetSuchbegriff(const QString &Text);

    // Handlers for descendants to wire: the panel's commands run ax_Neu, ax_Edit and ax_Del;
    // mm_BackClick closes the window; grKeyPress is the search typing.
    void navNewClick();
    void navEditClick();
    void navDelClick();
    void mm_BackClick();
    // A key with one character, wired to gr's OnKeyPress: Backspace takes the last character
    // off SuchText, every other character (control characters too) is appended upper-cased;
    // then panel 0 shows the text and LoadData runs.
    void grKeyPress(QKeyEvent *Event);

    // The panel's refresh button: ShowRecordId and the search term cleared (the label stays
    // as it is), Refresh, and back on the record it was on.
    void navRefreshClick();
    // The edit-button row after a page change (ButtonReiheSichtbar).
    void pcChange();

protected:
    void JqnFormAfterCreate() override;
    // The record count, then DoAfterScroll.
    void dtAfterOpen() override;
    void dtAfterScroll() override;
};
