// Two workstations on one database: each test works with the tests' shared connection and a
// second connection of its own.

#include "FbConnection.h"
#include "FbDataSet.h"
#include "FbError.h"
#include "FbQuery.h"
#include "FbTransaction.h"
#include "Patience.h"
#include "QtPrinters.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>

#include <ibase.h>

#include <chrono>
#include <thread>

namespace {

const QString kChangedElsewhere =
    QStringLiteral("Der Datensatz wurde inzwischen von einem anderen Benutzer geändert oder gelöscht.");

class FbWorkstationsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        TestDatabase::instance().execute({QStringLiteral(
            "CREATE TABLE WS (ID INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(40) CHARACTER SET UTF8, V INTEGER)")});
    }

    void SetUp() override
    {
        m_other = std::make_unique<FbConnection>(TestDatabase::instance().params());
        m_other->attach();
    }

    FbConnection &mine() { return TestDatabase::instance().connection(); }
    FbConnection &other() { return *m_other; }

    static void exec(FbTransaction &transaction, const QString &sql)
    {
        FbQuery query(transaction);
        query.setSql(sql);
        query.execute();
    }

    // Committed rows (id, 'Name <id>', 0).
    void insertRows(std::initializer_list<int> ids)
    {
        FbTransaction transaction(mine());
        for (int id : ids)
            exec(transaction, QStringLiteral("INSERT INTO WS (ID, NAME, V) VALUES (%1, 'Name %1', 0)").arg(id));
        transaction.commit();
    }

private:
    std::unique_ptr<FbConnection> m_other;
};

TEST_F(FbWorkstationsTest, ANewTransactionWaitsBoundedly)
{
    FbTransaction transaction(mine());
    EXPECT_EQ(transaction.lockWait(), FbLockWait::Default);
    EXPECT_TRUE(FbLockWait::Default.waits());
    EXPECT_EQ(FbLockWait::Default.timeout(), FbLockWait::kDefaultSeconds);
    EXPECT_GT(FbLockWait::kDefaultSeconds, 0);
}

// Waiting for a record another workstation holds ends, after the timeout or at once, with
// the German message before the engine's text and codes.
TEST_F(FbWorkstationsTest, ALockWaitEndsWithTheGermanMessage)
{
    insertRows({1});
    for (const FbLockWait wait : {FbLockWait::seconds(1), FbLockWait::NoWait}) {
        SCOPED_TRACE(wait.timeout());
        FbTransaction holder(other());
        exec(holder, QStringLiteral("UPDATE WS SET V = 1 WHERE ID = 1"));
        FbTransaction waiter(mine(), FbIsolation::ReadCommitted, wait);
        try {
            exec(waiter, QStringLiteral("UPDATE WS SET V = 2 WHERE ID = 1"));
            ADD_FAILURE() << "no lock error";
        } catch (const FbError &e) {
            EXPECT_TRUE(e.isLockConflict());
            EXPECT_TRUE(e.hasCode(isc_update_conflict));
            EXPECT_TRUE(e.message().startsWith(FbError::recordLockedMessage() + u'\n')) << qPrintable(e.message());
            EXPECT_TRUE(e.message().contains(QStringLiteral("update conflicts with concurrent update")))
                << "the engine's text stays: " << qPrintable(e.message());
        }
        holder.rollback();
    }
    EXPECT_EQ(FbError::recordLockedMessage(),
              QStringLiteral("Der Datensatz wird gerade von einem anderen Benutzer bearbeitet."));
}

// Within its timeout a transaction waits: when the holder rolls back, the change goes on.
TEST_F(FbWorkstationsTest, ABoundedWaitGoesOnWhenTheHolderFinishes)
{
    insertRows({2});
    FbTransaction holder(other());
    exec(holder, QStringLiteral("UPDATE WS SET V = 1 WHERE ID = 2"));
    FbTransaction waiter(mine(), FbIsolation::ReadCommitted, FbLockWait::seconds(PatienceMs / 1000));
    std::thread release([&holder] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        holder.rollback();
    });
    EXPECT_NO_THROW(exec(waiter, QStringLiteral("UPDATE WS SET V = 2 WHERE ID = 2")));
    release.join();
    waiter.commit();
}

