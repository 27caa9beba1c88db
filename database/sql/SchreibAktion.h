#pragma once

#include "FbTransaction.h"

#include <QString>

#include <memory>
#include <type_traits>
#include <utility>

class FbConnection;
class FbDataSet;
class FbQuery;

// The write of one user action ("Speichern", "Löschen", one booked statement): a read-write
// transaction of its own that commits at the action's end and is rolled back when the scope is
// left without Commit(), by an exception among others. Windows read through read-only
// transactions and hand their records to a feature service, which writes them here.
//
// Bind() lends the action's transaction to a data set's changes or to a query for the length of
// the scope; they return to their own transaction when the scope ends, so a window's data set
// posts through the action and stays readable afterwards.
class TSchreibAktion {
public:
    explicit TSchreibAktion(FbConnection &Connection, FbLockWait Wait = FbLockWait::Default);
    // An action on a read-write transaction object the caller keeps between the actions of a
    // run (one action per step): the statements prepared on it stay prepared from step to
    // step. The object must not be active when the action begins.
    explicit TSchreibAktion(FbTransaction &Transaktion);
    // An action inside the caller's running transaction (a step of a larger write, such as the
    // sample data): it begins with a savepoint; Commit releases it, and an action left without
    // Commit, or Verwerfen, rolls back to it. The transaction itself is never ended here.
    struct TImLaufenden {};
    TSchreibAktion(FbTransaction &Laufend, TImLaufenden);
    // Inside Laufend when it is given, else an action of its own on Connection.
    TSchreibAktion(FbConnection &Connection, FbTransaction *Laufend, FbLockWait Wait);
    // Rolls back when not committed; never throws.
    ~TSchreibAktion();
    TSchreibAktion(const TSchreibAktion &) = delete;
    TSchreibAktion &operator=(const TSchreibAktion &) = delete;

    FbTransaction &Transaktion() { return *m_transaction; }
    void Bind(FbDataSet &DataSet);
    void Bind(FbQuery &Query);
    // Ends the action with a commit (nothing happens when nothing was written).
    void Commit();
    // Undoes the action's writes now (its transaction rolled back, or back to its savepoint).
    void Verwerfen();

    // Runs Body(transaction) as one action: commit at its end, rollback when it throws.
    template <class F>
    static auto Ausfuehren(FbConnection &Connection, F &&Body)
    {
        TSchreibAktion aktion(Connection);
        if constexpr (std::is_void_v<decltype(Body(aktion.Transaktion()))>) {
            Body(aktion.Transaktion());
            aktion.Commit();
        } else {
            auto result = Body(aktion.Transaktion());
            aktion.Commit();
            return result;
        }
    }

private:
    void Release() noexcept;
    void Savepoint(const QString &Befehl);

    std::unique_ptr<FbTransaction> m_own;
    FbTransaction *m_transaction;
    QList<FbDataSet *> m_dataSets;
    QList<std::pair<FbQuery *, FbTransaction *>> m_queries;
    bool m_imLaufenden = false;
    QString m_savepoint;  // inside a running transaction: the savepoint while it is open
};
