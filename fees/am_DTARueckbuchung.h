#pragma once

#include "TDateTime.h"
#include "dFormFIB.h"

class QCheckBox;
class QGroupBox;
class QLineEdit;
class TjqnEdit;
class TvzkDatumButton;
class TvzkKeyComboBox;

// "Rückbuchung": a direct debit of a payment run that came back from the bank, for one payer of
// the run, chosen among the payer lines not yet returned. The form shows the payer's total and
// purpose, the handling fee with its text, the
// month whose month row takes the fee, and whether the payer leaves the run; "Speichern" hands
// the booking to RueckbuchungDienst as one write action. The fee, its text, the month and the
// check box are remembered per user.
class Tam_DTARueckbuchung : public Td_FormFIB {
    Q_OBJECT

public:
    explicit Tam_DTARueckbuchung(QWidget *parent = nullptr);
    ~Tam_DTARueckbuchung() override;

    QGroupBox *gb_Lastschrift;    // "Lastschrift"
    TvzkKeyComboBox *cb_Lastschrift;  // the payer lines of the runs not yet returned
    QGroupBox *gb_BeiLisE;        // "Der folgende Wert soll zurückgebucht werden"
    TjqnEdit *ed_Betrag;          // the payer's total in the run, read-only
    QLineEdit *ed_BezBetrag;      // the payer line's two purpose lines
    QGroupBox *gb_Gebuehr;        // "Es fällt die folgende Bearbeitungsgebühr an"
    TjqnEdit *ed_Gebuehr;         // 4,50 by default; 0: none
    QLineEdit *ed_BezGebuehr;     // "Bearbeitungsgebühr"
    QGroupBox *gb_Datum;          // "Die Rückbuchung soll auf den folgenden Monat gebucht werden"
    TvzkDatumButton *bb_Datum;    // a month
    QCheckBox *cx_DTAEintragDelete;  // "Die Position aus dem Lauf entfernen"

    // Shows the return of payer ZahlerID in run DtaID, or with 0 the form for a payer line to
    // choose; true when it was booked. False with one line saying why, without the form, when
    // the payer has no items in the run or there is no payer line to choose.
    bool Execute(int DtaID = 0, int ZahlerID = 0);
    // Books the return of payer ZahlerID in run DtaID on the month of Monat with the form's
    // fee, fee text and check box, without showing the form. A payer without items in the run
    // and a refusal are shown as a message. True when it was booked.
    bool RueckbuchungBuchen(int DtaID, int ZahlerID, TDateTime Monat);

protected:
    // Abbruch ends the reading; Speichern books the return and closes only when it was booked.
    bool CloseQuery() override;
    // The base's font size, then the month button and the form grown to their content in it.
    void JqnFormAfterCreate() override;

private:
    bool Laden(int DtaID, int ZahlerID);
    // The booking with the current control values; false when refused (the message shown, the
    // focus on the field concerned).
    bool Buchen();

    int FDtaID = 0;
    int FZahlerID = 0;
};

// The form, created on first use (owner: the application).
Tam_DTARueckbuchung &am_DTARueckbuchung();
// Frees the form; the next am_DTARueckbuchung() creates it anew.
void FreeAm_DTARueckbuchung();
