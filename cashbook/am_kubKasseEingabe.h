#pragma once

#include "FbTransaction.h"
#include "dFormF2.h"
#include "dm_KUB.h"

class QCheckBox;
class QGroupBox;
class QLineEdit;
class TvzkKeyComboBox;

// The dialog of a finance account (QJ_KUB): name, kind, owner, bank connection and whether
// statements may be imported. Creating or copying an account needs right 1401 or 1402;
// changing one needs the right to work in it.
class Tam_kubKasseEingabe : public Td_FormF2 {
    Q_OBJECT

public:
    explicit Tam_kubKasseEingabe(QWidget *parent = nullptr);
    ~Tam_kubKasseEingabe() override;

    FbTransaction trans;
    QLineEdit *ed_Kurz;
    TvzkKeyComboBox *cb_Art;
    TvzkKeyComboBox *cb_Bearbeiter;
    QLineEdit *ed_IBAN;
    QLineEdit *ed_Kontoinhaber;
    QGroupBox *gb_Kita;
    TvzkKeyComboBox *cb_Kita;
    QCheckBox *cx_ImportEnabled;

    // The new account's id, 0 when cancelled or refused.
    int Neu();
    // True on OK.
    bool Bearbeiten(int KubID);
    // The copy's id, 0 when cancelled or refused.
    int Kopie(int KubID);

protected:
    bool CloseQuery() override;

private:
    void Vorbereiten();
    bool Laden(int KubID);
    int Ausfuehren();

    int FId = 0;
    // The account as read; a copy keeps the columns the dialog shows no field for.
    TKubKonto FKonto;
};

Tam_kubKasseEingabe &am_kubKasseEingabe();
void FreeAm_kubKasseEingabe();
