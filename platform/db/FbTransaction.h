#pragma once

#include <QList>

namespace Firebird {
class ITransaction;
}
class FbConnection;

enum class FbIsolation { ReadCommitted, Snapshot };
enum class FbAccess { ReadWrite, ReadOnly };

// How a statement waits for a record that another transaction has changed and not yet
// committed: not at all (NoWait), up to a number of seconds (Firebird's lock timeout), or
// without end (Wait). When the wait ends unsuccessfully the statement fails with an FbError
// whose isLockConflict() is true and whose message says that another user is changing the
// record.
class FbLockWait {
public:
    static const FbLockWait NoWait;
    static const FbLockWait Wait;
    // A new transaction's wait: bounded, so that a user never waits without end for another
    // workstation.
    static const FbLockWait Default;
    static constexpr int kDefaultSeconds = 10;

    // Waits up to seconds (1 to 32767).
    static constexpr FbLockWait seconds(int seconds) { return FbLockWait(seconds); }

    bool waits() const { return m_seconds != kNoWait; }
    // The bound in seconds; 0 without one (Wait and NoWait).
    int timeout() const { return m_seconds > 0 ? m_seconds : 0; }
    bool operator==(const FbLockWait &other) const = default;

private:
    static constexpr int kNoWait = -1;
    static constexpr int kEndless = 0;
    constexpr explicit FbLockWait(int seconds) : m_seconds(seconds) {}

    int m_seconds;
};

inline constexpr FbLockWait FbLockWait::NoWait{FbLockWait::kNoWait};
inline constexpr FbLockWait FbLockWait::Wait{FbLockWait::kEndless};
inline constexpr FbLockWait FbLockWait::Default{FbLockWait::kDefaultSeconds};

// The layer's statements register here to hear when their cursors and handles must go.
class FbTransactionClient {
public:
    // Before a commit or rollback ends the transaction: open cursors close.
    virtual void transactionEnding() = 0;
    // Before the connection detaches: prepared statements are freed.
    virtual void connectionClosing() = 0;
    // The transaction object is being destroyed.
    virtual void transactionGone() = 0;

protected:
    ~FbTransactionClient() = default;
};

// A transaction as a scope object: several may run on one connection. The mode is fixed at
// construction. Destruction rolls back an active transaction and never throws.
//
// Read committed reads the latest committed version of a row without waiting for writers.
// With startWhenNeeded (the default) a statement that needs the transaction starts it.
// How the program's windows use transactions is described in docs/transactions.md.
class FbTransaction {
public:
    explicit FbTransaction(FbConnection &connection, FbIsolation isolation = FbIsolation::ReadCommitted,
                           FbLockWait lockWait = FbLockWait::Default, FbAccess access = FbAccess::ReadWrite);
    ~FbTransaction();
    FbTransaction(const FbTransaction &) = delete;
    FbTransaction &operator=(const FbTransaction &) = delete;

    // The transaction's default database: its statements run on this connection.
    // Throws FbError when the connection object no longer exists.
    FbConnection &connection() const;
    // Binds the transaction to another connection; only while it is not active (FbError
    // otherwise; the same connection is always accepted). Statements of the transaction that
    // were prepared on the old connection are dropped and their results closed.
    void setConnection(FbConnection &connection);
    FbIsolation isolation() const { return m_isolation; }
    FbLockWait lockWait() const { return m_lockWait; }
    FbAccess access() const { return m_access; }

    bool startWhenNeeded() const { return m_startWhenNeeded; }
    void setStartWhenNeeded(bool on) { m_startWhenNeeded = on; }

    void start();
    // Ends the transaction; open queries of it are closed, data sets keep their rows (their
    // cursors close). There is no commit retaining: a transaction kept open holds back the
    // engine's garbage collection for every workstation.
    void commit();
    void rollback();
    bool isActive() const { return m_transaction != nullptr; }

private:
    friend class FbConnection;
    friend class FbStatement;

    // Starts the transaction when allowed, else throws FbError.
    Firebird::ITransaction *handle(const char *where);
    void addClient(FbTransactionClient *client);
    void removeClient(FbTransactionClient *client);

    // Rolls back an active transaction; a failure only drops the handle.
    void rollbackQuietly() noexcept;
    void endClients();
    void connectionClosing();
    void connectionGone() { m_connection = nullptr; }

    FbConnection *m_connection;
    FbIsolation m_isolation;
    FbLockWait m_lockWait;
    FbAccess m_access;
    bool m_startWhenNeeded = true;
    Firebird::ITransaction *m_transaction = nullptr;
    QList<FbTransactionClient *> m_clients;
};
