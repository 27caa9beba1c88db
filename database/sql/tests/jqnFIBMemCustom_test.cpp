// Memory tables written through to a database table, with the upsert by search items.

#include "jqnFIBExTable.h"

#include "FbQuery.h"
#include "FbTransaction.h"
#include "QtPrinters.h"
#include "TestDatabase.h"
#include "vz7_fib.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Checks a memory table that writes its posts through to ROLLE_MODUL. The SQL tables are created
// once for the suite, and every test starts from a single committed row with ID 100. The memory
// table and stored() share one transaction, so a test can read back what was posted without a
// commit in between.
class FibTableTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // SUMME is computed and so cannot be written. OHNE_KEY has no primary key, for the test of
        // tables that cannot be changed.
        TestDatabase::instance().execute({
            QStringLiteral("CREATE TABLE ROLLE_MODUL (ID INTEGER NOT NULL PRIMARY KEY, ROLLE VARCHAR(20), "
                           "MODUL INTEGER, WERT VARCHAR(20), SUMME COMPUTED BY (MODUL + 1))"),
            QStringLiteral("CREATE GENERATOR GEN_ROLLE_MODUL"),
            QStringLiteral("CREATE TABLE OHNE_KEY (NAME VARCHAR(20))"),
        });
    }
    void SetUp() override
    {
        transaction = std::make_unique<FbTransaction>(TestDatabase::instance().connection());
        FbQuery q(*transaction);
        // Clears whatever an earlier test may have left, so the row counts in the tests can be
        // exact.
        ExecSQL(q, QStringLiteral("DELETE FROM ROLLE_MODUL"));
        ExecSQL(q, QStringLiteral("INSERT INTO ROLLE_MODUL (ID, ROLLE, MODUL, WERT) VALUES (100, \"ADMIN\", 7, \"alt\")"));
        // Committed so that the starting row does not depend on the work of the test, which
        // TearDown rolls back.
        CommitIfActive(*transaction);
        table = std::make_unique<TjqnFIBExTable>();
        table->SetDatabase(&TestDatabase::instance().connection());
        table->SetTransaction(transaction.get());
        // The names are given in lower case on purpose: Table() returns them in upper case.
        table->SetTable(QStringLiteral("rolle_modul"));
        table->SetPrimaryKey(QStringLiteral("id"));
        table->SetGenerator(QStringLiteral("gen_rolle_modul"));
        // ROLLE and MODUL together are the search items. Both need a value before an existing row
        // is looked up, and ROLLE is compared in upper case.
        table->AddMasterField(QStringLiteral("ROLLE"), true, true);
        table->AddMasterField(QStringLiteral("MODUL"));
    }
    void TearDown() override
    {
        // The table was given a bare pointer to the transaction, so it is destroyed first. The
        // rollback comes between the two, while the transaction object still exists.
        table.reset();
        RollbackIfActive(*transaction);
        transaction.reset();
    }
    QString stored(const QString &sql)
    {
        FbQuery q(*transaction);
        ExecSQL(q, sql);
        return q.eof() ? QStringLiteral("<none>") : q.field(0).asText();
    }

    std::unique_ptr<FbTransaction> transaction;
    std::unique_ptr<TjqnFIBExTable> table;
};

}  // namespace

TEST_F(FibTableTest, OpensWithTheTablesColumns)
{
    EXPECT_EQ(table->Table(), QStringLiteral("ROLLE_MODUL"));
    table->open();
    // Five fields include the computed SUMME. The list of common fields below has four, because it
    // leaves out what cannot be written.
    EXPECT_EQ(table->fieldCount(), 5) << "every column of the select";
    EXPECT_EQ(table->CommonFieldNames(),
              (QStringList{QStringLiteral("ID"), QStringLiteral("ROLLE"), QStringLiteral("MODUL"), QStringLiteral("WERT")}))
        << "the computed column is not written";
    EXPECT_TRUE(table->CanModify());
    // The database table already holds the row with ID 100, so an open takes over the columns but
    // not the rows.
    EXPECT_EQ(table->recordCount(), 0) << "opens empty";
}

