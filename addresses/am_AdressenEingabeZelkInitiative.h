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
    // Saves the address and its group membership as one action; its id.
    int Speichern();

protected:
    bool CloseQuery() override;

private:
    void FuelleCombos();
};

Tam_AdressenEingabeZelkInitiative &am_AdressenEingabeZelkInitiative();
