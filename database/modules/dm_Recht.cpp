/*
 * Answers what the current user may see, print and change. LoadRechte collects the user's role,
 * rights, print templates and group-box settings in one pass and notes whom they belong to; the
 * questions that depend on them go through ReloadWhenUserChanged, so a change of user takes effect
 * at the next question. HatRecht is the common gate: admin mode or switched-off rights management
 * opens it without a look at the lists. Switches and the admin password hash come from dmPAR.
 * Queries run on a read-only transaction, so user passwords are written by a separate action.
 */
#include "dm_Recht.h"

#include "CaseMap.h"
#include "DatensatzSchreiben.h"
#include "GermanFormat.h"
#include "PasswortAbfrage.h"
#include "SchreibAktion.h"
#include "SingleInstances.h"
#include "UserInteraction.h"
#include "dm_Datenbank.h"
#include "dm_OT.h"
#include "dm_PAR.h"
#include "jqn_hash.h"
#include "vz7_const.h"
#include "vz7_fib.h"
#include "vz7_str_params.h"
#include "vz7_sys.h"

namespace {

const QString kAdminDefault = QStringLiteral("946");

QString Nr(int Value)
{
    return QString::number(Value);
}

}  // namespace

TdmRecht &dmRecht()
{
    return SingleInstance<TdmRecht>::get();
}

void dmRechtFree()
{
    SingleInstance<TdmRecht>::release();
}

TdmRecht::TdmRecht()
    : tr(Datenbank().dbMandant.Connection(), FbIsolation::ReadCommitted, FbLockWait::Default, FbAccess::ReadOnly), qu(tr)
{
    // Admin mode can be on from the start, without a prompt, when GetAdminParam already supplies
    // the matching password. Neither this step nor LoadRechte may lead back to dmRecht(), whose
    // object is still being built.
    FAdminModus = CheckAdminPasswort(GetAdminParam());
    LoadRechte();
}

int TdmRecht::ZaehleAktiveBearbeiter()
{
    // The double quotes enclose text values, which Firebird accepts in SQL dialect 1; in dialect 3
    // they would name columns.
    FAktiveBearbeiter = ExecSelectInteger(qu, QStringLiteral("SELECT COUNT(*) FROM QJ_ADR WHERE ART=\"B\" AND MITAKTIV=\"J\""));
    return FAktiveBearbeiter;
}

// Keeps the ids as decimal text in the form Nr gives, because the checks search the lists with Nr.
// Closing qu is done here, the commit is left to the caller.
QStringList TdmRecht::SelectColumn(const QString &SQL)
{
    QStringList values;
    ExecSQL(qu, SQL);
    while (!qu.eof()) {
        values.append(Nr(qu.field(0).asInt()));
        qu.next();
    }
    qu.close();
    return values;
}

