#pragma once

#include "dFormF2.h"

class TcxColorComboBox;

// The colour of imported appointments: one colour box under the caption. A single instance
// (am_EingabeFarbe). While a headless user interaction is installed the question goes to its
// chooseItem with the colours' names instead.
class Tam_EingabeFarbe : public Td_FormF2 {
    Q_OBJECT
public:
    explicit Tam_EingabeFarbe(QWidget *parent = nullptr);

    TcxColorComboBox *ed_Farbe;

    // Shows the dialog captioned Caption with Farbe chosen; true after OK, and Farbe then
    // holds the chosen colour.
    bool Execute(const QString &Caption, int &Farbe);

protected:
    void resizeEvent(QResizeEvent *e) override;
};

Tam_EingabeFarbe *am_EingabeFarbe();
