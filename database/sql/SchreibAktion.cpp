/*
 * Runs the writes of one action either in a transaction of its own or behind a savepoint of a
 * running one. Bind moves data sets and queries onto m_transaction, and Release, reached from
 * Commit and from the destructor, hands them back. A non-empty m_savepoint means that the
 * savepoint is still open. Lent objects and a caller's transaction must outlive the action.
 */
#include "SchreibAktion.h"

#include "FbDataSet.h"
#include "FbQuery.h"

#include <QtGlobal>

TSchreibAktion::TSchreibAktion(FbConnection &Connection, FbLockWait Wait)
    : m_own(std::make_unique<FbTransaction>(Connection, FbIsolation::ReadCommitted, Wait, FbAccess::ReadWrite)),
      m_transaction(m_own.get())
{
}

TSchreibAktion::TSchreibAktion(FbTransaction &Transaktion) : m_transaction(&Transaktion)
{
    // Earlier writes of a transaction already running would be committed or rolled back together
    // with this action.
    Q_ASSERT(!Transaktion.isActive());
}

TSchreibAktion::TSchreibAktion(FbTransaction &Laufend, TImLaufenden) : TSchreibAktion(Laufend.connection(), &Laufend, FbLockWait::Default)
{
}

TSchreibAktion::TSchreibAktion(FbConnection &Connection, FbTransaction *Laufend, FbLockWait Wait)
{
    if (!Laufend) {
        m_own = std::make_unique<FbTransaction>(Connection, FbIsolation::ReadCommitted, Wait, FbAccess::ReadWrite);
        m_transaction = m_own.get();
        return;
    }
    m_transaction = Laufend;
    // Stays set after m_savepoint is cleared, so that Commit and Release still leave the caller's
    // transaction running.
    m_imLaufenden = true;
    // Nested actions each get a name of their own.
    static int zaehler = 0;
    m_savepoint = QStringLiteral("ORGA_AKTION_%1").arg(++zaehler);
    Savepoint(QStringLiteral("SAVEPOINT "));
}

void TSchreibAktion::Savepoint(const QString &Befehl)
{
    FbQuery query(*m_transaction);
    query.setSql(Befehl + m_savepoint);
    query.execute();
}

TSchreibAktion::~TSchreibAktion()
{
    // Rolls back what was not committed.
    Release();
}

void TSchreibAktion::Bind(FbDataSet &DataSet)
{
    if (m_dataSets.contains(&DataSet))
        return;
    DataSet.setWriteTransaction(m_transaction);
    m_dataSets.append(&DataSet);
}

void TSchreibAktion::Bind(FbQuery &Query)
{
    // A second Bind of the same query would otherwise note the action's transaction as the one to
    // return to.
    if (&Query.transaction() == m_transaction)
        return;
    m_queries.append({&Query, &Query.transaction()});
    Query.setTransaction(*m_transaction);
}

void TSchreibAktion::Commit()
{
    if (!m_savepoint.isEmpty()) {
        Savepoint(QStringLiteral("RELEASE SAVEPOINT "));
        // Cleared before Release, which would otherwise roll back to a savepoint that is already
        // gone.
        m_savepoint.clear();
    } else if (!m_imLaufenden && m_transaction->isActive()) {
        m_transaction->commit();
    }
    // Not reached when the commit throws; the destructor then rolls back and hands the objects
    // back.
    Release();
}

void TSchreibAktion::Verwerfen()
{
    if (!m_savepoint.isEmpty()) {
        Savepoint(QStringLiteral("ROLLBACK TO SAVEPOINT "));
        // Firebird keeps a savepoint after rolling back to it, so it is released separately. Bound
        // objects stay bound until Commit or the destructor.
        Savepoint(QStringLiteral("RELEASE SAVEPOINT "));
        m_savepoint.clear();
    } else if (!m_imLaufenden && m_transaction->isActive()) {
        m_transaction->rollback();
    }
}

void TSchreibAktion::Release() noexcept
{
    try {
        // A failed action ends before its data sets and queries are handed back, so that their
        // statements do not run on after the rollback.
        if (!m_savepoint.isEmpty()) {
            if (m_transaction->isActive())
                Savepoint(QStringLiteral("ROLLBACK TO SAVEPOINT "));
            m_savepoint.clear();
        } else if (!m_imLaufenden && m_transaction->isActive()) {
            m_transaction->rollback();
        }
    } catch (const std::exception &e) {
        qWarning("TSchreibAktion: %s", e.what());
    }
    // A try of its own, so that a failed rollback does not keep the objects from being handed
    // back.
    try {
        // Emptying the list first makes a second Release, from the destructor after Commit, find
        // nothing to do.
        for (FbDataSet *dataSet : std::exchange(m_dataSets, {}))
            dataSet->setWriteTransaction(nullptr);
        for (auto [query, own] : std::exchange(m_queries, {}))
            query->setTransaction(*own);
    } catch (const std::exception &e) {
        qWarning("TSchreibAktion: %s", e.what());
    }
}
