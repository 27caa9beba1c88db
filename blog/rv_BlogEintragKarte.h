#pragma once

#include "am_rvVorlage.h"

// The read-only card of one blog entry: date and short name, then its author and publication
// data with title, teaser and text (module "Inhalt") and its categories ("Kategorien").
class Tam_rvBlogEintragKarte : public Tam_rvVorlage {
    Q_OBJECT

public:
    explicit Tam_rvBlogEintragKarte(QWidget *Parent);

    // Shows the entry with EntryId (0: nothing) and always redraws.
    void ShowEntry(int EntryId);
    void InitKarte() override;
    void ClearDocument() override;
    void WriteHeader() override;

private:
    void Inhalt();
    void Kategorien();

    int FId = 0;
    bool FGefunden = false;
    int FAutor = 0;
    QString FDatum, FBetrifft, FTitel, FAufmacher, FText, FGeaendert, FVeroeffentlicht;
    QString FAutorKurz, FAutorUrl, FAutorArbeit;
    QStringList FKategorien;
};