void TdmRecht::LoadRechte()
{
    // The owner is noted and the fields are reset first, so nothing of the previous user remains
    // when the new one has no row in QJ_ADR.
    FRechteFuer = Datenbank().BearbeiterID();
    FBearbeiterKitaID = 0;
    FBearbeiterWert61 = 0;
    FRolleID = 0;
    FRolleKurz.clear();
    FBearbeiterKurz.clear();
    FMitRechteverwaltung = dmPAR().GetBool(QStringLiteral("MITRECHTEVERWALTUNG"), false);
    FPasswortAenderbar = dmPAR().GetBool(QStringLiteral("SPLASHPASSWORTAENDERBAR"), true);

    // Without an active user the switch is overruled and HatRecht grants everything, so a database
    // that has no users yet can still be operated.
    if (ZaehleAktiveBearbeiter() <= 0)
        FMitRechteverwaltung = false;

    const QString user = Nr(FRechteFuer);
    ExecSQL(qu, QStringLiteral("SELECT ROLLE_ID, KURZ, KITA_ID FROM QJ_ADR WHERE ID=") + user);
    if (!qu.eof()) {
        FRolleID = qu.field(0).asInt();
        FBearbeiterKurz = qu.field(1).asText();
        // The Kita id and value 61 below stay 0 while rights management is off, whatever the
        // tables hold.
        if (FMitRechteverwaltung)
            FBearbeiterKitaID = qu.field(2).asInt();
    }
    qu.close();
    if (FMitRechteverwaltung)
        FBearbeiterWert61 = dmOT().GetAdrVInt(qu, FRechteFuer, 61);

    const QString rolle = Nr(FRolleID);
    // A role replaces the user's own rights and does not add to them: with role 3 only the
    // QJ_ROLLEX and QJ_ROLLED rows of role 3 count, and entries for the user in QJ_RECHTE and
    // QJ_DRECHTE are ignored.
    if (FRolleID != 0) {
        ExecSQL(qu, QStringLiteral("SELECT KURZ FROM QJ_ROLLE WHERE ID=") + rolle);
        FRolleKurz = qu.eof() ? QString() : qu.field(0).asText();
        qu.close();
        slRechte = SelectColumn(QStringLiteral("SELECT RECHT_ID FROM QJ_ROLLEX WHERE ROLLE_ID=") + rolle +
                                QStringLiteral(" ORDER BY RECHT_ID"));
        slDruckRechte = SelectColumn(QStringLiteral("SELECT DRUCKV_ID FROM QJ_ROLLED WHERE ROLLE_ID=") + rolle +
                                     QStringLiteral(" ORDER BY DRUCKV_ID"));
    } else {
        slRechte = SelectColumn(QStringLiteral("SELECT RECHT_ID FROM QJ_RECHTE WHERE BEARBEITER_ID=") + user +
                                QStringLiteral(" ORDER BY RECHT_ID"));
        slDruckRechte = SelectColumn(QStringLiteral("SELECT DRUCKV_ID FROM QJ_DRECHTE WHERE BEARBEITER_ID=") + user +
                                     QStringLiteral(" ORDER BY DRUCKV_ID"));
    }

    // Also runs for a user without a role, then with ROLLE_ID 0, the value under which
    // SaveGroupBoxes stores such settings.
    manz.clear();
    ExecSQL(qu, QStringLiteral("SELECT G.MODULE_ID, G.GROUPBOX, G.SICHTBAR, G.NOTWENDIG FROM QJ_GROUPBOX G "
                               "WHERE G.ROLLE_ID=") +
                    rolle + QStringLiteral(" ORDER BY G.MODULE_ID, G.GROUPBOX"));
    while (!qu.eof()) {
        manz.append({qu.field(0).asInt(), qu.field(1).asText(), qu.field(2).asInt() != 0, qu.field(3).asInt() != 0});
        qu.next();
    }
    qu.close();
    CommitIfActive(tr);
}

// Compares the user id only; changed rights of the same user are not noticed here.
void TdmRecht::ReloadWhenUserChanged()
{
    if (Datenbank().BearbeiterID() != FRechteFuer)
        LoadRechte();
}

bool TdmRecht::RechteverwaltungAktiv()
{
    ReloadWhenUserChanged();
    return FMitRechteverwaltung;
}

bool TdmRecht::HatRecht(int RechtId)
{
    ReloadWhenUserChanged();
    return FAdminModus || !FMitRechteverwaltung || slRechte.contains(Nr(RechtId));
}

bool TdmRecht::CheckRecht(int RechtId, bool MitMeldung)
{
    if (HatRecht(RechtId))
        return true;
    if (MitMeldung) {
        QString text;
        FehltRechtText(RechtId, text);
        ShowInfoBox(text);
    }
    return false;
}

// With rights management off there is nothing to unlock, so the answer is true although admin mode
// stays as it was. Otherwise SetAdminModus may ask for the password, and the result tells whether
// it was accepted.
bool TdmRecht::CheckAdminModus()
{
    if (!RechteverwaltungAktiv())
        return true;
    SetAdminModus(true);
    return FAdminModus;
}

bool TdmRecht::DruckvorlageErlaubt(int DruckvId)
{
    ReloadWhenUserChanged();
    // Right 103 covers all templates; without it the single template must be listed. Through
    // HatRecht, admin mode and switched-off rights management count here too.
    return HatRecht(103) || slDruckRechte.contains(Nr(DruckvId));
}

bool TdmRecht::KinderAnzeigen()
{
    // Right 200 opens this and ElternAnzeigen alike, while 205 opens only this one and 300 only
    // the other.
    return HatRecht(205) || HatRecht(200);
}

bool TdmRecht::ElternAnzeigen()
{
    return HatRecht(300) || HatRecht(200);
}

bool TdmRecht::DarfKasseBearbeiten(int KubId, bool MitMeldung)
{
    // 1402 is enough for any account, 1400 only for an account whose BEARBEITER is the current
    // user. The owner is therefore queried only when 1402 is missing.
    if (HatRecht(1402))
        return true;
    if (HatRecht(1400)) {
        const int owner = ExecSelectInteger(qu, QStringLiteral("SELECT BEARBEITER FROM QJ_KUB WHERE ID=") + Nr(KubId));
        CommitIfActive(tr);
        // HatRecht has just brought FRechteFuer up to date, so it can stand for the current user.
        if (owner == FRechteFuer)
            return true;
    }
    if (MitMeldung) {
        QString text;
        FehltRechtText(1400, text);
        ShowInfoBox(text + QStringLiteral(" für dieses Konto"));
    }
    return false;
}

