#pragma once

#include "dDruckVorlage.h"

// The dunning letters of a run on the templates of "Mahnung": one document per letter, with
// the letter's variables (MAHNUNG: DATUM, MAHNSTUFE, MAHNGEBUEHR, MAHNUNGBIS, SUMME, LAUF),
// the payer's address (ZAHLER) and the block MAHNUNG_POSITIONEN, printed once per position
// (MAHNX: DATUM, KIND, WOFUER, SOLL, IST, BETRAG, MAHNSTUFE). The tab "Serien E-Mail" sends
// each letter as PDF to its payer with the subject and text of EMAIL_SUBJECT_MAHNUNG and
// EMAIL_TEXT_MAHNUNG ("&DATUM&" the letters' date), mail kind 7 "Mahnungen Zahler".
class Tam_MahnungVorlage : public Td_DruckVorlage {
    Q_OBJECT

public:
    explicit Tam_MahnungVorlage(QWidget *parent = nullptr);

    // Loads the letters of the run MahnID (by payer); false when it has none.
    bool Vorbereiten(int MahnID);
    // Vorbereiten, then the print dialog.
    bool Drucke(int MahnID);

    void GetPrefixVariable(ReportWriter *Report, const QString &Variable, const QString &Prefix, const QString &Name,
                           QString &Text) override;
    void NextRecord(ReportWriter &Report, const QString &Kennung, bool First, bool &Ende) override;
    void SerialRecordChanged() override;
    void vzkGetPDFDateinameOhneExt(QString &Text) override;
    void PrepareSerienEmailList() override;
    int StartSerienEmail(TSerienMailRecord &Record) override;
    void FillSerienMailRecord(TSerienMailRecord &Record) override;

private:
    FbDataSet dt_Positionen;  // the positions of the current letter
    int FPosition = 0;
};

Tam_MahnungVorlage &am_MahnungVorlage();
void FreeAm_MahnungVorlage();
