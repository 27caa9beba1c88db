#pragma once

#include "dFormF2.h"

class Tam_ProgStatusKarte;

// "Programmstatus": the program status card in a dialog with "Drucken" on the left and "OK".
class Tam_ProgStatusDeluxe : public Td_FormF2 {
    Q_OBJECT

public:
    explicit Tam_ProgStatusDeluxe(QWidget *parent = nullptr);

    QFrame *pa;
    QPushButton *bb_Druck;
    QAction *ax_Druck;  // "Drucken"
    Tam_ProgStatusKarte *Karte;

    // Pending repaints done, the card rebuilt, the window shown modally at the card's top;
    // always true.
    bool Execute();
    // Prints the card; without a printer the user is told and nothing is sent.
    void ax_DruckExecute();
};

// The window, created on first use.
Tam_ProgStatusDeluxe &am_ProgStatusDeluxe();
// Frees the window.
void am_ProgStatusDeluxeFree();
