// Metadata lookups, drops, the column conversion, generators and the default connection file.

#include "vz7_fib.h"

#include "FbError.h"
#include "FbQuery.h"
#include "FbTransaction.h"
#include "QtPrinters.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

namespace {

// Structure is created through TestDatabase, while the routines under test run on the fixture's
// own transaction and query. Tests that change rows or columns commit where later steps depend on
// it.
class MetaTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // MASTER comes before DETAIL, whose foreign key refers to it, and before the index and the
        // view built on it.
        TestDatabase::instance().execute({
            QStringLiteral("CREATE TABLE MASTER (ID INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(20))"),
            QStringLiteral("CREATE TABLE DETAIL (ID INTEGER NOT NULL PRIMARY KEY, MASTER_ID INTEGER, CODE INTEGER, "
                           "CONSTRAINT FK_DETAIL_MASTER FOREIGN KEY (MASTER_ID) REFERENCES MASTER (ID))"),
            QStringLiteral("CREATE INDEX IDX_MASTER_NAME ON MASTER (NAME)"),
            QStringLiteral("CREATE VIEW V_MASTER AS SELECT ID, NAME FROM MASTER"),
            QStringLiteral("CREATE GENERATOR GEN_MASTER"),
        });
    }
    void SetUp() override
    {
        transaction = std::make_unique<FbTransaction>(TestDatabase::instance().connection());
        // The query is made on the transaction, so the transaction has to exist first.
        query = std::make_unique<FbQuery>(*transaction);
    }
    void TearDown() override
    {
        // Work a test left uncommitted is dropped before the objects go, so it does not reach the
        // next test.
        RollbackIfActive(*transaction);
        // The query refers to the transaction and has to go first.
        query.reset();
        transaction.reset();
    }

    // Declared before the query, so that the query is also destroyed first when the fixture itself
    // goes.
    std::unique_ptr<FbTransaction> transaction;
    std::unique_ptr<FbQuery> query;
};

}  // namespace

