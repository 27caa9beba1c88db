#pragma once

// The entitlement dialog of the holiday window: one QJ_MITURLAUB row, read through a read-only
// transaction and saved on "Speichern" as one action.

#include "AnwesenheitDienst.h"
#include "FbTransaction.h"
#include "TDateTime.h"
#include "dFormF2.h"

class TjqnEdit;

class Tam_MitUrlaubEingabe : public Td_FormF2 {
    Q_OBJECT
public:
    explicit Tam_MitUrlaubEingabe(QWidget *parent = nullptr);

    TjqnEdit *ed_JAHR, *ed_Urlaub, *ed_ALTERURLAUB, *ed_ZEITKONTO;
    FbTransaction trans;

    // Edits row Id; false when it does not exist or the dialog is cancelled.
    bool Bearbeiten(int Id);
    // A new row of MitId with the proposed year; its id, or 0.
    int Anlegen(int MitId);
    // The year a new row proposes: the staff member's latest year + 1, else the working date's.
    int VorschlagJahr(int MitId);
    // The checks of "Speichern" (message and focus on failure), then the row written.
    bool PruefenUndSpeichern();

protected:
    bool CloseQuery() override;

private:
    AnwesenheitDienst::TUrlaubsanspruch FAnspruch;  // as read
};

Tam_MitUrlaubEingabe &am_MitUrlaubEingabe();
