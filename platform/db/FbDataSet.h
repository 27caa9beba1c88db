#pragma once

#include "FbField.h"
#include "FbRowBuffer.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>

class FbTransaction;
class FbStatement;
class FbParams;
class FbQuery;

// A buffered, scrollable result of a select with named parameters. Rows are fetched on
// demand (next() beyond the buffer, last(), locate(), fetchAll()) and stay in memory, packed
// (FbRowBuffer). Navigation, locate and the edit states are those of FbRowBuffer.
//
// The data set stays open and readable when its transaction ends (commit or rollback): the
// fetched rows stay, the cursor closes (no further rows come, canFetchMore() is false).
// Changes, refresh and blob reads after that run on the transaction again, which starts when
// needed. Blobs are read when their field is first read, not while rows are fetched: through
// the data set's transaction while it is active, or through a short read-only transaction of
// the same connection once it has ended.
//
// Changes go through the statements given to it: insertSql (insert, append),
// updateSql (edit), deleteSql (deleteRecord) and refreshSql (after a post) see each field as
// :FIELD (the new value) and :OLD_FIELD (the value as read); other parameter names take the
// select's parameters. A change without its statement is refused. An UPDATE or DELETE that
// finds no row (another user changed or deleted the record) raises FbError "Der Datensatz
// wurde inzwischen von einem anderen Benutzer geändert oder gelöscht.". On an error of a
// statement the state stays, so nothing the user typed is lost. Nothing is committed here.
class FbDataSet : public FbRowBuffer {
public:
    explicit FbDataSet(FbTransaction &transaction);
    ~FbDataSet();
    FbDataSet(const FbDataSet &) = delete;
    FbDataSet &operator=(const FbDataSet &) = delete;

    // Throws FbError when the transaction object no longer exists.
    FbTransaction &transaction() const;
    // Closes the data set (pending changes are cancelled) and runs its select and change
    // statements on another transaction from now on. Prepared statements are kept when that
    // transaction is on the same connection; parameters keep their values.
    void setTransaction(FbTransaction &transaction);
    // While set, inserts, updates, deletes and the refresh after a post run on this transaction
    // (the write of one user action) instead of the data set's own, which may be read-only;
    // nullptr returns them to the data set's own transaction. The caller resets it before the
    // transaction object goes.
    void setWriteTransaction(FbTransaction *transaction);

    // Closes the data set; parameters of the new text start as NULL.
    void setSelectSql(const QString &sql);
    const QString &selectSql() const { return m_selectSql; }
    void setInsertSql(const QString &sql) { m_insertSql = sql; }
    const QString &insertSql() const { return m_insertSql; }
    void setUpdateSql(const QString &sql) { m_updateSql = sql; }
    const QString &updateSql() const { return m_updateSql; }
    void setDeleteSql(const QString &sql) { m_deleteSql = sql; }
    const QString &deleteSql() const { return m_deleteSql; }
    void setRefreshSql(const QString &sql) { m_refreshSql = sql; }
    const QString &refreshSql() const { return m_refreshSql; }
    // On by default: CHAR values lose their trailing blanks.
    bool trimChar() const;
    void setTrimChar(bool on);

    int paramCount() const;
    int paramIndex(const QString &name) const;
    FbField param(int index);
    FbField param(const QString &name);

    // Runs the select and fetches the first row; starts the transaction when needed.
    void open();
    // Cancels pending changes and drops the buffered rows.
    void close();

    void fetchAll();
    bool allFetched() const;
    bool canFetchMore() const override { return isOpen() && !allFetched(); }

    int fieldCount() const override;
    // Open, and changes records through its update statement.
    bool canModify() const override { return isOpen() && !m_updateSql.trimmed().isEmpty(); }

    // Re-reads the current record through refreshSql; without one, runs the select again
    // and returns to the same position.
    void refresh();

    // Rows of the select as the server counts them: "Select Count(*) from (" + select + ")"
    // with the same parameters on the same transaction.
    qint64 serverRecordCount();

    // Blob contents this data set has read from the database so far (while fetching or
    // when a field was read).
    int blobReads() const;

    int fieldIndex(const QString &name) const override;

private:
    const FbColumn &fieldColumn(int index) const override;
    bool fetchRow() override;
    void beforeChange(Change change, const char *routine) override;
    void storeRow(const Row &oldRow) override;
    void afterPost(const Row &oldRow) override;
    void removeRow() override;
    FbValue loadBlob(int index, quint64 blobId) override;
    void prepareFieldWrite(const FbColumn &column) override;

    // A field's value by its index.
    using Values = std::function<FbValue(int)>;

    void requireSql(const QString &sql, const char *routine) const;
    // Runs a change statement; with routine set, a statement that changes no row raises
    // the error of a record changed or deleted by another user.
    void runChange(std::unique_ptr<FbQuery> &query, const QString &sql, const Values &newValues,
                   const Values &oldValues, const char *routine);
    void fillParams(FbQuery &query, const Values &newValues, const Values &oldValues);
    void refreshRow(int index, const Values &oldValues);
    FbQuery &changeQuery(std::unique_ptr<FbQuery> &query, const QString &sql);

    std::unique_ptr<FbStatement> m_statement;
    std::unique_ptr<FbParams> m_params;
    std::unique_ptr<FbQuery> m_insertQuery;
    std::unique_ptr<FbQuery> m_updateQuery;
    std::unique_ptr<FbQuery> m_deleteQuery;
    std::unique_ptr<FbQuery> m_refreshQuery;
    std::unique_ptr<FbQuery> m_countQuery;
    QString m_selectSql;
    QString m_parsedSql;
    QList<int> m_places;
    QString m_insertSql;
    QString m_updateSql;
    QString m_deleteSql;
    QString m_refreshSql;
    bool m_transactionEnded = false;  // since the rows were fetched
    FbTransaction *m_writeTransaction = nullptr;
};
