#pragma once

#include "am_rvGrundlage.h"

// The card of one diary entry: date and title in bold, then its text.
class Tam_rvTagebuchKarte : public Tam_rvGrundlage {
    Q_OBJECT

public:
    explicit Tam_rvTagebuchKarte(QWidget *Parent);

    // Shows the entry with ID (0: nothing) and always redraws.
    void ZeigeEintrag(int ID);
    void ClearDocument() override;
    void WriteHeader() override;

private:
    int FId = 0;
    QString FDatum, FKurz, FBem;
};
