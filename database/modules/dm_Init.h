#pragma once

// The initialisation module: fills a database with the master data every other module expects
// (code lists, own address and default user, roles, sample bank, attendance kinds,
// vaccinations, illnesses, blog category, observation sheet 1, the parameters that point at
// these rows), and runs the daily update. It owns no transaction: every operation works in the
// transaction the caller passes and never commits, except the daily update.
//
// The initialisation runs on a new database, after every program upgrade, from the code-list
// window's "Initialisieren" and for the sample data, always through InitDatabase. Nothing is
// deleted: every step leaves a row alone, adds a missing one or brings a key back to the
// program's spelling, so it can run any number of times.

#include "TLand.h"

#include <QList>
#include <QPair>
#include <QString>

#include <optional>

class FbQuery;
class FbTransaction;

class TdmInit {
public:
    // --- Install and initialisation -----------------------------------------------------

    // The install of a new database. False, with nothing asked or written, when QJ_UNIVERS
    // already has a row. Otherwise the federal state held by the module (InstallForBundesland)
    // or, when none: TLand::Standard (NW) with "/OHNEERSTESCHRITTE" on the developer machine,
    // else the federal-state question (BundeslandAbfrage, asked until answered) unless
    // "/InstallDemo" or "/InstallTest" is on the command line (the state of "/InstallDemo=XX",
    // else TLand::Standard). Then InitDatabase, the parameter
    // BUNDESLAND (the state's two-letter code), the meal-money modes (history kind 1 = 3,
    // kind 2 = 4, from 01.01.1990) and the data folders "Kinderdaten", "Mitarbeiterdaten",
    // "Adressdaten", "ToDodaten" under DatenPfad with their parameters
    // *DATENGRUNDVERZEICHNIS; a folder that cannot be made is reported and its parameter not
    // written. Bundesland receives the number of the state used (the module's on a refused
    // install, 0 when it holds none). Raises what InitDatabase raises.
    // A new database needs no correction of older builds: all are marked done
    // (TdmKorrektur::MarkNewDatabase), and PROJEKTBUILD (the program's build) and
    // PROJEKTINSTALLIERTAM are written with the install.
    bool InstallNewDatabase(FbTransaction &Transaction, int &Bundesland);
    // Holds the state of number Bundesland in the module (TLand::Standard for a number that is
    // no state; 0 holds none, so that the install asks), then InstallNewDatabase.
    bool InstallForBundesland(FbTransaction &Transaction, int Bundesland);
    // The initialisation sequence for the federal state Land: the fixed lists, the user
    // lists with their parameters and the fixed tables, the own address, the default user,
    // the blog category, the observation sheet 1 and the database's id (DatenbankKennung.h),
    // written once and never changed. A failure is shown once with the
    // database error box and raised again; rows written before it stay in the transaction.
    void InitDatabase(FbTransaction &Transaction, TLand Land);

    // The first QJ_ADR row of kind "0"; created as "Eigene Adresse" (with the defaults of a
    // new address) when missing. Returns its id.
    int EnsureOwnAddress(FbTransaction &Transaction);
    // The first QJ_ADR row of kind "B"; created as "Standardbearbeiter" when missing.
    int EnsureDefaultUser(FbTransaction &Transaction);
    // The fixed list 14 (address kinds) and list 11 (payment kinds).
    void InitAddressKinds(FbTransaction &Transaction);
    void InitPaymentKinds(FbTransaction &Transaction);

    // The fixed-list row of list TitelId whose STATUS equals Kurz ignoring case: inserted when
    // missing (id from the generator QJ_STATUS); else its key is rewritten in the program's
    // spelling and its text kept when not empty, or, with ProgrammTextGewinnt, replaced by Bez
    // unless equal ignoring case and surrounding blanks. Returns the row id.
    int UpsertStatus(FbTransaction &Transaction, int TitelId, const QString &Kurz, const QString &Bez,
                     bool ProgrammTextGewinnt = false);
    // The same for the user-list row in QJ_UNIVERS (key KURZ), always keeping a non-empty
    // stored text. Inserted (when given) tells whether the row was new. Returns the row id.
    int UpsertUnivers(FbTransaction &Transaction, int TitelId, const QString &Kurz, const QString &Bez,
                      bool *Inserted = nullptr);
    // The resubmission reasons of list 25 (ids kept in the module) and UEBERGANGMONATE;
    // returns the id of the default reason "1".
    int EnsureResubmissionReasons(FbTransaction &Transaction);

    // The QJ_PAR row Name := Value, inserted when missing; both written as bound values.
    void SetParameter(FbTransaction &Transaction, const QString &Name, const QString &Value);
    // WERT of QJ_PAR row Name as an integer (Default when no number); a missing row is
    // inserted with Default.
    int GetOrInsertIntParameter(FbTransaction &Transaction, const QString &Name, int Default);

    // The state held: federal state (none until known), ids of the list-25 reasons,
    // transition months.
    std::optional<TLand> Land() const { return FLand; }
    int WvGrundID(const QString &Kurz) const;
    int UebergangMonate() const { return FUebergangMonate; }

    // --- Daily update -------------------------------------------------------------------

    // The daily update when it is due: OnlyWhenDue tests the day of the last update (parameter
    // AKTTAEGLICH, German short date; missing or no date counts as never) against the working
    // date and runs DailyUpdate only when the working date is later; without the flag it runs
    // always. Land is the federal state of the settings. Any exception is shown with the
    // database error box (ShowFIBError) and raised again.
    void RunDueUpdates(FbTransaction &Transaction, bool OnlyWhenDue, TLand Land);
    // AKTTAEGLICH := the working date; logbook category 3 "Aufruf mit " + program file + " " +
    // the command line (a parameter holding a blank in double quotes); logbook category 13 with
    // the server's version text; commit (the transaction ends). Then the references of user
    // id 0 are removed and the address row 0 deleted, committed too. When that removal fails,
    // the day is already stored, so the update does not run again on the same working date.
    void DailyUpdate(FbTransaction &Transaction);

private:
    void InitStatusLists(FbTransaction &Transaction);
    void InitUserLists(FbTransaction &Transaction);
    // Writes the catalogue's list TitelId (variant of the held state, which InitDatabase has
    // set) when its rule allows;
    // true when it was written.
    bool FillUserList(FbTransaction &Transaction, int TitelId);
    void InitStaffLists(FbTransaction &Transaction);
    void InitListParameters(FbTransaction &Transaction, int TitelId);
    int UniversID(FbTransaction &Transaction, int TitelId, const QString &Kurz);
    int EnsureAddress(FbTransaction &Transaction, const QString &Art, const QString &Kurz);
    void InitSampleBank(FbTransaction &Transaction);
    void InitAttendanceKinds(FbTransaction &Transaction);
    void InitVaccinations(FbTransaction &Transaction);
    void InitIllnesses(FbTransaction &Transaction);
    void InitRoles(FbTransaction &Transaction);
    void InitBlogCategory(FbTransaction &Transaction);
    void InitObservationSheet(FbTransaction &Transaction);
    void CreateDataFolders(FbTransaction &Transaction);

    std::optional<TLand> FLand;
    QList<QPair<QString, int>> FWvGruende;  // list-25 key and id, as upserted
    int FUebergangMonate = 0;
};

// The module, created on first use.
TdmInit &dmInit();
