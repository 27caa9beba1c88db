#pragma once

#include "dBrowser.h"
#include "jqn_MemData.h"

class FbGridView;
class QKeyEvent;

// A list window whose grid shows a memory table instead of a statement: a descendant fills
// mem in LoadData (which runs after creation, on every activation, on the refresh button and
// on the reload message) and shows the list ListIndex in SelectList. Typing into the grid only
// collects SuchText; a descendant may use it in LoadData.
//
// The grid's columns are made from mem's fields (captions, widths and visibility as the
// memory table gives them) every time mem opens, with a count under the first visible one;
// status panel 1 shows mem's record count as rows come and go.
// The window is a maximised MDI child; the panel widths ("pa_Left", "pa_Right") are kept in
// the section of its class. A descendant class declares Q_OBJECT.
class Td_cxBrowserM : public TJqnForm {
    Q_OBJECT

public:
    explicit Td_cxBrowserM(QWidget *parent = nullptr);
    // Stores the layout and closes the window's memory tables; a failure is only logged.
    ~Td_cxBrowserM() override;

    // --- Components ------------------------------------------------------------------------
    QSplitter *Splitter1;
    TListStatusBar *sb;       // panels 100, 100, 592: search text, record count
    QWidget *pa_Right;
    QTabWidget *pc;
    QWidget *pa_Left;
    QWidget *pa_Nav;          // above the grid
    QWidget *pa_NavR;
    TvzkNavigator *nav;       // on ds; its refresh runs navRefreshClick
    FbGridView *gr;           // read-only; gv is the same view
    FbGridView *gv;
    QWidget *pa_Top;          // invisible
    QToolBar *tb;
    QMenu *pugr;              // the grid's context menu
    TvzkParameter *PAR;       // TagInclusive 99, position not kept
    FbTransaction trans;  // "tr" is taken by QObject::tr; read-only, read committed, for descendants' statements
    TjqnMemTable mem;
    FbDataSource *ds;
    TStringObjList sl_Kopie;

    QAction *ax_Zurueck;         // "Zurück"
    QAction *ax_InterneAnzeige;  // "Interne Datensatzanzeige"

    // --- Fields ----------------------------------------------------------------------------
    bool NurLesen = false;
    int ListIndex = 0;         // which list the descendant shows
    bool AutoColumns = false;  // true from the first layout load on
    QString SuchText;          // typed in the grid, upper case
    // True from creation on; descendants set it while they fill their controls and ignore
    // change events while it is true.
    bool Updating = true;

    // --- Virtual operations ----------------------------------------------------------------
    // Shows the list ListIndex; nothing here.
    virtual void SelectList() {}
    // Runs after mem opened and whenever its current record changed; nothing here.
    virtual void DataChanged() {}
    // Status panel 0 shows SuchText.
    virtual void ShowSuchText();
    // LoadData, SelectList, true.
    virtual bool Run();
    // Fills mem; nothing here.
    virtual void LoadData() {}

    // Read-only: the grid in the info colour and the navigator's edit buttons hidden.
    void SetNurLesen(bool Flag);
    // ListIndex := Index, then SelectList.
    void SetListIndex(int Index);

    // "Zurück": back to the start page (navigation code 1).
    void ax_ZurueckExecute();
    void ax_InterneAnzeigeExecute();
    // The navigator's refresh: ListIndex 0, LoadData, and back on the record it was on while
    // that record is still there.
    void navRefreshClick();
    // A key typed in the grid: Backspace takes the last character off SuchText, every other
    // character is appended upper-cased; then ShowSuchText. Nothing is reloaded.
    void grKeyPress(QKeyEvent *Event);

protected:
    // $800F: LoadData unless wParam is this window's own handle.
    bool WindowMessage(int Msg, qintptr WParam, qintptr LParam, qintptr &Result) override;
    // The navigator stays at x = 5.
    void resizeEvent(QResizeEvent *event) override;
    // Key presses in the grid go to grKeyPress.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void JqnFormAfterCreate();
    void memDataChanged();
    void RecordCount();

    // Counts how often mem was opened, closed or read anew: a record remembered before a
    // reload is the same record afterwards only while the count is unchanged.
    int FMemGeneration = 0;
    std::unique_ptr<TBrowserEreignisse> FEreignisse;
    TBrowserRahmen FRahmen;
};
