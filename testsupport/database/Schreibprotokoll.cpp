/*
 * Counts the transactions that wrote a table by letting the database keep the log. The constructor
 * commits a log table and then a trigger that writes to it. The trigger's rows belong to the
 * writer's own transaction, and the count reads them back in a new one.
 */
#include "Schreibprotokoll.h"

#include "FbQuery.h"
#include "FbTransaction.h"

namespace {

void SchreibprotokollDdl(FbConnection &Connection, const QString &Sql)
{
    FbTransaction transaction(Connection);
    FbQuery query(transaction);
    query.setSql(Sql);
    query.execute();
    transaction.commit();
}

}  // namespace

Schreibprotokoll::Schreibprotokoll(FbConnection &Connection, const QString &Tabelle)
    : FConnection(Connection), FTabelle(Tabelle)
{
    // PSQL takes no DDL directly, hence EXECUTE STATEMENT. The table has to be committed before
    // the trigger that names it is created.
    SchreibprotokollDdl(Connection, QStringLiteral("EXECUTE BLOCK AS BEGIN "
                                                   "IF (NOT EXISTS (SELECT 1 FROM RDB$RELATIONS "
                                                   "WHERE RDB$RELATION_NAME='SCHREIBPROTOKOLL')) THEN "
                                                   "EXECUTE STATEMENT 'CREATE TABLE SCHREIBPROTOKOLL "
                                                   "(TABELLE VARCHAR(31), TX BIGINT)'; END"));
    SchreibprotokollDdl(Connection, QStringLiteral("CREATE OR ALTER TRIGGER SP_%1 FOR %1 "
                                                   "AFTER INSERT OR UPDATE OR DELETE AS BEGIN "
                                                   "INSERT INTO SCHREIBPROTOKOLL (TABELLE, TX) "
                                                   "VALUES ('%1', CURRENT_TRANSACTION); END")
                                        .arg(Tabelle));
}

int Schreibprotokoll::Transaktionen() const
{
    FbTransaction transaction(FConnection);
    FbQuery query(transaction);
    // Three rows changed in one transaction log the same TX three times and count as 1; a
    // rolled-back write takes its log rows with it.
    query.setSql(QStringLiteral("SELECT COUNT(DISTINCT TX) FROM SCHREIBPROTOKOLL WHERE TABELLE=:TABELLE"));
    query.param(QStringLiteral("TABELLE")).setText(FTabelle);
    query.execute();
    const int anzahl = query.field(0).asInt();
    transaction.commit();
    return anzahl;
}
