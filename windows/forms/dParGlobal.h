#pragma once

#include "FbDataSet.h"
#include "FbQuery.h"
#include "FbTransaction.h"
#include "ParBindung.h"
#include "dFormF2.h"
#include "dParGlobal_EingabeIntWert.h"

class FbDataSource;
class QFrame;
class QSplitter;
class QTabBar;
class QTabWidget;
class Tam_rvMinimal;
class TvzkBrowserPanel;
class TvzkTacho;

// The base of the settings dialogs of global parameters (QJ_PAR). A descendant only places
// named controls on pages it adds to pc:
// - a control named ED_<KEY> shows and stores the parameter <KEY> (stored upper-cased; it
//   loads only the row named exactly <KEY>, so the key part is written in upper case);
// - a control named CLIENT_<KEY> the parameter <KEY>_<computer name> of this workstation; on
//   loading it also takes the row <KEY> without the computer name (the row with it wins).
// Values by control class: ParBindung.h (labels included, colour combo boxes not).
//
// "Speichern" first reads every bound control: an unsupported control or a value that cannot
// be stored keeps the dialog open and nothing is written. Saving then writes every value in
// the form's own transaction, commits retaining and tells the main window that data changed;
// a failure while writing rolls back, so the parameters are never half saved. "Abbruch" rolls
// back.
//
// The page "Historie" (hidden unless a descendant shows it) edits dated parameters
// (QJ_PARHIS): one tab of tc_ParHis per kind, its kind as the tab's data.
class Td_ParGlobal : public Td_FormF2 {
    Q_OBJECT

public:
    explicit Td_ParGlobal(QWidget *parent = nullptr);

    QTabWidget *pc;
    QWidget *pc_ParHis;
    QTabBar *tc_ParHis;
    QFrame *pa_ParHis;
    QSplitter *Splitter_parhis;
    TvzkBrowserPanel *bp_ParHis;

    FbTransaction trans;  // the form's transaction ("tr" is taken by QObject::tr)
    FbQuery qu;           // on trans; what it stores is committed retaining at once
    FbDataSet dt;         // spare, for descendants
    TvzkTacho *tacho;     // for descendants
    FbDataSet dt_PAR;     // QJ_PAR rows
    FbDataSet dtParHis;   // QJ_PARHIS rows of the selected kind
    FbDataSource *dsParHis;

    // This workstation's computer name, upper-cased.
    QString ClientSuffix;
    Tam_rvMinimal *HistorieKarte;
    // The kind of the selected history tab; 0 = none.
    int ParHisArt = 0;

    // Stores every bound control (see the class comment).
    virtual void Speichern();
    // Hooks: after QJ_PAR is opened, before values go into the controls; after they are in
    // (and the first history tab is selected); after everything is stored, before the commit.
    virtual void DoBeforeLoad();
    virtual void DoAfterLoad();
    virtual void DoAfterSave();
    // Loads, shows the form without waiting, closes it and rolls back retaining; true.
    virtual bool LadenZeigenSchliessen();
    // Loads and shows the dialog modally. On "Speichern": stores, reloads the settings cache
    // and the rights, posts WM_SETTINGSCHANGED to the main window; true. Otherwise rolls back
    // retaining; false.
    virtual bool Execute();
    // The same without WM_SETTINGSCHANGED.
    virtual bool ExecuteOhneMeldung();

    // Puts the stored values into the bound controls (rows in name order; rows without a
    // control are skipped).
    void Laden();
    // Writes one parameter (Key upper-cased; an empty value as NULL) in trans, not committed.
    void SetPar(const QString &Key, const QString &Value);
    // Opens dt_PAR on the row of Key (compared upper-cased); true when there is one.
    bool FindPar(const QString &Key);
    // The key a control is stored under; empty for a control that is not bound.
    QString ParKey(const QObject *Control) const;
    // Every bound control in creation order with its key and value; raises for an unsupported
    // control or a value that cannot be stored, before anything is written.
    QList<TParWert> ParWerte();

protected:
    // "Speichern" closes only when every bound control can be stored.
    bool CloseQuery() override;

    void tc_ParHisChange();
    void bp_ParHisNewClick();
    void bp_ParHisEditClick();
    void bp_ParHisDeleteClick();
    // A new row without ID gets the next value of the generator QJ_PAR.
    void dt_PARBeforePost();

private:
    bool Ausfuehren(bool MitMeldung);
    void HistorieSchreiben();
    void HistorieNeuLaden(int Id);
};
