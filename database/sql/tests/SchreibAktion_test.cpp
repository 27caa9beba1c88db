// One user action's write against an embedded database: a window's data set read through a
// read-only transaction posts through the action, all of the action or nothing of it stays,
// an update that compares the values as read refuses a record changed elsewhere, and no
// read-write transaction is left open afterwards.

#include "SchreibAktion.h"

#include "FbConnection.h"
#include "FbDataSet.h"
#include "FbError.h"
#include "FbQuery.h"
#include "TestDatabase.h"
#include "vz7_fib.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

const QString kChangedElsewhere =
    QStringLiteral("Der Datensatz wurde inzwischen von einem anderen Benutzer geändert oder gelöscht.");

class SchreibAktionTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        TestDatabase::instance().execute(
            {QStringLiteral("CREATE TABLE SA (ID INTEGER NOT NULL PRIMARY KEY, TEL VARCHAR(30), ORT VARCHAR(30))")});
    }
    void SetUp() override
    {
        exec(QStringLiteral("DELETE FROM SA"));
        exec(QStringLiteral("INSERT INTO SA (ID, TEL, ORT) VALUES (1, '0221 1', NULL)"));
    }

    static FbConnection &connection() { return TestDatabase::instance().connection(); }

    // Another workstation's statement, committed at once.
    static void exec(const QString &sql)
    {
        TSchreibAktion::Ausfuehren(connection(), [&](FbTransaction &tr) {
            FbQuery query(tr);
            ExecSQL(query, sql);
        });
    }

    static QString value(const QString &sql)
    {
        FbTransaction reader(connection(), FbIsolation::ReadCommitted, FbLockWait::Default, FbAccess::ReadOnly);
        FbQuery query(reader);
        ExecSQL(query, sql);
        return query.eof() ? QStringLiteral("<none>") : query.field(0).asText();
    }
};

// The window's reading: a read-only transaction, an update comparing the values as read.
struct Window {
    FbTransaction reading{TestDatabase::instance().connection(), FbIsolation::ReadCommitted, FbLockWait::Default,
                          FbAccess::ReadOnly};
    FbDataSet dt{reading};
    Window()
    {
        dt.setSelectSql(QStringLiteral("SELECT ID, TEL, ORT FROM SA WHERE ID=1"));
        dt.setUpdateSql(QStringLiteral("UPDATE SA SET TEL=:TEL, ORT=:ORT WHERE ID=:OLD_ID "
                                       "AND TEL IS NOT DISTINCT FROM :OLD_TEL AND ORT IS NOT DISTINCT FROM :OLD_ORT"));
        dt.open();
        reading.commit();
    }
};

TEST_F(SchreibAktionTest, AWindowsRecordIsSavedThroughTheActionAndNothingStaysOpen)
{
    Window window;
    window.dt.edit();
    window.dt.field(QStringLiteral("TEL")).setText(QStringLiteral("0221 2"));
    {
        TSchreibAktion aktion(connection());
        aktion.Bind(window.dt);
        window.dt.post();
        EXPECT_EQ(connection().activeWriteTransactions(), 1);
        aktion.Commit();
    }
    EXPECT_EQ(connection().activeWriteTransactions(), 0);
    EXPECT_EQ(value(QStringLiteral("SELECT TEL FROM SA WHERE ID=1")), QStringLiteral("0221 2"));
    // The data set is back on its own read-only transaction: a change outside an action fails.
    window.dt.edit();
    window.dt.field(QStringLiteral("TEL")).setText(QStringLiteral("0221 3"));
    EXPECT_THROW(window.dt.post(), FbError);
    EXPECT_EQ(value(QStringLiteral("SELECT TEL FROM SA WHERE ID=1")), QStringLiteral("0221 2"));
}

