#pragma once

#include "FormTransaction.h"
#include "dFormF2.h"

class QLineEdit;
class QTabWidget;
class Tam_frAdressGruppenEingabe;
class TvzkDBKeyComboBox;

// A short input of one address (name, salutation, postal address, contact, birthday,
// groups) in dt: "Speichern" needs a short name and saves through the address service as one
// action; a new address is written first then.
class Tam_AdressenEingabeKlein : public Td_FormF2, public TFormTransaction {
    Q_OBJECT

public:
    explicit Tam_AdressenEingabeKlein(QWidget *parent = nullptr);
    ~Tam_AdressenEingabeKlein() override;

    QTabWidget *pc;
    QWidget *pc_AdrGrp;
    QLineEdit *ed_Kurz;
    TvzkDBKeyComboBox *cb_Geschlecht;
    Tam_frAdressGruppenEingabe *Gruppen = nullptr;

    // True when saved.
    bool EditAdresse(int AdrID);
    // A new address of kind Art with the caption Caption and short name Kurz; its id when
    // saved (Kurz := the saved short name), else 0 (Kurz emptied).
    int NeueAdresse(const QString &Caption, const QString &Art, QString &Kurz);

protected:
    bool CloseQuery() override;

private:
    QLineEdit *Feld(QWidget *Page, const QString &Caption, const char *Field);
};

Tam_AdressenEingabeKlein &am_AdressenEingabeKlein();
