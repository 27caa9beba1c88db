#pragma once

// Internal to the database layer: one prepared statement with its cursor, shared by FbQuery
// and FbDataSet. It turns values into the engine's messages and rows back into values.

#include "FbField.h"
#include "FbRowLayout.h"
#include "FbStatementCache.h"
#include "FbTransaction.h"

#include <QList>
#include <QString>

#include <functional>
#include <vector>

namespace Firebird {
class ThrowStatusWrapper;
class IStatement;
class IResultSet;
class IMessageMetadata;
}

class FbStatement : public FbTransactionClient {
public:
    explicit FbStatement(FbTransaction &transaction);
    ~FbStatement();
    FbStatement(const FbStatement &) = delete;
    FbStatement &operator=(const FbStatement &) = delete;

    // Throws FbError when the transaction object no longer exists.
    FbTransaction &transaction(const char *where) const;
    // Moves to another transaction: the cursor closes; the prepared statement is kept only
    // when the new transaction runs on the same connection.
    void setTransaction(FbTransaction &transaction);

    // Prepares the text (with "?" places); a text already prepared is kept as it is.
    void prepare(const QString &sql, const char *where);
    bool isPrepared() const { return m_prepared.statement != nullptr; }
    void unprepare();
    const QList<FbColumn> &columns() const { return m_prepared.columns; }
    // The engine's plan of the statement, once prepared.
    QString plan(const char *where) const;
    // The index of the first column of that name (case-insensitive); -1 when there is none.
    int columnIndex(const QString &name) const;

    // Runs the prepared statement with one value per "?". A select opens its cursor (true);
    // anything else runs at once, and its output (EXECUTE PROCEDURE) lands in outputRow.
    bool execute(const QList<const FbValue *> &inputs, QList<FbValue> &outputRow, const char *where);
    // The characters the prepared statement's text parameter at index holds; -1 for a
    // parameter of another type.
    int inputTextLength(int index) const;
    // Statements run by execute() in this process so far, every statement of the data layer
    // counted (tests compare it before and after a piece of work).
    static quint64 executions();
    // Rows inserted, updated or deleted by the last execute() of an INSERT, UPDATE or DELETE
    // (also with RETURNING);
    // -1 for any other statement.
    qint64 rowsAffected() const { return m_rowsAffected; }
    // Next row of the open cursor into row (blobs read); false (and the cursor closed) at the end.
    bool fetch(QList<FbValue> &row, const char *where);
    // Next row packed with a layout of columns(); blobs stay ids (readBlob reads them).
    bool fetch(const FbRowLayout &layout, QByteArray &row, const char *where);
    // The content of a blob of the given column, read in the given transaction (of the
    // statement's connection; started when needed).
    FbValue readBlob(int column, quint64 blobId, FbTransaction &transaction, const char *where);
    // Blobs this statement has opened and read, by fetch and readBlob.
    int blobsRead() const { return m_blobsRead; }
    bool isCursorOpen() const { return m_cursor != nullptr; }
    void closeCursor();

    // CHAR values lose their trailing blanks (on by default).
    bool trimChar = true;
    // Called when the transaction is committed or rolled back: the cursor is closed.
    std::function<void()> onTransactionEnd;
    // Called when the transaction goes or the connection closes: the prepared statement is
    // freed and the owner's results are no longer valid.
    std::function<void()> onStatementLost;

    void transactionEnding() override;
    void connectionClosing() override;
    void transactionGone() override;

private:
    // The input message for the values, in buffer; the caller releases the metadata
    // (nullptr for a statement without parameters).
    Firebird::IMessageMetadata *buildInput(Firebird::ThrowStatusWrapper *status, const QList<const FbValue *> &inputs,
                                           std::vector<unsigned char> &buffer, const char *where);
    void decodeRow(QList<FbValue> &row, const char *where);
    bool fetchMessage(const char *where);
    void notify(const std::function<void()> &callback);

    FbTransaction *m_transaction;
    QString m_sql;
    FbPrepared m_prepared;
    Firebird::IResultSet *m_cursor = nullptr;
    qint64 m_rowsAffected = -1;
    int m_blobsRead = 0;
    FbRowWriter m_rowWriter;
    std::vector<unsigned char> m_outputBuffer;
};
