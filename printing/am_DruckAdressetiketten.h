#pragma once

#include "dDruckTextWizard.h"

class FbDataSet;

// Address labels: the addresses of a data set on A4 sheets of 3 by 7 labels (63.5 x 38.1 mm),
// each with the lines AN1, AN2, AN3, STR, an empty line and, in bold, PLZ and ORT; the
// standard header on every sheet, no footer.
class Tam_DruckAdressetiketten : public Td_DruckTextWizard {
    Q_OBJECT

public:
    explicit Tam_DruckAdressetiketten(QWidget *parent = nullptr);
    ~Tam_DruckAdressetiketten() override;

    // The label layout in millimetres.
    double RandOben = 15.9;
    double RandLinks = 7.2;
    double AbstandHorizontal = 2.54;
    double AbstandVertikal = 0.0;
    double EtikettHoehe = 38.1;
    double EtikettBreite = 63.5;
    int Spalten = 3;
    int Zeilen = 7;

    // One label per row of DataSet (fields AN1, AN2, AN3, STR, PLZ, ORT) into the preview;
    // the data set is forgotten afterwards, also when printing fails.
    void Print(FbDataSet &DataSet);

    // Sets the layout above; true.
    bool CanPrint() override;
    void DoPrint(ReportWriter &Report) override;
    // Nothing.
    void DoPrintFooter(ReportWriter &Report) override;

private:
    FbDataSet *FDataSet = nullptr;
};

// The single instance (owner the application), created on first use.
Tam_DruckAdressetiketten &am_DruckAdressetiketten();
