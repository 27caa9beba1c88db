#pragma once

#include "TDateTime.h"
#include "dcxMemBrowserEingabe.h"

// The short texts and repetition markers of an account's entries in a date range, edited in
// a grid. Date and amount are read-only; entries on or before the closing date are shown but
// not changed.
class Tam_KuBEingabeMonatlich : public Td_cxMemBrowserEingabe {
    Q_OBJECT

public:
    explicit Tam_KuBEingabeMonatlich(QWidget *parent = nullptr);

    // True on OK (the changes are saved); false on Cancel or without the right to change the
    // account's entries.
    bool Execute(int KubID, TDateTime Von, TDateTime Bis);
};

Tam_KuBEingabeMonatlich &am_KuBEingabeMonatlich();
void FreeAm_KuBEingabeMonatlich();