bool TdmRecht::DarfKassenbuchungAendern(int BuchungId, bool MitMeldung)
{
    bool allowed = HatRecht(1402);
    // Read even when 1402 is held, because the closing date below binds that right as well.
    ExecSQL(qu, QStringLiteral("SELECT E.DATUM, K.BEARBEITER, K.KABSCHLUSS FROM QJ_KUBEA E "
                               "LEFT JOIN QJ_KUB K ON K.ID=E.KUB_ID WHERE E.ID=") +
                    Nr(BuchungId));
    const TDateTime datum = qu.eof() ? TDateTime() : qu.field(0).asDateTime();
    const int owner = qu.eof() ? 0 : qu.field(1).asInt();
    const TDateTime abschluss = qu.eof() ? TDateTime() : qu.field(2).asDateTime();
    qu.close();
    CommitIfActive(tr);
    if (!allowed)
        allowed = HatRecht(1400) && owner == FRechteFuer;
    if (!allowed) {
        if (MitMeldung) {
            QString text;
            FehltRechtText(1400, text);
            ShowInfoBox(text + QStringLiteral(" für dieses Konto"));
        }
        return false;
    }
    // The booking must lie strictly after the last closing: with a closing on 31.03. a booking of
    // 01.04. may be changed, one of 31.03. not. A booking that is not found has two zero dates and
    // is refused too.
    if (abschluss < datum)
        return true;
    if (MitMeldung)
        ShowInfoBoxFmt(QStringLiteral("Der letzte Kassenabschluss war am %s"), {GermanFormat::formatDate(abschluss)});
    return false;
}

// Meant for an entry already known to belong to someone else: OwnerId is not compared with the
// current user and only supplies the name for the message. Only admin mode passes; switched-off
// rights management does not help here, as HatRecht is not asked.
bool TdmRecht::DarfFremdenEintragBearbeiten(int OwnerId)
{
    if (FAdminModus)
        return true;
    ExecSQL(qu, QStringLiteral("SELECT KURZ FROM QJ_ADR WHERE ID=") + Nr(OwnerId));
    const QString kurz = qu.eof() ? QString() : qu.field(0).asText();
    qu.close();
    ShowInfoBox(QStringLiteral("Der Eintrag gehört dem Bearbeiter ") + kurz +
                QStringLiteral(" und darf von Ihnen nicht bearbeitet werden."));
    return false;
}

void TdmRecht::GetRechtText(int RechtId, QString &Text)
{
    // An id that is not in Rechte leaves the text empty.
    Text.clear();
    for (const TRecht_Record &recht : Rechte) {
        if (recht.Nr == RechtId) {
            Text = recht.Text.toString();
            return;
        }
    }
}

void TdmRecht::FehltRechtText(int RechtId, QString &Text)
{
    QString recht;
    GetRechtText(RechtId, recht);
    // The closing line break lets callers append a further line, as the account checks do.
    Text = QStringLiteral("Ihnen fehlt das Recht:\r") + recht + u'\r';
}

void TdmRecht::RechtZeile(int RechtId, QString &Text)
{
    Text.clear();
    for (const TRecht_Record &recht : Rechte) {
        if (recht.Nr == RechtId) {
            // Gives "text;Ja;" or "text;Nein;", with a semicolon after each part so that lines can
            // be strung together; an unknown id gives an empty text.
            Text = recht.Text.toString() + u';' + (HatRecht(RechtId) ? QStringLiteral("Ja") : QStringLiteral("Nein")) +
                   u';';
            return;
        }
    }
}

int TdmRecht::GetRolleID()
{
    ReloadWhenUserChanged();
    return FRolleID;
}

void TdmRecht::GetRolleKurz(QString &Text)
{
    ReloadWhenUserChanged();
    Text = FRolleKurz;
}

int TdmRecht::GetBearbeiterKitaID()
{
    ReloadWhenUserChanged();
    return FBearbeiterKitaID;
}

int TdmRecht::GetBearbeiterWert61()
{
    ReloadWhenUserChanged();
    return FBearbeiterWert61;
}

int TdmRecht::GetBearbeiterFuerKita(int KitaId)
{
    // The lowest ID wins when several users belong to the Kita; MITAKTIV is not tested.
    return ExecSelectInteger(qu, QStringLiteral("SELECT FIRST 1 ID FROM QJ_ADR WHERE ART=\"B\" AND KITA_ID=") + Nr(KitaId) +
                                     QStringLiteral(" ORDER BY ID"));
}

