#pragma once

#include "FormTransaction.h"
#include "dFormF2.h"

class QLineEdit;
class TvzkKeyComboBox;

// The customer's entry mask for new addresses of kind "S": company, names, a street of the
// district list with house number, postcode and town, and one address group. Postcode, town,
// district and group keep their last values from one entry to the next. The address is
// made in dt and saved through the address service.
class Tam_AdressenEingabeZelkInitiative : public Td_FormF2, public TFormTransaction {
    Q_OBJECT

public:
    explicit Tam_AdressenEingabeZelkInitiative(QWidget *parent = nullptr);
    ~Tam_AdressenEingabeZelkInitiative() override;

    QLineEdit *ed_Kurz, *ed_Nam, *ed_Vor, *ed_HN, *ed_PLZ, *ed_Ort;
    TvzkKeyComboBox *cb_Bezirk, *cb_Adressgruppe;

    // The new address's id; 0 when cancelled.
    int NeueAdresse();
    // Saves the address made on "OK" and its group membership as one action; its id.
    int Speichern();

protected:
    // "OK": the required fields, then the address made and checked by the address service;
    // a refusal keeps the mask open with what was typed.
    bool CloseQuery() override;

private:
    void FuelleCombos();
    // The new address in dt from the mask, not yet written.
    void Vorbereiten();
};

Tam_AdressenEingabeZelkInitiative &am_AdressenEingabeZelkInitiative();
