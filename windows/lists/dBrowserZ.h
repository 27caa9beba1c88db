#pragma once

#include "dBrowser.h"

class TvzkBrowserPanel;

// A read-only list window on the browse panel: the list's data set dt in a read-only, read
// committed transaction tr, a record count in the status bar, typing into the list as the
// search text and a detail update once the cursor rests. A descendant opens its statement on
// dt in LoadData and fills its detail pane in DoAfterScrollDelayed; the "Edit" actions are
// there, invisible, for descendants that change records.
//
// The window is a maximised MDI child; the panel widths ("pa_Left", "pa_Right") are kept in
// the section of its class. A descendant class declares Q_OBJECT.
class Td_BrowserZ : public TJqnForm {
    Q_OBJECT

public:
    explicit Td_BrowserZ(QWidget *parent = nullptr);
    // Stores the layout; a failure is only logged.
    ~Td_BrowserZ() override;

    // --- Components ------------------------------------------------------------------------
    QSplitter *Splitter1;
    TListStatusBar *sb;       // panels 100, 100, 592: search text, record count
    QWidget *pa_Right;
    QWidget *pa_Left;
    QWidget *pa_Nav;          // above the list
    TvzkBrowserPanel *gr;     // row select, refreshed after its commands
    QToolBar *tb;
    QMenu *pugr;              // the panel's context menu
    QTimer *BrowserSkipTimer;
    TvzkParameter *PAR;       // TagInclusive 99, position not kept
    FbTransaction trans;  // "tr" is taken by QObject::tr; read-only, read committed, on the program's connection
    FbDataSet dt;
    FbDataSource *ds;
    TStringObjList sl_Kopie;

    QAction *ax_Zurueck;         // "Anfang"
    QAction *ax_InterneAnzeige;  // "Interne Datensatzanzeige"
    QAction *ax_SQLToClipboard;  // "SQLToClipboard"
    QAction *ax_Neu, *ax_Edit, *ax_Kopie, *ax_Del;  // invisible, without work here

    // --- Fields ----------------------------------------------------------------------------
    QString SuchText;        // typed in the list, upper case
    int SkipInterval = 100;  // milliseconds the cursor must rest before the detail update
    bool TimersEnabled = true;

    // --- Virtual operations ----------------------------------------------------------------
    // Runs once the cursor rested SkipInterval ms after a move; nothing here.
    virtual void DoAfterScrollDelayed() {}
    // Opens the descendant's statement on dt; nothing here.
    virtual void LoadData() {}
    // Re-arranges pa_Nav after a font-size change.
    virtual void ResizeButtons();
    // Refresh, LoadData, true.
    virtual bool Run();
    // "Interne Datensatzanzeige" and "SQLToClipboard" shown only in the administrator mode,
    // then LoadData.
    virtual void Refresh();
    // When dt is open: opened anew with all records fetched, on the record with "ID" = Id.
    virtual void Relocate(int Id);

    void ax_ZurueckExecute();
    void ax_InterneAnzeigeExecute();
    void ax_SQLToClipboardExecute();
    // The panel's refresh button: Refresh, and back on the record it was on.
    void grRefreshClick();
    // A character typed in the list: Backspace takes the last one off SuchText, characters
    // above the blank are appended upper-cased; then panel 0 shows the text and LoadData
    // runs. The blank and control characters are ignored (false).
    bool grKeyPress(QChar Key);

protected:
    // $800F: Refresh unless wParam is this window's own handle; $8023: ResizeButtons.
    bool WindowMessage(int Msg, qintptr WParam, qintptr LParam, qintptr &Result) override;

private:
    void JqnFormAfterCreate();
    void dtAfterOpen();
    void dtAfterScroll();

    std::unique_ptr<TBrowserEreignisse> FEreignisse;
    TBrowserRahmen FRahmen;
};
