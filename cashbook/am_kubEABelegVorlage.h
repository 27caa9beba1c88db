#pragma once

#include "dDruckVorlage.h"

// The receipt of one entry on the templates of "KuB_BelegEA": the entry's variables (KUBEA,
// also under KASBUCH), its account (KUBKONTO), category (KUBKAT), cost centre (KUBKST) and
// the facility or own address (KITA).
class Tam_kubEABelegVorlage : public Td_DruckVorlage {
    Q_OBJECT

public:
    explicit Tam_kubEABelegVorlage(QWidget *parent = nullptr);

    // Loads the entry; false when it does not exist.
    bool Vorbereiten(int EntryID);
    // Vorbereiten, then the print dialog.
    bool Drucke(int EntryID);

    void GetPrefixVariable(ReportWriter *Report, const QString &Variable, const QString &Prefix, const QString &Name,
                           QString &Text) override;
};

Tam_kubEABelegVorlage &am_kubEABelegVorlage();
void FreeAm_kubEABelegVorlage();
