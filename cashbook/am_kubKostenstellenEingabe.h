#pragma once

#include "kubStammEingabe.h"

// The cost-centre dialog.
class Tam_kubKostenstellenEingabe : public TkubStammEingabe {
    Q_OBJECT

public:
    explicit Tam_kubKostenstellenEingabe(QWidget *parent = nullptr);

    // The new cost centre's id, 0 when cancelled.
    int Neu();
};

Tam_kubKostenstellenEingabe &am_kubKostenstellenEingabe();
void FreeAm_kubKostenstellenEingabe();
