#pragma once

#include "TStringObjList.h"
#include "dListBrowser.h"

class QMenu;
class QTimer;
class QWidget;
class TvzkBrowserPanel;

// A read-only list window on the browse panel: the list's data set dt in a read-only, read
// committed transaction tr, a record count in the status bar, typing into the list as the
// search text and a detail update once the cursor rests. A descendant opens its statement on
// dt in LoadData and fills its detail pane in DoAfterScrollDelayed; the "Edit" actions are
// there, invisible, for descendants that change records.
//
// The window is a maximised MDI child; the panel widths ("pa_Left", "pa_Right") are kept in
// the section of its class. Typing searches with the characters above the blank; DISTINCT
// and LEFT JOIN statements are counted on the client. A descendant class declares Q_OBJECT.
class Td_BrowserZ : public Td_ListBrowser {
    Q_OBJECT

public:
    explicit Td_BrowserZ(QWidget *parent = nullptr);
    // Stores the layout; a failure is only logged.
    ~Td_BrowserZ() override;

    // --- Components ------------------------------------------------------------------------
    QWidget *pa_Nav;          // above the list
    TvzkBrowserPanel *gr;     // row select, refreshed after its commands
    QMenu *pugr;              // the panel's context menu
    QTimer *BrowserSkipTimer;
    TStringObjList sl_Kopie;

    QAction *ax_SQLToClipboard;  // "SQLToClipboard"
    QAction *ax_Neu, *ax_Edit, *ax_Kopie, *ax_Del;  // invisible, without work here

    // --- Fields ----------------------------------------------------------------------------
    int SkipInterval = 100;  // milliseconds the cursor must rest before the detail update
    bool TimersEnabled = true;

    // --- Virtual operations ----------------------------------------------------------------
    // Runs once the cursor rested SkipInterval ms after a move; nothing here.
    virtual void DoAfterScrollDelayed() {}
    // Re-arranges pa_Nav after a font-size change.
    void ResizeButtons() override;
    // Refresh, LoadData, true.
    virtual bool Run();
    // "Interne Datensatzanzeige" and "SQLToClipboard" shown only in the administrator mode,
    // then LoadData.
    void Refresh() override;
    // When dt is open: opened anew with all records fetched, on the record with "ID" = Id.
    virtual void Relocate(int Id);

    // The panel's refresh button: Refresh, and back on the record it was on.
    void grRefreshClick();
    // A character typed in the list: Backspace takes the last one off SuchText, characters
    // above the blank are appended upper-cased; then panel 0 shows the text and LoadData
    // runs. The blank and control characters are ignored (false).
    bool grKeyPress(QChar Key);

protected:
    void JqnFormAfterCreate() override;
    // BrowserSkipTimer restarted while TimersEnabled.
    void dtAfterScroll() override;
};