TEST_F(MetaTest, Lookups)
{
    // The lookups run while the array is being filled; the loop below only compares. Table names
    // are matched exactly, field and index names after upper-casing. Views, system tables and
    // system indexes count as not found, and so do empty or blank names.
    const struct {
        const char *what;
        bool found;
        bool expected;
    } cases[] = {
        {"table", TableExists(*query, QStringLiteral("MASTER")), true},
        {"table in lower case (exact)", TableExists(*query, QStringLiteral("master")), false},
        {"a view is no table", TableExists(*query, QStringLiteral("V_MASTER")), false},
        {"a system table is no table", TableExists(*query, QStringLiteral("RDB$RELATIONS")), false},
        {"empty table name", TableExists(*query, QString()), false},
        {"field, names upper-cased", FieldExists(*query, QStringLiteral("master"), QStringLiteral("name")), true},
        {"missing field", FieldExists(*query, QStringLiteral("MASTER"), QStringLiteral("NOPE")), false},
        {"empty field name", FieldExists(*query, QStringLiteral("MASTER"), QStringLiteral("  ")), false},
        {"index, name upper-cased", IndexExists(*query, QStringLiteral("idx_master_name")), true},
        {"system index", IndexExists(*query, QStringLiteral("RDB$PRIMARY1")), false},
        {"empty index name", IndexExists(*query, QString()), false},
        {"foreign key", ForeignKeyExists(*query, QStringLiteral("DETAIL"), QStringLiteral("FK_DETAIL_MASTER")), true},
        {"foreign key of another table", ForeignKeyExists(*query, QStringLiteral("MASTER"), QStringLiteral("FK_DETAIL_MASTER")), false},
        {"empty constraint", ForeignKeyExists(*query, QStringLiteral("DETAIL"), QString()), false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.found, c.expected) << c.what;
}

TEST_F(MetaTest, DropsOnlyWhatExistsAndNeverAnEmptyName)
{
    // A table of its own, because the shared ones are needed by the other tests.
    TestDatabase::instance().execute({
        QStringLiteral("CREATE TABLE DROPME (ID INTEGER NOT NULL, A INTEGER, B INTEGER)"),
        QStringLiteral("CREATE INDEX IDX_DROPME ON DROPME (A)"),
    });
    // A marker text: a routine that sent a statement would overwrite it.
    LastSQL = QStringLiteral("before");
    DropTableIfExists(*query, QString());
    DropFieldIfExists(*query, QStringLiteral("DROPME"), QString());
    DropIndexIfExists(*query, QString());
    EXPECT_EQ(LastSQL, QStringLiteral("before")) << "an empty name sends nothing";

    DropIndexIfExists(*query, QStringLiteral("IDX_DROPME"));
    DropFieldIfExists(*query, QStringLiteral("DROPME"), QStringLiteral("B"));
    // The table has no such constraint, so this call must pass without an error.
    DropForeignKeyIfExists(*query, QStringLiteral("DROPME"), QStringLiteral("FK_NONE"));
    // Firebird completes structural changes at commit, so the checks come after it.
    CommitIfActive(*transaction);
    EXPECT_FALSE(IndexExists(*query, QStringLiteral("IDX_DROPME")));
    EXPECT_FALSE(FieldExists(*query, QStringLiteral("DROPME"), QStringLiteral("B")));
    EXPECT_TRUE(FieldExists(*query, QStringLiteral("DROPME"), QStringLiteral("A")));
    DropTableIfExists(*query, QStringLiteral("DROPME"));
    CommitIfActive(*transaction);
    EXPECT_FALSE(TableExists(*query, QStringLiteral("DROPME")));
    // The table is already gone; a second drop finds nothing and must stay silent.
    EXPECT_NO_THROW(DropTableIfExists(*query, QStringLiteral("DROPME")));
}

TEST_F(MetaTest, ChangeFieldToVarcharKeepsTheValuesAndEndsLast)
{
    // The column to convert stands in the middle, so that its move to the end shows: index 1
    // before, index 2 after.
    TestDatabase::instance().execute({QStringLiteral("CREATE TABLE CONV (ID INTEGER NOT NULL, NR INTEGER, REST INTEGER)")});
    ExecSQL(*query, QStringLiteral("INSERT INTO CONV VALUES (1, 4711, 1)"));
    ExecSQL(*query, QStringLiteral("INSERT INTO CONV VALUES (2, NULL, 2)"));
    CommitIfActive(*transaction);

    ChangeFieldToVarchar(*query, QStringLiteral("CONV"), QStringLiteral("NR"), 10);
    // SELECT * returns the columns in table order, which is what the position check relies on.
    ExecSQL(*query, QStringLiteral("SELECT * FROM CONV ORDER BY ID"));
    ASSERT_EQ(query->fieldCount(), 3);
    EXPECT_EQ(query->field(2).name(), QStringLiteral("NR"));
    EXPECT_EQ(query->field(2).type(), FbFieldType::VarChar);
    EXPECT_EQ(query->field(2).asText(), QStringLiteral("4711"));
    query->next();
    // NULL has to stay NULL and must not turn into an empty text.
    EXPECT_TRUE(query->field(2).isNull());
}

TEST_F(MetaTest, AFailedColumnConversionLeavesTheOriginalData)
{
    TestDatabase::instance().execute({QStringLiteral("CREATE TABLE CONV2 (ID INTEGER NOT NULL, TXT VARCHAR(20))")});
    ExecSQL(*query, QStringLiteral("INSERT INTO CONV2 VALUES (1, \"much too long\")"));
    // The row is committed first, so a rollback after the failure cannot take it away.
    CommitIfActive(*transaction);

    // The text has 13 characters and does not fit into 4, so copying the values fails.
    EXPECT_THROW(ChangeFieldToVarchar(*query, QStringLiteral("CONV2"), QStringLiteral("TXT"), 4), FbError);
    EXPECT_TRUE(FieldExists(*query, QStringLiteral("CONV2"), QStringLiteral("TXT")));
    // The helper column of the conversion must not stay behind after the failure.
    EXPECT_FALSE(FieldExists(*query, QStringLiteral("CONV2"), QStringLiteral("C_TEMP")));
    ExecSQL(*query, QStringLiteral("SELECT TXT FROM CONV2"));
    EXPECT_EQ(query->field(0).asText(), QStringLiteral("much too long"));
}

TEST_F(MetaTest, Generators)
{
    // Other tests may have left rows. DETAIL is emptied first because its rows refer to MASTER.
    ExecSQL(*query, QStringLiteral("DELETE FROM DETAIL"));
    ExecSQL(*query, QStringLiteral("DELETE FROM MASTER"));
    CommitIfActive(*transaction);
    EXPECT_FALSE(SyncGeneratorToMaxID(*query, QStringLiteral("GEN_MASTER"), QStringLiteral("MASTER")))
        << "an empty table: MAX(ID) reads as 0";

    ExecSQL(*query, QStringLiteral("INSERT INTO MASTER (ID) VALUES (42)"));
    CommitIfActive(*transaction);
    // True means that the generator was raised. That needs a value below 42, which holds because
    // the generator starts at 0 and no other test of this fixture raises it.
    EXPECT_TRUE(SyncGeneratorToMaxID(*query, QStringLiteral("GEN_MASTER"), QStringLiteral("MASTER")));
    EXPECT_EQ(GetGeneratorValue(*query, QStringLiteral("GEN_MASTER")), 42);
    // The generator already equals the highest id, so there is nothing to do.
    EXPECT_FALSE(SyncGeneratorToMaxID(*query, QStringLiteral("GEN_MASTER"), QStringLiteral("MASTER")));
    // A generator that does not exist gives false and no exception.
    EXPECT_FALSE(SyncGeneratorToMaxID(*query, QStringLiteral("GEN_NONE"), QStringLiteral("MASTER")));

    // A user who may read the generator but not set it: not raised.
    ExecSQL(*query, QStringLiteral("INSERT INTO MASTER (ID) VALUES (50)"));
    // Committed so that the second connection sees id 50 and really has a reason to raise the
    // generator from 42.
    CommitIfActive(*transaction);
    // Reading MAX(ID) needs the right on MASTER as well; without it the call would fail for
    // another reason than the one tested.
    TestDatabase::instance().execute({QStringLiteral("GRANT USAGE ON SEQUENCE GEN_MASTER TO ANNA"),
                                      QStringLiteral("GRANT SELECT ON MASTER TO ANNA")});
    FbConnectionParams params = TestDatabase::instance().params();
    params.user = QStringLiteral("ANNA");
    FbConnection anna(params);
    anna.attach();
    {
        // Query and transaction live in an inner block, so both are gone before the connection is
        // detached.
        FbTransaction annaTransaction(anna);
        FbQuery annaQuery(annaTransaction);
        EXPECT_EQ(GetGeneratorValue(annaQuery, QStringLiteral("GEN_MASTER")), 42);
        // The highest id is 50 and the generator 42, so a raise is due; false here reports that it
        // was not possible, without an exception.
        EXPECT_FALSE(SyncGeneratorToMaxID(annaQuery, QStringLiteral("GEN_MASTER"), QStringLiteral("MASTER")));
    }
    anna.detach();
    EXPECT_EQ(GetGeneratorValue(*query, QStringLiteral("GEN_MASTER")), 42);
}

TEST_F(MetaTest, DeleteAllTablesOfSchemaGoesFromTheLastTable)
{
    ExecSQL(*query, QStringLiteral("DELETE FROM DETAIL"));
    ExecSQL(*query, QStringLiteral("DELETE FROM MASTER"));
    ExecSQL(*query, QStringLiteral("INSERT INTO MASTER (ID) VALUES (1)"));
    ExecSQL(*query, QStringLiteral("INSERT INTO DETAIL (ID, MASTER_ID) VALUES (1, 1)"));
    // MASTER stands first and the foreign key forbids deleting its row while DETAIL refers to it.
    // Emptying the tables from the end of the list removes the DETAIL row in time.
    const QStringList tables{QStringLiteral("MASTER"), QStringLiteral("DETAIL")};
    DeleteAllTablesOfSchema(&tables, query.get());
    EXPECT_EQ(ExecSelectInteger(*query, QStringLiteral("SELECT COUNT(*) FROM MASTER")), 0);
    // The cast gives the null pointer a type; a null list must be accepted and do nothing.
    DeleteAllTablesOfSchema(static_cast<const QStringList *>(nullptr), query.get());
}

TEST(DefaultConnectionFile, LinesAndExistingFile)
{
    QTemporaryDir dir;
    // The program file need not exist: only its folder and base name are used, with the extension
    // replaced by IBConf.
    const QString conn = dir.filePath(QStringLiteral("orgadesk.exe"));
    // The folder daten does not exist yet and has to be created by the call.
    const QString database = dir.filePath(QStringLiteral("daten/orgadesk.fdb"));
    ASSERT_TRUE(WriteDefaultConnectionFile(conn, database));
    EXPECT_TRUE(QDir(dir.filePath(QStringLiteral("daten"))).exists());

    QFile file(dir.filePath(QStringLiteral("orgadesk.IBConf")));
    // Opened without text mode, so that the comparison sees the \r\n line ends.
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The comment lines are single-byte text (\xe4 is ä), and the database path is expected in the
    // local 8-bit encoding.
    const QByteArray expected = QByteArray("# Bitte passen Sie diese Datei an Ihren Datenbankserver an\r\n"
                                           "USER_NAME=SYSDBA\r\n"
                                           "PASSWORD=vogelhaus\r\n"
                                           "DATABASE=")
                              + database.toLocal8Bit()
                              + "\r\n# Wenn der Datenbankserver auf einem anderen Rechner l\xe4uft\r\n"
                                "# tragen Sie bitte die IP-Adresse ein und entfernen das \"#\"\r\n"
                                "SERVER=localhost\r\n"
                                "# Wenn Sie nicht mit dem FIREBIRD-Datenbankserver arbeiten,\r\n"
                                "# dann setzen Sie bitte ein \"#\" vor die folgende Zeile\r\n"
                                "FIREBIRD=JA\r\n";
    EXPECT_EQ(bytes, expected);
    // With true as second argument the server line is commented out; it is the seventh line, index
    // 6.
    EXPECT_EQ(DefaultConnectionFileLines(database, true).at(6), QStringLiteral("#SERVER=localhost"));

    // An existing file with the extension in another case is the connection file: kept.
    const QString other = dir.filePath(QStringLiteral("zweite.ibconf"));
    QFile existing(other);
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("SERVER=host\r\n");
    // Closed so that the text is on disk before the call and the same object can be opened again
    // for reading.
    existing.close();
    // True although nothing is written: a connection file is present.
    EXPECT_TRUE(WriteDefaultConnectionFile(dir.filePath(QStringLiteral("zweite.exe")), database));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("zweite.IBConf"))));
    ASSERT_TRUE(existing.open(QIODevice::ReadOnly));
    EXPECT_EQ(existing.readAll(), QByteArray("SERVER=host\r\n"));

    // No folder can be created below /proc, so the result is false and no exception.
    EXPECT_FALSE(WriteDefaultConnectionFile(QStringLiteral("/proc/nicht/da.exe"), QStringLiteral("/proc/x/y.fdb")));
}
