#pragma once

// Empties whole tables and groups of tables in an order that respects the foreign keys, resets
// generators, deletes single records of a few kinds and removes the references to a deleted
// operator. Every statement runs on the transaction the caller passes; nothing is committed
// here. Failures are exceptions; the group routines return true.

#include "FbDataSet.h"
#include "FbQuery.h"
#include "Hook.h"

#include <QString>

#include <memory>

class FbTransaction;

class TdmDelete {
public:
    TdmDelete();
    ~TdmDelete();

    // Runs SQL through ExecSQL (double-quoted literals converted, LastSQL set) on Transaction.
    void ExecStatement(FbTransaction &Transaction, const QString &SQL);

    bool DeleteAdressen(FbTransaction &Transaction);
    bool DeleteAdrArt(FbTransaction &Transaction, const QString &Art);
    bool DeleteSageRuns(FbTransaction &Transaction);
    bool DeleteRechte(FbTransaction &Transaction);
    bool DeleteBeitraege(FbTransaction &Transaction);
    bool DeleteCalc(FbTransaction &Transaction);
    bool DeleteDruckV(FbTransaction &Transaction);
    // The entry whose stored path is Pfad upper-cased.
    bool DeleteDruckVByPfad(FbTransaction &Transaction, const QString &Pfad);
    bool DeleteDTA(FbTransaction &Transaction);
    bool DeleteKinder(FbTransaction &Transaction);
    bool DeleteEltern(FbTransaction &Transaction);
    bool DeleteKitas(FbTransaction &Transaction);
    bool DeleteMitarbeiter(FbTransaction &Transaction);
    bool DeleteStammdaten(FbTransaction &Transaction);
    bool DeleteGruppen(FbTransaction &Transaction);
    bool DeleteMahn(FbTransaction &Transaction);
    bool DeleteStatistik(FbTransaction &Transaction);
    bool DeleteTermine(FbTransaction &Transaction);
    bool DeleteTodos(FbTransaction &Transaction);
    bool DeleteBriefe(FbTransaction &Transaction);
    bool DeletePosteingang(FbTransaction &Transaction);
    bool DeletePost2X(FbTransaction &Transaction);
    bool DeleteRechnungen(FbTransaction &Transaction);
    bool DeleteNotizen(FbTransaction &Transaction);
    bool DeletePlaner(FbTransaction &Transaction);
    bool DeleteBlog(FbTransaction &Transaction);
    bool DeleteLogbuch(FbTransaction &Transaction);
    bool DeleteGesundheit(FbTransaction &Transaction);
    bool DeleteInventar(FbTransaction &Transaction);
    bool DeleteVers(FbTransaction &Transaction);
    bool DeleteVVW(FbTransaction &Transaction);
    bool DeleteKlassen(FbTransaction &Transaction);
    // The cash book's rows, and its generators set back to 0 (which takes effect at the commit).
    bool DeleteKassenbuch(FbTransaction &Transaction);
    // The cash book's rows alone: the generators go on, so that rows written after this in the
    // same transaction keep numbers of their own, and a rollback brings back the rows as they were.
    void DeleteKassenbuchZeilen(FbTransaction &Transaction);

    void DeleteTodoByID(FbTransaction &Transaction, int ID);
    void DeleteTerminByID(FbTransaction &Transaction, int ID);
    void DeleteBlogTemplate(FbTransaction &Transaction, int ID);
    // Clears the entered-by references to the operator and deletes the operator's address.
    void RemoveUserReferences(FbTransaction &Transaction, int UserID);

    // Every group in foreign-key order, then every table of the schema definition (last table
    // first, through DeleteAllTables). Errors are shown (ShowFIBError) and pass on; the caller
    // rolls back.
    bool DeleteAll(FbTransaction &Transaction, bool KeepDruckV);
    // Sets the generators of the wiped tables to 0; stops with an internal error at the first
    // generator whose table still holds rows.
    void ResetGenerators(FbTransaction &Transaction);

    // Empties every table of the schema definition with Query (on the caller's transaction);
    // installed by the program for the database module, which owns the definition.
    static Hook<void(FbQuery &Query)> DeleteAllTables;

private:
    FbQuery &qu(FbTransaction &Transaction);
    FbDataSet &dt(FbTransaction &Transaction);
    void DeleteFrom(FbTransaction &Transaction, const QString &Table);

    std::unique_ptr<FbQuery> m_qu;
    std::unique_ptr<FbDataSet> m_dt;
};

// The module, created on first use.
TdmDelete *dmDelete();
void ReleasedmDelete();
