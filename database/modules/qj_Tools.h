#pragma once

#include "TDateTime.h"

#include <QString>
#include <QStringList>

#include <exception>

class FbRowBuffer;
class FbTransaction;

// Stateless routines shared by many forms and modules: switches, bank data, budget periods,
// questions, display names of guardians and the backup guard. The routines on controls
// (field checks, input masks, the tool-bar look, the budget chart) are in qj_Tools_Controls.h
// of the controls, the check of an account holder's field in qj_Tools_Felder.h of the windows.
// Every message and question goes through the user interaction.

// --- Switches -------------------------------------------------------------------------------

// True only on the developer machine and with "/OHNEERSTESCHRITTE" on the command line.
bool OhneErsteSchritte();
bool IntEquals(int A, int B);
// "(" + the chosen address-kind codes "B", "E", "L" in double quotes, joined by "," + ")",
// for an IN condition: ArtListe(true, false, true) is ("B","L").
QString ArtListe(bool B, bool E, bool L);

// --- Bank data ------------------------------------------------------------------------------

// The bank-code file of BLZToBIC: the German central bank's list as fixed-width records
// (8 digits bank code, 1 feature "1" for the bank itself, 58 name, 5 postal code, 35 place,
// 27 short name, 5 PAN, 11 BIC, ...). By default the newest (by name) of
// /usr/share/ktoblzcheck/blz_*.txt; empty when there is none.
QString BLZDatei();
// Replaces the file (tests); an empty path restores the default.
void SetBLZDatei(const QString &Path);
// The BIC of the 8-digit bank code (compared exactly) from the first record of the bank that
// has one; empty when the code is not listed. A missing file raises an Exception saying so.
void BLZToBIC(const QString &Blz, QString &Bic);
// True when the bank-code file lists the 8-digit bank code (compared exactly); a missing file
// raises the Exception of BLZToBIC.
bool BLZBekannt(const QString &Blz);
// Result := Bic; empty when OhneBicBeiDE and the IBAN begins with "DE".
void GetBICWennNoetig(const QString &Bic, const QString &Iban, bool OhneBicBeiDE, QString &Result);
// The IBAN check (IsValidIBAN); any failure gives false.
bool IBANOK(const QString &Iban);
// Name trimmed; empty: true. Otherwise Name in the SEPA character set cut to 27 characters:
// unchanged gives true; else Name := the converted text, with MitMeldung "Der Kontoinhaber
// wurde geändert (max. 27 Zeichen, ohne Umlaute) auf: <name>", and false.
bool KontoinhaberNormalisieren(QString &Name, bool MitMeldung);

// --- Budget and periods ---------------------------------------------------------------------

// Start of the budget period holding Datum: Kind 2 the first of the previous month, 6 the
// first of the month five months before, 12 eleven months before, 100 the start of the
// day-care year (1 August), any other the first of Datum's month.
TDateTime BudgetAnfang(int Kind, TDateTime Datum);
// The birth-date window of the children who start school in Datum's year, by federal state
// number 1..16 (low seven bits): the states with a rule of their own, else the common rule.
void SchulanfaengerZeitraum(int Bundesland, TDateTime &Von, TDateTime &Bis, TDateTime Datum);
// 1 "Essengeld Kinder", 2 "Essengeld Mitarbeiter", else empty.
void GetParHisArtText(int Art, QString &Text);

// --- Questions ------------------------------------------------------------------------------

// False up to 3 MiB (3,145,728 bytes); above, asks whether to send all the same and gives
// true when the user answers No.
bool EmailAnhangZuGross(qint64 Size);
// Asks "Soll der Datensatz gelöscht werden ?" (No preselected); on Yes deletes the current
// record and gives true.
bool DeleteRecordAsk(FbRowBuffer &DataSet);
// DeleteRecordAsk, then commit retaining of Transaction when deleted.
bool DeleteRecordAndCommit(FbTransaction &Transaction, FbRowBuffer &DataSet);
// Asks whether the folder's assignment is to be removed (the folder stays); true on Yes.
bool VerzeichnisZuordnungAufheben(const QString &Folder);

// --- Display names of guardians (address fields KURZ, NAM, VOR, ART) ------------------------

// "Nachname, Vorname" (the non-empty ones; Kurz when both are empty), with " (1.EB)" for
// kind 1 and " (2.EB)" for kind 2 (kind trimmed, any case).
QString NameMitEB(const QString &Kurz, const QString &Nachname, const QString &Vorname, const QString &Art);
// NameMitEB for kinds 1 and 2; Kurz + " (" + Art + ")" for any other.
QString NameMitArt(const QString &Kurz, const QString &Nachname, const QString &Vorname, const QString &Art);
// The joined name for kinds 1 and 2; Kurz for any other.
QString NameNurEB(const QString &Kurz, const QString &Nachname, const QString &Vorname, const QString &Art);

// --- Backup ---------------------------------------------------------------------------------

// True (and says so, with the date of the last backup when there is one) when the working
// date with the current time minus one day is not earlier than LetzteSicherung.
bool DatensicherungZuAlt(TDateTime LetzteSicherung);

// What a failed backup or restore run was given.
struct TBackupRestoreDienst {
    enum class Art { Backup, Restore, Andere };
    Art Dienst = Art::Backup;
    QStringList Params;         // the service's parameter list
    QString DatabaseName;       // backup: the database
    QStringList DatabaseFiles;  // restore: the database files
    QStringList BackupFiles;
    QString ServerName;         // restore
    int Protocol = 0;           // restore
    QString LibraryName;        // the client library
};
// The protocol lines of a failed run ("Fehler beim Backup mit folgenden Parametern:", the
// parameters, "Datenbank" ..., "Sicherungsdatei" ..., restore server and protocol, "Library :
// ", an empty line, "Fehlermeldung : " + message). Another kind of service raises
// "TpFIBBackupRestoreService unbekannt".
QStringList BackupFehlerZeilen(const TBackupRestoreDienst &Service, const std::exception &E);
// Shows BackupFehlerZeilen, titled with the first line.
void ZeigeBackupFehler(const TBackupRestoreDienst &Service, const std::exception &E);
