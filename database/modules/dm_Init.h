#pragma once

// The initialisation module: what the start-up sequence runs on the database after it is open
// (the daily update), and the first-start steps of a new database. It owns no transaction:
// every operation works in the transaction the caller passes.

#include <QString>

class FbTransaction;

class TdmInit {
public:
    // The daily update when it is due: OnlyWhenDue tests the day of the last update (parameter
    // AKTTAEGLICH, German short date; missing or no date counts as never) against the working
    // date and runs DailyUpdate only when the working date is later; without the flag it runs
    // always. Bundesland is the federal state of the settings (1..16). Any exception is shown
    // with the database error box (ShowFIBError) and raised again.
    void RunDueUpdates(FbTransaction &Transaction, bool OnlyWhenDue, int Bundesland);
    // AKTTAEGLICH := the working date; logbook category 3 "Aufruf mit " + program file + " " +
    // the command line (a parameter holding a blank in double quotes); logbook category 13 with
    // the server's version text; commit (the transaction ends). Then the references of user
    // id 0 are removed and the address row 0 deleted, committed too. When that removal fails,
    // the day is already stored, so the update does not run again on the same working date.
    void DailyUpdate(FbTransaction &Transaction);

    // Least behaviour until the initialisation of a new database is built: true when the
    // database is new (no code-list entry in QJ_UNIVERS and no user, QJ_ADR of kind "B");
    // Bundesland is set to 0 (no federal state chosen). Nothing is written.
    bool InstallNewDatabase(FbTransaction &Transaction, int &Bundesland);
    // Least behaviour until the initialisation of a new database is built: the id of the first
    // QJ_ADR row of kind "B"; when there is none, one is inserted with KURZ
    // "Standardbearbeiter" (not committed).
    int EnsureDefaultUser(FbTransaction &Transaction);
    // Least behaviour until the initialisation of a new database is built: nothing yet.
    void InitDatabase(FbTransaction &Transaction, int Bundesland);
};

// The module, created on first use.
TdmInit &dmInit();
