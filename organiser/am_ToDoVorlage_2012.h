#pragma once

#include "OrgDruckVorlage.h"

// A to-do on the templates of "ToDoBlatt", a list of to-dos on those of "ToDolisten2"
// (block TODO_LISTE): the variables TODO.* of the to-do in dt_ToDo.
class Tam_ToDoVorlage_2012 : public TOrgDruckVorlage {
    Q_OBJECT

public:
    explicit Tam_ToDoVorlage_2012(QWidget *parent = nullptr);

    FbDataSet &dt_ToDo = dt;  // the record printed

    void GetPrefixVariable(ReportWriter *Report, const QString &Variable, const QString &Prefix, const QString &Name,
                           QString &Text) override;
};

Tam_ToDoVorlage_2012 &am_ToDoVorlage_2012();
void FreeAm_ToDoVorlage_2012();