void TdmRecht::GetGroupBox(int ModuleId, const QString &GroupBox, TGroupBoxSicht &Sicht)
{
    ReloadWhenUserChanged();
    // Reset first, so without a matching row the caller gets the type's defaults and can tell by
    // Gefunden.
    Sicht = TGroupBoxSicht();
    const QString wanted = UpperChars(GroupBox.trimmed());
    for (const GroupBoxRow &row : manz) {
        // Both sides are trimmed and upper-cased, which fits the way SaveGroupBoxes recognises an
        // existing row.
        if (row.ModuleId == ModuleId && UpperChars(row.GroupBox.trimmed()) == wanted) {
            Sicht.Sichtbar = row.Sichtbar;
            Sicht.Notwendig = row.Notwendig;
            Sicht.Gefunden = true;
            return;
        }
    }
}

bool TdmRecht::CheckAdminPasswort(const QString &Password)
{
    qint32 stored = KeinPasswortHash(dmPAR().GetInteger(QStringLiteral("ADMIN_PW"), 0));
    // 0 means that no password is set. The hash of the default is then stored before the
    // comparison, so a mere check can write to the database.
    if (stored == 0) {
        stored = HashStr(kAdminDefault);
        dmPAR().SetInteger(QStringLiteral("ADMIN_PW"), stored);
    }
    return HashStr(Password) == stored;
}

void TdmRecht::SetAdminModus(bool On)
{
    if (On == FAdminModus)
        return;
    // Switching off needs no password.
    if (!On) {
        FAdminModus = false;
        return;
    }
    // Tried before the prompt, so a user started with the matching parameter can switch back on
    // without being asked.
    if (CheckAdminPasswort(GetAdminParam())) {
        FAdminModus = true;
        return;
    }
    const QString answer = PasswortAbfrage::current().Passwort(QStringLiteral("Geben Sie das Administratorpasswort ein."));
    FAdminModus = CheckAdminPasswort(answer);
    if (!FAdminModus) {
        ShowInfoBox(QStringLiteral("Das eingegebene Passwort ist falsch."));
        UserInteraction::current().beep();
    }
}

bool TdmRecht::ReadPasswort(int BearbeiterId, int &Hash, FbValue &Gelesen)
{
    ExecSQL(qu, QStringLiteral("SELECT PASSWORT FROM QJ_ADR WHERE ID=") + Nr(BearbeiterId));
    const bool found = !qu.eof();
    Hash = found ? KeinPasswortHash(qu.field(0).asInt()) : 0;
    // Keeps the field as it was read, before KeinPasswortHash maps it, because WritePasswort
    // passes this value on together with the new hash.
    Gelesen = found ? qu.field(0).value() : FbValue();
    qu.close();
    CommitIfActive(tr);
    return found;
}

void TdmRecht::WritePasswort(int BearbeiterId, const FbValue &Gelesen, qint32 Hash)
{
    // tr is read-only, so the update needs a write action with a transaction of its own.
    TSchreibAktion::Ausfuehren(Datenbank().dbMandant.Connection(), [&](FbTransaction &T) {
        DatensatzSchreiben(T, QStringLiteral("QJ_ADR"), BearbeiterId, false, {QStringLiteral("PASSWORT")}, {}, {Gelesen},
                           [&](FbQuery &Query) { Query.param(QStringLiteral("PASSWORT")).setInt(Hash); });
    });
}

bool TdmRecht::PasswortOK(int BearbeiterId, const QString &Password)
{
    int stored = 0;
    FbValue gelesen;
    if (!ReadPasswort(BearbeiterId, stored, gelesen))
        return false;
    // A stored hash decides alone. With none, the user is asked to choose a password; the result
    // is true once it has been written and false when the prompt yields none.
    if (stored != 0)
        return HashStr(Password) == stored;
    qint32 neu = 0;
    if (!PasswortAbfrage::current().NeuesPasswort(0, neu))
        return false;
    WritePasswort(BearbeiterId, gelesen, neu);
    return true;
}

void TdmRecht::PasswortAendern(int BearbeiterId)
{
    int stored = 0;
    FbValue gelesen;
    if (!ReadPasswort(BearbeiterId, stored, gelesen))
        return;
    qint32 neu = 0;
    // The prompt receives the stored hash here, where PasswortOK passes 0; when it returns false,
    // the old password stays.
    if (PasswortAbfrage::current().NeuesPasswort(stored, neu))
        WritePasswort(BearbeiterId, gelesen, neu);
}
