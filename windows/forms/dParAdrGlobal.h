#pragma once

#include "ParameterForm.h"
#include "TDateTime.h"

// The base of settings dialogs whose values belong to one user (AdrId, a QJ_ADR row of kind
// "B") or, with AdrId 0, to all users (rows of QJ_ADR_PAR with ADR_ID NULL): a parameter form
// (ParameterForm.h) whose store is QJ_ADR_PAR, binding ED_<KEY>, XX_<KEY> (stored scrambled; a
// scrambled value takes two characters per character) and CLIENT_<KEY> controls (colour combo
// boxes included, labels not). New rows start at GueltigAb (VON) with BIS NULL; the row of a
// key is the user's (or all users') one, whatever its period.
class Td_ParAdrGlobal : public TParameterForm {
    Q_OBJECT

public:
    explicit Td_ParAdrGlobal(QWidget *parent = nullptr);

    // The user whose values are edited; 0 = the rows for all users.
    int AdrId = 0;
    // VON of new rows: 01.01.1990.
    TDateTime GueltigAb;

    // AdrId := the newest user; loads, shows the form without waiting, closes it, ends the
    // reading; true.
    bool LadenZeigenSchliessen() override;

    // The dialog for AdrId, captioned Caption (+ " für Bearbeiter " + the user's short name
    // when AdrId is not 0). On "Speichern": stores, reloads the settings cache and the rights,
    // posts WM_SETTINGSCHANGED; true. Otherwise ends the reading; false.
    bool Execute(const QString &Caption, int AdrId);
    // Updates the row of Key (upper-cased) for AdrId as read, or inserts one; in Aktion.
    ParameterDienst::TGelesen SetPar(TSchreibAktion &Aktion, const QString &Key, const QString &Value,
                                     const ParameterDienst::TGelesen &Gelesen) override;

protected:
    // The store: nothing to open before DoBeforeLoad; the rows of AdrId are read through qu.
    void ParOeffnen() override;
    QList<TParZeile> ParZeilen() override;
};
