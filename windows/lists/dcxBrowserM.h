#pragma once

#include "TStringObjList.h"
#include "dListBrowser.h"
#include "jqn_MemData.h"

class FbGridView;
class QKeyEvent;
class QMenu;
class QTabWidget;
class QWidget;
class TvzkNavigator;

// A list window whose grid shows a memory table instead of a statement: a descendant fills
// mem in LoadData (which runs after creation, on every activation, on the refresh button and
// on the reload message) and shows the list ListIndex in SelectList. Typing into the grid only
// collects SuchText; a descendant may use it in LoadData. The data source ds shows mem (dt
// stays closed); tr is there for the descendant's statements.
//
// The grid's columns are made from mem's fields (captions, widths and visibility as the
// memory table gives them) every time mem opens, with a count under the first visible one;
// status panel 1 shows mem's record count as rows come and go.
// The window is a maximised MDI child; the panel widths ("pa_Left", "pa_Right") are kept in
// the section of its class. A descendant class declares Q_OBJECT.
class Td_cxBrowserM : public Td_ListBrowser {
    Q_OBJECT

public:
    explicit Td_cxBrowserM(QWidget *parent = nullptr);
    // Stores the layout and closes the window's memory tables; a failure is only logged.
    ~Td_cxBrowserM() override;

    // --- Components ------------------------------------------------------------------------
    QTabWidget *pc;
    QWidget *pa_Nav;          // above the grid
    QWidget *pa_NavR;
    TvzkNavigator *nav;       // on ds; its refresh runs navRefreshClick
    FbGridView *gr;           // read-only; gv is the same view
    FbGridView *gv;
    QWidget *pa_Top;          // invisible
    QMenu *pugr;              // the grid's context menu
    TjqnMemTable mem;
    TStringObjList sl_Kopie;

    // --- Fields ----------------------------------------------------------------------------
    bool NurLesen = false;
    int ListIndex = 0;         // which list the descendant shows
    bool AutoColumns = false;  // true from the first layout load on
    // True from creation on; descendants set it while they fill their controls and ignore
    // change events while it is true.
    bool Updating = true;

    // --- Virtual operations ----------------------------------------------------------------
    // Shows the list ListIndex; nothing here.
    virtual void SelectList() {}
    // Runs after mem opened and whenever its current record changed; nothing here.
    virtual void DataChanged() {}
    // LoadData, SelectList, true.
    virtual bool Run();
    // Maximised again, then LoadData.
    void JqnFormActivate() override;
    // mem in the internal record display.
    void ax_InterneAnzeigeExecute() override;

    // Read-only: the grid in the info colour and the navigator's edit buttons hidden.
    void SetNurLesen(bool Flag);
    // ListIndex := Index, then SelectList.
    void SetListIndex(int Index);

    // The navigator's refresh: ListIndex 0, LoadData, and back on the record it was on while
    // that record is still there.
    void navRefreshClick();
    // A key typed in the grid: Backspace takes the last character off SuchText, every other
    // character is appended upper-cased; then ShowSuchText. Nothing is reloaded.
    void grKeyPress(QKeyEvent *Event);

protected:
    void JqnFormAfterCreate() override;
    // Typing does not reload.
    void SuchTextGeaendert() override {}
    // mem's record count in status panel 1; empty while it is closed.
    void RecordCount() override;
    // AutoColumns from the first layout load on.
    void PARBeforeLaden() override;
    // The navigator stays at x = 5.
    void resizeEvent(QResizeEvent *event) override;
    // Key presses in the grid go to grKeyPress.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void memDataChanged();

    // Counts how often mem was opened, closed or read anew: a record remembered before a
    // reload is the same record afterwards only while the count is unchanged.
    int FMemGeneration = 0;
};
