/*
 * Locks a single row through Firebird's WITH LOCK and separates a lock conflict, reported as a
 * result, from other errors, which are thrown on.
 */
#include "ZeileSperren.h"

#include "Exceptions.h"
#include "FbError.h"
#include "FbQuery.h"
#include "vz7_fib.h"

bool ZeileHalten(FbTransaction &Transaktion, const QString &Tabelle, int Id)
{
    FbQuery sperren(Transaktion);
    SetSQL(sperren, QStringLiteral("SELECT ID FROM %1 WHERE ID=:ID WITH LOCK").arg(Tabelle));
    sperren.param(QStringLiteral("ID")).setInt(Id);
    try {
        ExecQuery(sperren);
        // Closing the cursor does not give up the lock, which belongs to the transaction.
        sperren.close();
    } catch (const FbError &e) {
        if (!e.isLockConflict())
            throw;
        return false;
    }
    return true;
}

void ZeileSperren(FbTransaction &Transaktion, const QString &Tabelle, int Id, const QString &Meldung)
{
    if (!ZeileHalten(Transaktion, Tabelle, Id))
        throw Exception(Meldung);
}
