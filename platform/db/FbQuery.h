#pragma once

#include "FbField.h"

#include <QList>
#include <QString>

#include <memory>

class FbTransaction;
class FbStatement;
class FbParams;

// A statement on one transaction, with named parameters ":NAME" (case-insensitive; a name
// used twice takes one value). Colons inside '...' literals, "..." identifiers and comments
// are text. The prepared statement is kept and reused while the text stays the same.
//
// A select is opened by execute() and its first row fetched at once (fetchFirstRow); the
// rows then come one at a time with next(). EXECUTE PROCEDURE returns its values as the one
// row. The statement never commits; a commit or rollback of the transaction closes it.
class FbQuery {
public:
    explicit FbQuery(FbTransaction &transaction);
    ~FbQuery();
    FbQuery(const FbQuery &) = delete;
    FbQuery &operator=(const FbQuery &) = delete;

    // Throws FbError when the transaction object no longer exists.
    FbTransaction &transaction() const;
    // Closes the query and runs it on another transaction from now on. The prepared statement
    // is kept when that transaction is on the same connection; parameters keep their values.
    void setTransaction(FbTransaction &transaction);

    // Closes the query; parameters of the new text start as NULL.
    void setSql(const QString &sql);
    const QString &sql() const { return m_sql; }

    // Off: ":name" is not looked for (PSQL bodies of DDL statements). On by default.
    bool paramCheck() const { return m_paramCheck; }
    void setParamCheck(bool on);
    // On by default: execute() of a select fetches its first row.
    bool fetchFirstRow() const { return m_fetchFirstRow; }
    void setFetchFirstRow(bool on) { m_fetchFirstRow = on; }
    // On by default: CHAR values lose their trailing blanks.
    bool trimChar() const;
    void setTrimChar(bool on);

    int paramCount() const;
    // -1 when there is no such parameter.
    int paramIndex(const QString &name) const;
    FbField param(int index);
    // Throws FbError when the statement has no such parameter.
    FbField param(const QString &name);

    // Prepares without running (also done by execute()); starts the transaction when needed.
    void prepare();
    void execute();
    // The engine's plan of the statement, prepared when needed: "PLAN (X INDEX (name))",
    // "PLAN SORT (...)", "PLAN (X ORDER name)" for a walk along an index, a line per select.
    QString plan();
    bool isOpen() const { return m_open; }
    // True when no current row is left (an empty select, after the last row, or no result).
    bool eof() const { return m_eof; }
    // Moves to the next row; false at the end.
    bool next();
    // Rows fetched since execute().
    int rowsFetched() const { return m_rowsFetched; }
    // Rows the last execute() of an INSERT, UPDATE or DELETE (also with RETURNING) inserted,
    // updated or deleted (0 when the condition matched none); -1 for selects, procedures,
    // blocks and DDL.
    qint64 rowsAffected() const;
    void close();

    int fieldCount() const;
    // -1 when the result has no such field (case-insensitive).
    int fieldIndex(const QString &name) const;
    // Read-only fields of the current row; NULL when there is no current row.
    FbField field(int index) const;
    FbField field(const QString &name) const;

private:
    void resetRow();

    std::unique_ptr<FbStatement> m_statement;
    std::unique_ptr<FbParams> m_params;
    QString m_sql;
    QString m_parsedSql;
    QList<int> m_places;
    bool m_paramCheck = true;
    bool m_fetchFirstRow = true;
    bool m_open = false;
    bool m_eof = true;
    int m_rowsFetched = 0;
    QList<FbValue> m_row;
};
