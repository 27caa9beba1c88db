#pragma once

#include "OrgDruckVorlage.h"

// A note on the templates of "NotizBlatt": the variables NOTIZ.* of the note in dt_Notiz.
// Notes are printed as sheets only; a block NOTIZ_LISTE prints no rows.
class Tam_NotizVorlage : public TOrgDruckVorlage {
    Q_OBJECT

public:
    explicit Tam_NotizVorlage(QWidget *parent = nullptr);

    FbDataSet &dt_Notiz = dt;  // the record printed

    void GetPrefixVariable(ReportWriter *Report, const QString &Variable, const QString &Prefix, const QString &Name,
                           QString &Text) override;
};

Tam_NotizVorlage &am_NotizVorlage();
void FreeAm_NotizVorlage();
