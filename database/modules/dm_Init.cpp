/*
 * Runs the daily update and reads and writes single rows of the parameter table QJ_PAR.
 * RunDueUpdates compares the working date with the stored day and hands over to DailyUpdate, which
 * stores the new day through SetParameter and commits before it starts the clean-up.
 * GetOrInsertIntParameter also writes through SetParameter; both work in the caller's transaction
 * and leave the commit to the caller.
 */
#include "dm_Init.h"

#include "FbConnection.h"
#include "FbQuery.h"
#include "FbTransaction.h"
#include "GermanFormat.h"
#include "SingleInstances.h"
#include "dm_Datenbank.h"
#include "dm_Delete.h"
#include "vz7_date.h"
#include "vz7_fib.h"
#include "vz7_str.h"
#include "vz7_sys.h"

#include <exception>

namespace {

// Read by LastDailyUpdate and written by DailyUpdate; both must use the same name, or the update
// would be due on each call.
const QString DueDateParameter = QStringLiteral("AKTTAEGLICH");
constexpr int LogbookDailyUpdate = 3;
constexpr int LogbookSqlServer = 13;

TDateTime LastDailyUpdate(FbQuery &Query)
{
    SetSQL(Query, QStringLiteral("SELECT WERT FROM QJ_PAR WHERE NAME=:NAME"));
    Query.param(QStringLiteral("NAME")).setText(DueDateParameter);
    ExecQuery(Query);
    TDateTime day;
    const bool found = !Query.eof() && GermanFormat::tryParseDate(TrimBlanks(Query.field(0).asText()), day);
    Query.close();
    return found ? day : TDateTime();
}

}  // namespace

void TdmInit::RunDueUpdates(FbTransaction &Transaction, bool OnlyWhenDue, TLand Land)
{
    Q_UNUSED(Land);  // the daily update does not depend on the federal state yet
    try {
        FbQuery query(Transaction);
        // Without OnlyWhenDue the stored day is not even read.
        if (!OnlyWhenDue || GetSystemdatum() > LastDailyUpdate(query))
            DailyUpdate(Transaction);
    } catch (const std::exception &e) {
        ShowFIBError(e, QString());
        throw;
    }
}

void TdmInit::DailyUpdate(FbTransaction &Transaction)
{
    {
        FbQuery query(Transaction);
        SetParameter(Transaction, DueDateParameter, GermanFormat::formatDate(GetSystemdatum()));
        const QString call = QStringLiteral("Aufruf mit ") + GetExeFileName() + u' ' + CommandLineText();
        Datenbank().Logbuch(query, LogbookDailyUpdate, GetSystemdatumNow(), call);
        Datenbank().Logbuch(query, LogbookSqlServer, GetSystemdatumNow(),
                            Transaction.connection().serverVersion());
    }
    // The block above has ended, so its query no longer exists when the transaction is committed.
    Transaction.commit();
    dmDelete()->RemoveUserReferences(Transaction, 0);
    Transaction.commit();
}

void TdmInit::SetParameter(FbTransaction &Transaction, const QString &Name, const QString &Value)
{
    FbQuery query(Transaction);
    SetSQL(query, QStringLiteral("UPDATE QJ_PAR SET WERT=:WERT WHERE NAME=:NAME"));
    query.param(QStringLiteral("NAME")).setText(Name);
    query.param(QStringLiteral("WERT")).setText(Value);
    ExecQuery(query);
    // The update is tried first and its row count tells whether the parameter exists, so an id is
    // drawn from the generator only for a new row.
    if (query.rowsAffected() > 0)
        return;
    SetSQL(query, QStringLiteral("INSERT INTO QJ_PAR (ID,NAME,WERT) VALUES (:ID,:NAME,:WERT)"));
    query.param(QStringLiteral("ID")).setInt(Datenbank().GenID(QStringLiteral("QJ_PAR")));
    query.param(QStringLiteral("NAME")).setText(Name);
    query.param(QStringLiteral("WERT")).setText(Value);
    ExecQuery(query);
}

// A stored text that is no number yields Default but is not overwritten: " 12 " gives 12, "abc"
// gives Default and stays in the table.
int TdmInit::GetOrInsertIntParameter(FbTransaction &Transaction, const QString &Name, int Default)
{
    FbQuery query(Transaction);
    SetSQL(query, QStringLiteral("SELECT WERT FROM QJ_PAR WHERE NAME=:NAME"));
    query.param(QStringLiteral("NAME")).setText(Name);
    ExecQuery(query);
    if (query.eof()) {
        query.close();
        SetParameter(Transaction, Name, QString::number(Default));
        return Default;
    }
    bool ok = false;
    const int value = TrimBlanks(query.field(0).asText()).toInt(&ok);
    query.close();
    return ok ? value : Default;
}

TdmInit &dmInit()
{
    return SingleInstance<TdmInit>::get();
}
