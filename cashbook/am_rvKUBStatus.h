#pragma once

#include "Currency.h"
#include "am_rvVorlage.h"

// The status card of the cash-book start page: the accounts of a user by kind with their
// balances and latest dates, each a link to its cash book (navigation code 21), and the total.
// With right 1402 the accounts of other users follow; without it the tables keep to the
// current facility.
class Tam_rvKUBStatus : public Tam_rvVorlage {
    Q_OBJECT

public:
    explicit Tam_rvKUBStatus(QWidget *Parent);

    // Sets the user and redraws.
    void SetBearbeiter(int UserID);
    int Bearbeiter() const { return FBearbeiter; }
    Currency Summe() const { return FSumme; }

    void WriteHeader() override;

private:
    void Tabelle(const QString &Titel, const QString &Art, bool Eigene, bool MitEinrichtung);

    int FBearbeiter = 0;
    Currency FSumme;
};
