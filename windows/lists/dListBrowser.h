#pragma once

#include "FbDataSet.h"
#include "FbRowListener.h"
#include "FbTransaction.h"
#include "JqnForm.h"
#include "ListWindowCore.h"

#include <QColor>
#include <QString>

#include <functional>
#include <memory>

class FbDataSource;
class QAction;
class QFrame;
class QLabel;
class QSplitter;
class QToolBar;
class QToolButton;
class TvzkParameter;

// The data set of a list: while NurLesen is set it takes no changes, so the controls bound to
// it stay read-only too. Only the plain-grid list, whose records are changed in the window,
// sets it.
class TListDataSet : public FbDataSet {
public:
    using FbDataSet::FbDataSet;
    bool NurLesen = false;
    bool canModify() const override { return !NurLesen && FbDataSet::canModify(); }
};

// Hears a row store for a window and passes what happened to the window's handlers (each
// only when set): Opened once the store opened (once per open, with its first rows there),
// DataChanged after the store opened, closed or was read anew, AfterScroll
// after another record became current, RowsInserted after records came into it (fetched,
// added), RowsRemoved after records left it (deleted, an insert cancelled), StateChanged,
// BeforePost and AfterPost. Register it after the grid that shows the store, so that the grid
// has taken the new rows when the window's handlers run. A store that goes first is
// forgotten.
class TBrowserEreignisse : public FbRowListener {
public:
    explicit TBrowserEreignisse(FbRowBuffer &Store);
    ~TBrowserEreignisse();
    TBrowserEreignisse(const TBrowserEreignisse &) = delete;
    TBrowserEreignisse &operator=(const TBrowserEreignisse &) = delete;

    std::function<void()> Opened, DataChanged, AfterScroll, RowsInserted, RowsRemoved, StateChanged, BeforePost,
        AfterPost;

private:
    void storeGoing() override { FStore = nullptr; }
    void opened() override;
    void dataChanged() override;
    void afterScroll() override;
    void rowsInserted(int, int) override;
    void rowsRemoved(int, int) override;
    void stateChanged() override;
    void beforePost() override;
    void afterPost() override;

    FbRowBuffer *FStore;
};

// What makes a list window of its kind; each variant passes its own to the base.
struct TListArt {
    const char *Name;                                      // the form's object name
    FbAccess Zugriff = FbAccess::ReadOnly;                 // of trans (read committed)
    TZaehlRegel Zaehlregel = TZaehlRegel::Distinct;        // RecordCount's rule
    TSuchEingabe SuchEingabe = TSuchEingabe::UeberBlank;   // which typed characters search
    QString ZurueckText = QStringLiteral("Anfang");        // the caption of ax_Zurueck
    int BackMessage = WM_BACKTOSTART;                      // what ax_Zurueck posts to the main
    qintptr BackWParam = 0;                                // window, with this wParam
    int KnopfBreite = 0;                                   // tb_Zurueck's least width; 0: its text's
    int RechtsBreite = 424;                                // pa_Right's width
};

// The base of the program's list windows (the plain grid, the browse panel, the search term,
// the memory table and the banded grid). It builds the frame: the tool bar tb with the back
// action as tb_Zurueck, Splitter1 between the list's panel pa_Left and the detail panel
// pa_Right (which keeps its width when the window is resized) and the status bar sb (panel 0
// the search text, panel 1 the record count). It owns the list: the data set dt in the
// window's read-committed transaction trans and the data source ds on it; views that show a
// store let go of it when it goes, so nothing is taken down by hand.
//
// For every list it does: the typed search (SuchTaste, under the variant's typing rule), the
// record count (under the variant's count rule), the reload message ($800F: Refresh unless
// the window itself asked for it) and the button message ($8023: ResizeButtons), Refresh and
// LoadData, the font size (ApplyFontSize), the back action ax_Zurueck and the internal record
// display ax_InterneAnzeige, the layout component PAR (TagInclusive 99, position not kept;
// "pa_Left" and "pa_Right" in the section of the window's class) and the activation in an MDI
// area.
//
// A variant builds its grid on ds into pa_Left, then calls ListeHoeren; it saves the layout
// in its destructor (PAR->SpeichernOhneFehler), where its own keys are still whole, and runs
// its steps after creation in JqnFormAfterCreate. A descendant class declares Q_OBJECT.
class Td_ListBrowser : public TJqnForm {
    Q_OBJECT

public:
    ~Td_ListBrowser() override;

    // --- Components ------------------------------------------------------------------------
    QToolBar *tb;
    QSplitter *Splitter1;
    QFrame *pa_Left;
    QFrame *pa_Right;
    TListStatusBar *sb;   // panels 100, 100, 592: search text, record count
    TvzkParameter *PAR;
    FbTransaction trans;  // "tr" is taken by QObject::tr; on the program's connection
    TListDataSet dt;      // the list (the memory-table list shows mem instead and leaves dt closed)
    FbDataSource *ds;

