#pragma once

#include <QString>

#include <memory>

// The two password questions of the program: one password (the administrator password) and
// the creation or change of a user's password. The rights module asks them through the
// installed implementation, so that it runs without a display: by default they go through
// UserInteraction::current() (answered by the test in a headless run); the program installs
// the dialogs Tam_Passwort and Tam_PasswortAendern (WidgetPasswortAbfrage, of_Passwort.h).
//
// Passwords are handled as HashStr values. "No password" is the value 0; KeinPasswortHash
// turns a stored hash of the empty text into 0.
class PasswortAbfrage {
public:
    virtual ~PasswortAbfrage() = default;

    // Asks one password under Caption; the typed text on OK, the empty text on cancel.
    virtual QString Passwort(const QString &Caption) = 0;
    // Creates (OldHash 0) or changes a password: asks the old password (unless OldHash is 0)
    // and the new one twice, until PruefeNeuesPasswort accepts them or the user cancels. True
    // on OK, NewHash then holds the new password's hash; on cancel NewHash stays.
    virtual bool NeuesPasswort(qint32 OldHash, qint32 &NewHash) = 0;

    // The installed implementation (the UserInteraction one until another is installed).
    static PasswortAbfrage &current();
    // Installs an implementation (nullptr: the default) and hands back the one it replaces.
    static std::unique_ptr<PasswortAbfrage> exchange(std::unique_ptr<PasswortAbfrage> Abfrage);
};

// The stored form of "no password": 0 for 0 and for the hash of the empty text, else Hash.
qint32 KeinPasswortHash(qint32 Hash);

// Which entry of the password change a check refused.
enum class PasswortFeld { Keines, Alt, Neu };

// The checks of a password change, in order: HashStr(Alt) must be OldHash (skipped when
// OldHash is 0: there is no old password), Neu must not be empty (blanks are a password),
// HashStr(Neu2) must equal HashStr(Neu). Returns the entry to correct and its message in
// Meldung ("Das alte Passwort ist falsch.", "Das neue Passwort darf nicht leer sein.",
// "Das neue Passwort stimmt nicht mit seiner Wiederholung überein."); Keines with NewHash
// := HashStr(Neu) when all pass.
PasswortFeld PruefeNeuesPasswort(qint32 OldHash, const QString &Alt, const QString &Neu, const QString &Neu2,
                                 qint32 &NewHash, QString &Meldung);

// "Passwort anlegen" for OldHash 0, else "Passwort ändern".
QString PasswortAendernCaption(qint32 OldHash);
