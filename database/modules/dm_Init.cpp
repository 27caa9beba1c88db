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

// The row is written with bound values, so that no value can break the statement.
void SetParameter(FbQuery &Query, const QString &Name, const QString &Value)
{
    SetSQL(Query, QStringLiteral("UPDATE QJ_PAR SET WERT=:WERT WHERE NAME=:NAME"));
    Query.param(QStringLiteral("NAME")).setText(Name);
    Query.param(QStringLiteral("WERT")).setText(Value);
    ExecQuery(Query);
    if (Query.rowsAffected() > 0)
        return;
    SetSQL(Query, QStringLiteral("INSERT INTO QJ_PAR (ID,NAME,WERT) VALUES (:ID,:NAME,:WERT)"));
    Query.param(QStringLiteral("ID")).setInt(Datenbank().GenID(QStringLiteral("QJ_PAR")));
    Query.param(QStringLiteral("NAME")).setText(Name);
    Query.param(QStringLiteral("WERT")).setText(Value);
    ExecQuery(Query);
}

}  // namespace

void TdmInit::RunDueUpdates(FbTransaction &Transaction, bool OnlyWhenDue, int Bundesland)
{
    Q_UNUSED(Bundesland);  // the daily update does not depend on the federal state yet
    try {
        FbQuery query(Transaction);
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
        SetParameter(query, DueDateParameter, GermanFormat::formatDate(GetSystemdatum()));
        const QString call = QStringLiteral("Aufruf mit ") + GetExeFileName() + u' ' + CommandLineText();
        Datenbank().Logbuch(query, LogbookDailyUpdate, GetSystemdatumNow(), call);
        Datenbank().Logbuch(query, LogbookSqlServer, GetSystemdatumNow(),
                            Transaction.connection().serverVersion());
    }
    Transaction.commit();
    dmDelete()->RemoveUserReferences(Transaction, 0);
    Transaction.commit();
}

bool TdmInit::InstallNewDatabase(FbTransaction &Transaction, int &Bundesland)
{
    Bundesland = 0;
    FbQuery query(Transaction);
    // The open sequence stores PROJEKTBUILD before it asks, so only rows that the first start
    // itself writes later mark a database as used: code-list entries or a user.
    return ExecCountTableWhere(query, QStringLiteral("QJ_UNIVERS"), QString()) == 0
        && ExecCountTableWhere(query, QStringLiteral("QJ_ADR"), QStringLiteral("WHERE ART=\"B\"")) == 0;
}

int TdmInit::EnsureDefaultUser(FbTransaction &Transaction)
{
    FbQuery query(Transaction);
    const int id = ExecSelectInteger(query, QStringLiteral("SELECT FIRST 1 ID FROM QJ_ADR WHERE ART=\"B\" ORDER BY ID"));
    if (id != 0)
        return id;
    const int newId = Datenbank().GenID(QStringLiteral("QJ_ADR"));
    SetSQL(query, QStringLiteral("INSERT INTO QJ_ADR (ID,ART,KURZ) VALUES (:ID,\"B\",\"Standardbearbeiter\")"));
    query.param(QStringLiteral("ID")).setInt(newId);
    ExecQuery(query);
    return newId;
}

void TdmInit::InitDatabase(FbTransaction &Transaction, int Bundesland)
{
    Q_UNUSED(Transaction);
    Q_UNUSED(Bundesland);
}

TdmInit &dmInit()
{
    return SingleInstance<TdmInit>::get();
}