// The user edits a record another workstation has changed or deleted meanwhile: the post or
// delete is refused, and what the user typed stays.
TEST_F(FbWorkstationsTest, APostOnARecordChangedOrDeletedElsewhereIsRefused)
{
    insertRows({10, 11, 12});
    FbTransaction list(mine());
    FbDataSet ds(list);
    ds.setSelectSql(QStringLiteral("SELECT ID, NAME, V FROM WS WHERE ID BETWEEN 10 AND 12 ORDER BY ID"));
    // Optimistic: the row must still hold the value that was read.
    ds.setUpdateSql(QStringLiteral("UPDATE WS SET NAME = :NAME WHERE ID = :OLD_ID AND V = :OLD_V"));
    ds.setDeleteSql(QStringLiteral("DELETE FROM WS WHERE ID = :OLD_ID"));
    ds.open();
    ds.fetchAll();
    list.commit();

    FbTransaction elsewhere(other());
    exec(elsewhere, QStringLiteral("DELETE FROM WS WHERE ID = 10"));
    exec(elsewhere, QStringLiteral("UPDATE WS SET V = 5 WHERE ID = 11"));
    elsewhere.commit();

    struct Case {
        int id;
        const char *what;
    };
    for (const Case &c : {Case{10, "deleted"}, Case{11, "changed"}}) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(ds.locate(QStringLiteral("ID"), {c.id}));
        ds.edit();
        ds.field(QStringLiteral("NAME")).setText(QStringLiteral("Meine Eingabe"));
        try {
            ds.post();
            ADD_FAILURE() << "the post went through";
        } catch (const FbError &e) {
            EXPECT_EQ(e.message(), kChangedElsewhere);
        }
        EXPECT_EQ(ds.state(), FbDataSetState::Edit);
        EXPECT_EQ(ds.field(QStringLiteral("NAME")).asText(), QStringLiteral("Meine Eingabe"));
        ds.cancel();
    }

    ASSERT_TRUE(ds.locate(QStringLiteral("ID"), {10}));
    EXPECT_THROW(ds.deleteRecord(), FbError);
    EXPECT_EQ(ds.recordCount(), 3) << "the record stays in the list";

    ASSERT_TRUE(ds.locate(QStringLiteral("ID"), {12}));
    ds.edit();
    ds.field(QStringLiteral("NAME")).setText(QStringLiteral("Unberührt"));
    EXPECT_NO_THROW(ds.post()) << "a record nobody else touched";
    list.rollback();
}

// A list reads through a read-only, read-committed transaction: it sees what others commit
// once it is refreshed, and it holds no lock that could keep them waiting.
TEST_F(FbWorkstationsTest, AReadOnlyListSeesOtherCommitsAfterRefresh)
{
    insertRows({20});
    FbTransaction list(mine(), FbIsolation::ReadCommitted, FbLockWait::NoWait, FbAccess::ReadOnly);
    FbDataSet ds(list);
    ds.setSelectSql(QStringLiteral("SELECT ID, V FROM WS WHERE ID BETWEEN 20 AND 29 ORDER BY ID"));
    ds.open();
    ds.fetchAll();
    ASSERT_EQ(ds.recordCount(), 1);

    FbTransaction elsewhere(other(), FbIsolation::ReadCommitted, FbLockWait::NoWait);
    exec(elsewhere, QStringLiteral("INSERT INTO WS (ID, NAME, V) VALUES (21, 'Neu', 0)"));
    exec(elsewhere, QStringLiteral("UPDATE WS SET V = 7 WHERE ID = 20"));
    elsewhere.commit();

    EXPECT_EQ(ds.recordCount(), 1) << "nothing changes by itself";
    ds.refresh();
    ds.fetchAll();
    EXPECT_EQ(ds.recordCount(), 2);
    EXPECT_EQ(ds.field(QStringLiteral("V")).asInt(), 7);
    list.commit();
}

}  // namespace