TEST_F(SchreibAktionTest, ARecordChangedElsewhereIsRefusedAndTheInputStays)
{
    Window window;
    exec(QStringLiteral("UPDATE SA SET TEL='0221 9' WHERE ID=1"));  // the other workstation
    window.dt.edit();
    window.dt.field(QStringLiteral("ORT")).setText(QStringLiteral("Köln"));
    try {
        TSchreibAktion aktion(connection());
        aktion.Bind(window.dt);
        window.dt.post();
        aktion.Commit();
        FAIL() << "the save must be refused";
    } catch (const FbError &e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(kChangedElsewhere)) << e.what();
    }
    EXPECT_EQ(window.dt.state(), FbDataSetState::Edit);
    EXPECT_EQ(window.dt.field(QStringLiteral("ORT")).asText(), QStringLiteral("Köln"));
    EXPECT_EQ(value(QStringLiteral("SELECT TEL || '/' || COALESCE(ORT, '-') FROM SA WHERE ID=1")),
              QStringLiteral("0221 9/-"));
    EXPECT_EQ(connection().activeWriteTransactions(), 0);
}

TEST_F(SchreibAktionTest, AFailedActionLeavesNothingAndTheNextActionCommitsNothingOfIt)
{
    EXPECT_THROW(TSchreibAktion::Ausfuehren(connection(),
                                            [](FbTransaction &tr) {
                                                FbQuery query(tr);
                                                ExecSQL(query, QStringLiteral("DELETE FROM SA"));
                                                throw std::runtime_error("Abbruch mitten in der Aktion");
                                            }),
                 std::runtime_error);
    EXPECT_EQ(connection().activeWriteTransactions(), 0);
    exec(QStringLiteral("INSERT INTO SA (ID, TEL) VALUES (2, 'x')"));
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM SA")), QStringLiteral("2"));
}

// Actions nested in a running transaction: a committed one stays for the caller, one left
// without commit (or discarded) undoes only its own writes, and the caller's transaction
// stays open until the caller ends it.
TEST_F(SchreibAktionTest, NestedActionsUndoOnlyTheirOwnWrites)
{
    FbTransaction laufend(connection(), FbIsolation::ReadCommitted, FbLockWait::Default, FbAccess::ReadWrite);
    FbQuery query(laufend);
    const auto schreiben = [&](const char *sql) { ExecSQL(query, QString::fromLatin1(sql)); };
    schreiben("INSERT INTO SA (ID, TEL) VALUES (2, 'Aufrufer')");
    {
        TSchreibAktion aktion(laufend, TSchreibAktion::TImLaufenden{});
        schreiben("INSERT INTO SA (ID, TEL) VALUES (3, 'behalten')");
        aktion.Commit();
    }
    {
        TSchreibAktion aktion(laufend, TSchreibAktion::TImLaufenden{});
        schreiben("INSERT INTO SA (ID, TEL) VALUES (4, 'liegen gelassen')");
    }
    {
        TSchreibAktion aktion(laufend, TSchreibAktion::TImLaufenden{});
        schreiben("UPDATE SA SET TEL='verworfen' WHERE ID=2");
        aktion.Verwerfen();
        aktion.Commit();
    }
    EXPECT_THROW(
        {
            TSchreibAktion aktion(laufend, TSchreibAktion::TImLaufenden{});
            schreiben("DELETE FROM SA");
            throw std::runtime_error("Abbruch mitten in der Aktion");
        },
        std::runtime_error);
    ASSERT_TRUE(laufend.isActive());
    ExecSQL(query, QStringLiteral("SELECT LIST(ID || ' ' || TEL, '|') FROM (SELECT * FROM SA ORDER BY ID)"));
    EXPECT_EQ(query.field(0).asText(), QStringLiteral("1 0221 1|2 Aufrufer|3 behalten"));
    query.close();
    // Nothing is visible elsewhere before the caller commits.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM SA")), QStringLiteral("1"));
    laufend.commit();
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM SA")), QStringLiteral("3"));
}

}  // namespace
