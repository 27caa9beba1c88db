#pragma once

// Part of the unit dParGlobal (included by dParGlobal.h): the dialog of one dated value.

#include "TDateTime.h"
#include "dFormF2.h"

class QGroupBox;
class TDateEdit;
class TvzkKeyComboBox;

// Asks a dated integer parameter (QJ_PARHIS) of one kind: the value from the kind's pick list
// and the date from which it holds. "Speichern" needs a date ("Das Feld Der Parameter gilt
// ab muss ausgefüllt werden."); "Abbruch" and the close box always close.
class Td_ParHis_EingabeIntWert : public Td_FormF2 {
    Q_OBJECT

public:
    Td_ParHis_EingabeIntWert();
    ~Td_ParHis_EingabeIntWert() override;

    QGroupBox *gb_IntWert;
    TvzkKeyComboBox *cb_IntWert;
    QGroupBox *gb_Von;
    TDateEdit *ed_Von;
    int Art = 0;  // the kind being edited

    // Shows the value Wert from Von on; on "Speichern" stores the chosen value from the
    // entered date as one action of the settings service and returns the row's id, else 0.
    // Kind 1 offers the children's meal-money modes, kind 2 the staff modes; any other kind
    // raises the internal error "Not Assigned".
    int EditWert(int Art, TDateTime Von, int Wert);
    // The same for a new value: the first mode chosen, the date as shown last.
    int NeuerWert(int Art);

protected:
    bool CloseQuery() override;

private:
    void Fuellen(int Art);
    int Ausfuehren();
};

// The dialog, created on first use.
Td_ParHis_EingabeIntWert &d_ParHis_EingabeIntWert();
