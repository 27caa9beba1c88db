#pragma once

#include "dDruckVorlage.h"

class FbRowBuffer;

// The template prints of one organiser table: a sheet prints one record, a list prints the
// records whose ids (field ID) a list source holds, in its order, as the rows of the block
// named Kennung. The record being printed stays in dt; descendants answer the variables of
// their prefix from it.
class TOrgDruckVorlage : public Td_DruckVorlage {
    Q_OBJECT

public:
    struct TOrdner {
        QString Tabelle;  // the table of the records
        QString Blatt, BlattCaption;
        QString Liste, ListeCaption;  // no list folder: the form prints sheets only
        QString Kennung;              // the list block
    };

    TOrgDruckVorlage(TOrdner Ordner, QWidget *parent = nullptr);

    // The record with this id on the sheet templates; an id that no longer exists prints
    // empty fields.
    bool DruckeBlatt(int ID);
    // The records of ListSource (Count rows, heading Title) on the list templates; the list
    // source stays on the row it was on. True when the dialog closed with OK.
    bool DruckeListe(FbRowBuffer &ListSource, int Count, const QString &Title);

    void BeforePrint(ReportWriter *Report) override;
    void NextRecord(ReportWriter &Report, const QString &Kennung, bool First, bool &Ende) override;

protected:
    // "UEBERSCHRIFT": the list's title; "BEM" and "RTF" (any case) print their memo at the
    // current position and give nothing. False for any other name.
    bool GetListenVariable(ReportWriter *Report, const QString &Name, QString &Text);

    FbRowBuffer *FListe = nullptr;
    QString FTitel;
    int FAnzahl = 0;
    int FZeile = 0;

private:
    // dt := the record of the list source's current row (none: an empty record).
    void ZeileLaden();

    TOrdner FOrdner;
};
