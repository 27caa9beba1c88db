#pragma once

#include "dFormF2.h"

class QLineEdit;

// Asks one password (the administrator password): an edit showing "*" and "Anmelden".
// Its position is not kept between runs.
class Tam_Passwort : public Td_FormF2 {
    Q_OBJECT

public:
    explicit Tam_Passwort(QWidget *parent = nullptr);

    QLineEdit *ed;

    // Clears the edit, shows the dialog modally under Caption; the typed text after
    // "Anmelden", the empty text otherwise.
    QString Execute(const QString &Caption);

protected:
    void showEvent(QShowEvent *e) override;
};

// The dialog, created on first use and kept for the rest of the run.
Tam_Passwort &am_Passwort();

// Installs the password dialogs (am_Passwort, am_PasswortAendern) as the program's password
// questions (PasswortAbfrage::current()).
void InstallPasswortDialoge();
