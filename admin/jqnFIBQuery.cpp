/*
 * Runs a select in a transaction supplied from outside and keeps its rows, read completely, until
 * Close. Each setter closes first, so the rows held never belong to other settings.
 */
#include "jqnFIBQuery.h"

#include "FbError.h"
#include "FbQuery.h"

void TjqnFIBQuery::SetSQL(const QString &Value)
{
    Close();
    FSQL = Value;
}

void TjqnFIBQuery::SetDatabase(FbConnection *Value)
{
    Close();
    FDatabase = Value;
}

void TjqnFIBQuery::SetTransaction(FbTransaction *Value)
{
    Close();
    FTransaction = Value;
}

void TjqnFIBQuery::Open()
{
    const QString where = QStringLiteral("TjqnFIBQuery::Open");
    // These checks come before Close, so a call refused here leaves the earlier rows in place.
    if (!FDatabase)
        throw FbError(QStringLiteral("Database leer"), where);
    if (!FTransaction)
        throw FbError(QStringLiteral("Transaktion leer"), where);
    if (FSQL.trimmed().isEmpty())
        throw FbError(QStringLiteral("SQL-Anweisung leer"), where);
    Close();
    // Handed to FData only once everything is read; if opening fails, the query stays closed.
    auto data = std::make_unique<FbDataSet>(*FTransaction);
    data->setSelectSql(FSQL);
    data->open();
    data->fetchAll();
    FData = std::move(data);
}

void TjqnFIBQuery::Close()
{
    FData.reset();
}

void ExecSQLTransaction(FbTransaction &Transaction, const QString &Sql)
{
    FbQuery query(Transaction);
    query.setSql(Sql);
    query.execute();
}

void CommitIfActiveB(FbTransaction &Transaction)
{
    if (Transaction.isActive())
        Transaction.commit();
}