TEST_F(FibTableTest, NewRecordGetsAGeneratorKey)
{
    table->open();
    table->append();
    // GAST with 7 matches no stored row, the existing one being ADMIN with 7, so the post inserts.
    // ID is not set here: it has to come from the generator.
    table->field(QStringLiteral("ROLLE")).setText(QStringLiteral("GAST"));
    table->field(QStringLiteral("MODUL")).setInt(7);
    table->field(QStringLiteral("WERT")).setText(QStringLiteral("neu"));
    table->post();
    const int key = table->KeyValue();
    EXPECT_GT(key, 0);
    EXPECT_EQ(table->field(QStringLiteral("ID")).asInt(), key);
    EXPECT_EQ(stored(QStringLiteral("SELECT WERT FROM ROLLE_MODUL WHERE ID=") + QString::number(key)), QStringLiteral("neu"));

    // The record now has a key, so this post changes the stored row instead of inserting a second
    // one.
    table->edit();
    table->field(QStringLiteral("WERT")).setText(QStringLiteral("geändert"));
    table->post();
    EXPECT_EQ(stored(QStringLiteral("SELECT WERT FROM ROLLE_MODUL WHERE ID=") + QString::number(key)),
              QStringLiteral("geändert"));
    table->deleteRecord();
    // Of the two rows, the new one is deleted and the starting row remains.
    EXPECT_EQ(stored(QStringLiteral("SELECT COUNT(*) FROM ROLLE_MODUL")), QStringLiteral("1"));
}

TEST_F(FibTableTest, SearchValuesThatExistTurnTheInsertIntoAnUpdate)
{
    table->open();
    table->append();
    // Both fields are fetched before the lookup runs. They follow the current record instead of
    // holding a copy, so wert shows the value that the lookup loads later.
    const FbField wert = table->field(QStringLiteral("WERT"));
    FbField modul = table->field(QStringLiteral("MODUL"));
    table->field(QStringLiteral("ROLLE")).setText(QStringLiteral("admin"));  // compared upper-cased
    // The key -1 means that no stored row belongs to the new record yet.
    EXPECT_EQ(table->KeyValue(), -1) << "MODUL is still NULL: no lookup";
    modul.setInt(7);
    EXPECT_EQ(table->KeyValue(), 100) << "the lookup runs as the search field is written";
    EXPECT_EQ(wert.asText(), QStringLiteral("alt")) << "the found row is loaded";
    table->field(QStringLiteral("WERT")).setText(QStringLiteral("neu"));
    // The lookup has given the record the key 100, so the post after an append updates that row
    // and the count stays at 1.
    table->post();
    EXPECT_EQ(stored(QStringLiteral("SELECT COUNT(*) FROM ROLLE_MODUL")), QStringLiteral("1"));
    EXPECT_EQ(stored(QStringLiteral("SELECT WERT FROM ROLLE_MODUL WHERE ID=100")), QStringLiteral("neu"));
}

TEST_F(FibTableTest, ANullSearchValueMeansNoLookup)
{
    table->open();
    table->append();
    // ROLLE alone would match the starting row, but MODUL is left NULL. The record is therefore
    // inserted under a new key, giving two rows.
    table->field(QStringLiteral("ROLLE")).setText(QStringLiteral("ADMIN"));
    table->field(QStringLiteral("WERT")).setText(QStringLiteral("x"));
    table->post();
    EXPECT_NE(table->KeyValue(), 100);
    EXPECT_EQ(stored(QStringLiteral("SELECT COUNT(*) FROM ROLLE_MODUL")), QStringLiteral("2"));
}

TEST_F(FibTableTest, WithoutKeyFieldNothingCanBeChanged)
{
    TjqnFIBExTable plain;
    // The settings are added step by step, so each failing open has one cause: first no database,
    // then no table name.
    EXPECT_THROW(plain.open(), EJqnFIBException) << "no database";
    plain.SetDatabase(&TestDatabase::instance().connection());
    plain.SetTransaction(transaction.get());
    EXPECT_THROW(plain.open(), EJqnFIBException) << "no table name";
    plain.SetTable(QStringLiteral("OHNE_KEY"));
    plain.open();
    // No key field was set, so a row could not be found again for an update or a delete. Appending
    // still works, while edit and deleteRecord end in the silent EAbort.
    EXPECT_FALSE(plain.CanModify());
    plain.append();
    plain.field(0).setText(QStringLiteral("a"));
    plain.post();
    EXPECT_THROW(plain.edit(), EAbort);
    EXPECT_THROW(plain.deleteRecord(), EAbort);

    TjqnFIBExTable mismatch;
    mismatch.SetDatabase(&TestDatabase::instance().connection());
    mismatch.SetTransaction(transaction.get());
    mismatch.SetTable(QStringLiteral("OHNE_KEY"));
    // ANDERS is not a column of OHNE_KEY. A field that was added by hand and has no counterpart in
    // the table makes the open fail.
    mismatch.AddField(QStringLiteral("ANDERS"), ftString, 5);
    EXPECT_THROW(mismatch.open(), EJqnFIBException);
}
