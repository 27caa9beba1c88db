// The id of a database, stored once in QJ_PAR.

#include "DatenbankKennung.h"

#include "Exceptions.h"
#include "FbError.h"
#include "FbQuery.h"
#include "FbTransaction.h"
#include "vz7_fib.h"

#include <QUuid>

namespace {

QString KennungLesen(FbTransaction &Transaction)
{
    FbQuery query(Transaction);
    SetSQL(query, QStringLiteral("SELECT WERT FROM QJ_PAR WHERE NAME=:NAME"));
    query.param(QStringLiteral("NAME")).setText(DatenbankKennungParameter);
    ExecQuery(query);
    const QString wert = query.eof() || query.field(0).isNull() ? QString() : query.field(0).asText().trimmed();
    query.close();
    return wert;
}

}  // namespace

QString DatenbankKennung(FbConnection &Connection)
{
    FbTransaction transaktion(Connection);
    QString kennung = KennungLesen(transaktion);
    if (!kennung.isEmpty()) {
        transaktion.commit();
        return kennung;
    }
    try {
        FbQuery query(transaktion);
        SetSQL(query, QStringLiteral("INSERT INTO QJ_PAR (ID, NAME, WERT) VALUES (GEN_ID(QJ_PAR, 1), :NAME, :WERT)"));
        query.param(QStringLiteral("NAME")).setText(DatenbankKennungParameter);
        // 122 random bits: two databases made anywhere never get the same.
        query.param(QStringLiteral("WERT")).setText(QUuid::createUuid().toString(QUuid::Id128));
        ExecQuery(query);
        transaktion.commit();
    } catch (const FbError &) {
        // Another workstation wrote it meanwhile (the name is unique): its id is the database's.
        RollbackIfActive(transaktion);
    }
    kennung = KennungLesen(transaktion);
    transaktion.commit();
    if (kennung.isEmpty())
        throw Exception(QStringLiteral("Die Kennung der Datenbank kann nicht angelegt werden."));
    return kennung;
}
