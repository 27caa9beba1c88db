#pragma once

#include "OrgDruckVorlage.h"

// An appointment on the templates of "TerminBlatt", a list of appointments on those of
// "Terminlisten2" (block TERMIN_LISTE): the variables TERMIN.* of the appointment in dt_Termin.
class Tam_TerminVorlage_2012 : public TOrgDruckVorlage {
    Q_OBJECT

public:
    explicit Tam_TerminVorlage_2012(QWidget *parent = nullptr);

    FbDataSet &dt_Termin = dt;  // the record printed

    void GetPrefixVariable(ReportWriter *Report, const QString &Variable, const QString &Prefix, const QString &Name,
                           QString &Text) override;
};

Tam_TerminVorlage_2012 &am_TerminVorlage_2012();
void FreeAm_TerminVorlage_2012();
