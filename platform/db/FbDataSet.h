#pragma once

#include "FbField.h"

#include <QList>
#include <QString>
#include <QVariantList>

#include <memory>

class FbTransaction;
class FbStatement;
class FbParams;
class FbQuery;

enum class FbDataSetState { Inactive, Browse, Edit, Insert };

// A buffered, scrollable result of a select with named parameters. Rows are fetched on
// demand (next() beyond the buffer, last(), locate(), fetchAll()) and stay in memory, so the
// data set stays readable after a commit retaining; a commit or rollback closes it.
//
// Changes go through the statements given to it: insertSql,
// updateSql, deleteSql and refreshSql see each field as :FIELD (the new value) and
// :OLD_FIELD (the value as read); other parameter names take the select's parameters.
// Moving to another record while editing posts first. Nothing is committed here.
class FbDataSet : public FbFieldOwner {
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
    bool isOpen() const { return m_state != FbDataSetState::Inactive; }
    FbDataSetState state() const { return m_state; }

    void fetchAll();
    // Fetches up to count further rows; returns how many came.
    int fetchMore(int count);
    bool allFetched() const;

    void first();
    // False (and eof() true) at the last record.
    bool next();
    // False (and bof() true) at the first record.
    bool prior();
    void last();
    bool eof() const { return m_eof; }
    bool bof() const { return m_bof; }
    // Position of the current record from 1; 0 when there is none.
    int recNo() const { return m_current + 1; }
    // Moves to the record (fetching up to it); out-of-range positions go to the nearest one.
    void setRecNo(int recNo);
    // Records fetched so far.
    int recordCount() const { return static_cast<int>(m_rows.size()); }
    // Finds the first record whose fields (names separated by ";") equal the values exactly;
    // moves there and returns true, or stays and returns false.
    bool locate(const QString &keyFields, const QVariantList &keyValues);

    int fieldCount() const;
    // -1 when the result has no such field (case-insensitive).
    int fieldIndex(const QString &name) const;
    QString fieldName(int index) const;
    // Fields of the current record; writable in edit and insert state.
    FbField field(int index);
    FbField field(const QString &name);
    // Read-only field of any fetched record, for views.
    FbField recordField(int recNo, int index) const;

    // Edit of an empty data set inserts.
    void edit();
    // A new empty record before the current one.
    void insert();
    // A new empty record after the last one.
    void append();
    // Runs insertSql or updateSql, then refreshSql when given. On an error the state stays.
    void post();
    void cancel();
    // Runs deleteSql for the current record and removes it from the buffer.
    void deleteRecord();
    // Re-reads the current record through refreshSql; without one, runs the select again
    // and returns to the same position.
    void refresh();

    // Rows of the select as the server counts them: "Select Count(*) from (" + select + ")"
    // with the same parameters on the same transaction.
    qint64 serverRecordCount();

private:
    using Row = QList<FbValue>;

    void prepareFieldWrite(const FbColumn &column) override;
    void checkOpen(const char *where) const;
    void checkBrowse();
    bool fetchRow();
    bool fetchUpTo(int rowCount);
    void requireSql(const QString &sql, const char *where) const;
    void runChange(std::unique_ptr<FbQuery> &query, const QString &sql, const Row &newRow, const Row &oldRow);
    void fillParams(FbQuery &query, const Row &newRow, const Row &oldRow);
    void refreshRow(int index, const Row &oldRow);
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

    FbDataSetState m_state = FbDataSetState::Inactive;
    QList<Row> m_rows;
    Row m_editRow;
    Row m_emptyRow;
    int m_current = -1;
    bool m_eof = true;
    bool m_bof = true;
};
