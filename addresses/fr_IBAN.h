#pragma once

#include "JqnFrame.h"

class FbDataSource;
class FbQuery;
class FbRowBuffer;
class QGroupBox;
class QLineEdit;
class QPushButton;
class TRadioGroup;
class TvzkKeyComboBox;

// The SEPA bank data of the address being edited: BIC, IBAN (German or other format), the
// mandate date, the creditor identifier and the mandate reference, which the chosen mode may
// build from the person account. "Berechne Deutsche IBAN" derives IBAN and BIC from bank
// code and account number without overwriting what is there.
class Tfr_IBAN : public TjqnFrame {
    Q_OBJECT

public:
    Tfr_IBAN(QWidget *Panel, FbDataSource *DataSource, FbRowBuffer &DataSet);

    QLineEdit *ed_BIC, *ed_IBAN, *ed_MANDATDATUM, *ed_GLAEUBIGERID, *ed_MANDATSREFERENZ;
    QPushButton *bb_BerechneIBAN, *bb_D;
    TRadioGroup *rg_IBANFormat;  // "deutsch", "andere"; Tag 99
    TvzkKeyComboBox *cb_MandatsreferenzModus;
    QGroupBox *gb_GlaeubigerID;

    void ShowGlaeubigerID(bool Flag);
    // After a record is loaded: the format by the IBAN's country, and the masks.
    void InitIBANFormat();
    // Applies the mandate-reference mode to the record.
    void UpdateMandatsreferenz();
    // Writes the chosen mode as the global parameter when it changed, through Query's
    // transaction (committed with the address).
    void SaveMandatsreferenzModus(FbQuery &Query);
    // "Berechne Deutsche IBAN".
    void BerechneIBAN();

private:
    void SetIBANMaske();
    QString Feld(const char *Name) const;
    void Schreibe(const char *Name, const QString &Wert);

    FbDataSource *FDataSource;
    FbRowBuffer &FDataSet;
    bool FGlaeubigerIDSichtbar = false;
};
