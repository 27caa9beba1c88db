#pragma once

#include "FbDataSet.h"
#include "FbQuery.h"
#include "FbTransaction.h"
#include "ParBindung.h"
#include "TDateTime.h"
#include "dFormF2.h"

class QTabWidget;
class TvzkTacho;

// The base of settings dialogs whose values belong to one user (AdrId, a QJ_ADR row of kind
// "B") or, with AdrId 0, to all users (rows of QJ_ADR_PAR with ADR_ID NULL). Controls are
// bound by name as in Td_ParGlobal (ED_<KEY>, CLIENT_<KEY> per workstation) and by XX_<KEY>
// for values stored scrambled with the key as scrambling key; the classes of ParBindung.h
// with colour combo boxes and without labels. New rows start at GueltigAb (VON) with BIS NULL;
// the row of a key is the user's (or all users') one, whatever its period.
//
// Saving reads every bound control first: an unsupported control, a value that cannot be
// stored or a value longer than the column (a scrambled value takes two characters per
// character) keeps the dialog open and nothing is written; a failure while writing rolls back.
class Td_ParAdrGlobal : public Td_FormF2 {
    Q_OBJECT

public:
    explicit Td_ParAdrGlobal(QWidget *parent = nullptr);
    ~Td_ParAdrGlobal() override;

    QTabWidget *pc;
    FbTransaction trans;  // the form's transaction ("tr" is taken by QObject::tr)
    FbQuery qu;           // on trans
    FbDataSet dt;         // spare, for descendants
    TvzkTacho *tacho;     // for descendants
    FbDataSet dt_PAR;     // the row lookup

    // This workstation's computer name, upper-cased.
    QString ClientSuffix;
    // The user whose values are edited; 0 = the rows for all users.
    int AdrId = 0;
    // VON of new rows: 01.01.1990.
    TDateTime GueltigAb;

    // Stores every bound control, commits retaining and tells the main window that data
    // changed.
    virtual void Speichern();
    virtual void DoBeforeLoad();
    virtual void DoAfterLoad();
    virtual void DoAfterSave();
    // AdrId := the newest user; loads, shows the form without waiting, closes it, rolls back
    // retaining; true.
    virtual bool LadenZeigenSchliessen();

    // The dialog for AdrId, captioned Caption (+ " für Bearbeiter " + the user's short name
    // when AdrId is not 0). On "Speichern": stores, reloads the settings cache and the rights,
    // posts WM_SETTINGSCHANGED; true. Otherwise rolls back retaining; false.
    bool Execute(const QString &Caption, int AdrId);
    // Puts the stored values of AdrId into the bound controls.
    void Laden();
    // Updates the row of Key (upper-cased) for AdrId, or inserts one; in trans, not committed.
    void SetPar(const QString &Key, const QString &Value);
    // Opens dt_PAR on the row of Key for AdrId; true when there is one.
    bool FindPar(const QString &Key);
    // The key a control is stored under; empty for a control that is not bound.
    QString ParKey(const QObject *Control) const;
    // Every bound control with its key and the value to store (scrambled for XX_); raises
    // before anything is written (see the class comment).
    QList<TParWert> ParWerte();

protected:
    bool CloseQuery() override;
};
