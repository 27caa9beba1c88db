#pragma once

// A query whose whole result is read into memory when it opens: the developer tools' look at
// the server's monitoring tables. Setting SQL, Database or Transaction closes it.

#include "FbConnection.h"
#include "FbDataSet.h"
#include "FbTransaction.h"

#include <QString>

#include <memory>

class TjqnFIBQuery {
public:
    void SetSQL(const QString &Value);
    void SetDatabase(FbConnection *Value);
    void SetTransaction(FbTransaction *Value);
    const QString &SQL() const { return FSQL; }

    // Raises FbError "Database leer", "Transaktion leer" or "SQL-Anweisung leer" when one is
    // missing; otherwise runs the statement on the transaction (started when needed) and reads
    // every row. The rows are read-only.
    void Open();
    void Close();
    bool Active() const { return FData != nullptr; }
    // The rows; only while Active.
    FbDataSet &Data() const { return *FData; }

private:
    QString FSQL;
    FbConnection *FDatabase = nullptr;
    FbTransaction *FTransaction = nullptr;
    std::unique_ptr<FbDataSet> FData;
};

// Runs Sql on Transaction (started when needed); the transaction stays open.
void ExecSQLTransaction(FbTransaction &Transaction, const QString &Sql);
// Commits Transaction when it is active.
void CommitIfActiveB(FbTransaction &Transaction);
