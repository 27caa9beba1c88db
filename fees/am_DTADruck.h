#pragma once

#include "dDruckText.h"

class QCheckBox;
class QLabel;
class QPushButton;
class TvzkKeyComboBox;

// "Kassenschnittstelle drucken": the protocol of a stored run, printed or previewed through the
// export of the finance system the run was made for (a run from before runs kept their system
// prints with the one configured now). From the menu the form offers the stored runs to choose.
class Tam_DTADruck : public Td_DruckText {
    Q_OBJECT

public:
    explicit Tam_DTADruck(QWidget *parent = nullptr);

    QLabel *lb_Lauf;
    TvzkKeyComboBox *cb_Lauf;     // the stored runs, shown when no run is given
    QCheckBox *cx_Feldnummern;    // "mit Infoma Feldnummern", for Infoma runs; kept per user
    QPushButton *bb_Export;       // "Exportieren": the Diamant files of a Diamant run

    // Prints or previews run DtaID; with 0 the user chooses the run (with no stored run one
    // line says so instead). True when the user printed or previewed.
    bool Execute(int DtaID);
    // The form set for run DtaID; with 0 the stored runs are offered, the newest chosen.
    void Vorbereiten(int DtaID);
    // The run and its finance-system code (TdmFast::FinanzwesenCode) the form prints.
    int DtaID() const { return FDtaID; }
    int Code() const { return FCode; }

    // Nothing is printed without a run.
    bool CanPrint() override;
    // Portrait for MICOS, landscape for Infoma, AllForOne, DATEV, Infoma 9200 and MPS/BTSN;
    // then Arial 10.
    void DoBeforePrint(ReportWriter &Report) override;
    // The protocol of the run's export; a line saying why when there is none.
    void DoPrint(ReportWriter &Report) override;

private:
    // The run DtaID with its code: the check box, the caption and the page orientation.
    void LaufWaehlen(int DtaID, int Code);

    int FDtaID = 0;
    int FCode = 0;
};

// The form, created on first use (owner: the application).
Tam_DTADruck &am_DTADruck();
// Frees the form; the next am_DTADruck() creates it anew.
void FreeAm_DTADruck();
