#pragma once

#include "dFormF2.h"

class QGroupBox;
class QLineEdit;

// Creates or changes a user's password. It works with hashes only (HashStr), the form in
// which passwords are stored: it is given the old hash (0: the user has none yet, the dialog
// then says "Passwort anlegen" and asks no old password) and gives the new one. Its position
// is not kept between runs.
class Tam_PasswortAendern : public Td_FormF2 {
    Q_OBJECT

public:
    explicit Tam_PasswortAendern(QWidget *parent = nullptr);

    QGroupBox *gb_Alt;
    QLineEdit *ed_alt;
    QGroupBox *gb_Neu;
    QLineEdit *ed_Neu;
    QGroupBox *gb_Neu2;
    QLineEdit *ed_Neu2;

    // Empties the edits and shows the dialog modally. "Speichern" closes it only when the
    // entries pass PruefeNeuesPasswort (else the message is shown and the entry to correct
    // gets the focus). True after "Speichern" with NewHash the new password's hash; on
    // cancel NewHash stays.
    bool Execute(qint32 OldHash, qint32 &NewHash);

protected:
    bool CloseQuery() override;
    void showEvent(QShowEvent *e) override;

private:
    qint32 FOldHash = 0;
    qint32 FNewHash = 0;
};

// The dialog, created on first use and kept for the rest of the run.
Tam_PasswortAendern &am_PasswortAendern();
