#pragma once

#include "dDruckVorlage.h"

class FbRowBuffer;

// The category list on the templates of "KuB_Kategorien": the block
// "KUBKAT_TABELLENANFANG" steps through the rows handed in; KUBKAT gives the current
// category's variables (with its budget sums), BUDGET the caption and the years.
class Tam_kubKategorienVorlage : public Td_DruckVorlage {
    Q_OBJECT

public:
    explicit Tam_kubKategorienVorlage(QWidget *parent = nullptr);

    // Keeps the rows (they must hold ID and BEZ) and the caption.
    void Vorbereiten(FbRowBuffer &DataSet, const QString &Caption);
    bool Drucke(FbRowBuffer &DataSet, const QString &Caption);

    void GetPrefixVariable(ReportWriter *Report, const QString &Variable, const QString &Prefix, const QString &Name,
                           QString &Text) override;
    void NextRecord(ReportWriter &Report, const QString &Kennung, bool First, bool &Ende) override;

private:
    FbRowBuffer *FDaten = nullptr;
    QString FCaption;
    int FZeile = 0;
};

Tam_kubKategorienVorlage &am_kubKategorienVorlage();
void FreeAm_kubKategorienVorlage();
