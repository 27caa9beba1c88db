// The id of a database, stored once in QJ_PAR.

#include "DatenbankKennung.h"

#include "Exceptions.h"
#include "FbError.h"
#include "FbQuery.h"
#include "FbTransaction.h"
#include "vz7_fib.h"

#include <QUuid>

#include <algorithm>

namespace {

const QString GesehenParameter = QStringLiteral("ICS_STEMPEL");

// A missing row, a NULL and a text of blanks all give an empty text, so callers cannot tell them
// apart.
QString DkLesen(FbTransaction &Transaction, const QString &Name = DatenbankKennungParameter)
{
    FbQuery query(Transaction);
    SetSQL(query, QStringLiteral("SELECT WERT FROM QJ_PAR WHERE NAME=:NAME"));
    query.param(QStringLiteral("NAME")).setText(Name);
    ExecQuery(query);
    const QString wert = query.eof() || query.field(0).isNull() ? QString() : query.field(0).asText().trimmed();
    query.close();
    return wert;
}

}  // namespace

void DatenbankKennungAnlegen(FbTransaction &Transaction)
{
    FbQuery query(Transaction);
    // RDB$DATABASE has exactly one row, so the SELECT yields one row to insert, or none when the
    // name exists. The casts give the parameters a type, which a bare parameter in a select list
    // lacks. Committing is left to the caller.
    SetSQL(query, QStringLiteral("INSERT INTO QJ_PAR (ID,NAME,WERT) "
                                 "SELECT GEN_ID(QJ_PAR,1), CAST(:NAME AS VARCHAR(60)), CAST(:WERT AS VARCHAR(128)) "
                                 "FROM RDB$DATABASE WHERE NOT EXISTS (SELECT 1 FROM QJ_PAR WHERE NAME=:NAME)"));
    query.param(QStringLiteral("NAME")).setText(DatenbankKennungParameter);
    // 122 random bits: two databases made anywhere never get the same.
    query.param(QStringLiteral("WERT")).setText(QUuid::createUuid().toString(QUuid::Id128));
    ExecQuery(query);
}

QString DatenbankKennung(FbConnection &Connection)
{
    FbTransaction transaktion(Connection);
    QString kennung = DkLesen(transaktion);
    if (!kennung.isEmpty())
        return kennung;
    try {
        DatenbankKennungAnlegen(transaktion);
        transaktion.commit();
    } catch (const FbError &) {
        // Another workstation wrote it meanwhile: its id is the database's.
        RollbackIfActive(transaktion);
    }
    // Read back instead of remembering the generated text, since the stored id may be the one
    // another workstation wrote. The commit or rollback before it ended the old transaction, so
    // this read no longer depends on its view.
    kennung = DkLesen(transaktion);
    transaktion.commit();
    if (kennung.isEmpty())
        throw Exception(QStringLiteral("Die Kennung der Datenbank kann nicht angelegt werden."));
    return kennung;
}

qint64 AbgleichGesehen(FbTransaction &Transaction)
{
    // Text that is no number converts to 0 and a negative number is raised to 0, so a missing row
    // and "-5" both give 0.
    return std::max(qint64(0), DkLesen(Transaction, GesehenParameter).toLongLong());
}

void AbgleichGesehenMerken(FbTransaction &Transaction, qint64 Zeit)
{
    // With 500 stored, 400 and 500 change nothing and 501 is written. Zero and negative times are
    // never stored, because the value compared with is at least 0.
    if (Zeit <= AbgleichGesehen(Transaction))
        return;
    FbQuery query(Transaction);
    SetSQL(query, QStringLiteral("UPDATE QJ_PAR SET WERT=:WERT WHERE NAME=:NAME"));
    query.param(QStringLiteral("NAME")).setText(GesehenParameter);
    query.param(QStringLiteral("WERT")).setText(QString::number(Zeit));
    ExecQuery(query);
    // No row updated means the parameter does not exist yet, so it is inserted below.
    if (query.rowsAffected() > 0)
        return;
    SetSQL(query, QStringLiteral("INSERT INTO QJ_PAR (ID,NAME,WERT) VALUES (GEN_ID(QJ_PAR,1), :NAME, :WERT)"));
    query.param(QStringLiteral("NAME")).setText(GesehenParameter);
    query.param(QStringLiteral("WERT")).setText(QString::number(Zeit));
    ExecQuery(query);
}
