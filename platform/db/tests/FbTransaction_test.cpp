/*
 * Checks when a transaction starts and ends, what other transactions see of its work, and what
 * becomes of queries that depend on it. By default a statement starts its transaction when needed,
 * so the same object serves again after commit or rollback. The tests share one table, and
 * committed rows stay in it; tests that insert therefore use IDs of their own. Those that detach
 * or destroy a connection open a separate one, because the shared connection must survive for the
 * others.
 */
#include "FbConnection.h"
#include "FbError.h"
#include "FbQuery.h"
#include "FbTransaction.h"
#include "QtPrinters.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class FbTransactionTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        TestDatabase::instance().execute({QStringLiteral("CREATE TABLE TR (ID INTEGER NOT NULL PRIMARY KEY, V INTEGER)")});
    }

    FbConnection &connection() { return TestDatabase::instance().connection(); }

    // Counts what the given transaction sees, its own uncommitted rows included, and starts it if
    // it is idle. COUNT(*) returns a row even when nothing matches, so no eof() check is needed.
    static int count(FbTransaction &transaction, int id)
    {
        FbQuery query(transaction);
        query.setSql(QStringLiteral("SELECT COUNT(*) FROM TR WHERE ID=:ID"));
        query.param(QStringLiteral("ID")).setInt(id);
        query.execute();
        return query.field(0).asInt();
    }

    // Leaves the commit to the caller; the work stays open in the transaction.
    static void exec(FbTransaction &transaction, const QString &sql)
    {
        FbQuery query(transaction);
        query.setSql(sql);
        query.execute();
    }
};

TEST_F(FbTransactionTest, OthersSeeTheWorkOnlyAfterCommit)
{
    FbTransaction writer(connection());
    FbTransaction reader(connection());
    exec(writer, QStringLiteral("INSERT INTO TR (ID, V) VALUES (1, 1)"));
    EXPECT_EQ(count(writer, 1), 1);
    EXPECT_EQ(count(reader, 1), 0);
    writer.commit();
    EXPECT_FALSE(writer.isActive());
    // The reader has not ended since its first count, so the default isolation picks up commits
    // made while it runs.
    EXPECT_EQ(count(reader, 1), 1);

    // A snapshot keeps seeing the state of its start.
    FbTransaction snapshot(connection(), FbIsolation::Snapshot);
    // This count also starts the snapshot. Without it the snapshot would start only at its last
    // count, after the commit of row 2, and would see that row.
    EXPECT_EQ(count(snapshot, 2), 0);
    exec(writer, QStringLiteral("INSERT INTO TR (ID, V) VALUES (2, 2)"));
    writer.commit();
    EXPECT_FALSE(writer.isActive());
    EXPECT_EQ(count(reader, 2), 1);
    EXPECT_EQ(count(snapshot, 2), 0);
}

TEST_F(FbTransactionTest, RollbackAndDestructionLeaveNoTrace)
{
    {
        FbTransaction transaction(connection());
        exec(transaction, QStringLiteral("INSERT INTO TR (ID, V) VALUES (10, 1)"));
        transaction.rollback();
        // Runs in a new transaction that the count starts on the same object.
        EXPECT_EQ(count(transaction, 10), 0);
        exec(transaction, QStringLiteral("INSERT INTO TR (ID, V) VALUES (12, 1)"));
        // Leaves scope active: rolled back.
    }
    FbTransaction check(connection());
    EXPECT_EQ(count(check, 10) + count(check, 11) + count(check, 12), 0);
}

TEST_F(FbTransactionTest, WithoutStartWhenNeededAStatementNeedsAStartedTransaction)
{
    FbTransaction transaction(connection());
    transaction.setStartWhenNeeded(false);
    EXPECT_THROW(count(transaction, 1), FbError);
    transaction.start();
    EXPECT_NO_THROW(count(transaction, 1));
    EXPECT_THROW(transaction.start(), FbError);
}

