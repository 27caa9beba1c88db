#pragma once

#include "FbQuery.h"
#include "dListBrowser.h"
#include "vz7_fib.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

class FbGridView;
class QMenu;
class QPushButton;
class QTabWidget;
class QTimer;
class QToolButton;
class TcxListenContainer;
class TjqnMemTable;
class TvzkNavigator;
class TvzkTacho;

// The list window on the banded grid, from which the program's list windows derive: a
// maximised MDI child with a banded grid on the left and a tab control on the right (the
// descendant's detail pane), a filter panel over both that descendants fill, incremental
// search on a timer, record count and footer count, the saved layout, column lists, print and
// workbook export of the grid, the statement to the clipboard, the internal record display,
// read-only mode and the back action.
//
// A descendant declares Q_OBJECT (its class name is the section of its layout) and supplies
// OpenData: it composes its statement (GetSuchBedingung, ShowRecordId and its filters, each
// value a parameter in SqlWerte) and opens dt through OpenListe. Usually also InitBrowser
// (filter controls), DoAfterScrollDelayed (the detail pane), AutoColumns false when it
// designs its columns, and the handlers of the edit actions it shows. Descendants add their
// filter controls to pa_Filter and their pages to pc in their own constructor.
//
// dt reads in a read-only read-committed transaction (trans) of the program's connection.
// The first load is the Refresh after creation; until then loads are skipped (InitRunning).
// Typing searches with the characters above the blank (the blank runs SpaceKey);
// DISTINCT and EXECUTE BLOCK statements are counted on the client.
class Td_cxBrowserY : public Td_ListBrowser {
    Q_OBJECT

public:
    explicit Td_cxBrowserY(QWidget *parent = nullptr);
    // The layout is saved.
    ~Td_cxBrowserY() override;

    // --- Data -----------------------------------------------------------------------------
    FbQuery qu;  // single statements on trans

    // --- Components -----------------------------------------------------------------------
    QFrame *pa_FilterGrund;  // top, at least 58 high, as high as its boxes need
    QSplitter *SplitterFilter;
    QFrame *pa_Filter;        // the descendant's filter controls
    QFrame *pa_FilterRechts;  // right, width 20
    QFrame *pa_Nav;  // height 24, at the top or bottom of pa_Left (NavPosition)
    QToolButton *bb_FilterVisible;  // ax_SucheLoeschen
    QFrame *pa_NavR;
    TvzkNavigator *nav;
    QFrame *pa_LeftGrSB;  // the grid and below it sb
    FbGridView *gr;  // the grid; gv is the same view (the banded view of the grid)
    FbGridView *gv;
    QTabWidget *pc;    // owner-drawn tabs (pcDrawTab)
    QFrame *pa_Button;  // height 25, hidden unless ButtonReiheSichtbar
    QPushButton *bb_Del;
    QPushButton *bb_Kopie;
    QPushButton *bb_Neu;
    QPushButton *bb_Edit;
    QMenu *pugr;
    QStringList sl_Kopie;  // for descendants
    QTimer *BrowserSkipTimer;
    QTimer *SuchStringTimer;
    TjqnMemTable *ma;  // maID ("ID"), maKURZ ("KURZ", 30)
    TcxListenContainer *cxListenContainer;  // one list "Standardanzeige"
    TvzkTacho *tacho;
    TjqnMemTable *mpc;  // the tab settings: "Name" (60), "Visible", "Konfigurierbar"

    // --- Actions (category "dcxBrowserY"; the four edit actions "Edit", invisible) -------
    QAction *ax_SQLToClipboard;
    QAction *ax_Neu;
    QAction *ax_Edit;
    QAction *ax_Kopie;
    QAction *ax_Del;
    QAction *ax_AnsichtDrucken;
    QAction *ax_AnsichtNavOben;
    QAction *ax_XLSExport;
    QAction *ax_Suchmodus;
    QAction *ax_SpaltenAnzeige;
    QAction *ax_FilterAnzeigeEinAus;  // in the pop-up's "Einstellungen"
    QAction *ax_SucheLoeschen;        // the red X beside the navigator: the search text goes
    QAction *ax_RefreshAll;
    QAction *ax_PCeinstellen;

    // --- Fields ---------------------------------------------------------------------------
    bool NurLesen = false;      // read-only: the edit actions are disabled
    int ShowRecordId = 0;       // not 0: OpenData loads only this record
    std::uint8_t SuchModus = 1; // 0: the field contains the text; 1: it starts with it
    int SkipInterval = 100;     // ms the cursor rests before DoAfterScrollDelayed
    int SuchInterval = 600;     // ms after the last key before the search loads
    bool InitRunning = true;    // LoadData does nothing meanwhile
    double LongestLoad = 0;     // the longest load so far, in days; only grows
    bool TimersEnabled = true;  // scrolling and typing start their timers
    bool TabsConfigurable = false;
    bool LoadSuppressed = false;
    // The values of the conditions composed for the next open of dt: GetSuchBedingung and the
    // descendant's filters register theirs (SqlWerte.Platzhalter), OpenData opens with
    // OpenListe. Emptied before every load.
    TSqlWerte SqlWerte;

    // Where the list windows show their navigation bar: 0 not yet read, 1 at the top, 2 at
    // the bottom. Shared by all list windows; kept in section "dcxBrowser".
    static inline int NavPosition = 0;

    // The wait text of loads once a load took longer than a second.
    static QString BitteWartenText() { return QStringLiteral("Bitte warten. Die Daten werden vom Server geholt."); }

