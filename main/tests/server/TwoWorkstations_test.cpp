/*
 * Checks how two connections to the same server database affect each other: lock waits, deleted
 * rows, refreshed lists and concurrent inserts. SetUp creates a fresh database with one row, Anna
 * with ID 1, and attaches both connections. The tests play one workstation through an open
 * transaction or list on the first connection and let the second interfere, mostly through Run,
 * which commits at once.
 */
#include "FirebirdServer.h"

#include "FbDataSet.h"
#include "FbError.h"
#include "FbQuery.h"
#include "FbTransaction.h"
#include "MissingComponent.h"

#include <QElapsedTimer>
#include <QSet>

#include <gtest/gtest.h>

#include <thread>

namespace {

// Two workstations on one database of the private server, each with a connection of its own.
class TwoWorkstations : public ::testing::Test {
protected:
    void SetUp() override
    {
        server = FirebirdServer::instance();
        if (!server)
            SKIP_WITHOUT_COMPONENT() << FirebirdServer::unavailableReason().toStdString();
        // Static, so the count goes on from test to test and the files are named zwei1.fdb,
        // zwei2.fdb and so on; create does not meet a database of an earlier test.
        static int number = 0;
        path = server->databasePath(QStringLiteral("zwei%1.fdb").arg(++number));
        FbConnection creator(server->params(path));
        creator.create(8192, QStringLiteral("ISO8859_1"));
        creator.executeImmediate(QStringLiteral("CREATE TABLE ADR (ID INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(40))"));
        creator.executeImmediate(QStringLiteral("CREATE GENERATOR GEN_ADR"));
        creator.executeImmediate(QStringLiteral("INSERT INTO ADR VALUES (1, 'Anna')"));
        first = std::make_unique<FbConnection>(server->params(path));
        second = std::make_unique<FbConnection>(server->params(path));
        first->attach();
        second->attach();
    }

    void Run(FbConnection &connection, const QString &sql)
    {
        // Each statement gets a transaction of its own. If execute throws, commit is not reached
        // and the exception goes on to the caller.
        FbTransaction transaction(connection);
        FbQuery query(transaction);
        query.setSql(sql);
        query.execute();
        transaction.commit();
    }

    FirebirdServer *server = nullptr;
    QString path;
    std::unique_ptr<FbConnection> first;
    std::unique_ptr<FbConnection> second;
};

TEST_F(TwoWorkstations, ALockWaitEndsWithTheGermanMessageAfterItsTimeout)
{
    // Left uncommitted to the end of the test, so the row stays locked during the whole wait
    // below.
    FbTransaction holding(*first);
    FbQuery hold(holding);
    hold.setSql(QStringLiteral("UPDATE ADR SET NAME='Berta' WHERE ID=1"));
    hold.execute();

    FbTransaction waiting(*second, FbIsolation::ReadCommitted, FbLockWait::seconds(2));
    // The engine's own record of the wait it was told (the clock cannot tell it on a busy machine).
    FbQuery timeout(waiting);
    timeout.setSql(QStringLiteral("SELECT MON$LOCK_TIMEOUT FROM MON$TRANSACTIONS WHERE MON$TRANSACTION_ID = CURRENT_TRANSACTION"));
    timeout.execute();
    EXPECT_EQ(timeout.field(0).asInt(), 2);
    FbQuery update(waiting);
    update.setSql(QStringLiteral("UPDATE ADR SET NAME='Clara' WHERE ID=1"));
    QElapsedTimer timer;
    timer.start();
    try {
        update.execute();
        ADD_FAILURE() << "the locked row was changed";
    } catch (const FbError &error) {
        EXPECT_TRUE(error.isLockConflict());
        EXPECT_TRUE(error.message().startsWith(FbError::recordLockedMessage())) << error.message().toStdString();
    }
    // It waited: the engine counts the timeout in whole seconds from its own clock tick.
    EXPECT_GE(timer.elapsed(), 900);
}

TEST_F(TwoWorkstations, APostOnARowTheOtherDeletedRaisesAndKeepsTheInput)
{
    FbTransaction transaction(*first);
    FbDataSet list(transaction);
    list.setSelectSql(QStringLiteral("SELECT ID, NAME FROM ADR ORDER BY ID"));
    list.setUpdateSql(QStringLiteral("UPDATE ADR SET NAME=:NAME WHERE ID=:OLD_ID"));
    list.open();
    // The list keeps its fetched row after the commit, so it can still be edited when the row is
    // gone from the table.
    transaction.commit();
    Run(*second, QStringLiteral("DELETE FROM ADR WHERE ID=1"));

    // The update matches no row any more, and post has to report that as an error. The list must
    // stay in edit state with the typed name, so that the user's input is not lost.
    list.edit();
    list.field(QStringLiteral("NAME")).setText(QStringLiteral("Dora"));
    EXPECT_THROW(list.post(), FbError);
    EXPECT_EQ(list.state(), FbDataSetState::Edit);
    EXPECT_EQ(list.field(QStringLiteral("NAME")).asText(), QStringLiteral("Dora"));
}

TEST_F(TwoWorkstations, AReadCommittedListSeesTheOthersCommitAfterRefresh)
{
    // Read committed is what lets the refresh see the new row within the same transaction; a
    // snapshot would go on showing one record.
    FbTransaction reading(*first, FbIsolation::ReadCommitted, FbLockWait::Default, FbAccess::ReadOnly);
    FbDataSet list(reading);
    list.setSelectSql(QStringLiteral("SELECT ID, NAME FROM ADR ORDER BY ID"));
    list.open();
    list.fetchAll();
    EXPECT_EQ(list.recordCount(), 1);
    Run(*second, QStringLiteral("INSERT INTO ADR VALUES (2, 'Emil')"));
    list.refresh();
    list.fetchAll();
    EXPECT_EQ(list.recordCount(), 2);
}

TEST_F(TwoWorkstations, GeneratorIdsNeverCollideIn2x1000ConcurrentInserts)
{
    auto insertMany = [this](FbConnection &connection) {
        // The generator starts at 0 and its first value is 1, which Anna has already. Adding 1
        // makes the inserted IDs run from 2 to 2001.
        for (int i = 0; i < 1000; ++i)
            Run(connection, QStringLiteral("INSERT INTO ADR (ID, NAME) VALUES (GEN_ID(GEN_ADR, 1) + 1, 'x')"));
    };
    // The thread works on the second connection only and the main thread on the first, so no
    // connection is used by two threads at once.
    std::thread other([&] { insertMany(*second); });
    // Catching an exception here also makes sure that join is reached: destroying a thread that is
    // still joinable would end the whole test program.
    EXPECT_NO_THROW(insertMany(*first));
    other.join();
    FbTransaction transaction(*first);
    FbQuery count(transaction);
    count.setSql(QStringLiteral("SELECT COUNT(*), COUNT(DISTINCT ID) FROM ADR"));
    count.execute();
    // Anna plus 2 x 1000 inserts make 2001 rows, and as many distinct IDs.
    EXPECT_EQ(count.field(0).asInt(), 2001);
    EXPECT_EQ(count.field(1).asInt(), 2001);
}

}  // namespace
