#pragma once

#include "dFormF2.h"

class QLineEdit;
class QSpinBox;
class TjqnEdit;
class TvzkKeyComboBox;

// One amount entered for each month of a year (months on or before the account's closing date
// are left out).
class Tam_kubKassenbuchEingabe12x : public Td_FormF2 {
    Q_OBJECT

public:
    explicit Tam_kubKassenbuchEingabe12x(QWidget *parent = nullptr);
    ~Tam_kubKassenbuchEingabe12x() override;

    QSpinBox *bb_Datum;  // the year
    TjqnEdit *ed_Betrag;
    TvzkKeyComboBox *cb_Kategorie;
    TvzkKeyComboBox *cb_Kostenstelle;
    QLineEdit *ed_Beleg;
    QLineEdit *ed_Kurz;

    // True when the entries were made.
    bool Execute(int KubID);
};

Tam_kubKassenbuchEingabe12x &am_kubKassenbuchEingabe12x();
void FreeAm_kubKassenbuchEingabe12x();