    QAction *ax_Zurueck;         // "Anfang" ("Zurück"), hint "Zurück zum Startbildschirm"
    QAction *ax_InterneAnzeige;  // "Interne Datensatzanzeige"

    // --- Fields ----------------------------------------------------------------------------
    QString SuchText;  // typed in the list, upper case
    int BackMessage;   // what "Anfang" posts to the main window

    // --- Virtual operations ----------------------------------------------------------------
    // Opens the descendant's statement on dt; nothing here.
    virtual void LoadData() {}
    // The full reload; LoadData here.
    virtual void Refresh();
    // Re-arranges the window's button rows after a font-size change; nothing here.
    virtual void ResizeButtons() {}
    // Status panel 0 shows SuchText.
    virtual void ShowSuchText();
    // The activation: the hosting MDI sub-window is maximised again, then the form's
    // activation (TJqnForm::Activate).
    virtual void JqnFormActivate();
    // dt's current record in the internal record display.
    virtual void ax_InterneAnzeigeExecute();

    // With the font-size option on: the font size applied, then ResizeButtons.
    void ApplyFontSize();
    // "Anfang": BackMessage to the main window, when there is one.
    void ax_ZurueckExecute();

protected:
    Td_ListBrowser(const TListArt &Art, QWidget *parent);

    bool WindowMessage(int Msg, qintptr WParam, qintptr LParam, qintptr &Result) override;

    // The variant's steps once the window exists (TJqnForm::OnAfterCreate); the layout's
    // section is then fixed to the window's own class, so that it is the same when the window
    // is destroyed.
    virtual void JqnFormAfterCreate() = 0;

    // A character typed into the list, under the variant's typing rule: Backspace and every
    // character the rule takes change SuchText, then ShowSuchText and SuchTextGeaendert run.
    // The result says what the key was.
    TSuchTaste SuchTaste(QChar Key);
    // The search text changed: LoadData here.
    virtual void SuchTextGeaendert();

    // The window hears the list that ds shows from now on: Opened runs dtAfterOpen,
    // AfterScroll dtAfterScroll, RowsRemoved dtAfterDelete. Called once, after
    // the variant's grid is bound to ds; the variant may set the other handlers on the result.
    TBrowserEreignisse &ListeHoeren();
    // After the list opened: RecordCount here.
    virtual void dtAfterOpen();
    // After another record became current; nothing here.
    virtual void dtAfterScroll() {}
    // After records left the list: RecordCount here.
    virtual void dtAfterDelete();
    // dt's record count under the variant's rule in status panel 1; "Interne
    // Datensatzanzeige" enabled only when it is above 0.
    virtual void RecordCount();

    // PAR's handlers: before loading nothing here; loading and saving keep "pa_Left" and
    // "pa_Right" (the panel widths; read with the current ones as defaults).
    virtual void PARBeforeLaden() {}
    virtual void PARLaden();
    virtual void PARSpeichern();

    // JqnFormActivate runs whenever the MDI sub-window that hosts the window becomes the
    // active one.
    void MdiAktivierungFolgen();

    // A named action of the window (its shortcut works while the focus is inside the window);
    // Execute, when given, runs guarded when it is triggered.
    QAction *Aktion(const char *Name, const QString &Caption, std::function<void()> Execute);
    // "SQLToClipboard" (hint "SQL-Anweisung ins Clipboard kopieren"): dt's statement to the
    // clipboard.
    QAction *SQLToClipboardAktion();
    // An empty panel named Name.
    static QFrame *Panel(QWidget *Parent, const char *Name);
    // A button (75 x 25, larger where its caption needs it) that shows and runs Action and follows
    // its enabled and visible state.
    static QToolButton *AktionsKnopf(QWidget *Parent, const char *Name, QAction *Action);
    // A search term set by the program: with a text the filter panel is hidden and the label
    // shows "Suchbegriff: " + Text; without, the filter panel shows and the label is emptied
    // and hidden.
    static void ZeigeSuchbegriff(QLabel *la_Suchbegriff, QWidget *pa_Filter, const QString &Text);
    // The grid colour of a list: the info colour (clInfoBk) while it is read-only, else the
    // window colour (clWindow).
    static QColor ListenFarbe(bool NurLesen);

private:
    void BaueRahmen(int KnopfBreite, int RechtsBreite);

    TZaehlRegel FZaehlregel;
    TSuchEingabe FSuchEingabe;
    qintptr FBackWParam;
    // After dt, so that it goes while dt is still there.
    std::unique_ptr<TBrowserEreignisse> FEreignisse;
};
