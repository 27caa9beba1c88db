// The household lock between two workstations (two connections to one embedded database).

#include "SchemaTest.h"

#include "FbQuery.h"
#include "QtPrinters.h"
#include "ScopedHeadless.h"
#include "dm_Lock.h"

#include <gtest/gtest.h>

using namespace SchemaTest;

namespace {

// Opens a transaction of its own for each call, so the count holds what the given connection can
// see at that moment. Asked through the other workstation's connection, it shows whether a lock
// was committed.
int LockRows(FbConnection &Connection)
{
    FbTransaction transaction(Connection);
    FbQuery query(transaction);
    query.setSql(QStringLiteral("select count(*) from QJ_LOCK where QUELLE_ID=3"));
    query.execute();
    return query.field(0).asInt();
}

// Two workstations in one process: a and b each have their own connection to the same file, so
// they meet only through committed rows. The recorded boxes of both end up in the one interaction
// object.
class HouseholdLock : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString path = folder.filePath(QStringLiteral("lock.fdb"));
        CopyDatabaseOf(path, QStringLiteral("lockschema"));
        first = std::make_unique<FbConnection>(EmbeddedParams(path));
        second = std::make_unique<FbConnection>(EmbeddedParams(path));
        first->attach();
        second->attach();
        // Child 10 leads to household 5, while child 11 has no household and covers the failing
        // lookup.
        Execute(*first, QStringLiteral("insert into QJ_KIND (ID, ELT_ID) values (10, 5)"));
        Execute(*first, QStringLiteral("insert into QJ_KIND (ID, ELT_ID) values (11, NULL)"));
        a = std::make_unique<TdmLock>(*first);
        // Who is the holder's name that the other workstation reads in the message and that
        // ReleaseAllLocks takes as its filter.
        a->Who = QStringLiteral("PC-A anna");
        b = std::make_unique<TdmLock>(*second);
        b->Who = QStringLiteral("PC-B bernd");
    }
    void TearDown() override
    {
        // The lock objects go before the connections they were built on. Resetting a twice does no
        // harm, so a test may end it early.
        a.reset();
        b.reset();
    }

    ScopedHeadless interaction;
    QTemporaryDir folder;
    std::unique_ptr<FbConnection> first;
    std::unique_ptr<FbConnection> second;
    std::unique_ptr<TdmLock> a;
    std::unique_ptr<TdmLock> b;
};

}  // namespace

TEST_F(HouseholdLock, SecondWorkstationIsToldWhoHoldsTheHousehold)
{
    // Household 0 means none: the call succeeds but writes no lock row.
    EXPECT_TRUE(a->Lock(0, 0));
    EXPECT_EQ(LockRows(*first), 0);

    // The lock is taken through the child: 10 has ELT_ID 5, so household 5 is locked, as the calls
    // below with 5 confirm.
    EXPECT_TRUE(a->LockKind(10));
    EXPECT_EQ(LockRows(*second), 1);  // committed at once
    EXPECT_TRUE(a->Lock(5, 0));       // the same holder counts as free
    EXPECT_TRUE(interaction->messages.isEmpty());

    EXPECT_FALSE(b->Lock(5, 0));
    ASSERT_EQ(interaction->messages.size(), 1);
    EXPECT_EQ(interaction->messages[0].text, QStringLiteral("Das Elternhaus wird bereits durch \rPC-A anna\rbearbeitet."));

    // Without a household the lock is refused, and the lookup error stands where the holder's name
    // would be.
    EXPECT_FALSE(b->LockKind(11));
    EXPECT_EQ(interaction->messages.last().text,
              QStringLiteral("Das Elternhaus wird bereits durch \rElternhaus zum Kind nicht gefunden.\rbearbeitet."));

    // Releasing with Ask shows the holder; "No" keeps the lock, "Yes" releases it.
    interaction->queueAnswer(UserInteraction::Button::No);
    // Here b releases a lock held by a, so ownership does not prevent a release; the answer to the
    // question decides.
    b->Release(5, 0, true);
    EXPECT_EQ(LockRows(*first), 1);
    EXPECT_TRUE(interaction->messages.last().text.startsWith(QStringLiteral("Das Elternhaus wird von:\rPC-A anna\rseit "))) << qPrintable(interaction->messages.last().text);
    EXPECT_TRUE(interaction->messages.last().text.endsWith(QStringLiteral(" bearbeitet.\r\rwollen Sie das Elternhaus freigeben?")));
    interaction->queueAnswer(UserInteraction::Button::Yes);
    b->Release(5, 0, true);
    EXPECT_EQ(LockRows(*first), 0);
    EXPECT_TRUE(b->Lock(5, 0));

    // Without a lock row, Release with Ask asks nothing.
    const int shown = interaction->messages.size();
    // Household 0 and the unlocked household 7 both count as having nothing to release.
    a->Release(0, 0, true);
    a->Release(7, 0, true);
    EXPECT_EQ(interaction->messages.size(), shown);
    a->ReleaseKind(11);  // no household: the error is only shown with Ask
    EXPECT_EQ(interaction->messages.size(), shown);
}

TEST_F(HouseholdLock, AdministratorReleasesLocksOfAWorkstationThatIsGone)
{
    Execute(*first, QStringLiteral("insert into QJ_KIND (ID, ELT_ID) values (12, 6)"));
    ASSERT_TRUE(a->Lock(5, 0));
    ASSERT_TRUE(a->Lock(6, 0));
    ASSERT_TRUE(b->Lock(7, 0));
    // Destroying the object leaves its rows in QJ_LOCK, so households 5 and 6 stay locked under
    // the old name.
    a.reset();  // the workstation ends without releasing
    EXPECT_FALSE(b->Lock(5, 0));
    // Only the named holder's rows go, 5 and 6, and the result is their number; b's lock on 7
    // remains.
    EXPECT_EQ(b->ReleaseAllLocks(QStringLiteral("PC-A anna")), 2);
    EXPECT_EQ(LockRows(*second), 1);
    EXPECT_TRUE(b->Lock(5, 0));
    // Called without a name, it releases the two locks now present, 7 and the newly taken 5.
    EXPECT_EQ(b->ReleaseAllLocks(), 2);
    EXPECT_EQ(LockRows(*second), 0);
}

TEST_F(HouseholdLock, SwitchedOffLockingLetsEveryoneIn)
{
    // With the parameter at 0, Lock succeeds for both workstations and writes no row, so nobody
    // can find the household taken.
    Execute(*first, QStringLiteral("insert into QJ_PAR (ID, NAME, WERT) values (1, 'ELTHAUS_LOCK', '0')"));
    EXPECT_TRUE(a->Lock(5, 0));
    EXPECT_TRUE(b->Lock(5, 0));
    EXPECT_EQ(LockRows(*first), 0);
}
