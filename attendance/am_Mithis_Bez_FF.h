#pragma once

// The captions of the staff history's free fields and of the related history lists, stored
// as global parameters named like their controls.

#include "dParGlobal.h"

class Tam_Mithis_Bez_FF : public Td_ParGlobal {
    Q_OBJECT
public:
    explicit Tam_Mithis_Bez_FF(QWidget *parent = nullptr);
};

Tam_Mithis_Bez_FF &am_Mithis_Bez_FF();
