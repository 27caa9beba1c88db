#pragma once

// The entitlement dialog "Mitarbeiterurlaub": the three holiday numbers of a year.

#include "dFormF2.h"

class TjqnEdit;

class Tam_MitPlanerUrlaub : public Td_FormF2 {
    Q_OBJECT
public:
    explicit Tam_MitPlanerUrlaub(QWidget *parent = nullptr);

    TjqnEdit *ed_Neu;
    TjqnEdit *ed_Alt;
    TjqnEdit *ed_Zeitkonto;

    // Caption "Urlaub für " + Text; on OK the edits' values (0 for an empty edit) are returned.
    bool Execute(const QString &Text, int &Neu, int &Alt, int &Zeitkonto);
    // The edits' values (0 for an empty one).
    void Werte(int &Neu, int &Alt, int &Zeitkonto) const;
};

Tam_MitPlanerUrlaub &am_MitPlanerUrlaub();
