#pragma once

#include "TDateTime.h"
#include "dFormF2.h"

class QLabel;
class TDateEdit;

// The modal dialog "Zeitraum festlegen": a from-date and a to-date. "Speichern" (F2) closes it
// only with a from-date that lies strictly before the to-date; "Abbruch" always closes it.
class Tvz7EingabeVonBis : public Td_FormF2 {
    Q_OBJECT
public:
    Tvz7EingabeVonBis();

    // Shows the dialog at the mouse position with Von and Bis, the focus in ed_Von; on "Speichern" writes both back
    // and returns true, otherwise leaves them alone.
    bool ExecuteVonBis(TDateTime &Von, TDateTime &Bis);

    QLabel *lb_Von;
    QLabel *lb_Bis;
    TDateEdit *ed_Von;
    TDateEdit *ed_Bis;

protected:
    // Cancel closes; else an empty from-date ("Es muss ein Wert eingegeben werden.") or one not
    // before the to-date ("Es muss ein gültiger Zeitraum eingegeben werden.") keeps it open.
    bool CloseQuery() override;
    // The first showing places the dialog at the mouse too.
    void JqnFormCreate() override;
};

// The one instance of the dialog, made on first use.
Tvz7EingabeVonBis *EingabeVonBis();