    // --- Virtual operations ---------------------------------------------------------------
    // True: the columns are made anew from dt's fields at every open.
    virtual bool AutoColumns();
    // The title of the printed grid; the caption.
    virtual void GetDruckTitel(QString &Text);
    // The caption of the grid's band; the caption.
    virtual void GetBandCaption(QString &Text);
    // The documents folder + "Export_" + the file-safe caption + ".xlsx".
    virtual void GetExportFileName(QString &FileName);
    // The cursor rested SkipInterval ms after a move; nothing here.
    virtual void DoAfterScrollDelayed() {}
    // Before every full load; nothing here.
    virtual void InitBrowser() {}
    // Composes the statement and opens dt; nothing here.
    virtual void OpenData() {}
    // The space bar in the grid; nothing here.
    virtual void SpaceKey() {}
    // Re-arranges pa_Nav, pa_Button and pa_Filter after a font-size change.
    void ResizeButtons() override;
    // Refresh, then whether dt's fields are all typed by their columns: always, since the
    // data layer has no untyped string fields (descendants may check more).
    virtual bool RefreshAndCheckFields();
    // When dt is open: reopened with every record fetched, then on "ID" = Id, else on the
    // record it was on, else the detail pane redrawn.
    virtual void Relocate(int Id);

    // --- Operations -----------------------------------------------------------------------
    // The full reload: InitBrowser and LoadData, inside the wait window once a load took
    // longer than a second. ax_SQLToClipboard and ax_InterneAnzeige show in administrator
    // mode only.
    void Refresh() final;
    // OpenData unless InitRunning or LoadSuppressed, inside the wait window with the longest
    // load time once a load took longer than a second. A failure passes on; the load time is
    // then not kept.
    void LoadData() final;
    void SetNurLesen(bool Flag);
    // Only this record (0: every record) from now on; loads.
    void ShowRecord(int RecordId);
    void SetLoadSuppressed(bool Flag) { LoadSuppressed = Flag; }
    void SetTabsConfigurable(bool Flag);
    // The condition of the search text on FieldName, followed by a blank; empty without
    // search text. The text is the parameter :SUCHTEXT, registered in SqlWerte, so it is
    // searched for as typed, quotes included.
    QString GetSuchBedingung(const QString &FieldName);
    // OpenSQL of dt with the values of SqlWerte bound.
    void OpenListe(const QString &SQL);
    // The first column of gv bound to a field named FieldName (trimmed, any case); -1.
    int ColumnIndexOfField(const QString &FieldName) const;
    // A count summary under Column; the footer shown.
    void SetFooterCount(int Column);
    // The column's filter lists years rather than single values. The grid has no filter
    // drop-downs yet: the column is only marked (JahresFilterSpalten).
    void SetColumnFilter(int Column);
    const QSet<int> &JahresFilterSpalten() const { return FJahresFilterSpalten; }
    // ma reopened with one row per row of gv in shown order: maID column 0, maKURZ the text
    // of column 1; rows whose column 0 is 0 left out.
    void CopyViewToMemTable();

    // --- Handlers (public for the main window and the tests) ------------------------------
    // A typed character: Backspace, the blank (SpaceKey) and characters above it.
    void grKeyPress(QChar Key);
    // Reload on the same record; ShowRecordId := 0.
    void navRefreshClick();
    // The activation: maximised, the navigation bar where NavPosition says, the grid focused.
    void JqnFormActivate() override;

protected:
    // The record dialog of a descendant's table, behind the edit actions.
    struct Satzdialog {
        std::function<int()> Neu;                // the new record's id; 0: cancelled
        std::function<bool(int Id)> Bearbeiten;  // true when saved
        std::function<int(int Id)> Kopie;        // the copy's id; 0: cancelled
        std::function<void(int Id)> Loeschen;    // the feature service's delete, one action
    };
    // Shows the four edit actions and runs them on dt's current row (its "ID"):
    // a dialog that saved hands its record's id to Nachher; "Löschen" asks "Soll der
    // Datensatz gelöscht werden ?", deletes the row through Dialog.Loeschen and reloads.
    void SatzAktionen(Satzdialog Dialog, std::function<void(int Id)> Nachher);

    bool eventFilter(QObject *Watched, QEvent *Event) override;
    void keyPressEvent(QKeyEvent *Event) override;
    void resizeEvent(QResizeEvent *Event) override;

    // After creation: column lists, layout, edit-button row, band caption, font size, Refresh.
    void JqnFormAfterCreate() override;
    void pcChange();
    // A changed search text loads SuchInterval ms after the last key.
    void SuchTextGeaendert() override;
    // The columns made from dt's fields (AutoColumns), the record count, the detail pane.
    void dtAfterOpen() override;
    // BrowserSkipTimer restarted while TimersEnabled.
    void dtAfterScroll() override;
    void PARBeforeLaden() override;
    void PARLaden() override;
    void PARSpeichern() override;

private:
    class PageControl;

    void BuildActions();
    void BuildControls();
    void BuildPopup();
    // Aktion in the category Category.
    QAction *NewAction(const char *Name, const QString &Caption, std::function<void()> Execute,
                       const QString &Category = QStringLiteral("dcxBrowserY"));
    // Runs Work directly or, once a load took longer than a second, in the wait window; the
    // time it took raises LongestLoad.
    void Timed(const QString &WaitText, const std::function<void()> &Work);

    void SuchStringTimerTimer();
    void SetNavPosition(int Position);

    void cxListenContainerAfterLoad();
    // The layout saved; never throws (the form is going).
    void JqnFormDestroy() noexcept;

    void ax_AnsichtDruckenExecute();
    void ax_XLSExportExecute();
    void ax_SuchmodusExecute();
    // The typed search text is emptied and the list reloads; the filter bar stays.
    void SucheLoeschen();
    void ax_SpaltenAnzeigeExecute();
    void ax_RefreshAllExecute();
    void ax_PCeinstellenExecute();

    QSet<int> FJahresFilterSpalten;
};