TEST_F(FbTransactionTest, NoWaitReportsALockConflict)
{
    FbTransaction setup(connection());
    exec(setup, QStringLiteral("INSERT INTO TR (ID, V) VALUES (20, 0)"));
    setup.commit();

    // Both transactions are on the same connection: record locks stand between transactions, not
    // connections. The first stays uncommitted and so holds row 20 while the second tries.
    FbTransaction first(connection());
    FbTransaction second(connection(), FbIsolation::ReadCommitted, FbLockWait::NoWait);
    exec(first, QStringLiteral("UPDATE TR SET V = 1 WHERE ID = 20"));
    try {
        exec(second, QStringLiteral("UPDATE TR SET V = 2 WHERE ID = 20"));
        FAIL() << "no conflict";
    } catch (const FbError &e) {
        EXPECT_TRUE(e.isLockConflict()) << qPrintable(e.message());
        EXPECT_EQ(e.where(), QStringLiteral("FbQuery::execute"));
    }
}

TEST_F(FbTransactionTest, CommitClosesOpenQueries)
{
    FbTransaction setup(connection());
    for (int id = 30; id < 35; ++id)
        exec(setup, QStringLiteral("INSERT INTO TR (ID, V) VALUES (%1, %1)").arg(id));
    setup.commit();

    FbTransaction transaction(connection());
    FbQuery query(transaction);
    query.setSql(QStringLiteral("SELECT V FROM TR WHERE ID >= 30 AND ID < 35 ORDER BY ID"));
    query.execute();
    // The five rows have not been read to the end, so the commit meets an open cursor. Afterwards
    // next() answers false and does not throw.
    transaction.commit();
    EXPECT_FALSE(query.isOpen());
    EXPECT_FALSE(query.next());
}

TEST_F(FbTransactionTest, DetachRollsBackAndStatementsSurviveTheirOwners)
{
    FbConnection own(TestDatabase::instance().params());
    own.attach();
    // Held by pointer so that it can be destroyed before the query that refers to it.
    auto transaction = std::make_unique<FbTransaction>(own);
    FbQuery query(*transaction);
    query.setSql(QStringLiteral("INSERT INTO TR (ID, V) VALUES (40, 1)"));
    query.execute();
    own.detach();
    EXPECT_FALSE(transaction->isActive());
    EXPECT_THROW(query.execute(), FbError);

    own.attach();
    // The detach rolled the insert back, so the count is 0 and the same ID can be inserted again
    // without a key conflict.
    EXPECT_EQ(count(*transaction, 40), 0);
    query.execute();  // prepared again on the new attachment
    transaction.reset();
    EXPECT_THROW(query.execute(), FbError);  // its transaction is gone: an error, no crash
}

TEST_F(FbTransactionTest, MovesToAnotherConnectionOnlyWhileInactive)
{
    auto own = std::make_unique<FbConnection>(TestDatabase::instance().params());
    own->attach();
    FbTransaction transaction(*own);
    FbQuery query(transaction);
    query.setSql(QStringLiteral("SELECT CURRENT_CONNECTION FROM RDB$DATABASE"));
    query.execute();
    // The attachment's number tells which connection a statement ran on; it is compared again
    // after the move.
    const qint64 ownAttachment = query.field(0).asInt64();
    EXPECT_THROW(transaction.setConnection(connection()), FbError) << "active";
    // Allowed although the transaction is active, and the open query stays open.
    EXPECT_NO_THROW(transaction.setConnection(*own)) << "the same connection";
    EXPECT_TRUE(query.isOpen());

    transaction.commit();
    transaction.setConnection(connection());
    own.reset();  // the old connection no longer knows the transaction
    EXPECT_EQ(&transaction.connection(), &connection());
    query.execute();  // prepared again on the new connection
    EXPECT_NE(query.field(0).asInt64(), ownAttachment);
    transaction.rollback();
}

}  // namespace
