#pragma once

#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace Firebird {
class IAttachment;
}
class FbTransaction;
class FbStatementCache;

// Where and how to connect. The database string is Firebird's own: a bare local path opens
// the file with the embedded engine (no server); "host:path" and "host/port:path" go to a
// server.
struct FbConnectionParams {
    QString database;
    QString user = QStringLiteral("SYSDBA");
    QString password;
    QString role;
    // The character set text travels in between client and engine (lc_ctype).
    QString charset = QStringLiteral("UTF8");
    int dialect = 3;
    // Seconds a connect waits for the server's answer; 0 leaves the engine's default (180 s).
    int connectTimeout = 0;
    // Sets the database's forced writes (synchronous writes) when it is created or attached;
    // unset leaves them as they are. Only the owner or SYSDBA may change them.
    std::optional<bool> forcedWrites;
    // Sets the number of pages the engine keeps of the database in memory, stored in its header
    // (isc_dpb_set_page_buffers), when it is created or attached; unset leaves it as it is, 0
    // takes the engine's default. Only the owner or SYSDBA may change it.
    std::optional<int> pageBuffers;
    // Attaches without running the database's triggers on connect (isc_dpb_no_db_triggers): only
    // the owner or SYSDBA may, to reach a database such a trigger keeps closed.
    bool noDbTriggers = false;
};

// One attachment to one database. Transactions, queries and data sets are bound to it and
// must not outlive it in use; when it detaches, their open transactions are rolled back.
class FbConnection {
public:
    explicit FbConnection(FbConnectionParams params = {});
    // Detaches when connected; never throws.
    ~FbConnection();
    FbConnection(const FbConnection &) = delete;
    FbConnection &operator=(const FbConnection &) = delete;

    const FbConnectionParams &params() const { return m_params; }
    // Only while detached.
    void setParams(const FbConnectionParams &params);

    void attach();
    // Creates the database file (or a database on the server) and stays attached to it.
    // defaultCharset is the database's own default character set; empty keeps the engine's (NONE).
    void create(int pageSize = 8192, const QString &defaultCharset = QStringLiteral("UTF8"));
    // Rolls back active transactions of this connection and closes it. Does nothing when detached.
    void detach();
    bool isConnected() const { return m_attachment != nullptr; }
    // Deletes the attached database; afterwards the connection is detached.
    void drop();

    // Advances the generator by step and returns its new value (step 0 reads it).
    qint64 genId(const QString &generator, qint64 step = 1);
    // The engine's version text, e.g. "LI-V3.0.11.33637 Firebird 3.0".
    QString serverVersion();
    // Read-write transactions of this connection that are active now: after a user action has
    // ended there are none (docs/transactions.md).
    int activeWriteTransactions() const;
    // Runs one statement without parameters (DDL) in a transaction of its own and commits it.
    void executeImmediate(const QString &sql);

    // While one is open, statements given up on this connection stay prepared, and preparing
    // the same text again takes one of them back: for runs that repeat a few statements many
    // thousand times. The last scope to close frees them; DDL and detaching free them first.
    class KeepPrepared {
    public:
        explicit KeepPrepared(FbConnection &connection);
        ~KeepPrepared();
        KeepPrepared(const KeepPrepared &) = delete;
        KeepPrepared &operator=(const KeepPrepared &) = delete;

    private:
        FbConnection &m_connection;
    };

private:
    friend class FbTransaction;
    friend class FbStatement;
    friend class FbCallWatch;
    friend class FbDeadline;

    Firebird::IAttachment *attachment(const char *where) const;
    int charsetId() const { return m_charsetId; }
    void open(bool createFile, int pageSize, const QString &defaultCharset);
    void freeKeptStatements();

    FbConnectionParams m_params;
    Firebird::IAttachment *m_attachment = nullptr;
    int m_charsetId = 0;
    QList<FbTransaction *> m_transactions;
    // genId's: generators stand outside transactions, so one read-only read-committed
    // transaction of the connection serves every number (started when needed, ended by
    // detach), and a number costs no transaction start and commit of its own.
    std::unique_ptr<FbTransaction> m_generatorTransaction;
    // Open KeepPrepared scopes, and the statements they keep.
    int m_keepPreparedScopes = 0;
    std::unique_ptr<FbStatementCache> m_keptStatements;
};
