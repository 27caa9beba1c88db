#pragma once

#include "TDateTime.h"
#include "dFormF2.h"

class TDateEdit;

// The dialog that asks for one date under a caption of the caller's. "Speichern" (F2) closes
// it only with a date in the field; "Abbruch" always closes it.
class Tam_EingabeDatum : public Td_FormF2 {
    Q_OBJECT
public:
    Tam_EingabeDatum();

    // Shows the dialog with Caption and Date; on "Speichern" Date becomes the field's date and
    // the result is true, otherwise Date stays and the result is false.
    bool AskDatum(const QString &Caption, TDateTime &Date);

    // Only widens ed_Datum to hold "01.01.2018" with its button; the button bar stays.
    void ResizeButtons() override;

    TDateEdit *ed_Datum;

protected:
    // Cancel closes; "Speichern" without a date puts the focus into the field and stays.
    bool CloseQuery() override;
};

// The one dialog, made on first use.
Tam_EingabeDatum *am_EingabeDatum();
