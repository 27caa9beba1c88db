#pragma once

#include "dFormFIBWizard.h"
#include "jqn_MemData.h"

class FbDataSource;
class FbGridView;
class QLineEdit;
class TjqnWizardPage;

// "Suche nach einer Telefonnummer": page 1 takes a digit sequence, page 2 lists every
// address whose phone, second phone, fax or mobile number contains it (digits only on both
// sides, each number on its own); "Adresse anzeigen" shows the chosen one in the address
// window.
class Tam_SucheTelefonNummer : public Td_FormFIBWizard {
    Q_OBJECT

public:
    explicit Tam_SucheTelefonNummer(QWidget *parent = nullptr);
    ~Tam_SucheTelefonNummer() override;

    TjqnWizardPage *wz_1, *wz_2;
    QLineEdit *ed_Telefon;
    FbGridView *gv;
    TjqnMemTable mg;  // ID, Art, Kurz, Tel1, Tel2, Handy, Fax
    FbDataSource *ds_mg;

    // Modal; on "Adresse anzeigen" the main window is asked to show the current result's
    // address (navigation code 29). True when finished.
    bool Execute();
    // Fills mg with the addresses whose numbers contain the digits of Text; a cancelled run
    // keeps the rows found so far.
    void Suchen(const QString &Text);

private:
    bool FFertig = false;
};

Tam_SucheTelefonNummer &am_SucheTelefonNummer();
