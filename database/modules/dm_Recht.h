#pragma once

#include "FbQuery.h"
#include "FbTransaction.h"

#include <QList>
#include <QString>
#include <QStringList>

// Visibility of one field group of an input form for the current role.
struct TGroupBoxSicht {
    bool Sichtbar = true;
    bool Notwendig = false;
    bool Gefunden = false;  // a row of QJ_GROUPBOX decided it
};

// Rights and the administrator mode: whether the current user (Datenbank().BearbeiterID())
// may do something. Rights are numbers of the table Rechte (vz7_const); a user holds them
// through a role (QJ_ROLLEX) or, without one, individually (QJ_RECHTE); print templates
// likewise (QJ_ROLLED, QJ_DRECHTE). Rights management can be switched off as a whole
// (MITRECHTEVERWALTUNG, and it counts as off while no user is active): then everything is
// allowed. The administrator mode, opened with the administrator password, allows
// everything. The state follows the current user lazily: the checks reload it when the
// current user changed. Main thread only.
//
// Passwords are stored as HashStr values in QJ_ADR.PASSWORT (users) and in the parameter
// ADMIN_PW. "No password" is 0; a stored hash of the empty text is read as 0 too.
class TdmRecht {
public:
    // Binds the module to the program's connection, opens the administrator mode when the
    // "/ADMIN=" value is the administrator password and loads the state.
    TdmRecht();

    // --- Components -------------------------------------------------------------------------
    FbTransaction tr;  // read-only: the module only reads
    FbQuery qu;
    QStringList slRechte;       // the user's rights as decimal texts
    QStringList slDruckRechte;  // the user's print templates as decimal texts

    // --- State ------------------------------------------------------------------------------
    // Loads rights, templates and field-group rows for the current user and commits.
    void LoadRechte();
    int RechteFuer() const { return FRechteFuer; }
    int BearbeiterKitaID() const { return FBearbeiterKitaID; }
    int BearbeiterWert61() const { return FBearbeiterWert61; }
    int RolleID() const { return FRolleID; }
    const QString &RolleKurz() const { return FRolleKurz; }
    const QString &BearbeiterKurz() const { return FBearbeiterKurz; }
    bool AdminModus() const { return FAdminModus; }
    bool MitRechteverwaltung() const { return FMitRechteverwaltung; }
    int AktiveBearbeiter() const { return FAktiveBearbeiter; }
    // Counts the active users in the database now (users added since the login included).
    int ZaehleAktiveBearbeiter();
    bool PasswortAenderbar() const { return FPasswortAenderbar; }
    // Rights management is on (MitRechteverwaltung after a reload for the current user).
    bool RechteverwaltungAktiv();

    // --- Checks -----------------------------------------------------------------------------
    // True in administrator mode, with rights management off, or when the user holds the right.
    bool HatRecht(int RechtId);
    // As HatRecht; a refusal with MitMeldung shows FehltRechtText in an information box.
    bool CheckRecht(int RechtId, bool MitMeldung);
    // True with right 103 or when the template is in the user's template list.
    bool DruckvorlageErlaubt(int DruckvId);
    // HatRecht(205) or HatRecht(200).
    bool KinderAnzeigen();
    // HatRecht(300) or HatRecht(200).
    bool ElternAnzeigen();
    // The cash book or bank account KubId: true with right 1402, or with right 1400 when the
    // account's BEARBEITER is the current user; a refusal with MitMeldung says so.
    bool DarfKasseBearbeiten(int KubId, bool MitMeldung);
    // The cash-book entry BuchungId: the account rule of DarfKasseBearbeiten, and the entry
    // must be dated after the account's last closing (KABSCHLUSS); a refusal with MitMeldung
    // says which rule refused.
    bool DarfKassenbuchungAendern(int BuchungId, bool MitMeldung);
    // The administration (settings, connection file, developer window): true with rights
    // management off or in administrator mode; otherwise opens the mode with the administrator
    // password (SetAdminModus, which says when it is wrong) and answers whether it opened.
    bool CheckAdminModus();
    // True in administrator mode; otherwise says that the entry belongs to user OwnerId and
    // returns false (callers ask only for entries of another user).
    bool DarfFremdenEintragBearbeiten(int OwnerId);

    // --- Texts ------------------------------------------------------------------------------
    // The right's text; empty for a number not in the table.
    static void GetRechtText(int RechtId, QString &Text);
    // "Ihnen fehlt das Recht:\r" + text + "\r".
    static void FehltRechtText(int RechtId, QString &Text);
    // Text + ";" + "Ja"/"Nein" (HatRecht) + ";"; empty for a number not in the table.
    void RechtZeile(int RechtId, QString &Text);

    // --- Lookups ----------------------------------------------------------------------------
    int GetRolleID();
    void GetRolleKurz(QString &Text);
    int GetBearbeiterKitaID();
    int GetBearbeiterWert61();
    // The first user (QJ_ADR kind "B") of facility KitaId, 0 when none.
    int GetBearbeiterFuerKita(int KitaId);
    // The visibility of field group GroupBox (trimmed, ignoring case) of module ModuleId for
    // the role; visible and not required when no row decides.
    void GetGroupBox(int ModuleId, const QString &GroupBox, TGroupBoxSicht &Sicht);

    // --- Passwords and administrator mode ---------------------------------------------------
    // True when HashStr(Password) is the administrator password (ADMIN_PW). Without a stored
    // one, the hash of the default password "946" is stored first.
    bool CheckAdminPasswort(const QString &Password);
    // Off: closes the mode. On: opens it with the "/ADMIN=" value, else asks the password
    // ("Geben Sie das Administratorpasswort ein."); a wrong one is reported with a beep.
    void SetAdminModus(bool On);
    // The login check of user BearbeiterId: false without such a user; true when Password
    // matches the stored hash. A user without a password is asked to create one (the typed
    // Password is not looked at then): true when it was stored, false on cancel.
    bool PasswortOK(int BearbeiterId, const QString &Password);
    // Lets the user change the password (asking the old one unless there is none) and
    // stores the new hash; nothing when the user does not exist or the dialog is cancelled.
    // Both store the password with WritePasswort.
    void PasswortAendern(int BearbeiterId);
    // Stores Hash as the user's password in one action of its own, but only while the stored
    // one is still Gelesen (as read before); else "Der Datensatz wurde inzwischen von einem
    // anderen Benutzer geändert oder gelöscht.".
    static void WritePasswort(int BearbeiterId, const FbValue &Gelesen, qint32 Hash);

private:
    struct GroupBoxRow {
        int ModuleId = 0;
        QString GroupBox;
        bool Sichtbar = true;
        bool Notwendig = false;
    };

    void ReloadWhenUserChanged();
    QStringList SelectColumn(const QString &SQL);
    // The user's stored hash (0: none) and the stored value as read (for the write's check that
    // nobody changed it meanwhile); false when there is no such user.
    bool ReadPasswort(int BearbeiterId, int &Hash, FbValue &Gelesen);

    QList<GroupBoxRow> manz;  // the role's field-group rows
    int FRechteFuer = 0;
    int FBearbeiterKitaID = 0;
    int FBearbeiterWert61 = 0;
    int FRolleID = 0;
    QString FRolleKurz;
    QString FBearbeiterKurz;
    bool FAdminModus = false;
    bool FMitRechteverwaltung = false;
    int FAktiveBearbeiter = 0;
    bool FPasswortAenderbar = true;
};

// The module, created on first use.
TdmRecht &dmRecht();
// Frees the module; the next dmRecht() creates it anew.
void dmRechtFree();
