// The table wipe on an embedded database holding the tables and generators it names.

#include "SchemaTest.h"

#include "FbQuery.h"
#include "QtPrinters.h"
#include "ScopedHeadless.h"
#include "dm_Delete.h"
#include "vz7_fib.h"

#include <gtest/gtest.h>

using namespace SchemaTest;

namespace {

// Fixture for the wipe tests: the database copy, the transaction and the table list are rebuilt
// for each test, so rows and generator values of one test cannot reach the next. Execute and Value
// work in the same transaction that the module calls receive, so a test sees its own changes
// before a commit.
class TableWipe : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString path = folder.filePath(QStringLiteral("wipe.fdb"));
        CopyDatabaseOf(path, QStringLiteral("wipeschema"));
        connection = std::make_unique<FbConnection>(EmbeddedParams(path));
        connection->attach();
        transaction = std::make_unique<FbTransaction>(*connection);
        LoadTestDefinition(def, QStringLiteral("wipeschema"));
        // The names come from the loaded definition, so a table added to the schema is wiped and
        // checked without a change here.
        for (int i = 0; i < def.Table().Count(); ++i)
            tableNames.append(def.Table().Items(i)->Name());
        // The hook is static and its lambda holds this fixture and its table list. It must
        // therefore be cleared before the fixture dies, which TearDown does first.
        TdmDelete::DeleteAllTables = [this](FbQuery &Query) { DeleteAllTablesOfSchema(&tableNames, &Query); };
    }
    void TearDown() override
    {
        TdmDelete::DeleteAllTables = nullptr;
        // The transaction was built on the connection and is released before it.
        module.reset();
        transaction.reset();
        connection.reset();
    }

    void Execute(const QString &SQL)
    {
        FbQuery query(*transaction);
        query.setSql(SQL);
        query.execute();
        query.close();
    }
    // Returns the first field of the first row, so the SQL must yield a single value such as a
    // count.
    qint64 Value(const QString &SQL)
    {
        FbQuery query(*transaction);
        query.setSql(SQL);
        query.execute();
        return query.field(0).asInt64();
    }
    // A step of 0 reads the generator without moving it. Name is pasted in as plain text, so a
    // caller can close the bracket early and add a step: "QJ_ADR, 5) + gen_id(QJ_ADR" becomes
    // gen_id(QJ_ADR, 5) + gen_id(QJ_ADR, 0).
    qint64 Generator(const QString &Name) { return Value(QStringLiteral("select gen_id(%1, 0) from RDB$DATABASE").arg(Name)); }

    ScopedHeadless headless;  // records the boxes of failed statements
    QTemporaryDir folder;
    std::unique_ptr<FbConnection> connection;
    std::unique_ptr<FbTransaction> transaction;
    TJqnFIBDef def;
    QStringList tableNames;
    std::unique_ptr<TdmDelete> module = std::make_unique<TdmDelete>();
};

}  // namespace

TEST_F(TableWipe, DeleteAllThenResetGeneratorsEmptiesEverything)
{
    // One statement prepares both halves of the test: gen_id raises the generator to 5 and the
    // result becomes the ID of the row to be wiped.
    Execute(QStringLiteral("insert into QJ_ADR (ID, ART) values (gen_id(QJ_ADR, 5), 'M')"));
    Execute(QStringLiteral("insert into QJ_KIND (ID, ELT_ID) values (gen_id(QJ_KIND, 1), 1)"));
    Execute(QStringLiteral("insert into QJ_TODO (ID) values (gen_id(QJ_TODO, 3))"));
    Execute(QStringLiteral("insert into QJ_ZE2CSVX (ID) values (gen_id(QJ_ZE2CSVX, 2))"));  // only the schema wipe names it
    Execute(QStringLiteral("insert into QJ_XKTLAUFX (ID) values (gen_id(QJ_XKTLAUFX, 2))"));
    // These four generators are raised by 4 without inserting a row, so their reset is tested
    // apart from the row deletion.
    for (const char *generator : {"QJ_AUTOBVAKTENZ", "QJ_STATKB", "QJ_KUBPROJEKT", "QJ_STATDRESDEN"})
        Generator(QLatin1String(generator) + QStringLiteral(", 4) + gen_id(") + QLatin1String(generator));
    transaction->commit();

    EXPECT_TRUE(module->DeleteAll(*transaction, false));
    transaction->commit();
    // The order matters: ResetGenerators throws on a table that still holds rows, as the next test
    // shows, so the wipe has to come first.
    module->ResetGenerators(*transaction);
    transaction->commit();

    for (const QString &table : tableNames)
        EXPECT_EQ(Value(QStringLiteral("select count(*) from ") + table), 0) << qPrintable(table);
    for (const char *generator : {"QJ_ADR", "QJ_KIND", "QJ_TODO", "QJ_ZE2CSVX", "QJ_XKTLAUFX", "QJ_AUTOBVAKTENZ", "QJ_STATKB",
                                  "QJ_KUBPROJEKT", "QJ_STATDRESDEN"})
        EXPECT_EQ(Generator(QLatin1String(generator)), 0) << generator;
}

TEST_F(TableWipe, ResetStopsAtTheFirstTableThatHoldsRows)
{
    // Two generators stand at 5, one reset before the loop meets QJ_TODO and one not yet reached,
    // so the test can tell where it stopped.
    Generator(QStringLiteral("QJ_ADR, 5) + gen_id(QJ_ADR"));
    Generator(QStringLiteral("QJ_UNIVERS, 5) + gen_id(QJ_UNIVERS"));
    Execute(QStringLiteral("insert into QJ_TODO (ID) values (1)"));
    try {
        module->ResetGenerators(*transaction);
        FAIL() << "no error";
    } catch (const EInternalError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("Die Tabelle QJ_TODO ist nicht leer.\rDeshalb kann der Generator nicht gelöscht werden.")))
            << qPrintable(e.message());
    }
    EXPECT_EQ(Generator(QStringLiteral("QJ_ADR")), 0);
    EXPECT_EQ(Generator(QStringLiteral("QJ_UNIVERS")), 5);
    // The reset belongs to the caller's transaction: rolled back, the generator keeps its value,
    // so no id drawn before can come again.
    transaction->rollback();
    // The 5 was drawn in this same transaction, yet it survives: Firebird does not undo gen_id on
    // rollback.
    EXPECT_EQ(Generator(QStringLiteral("QJ_ADR")), 5);
}

TEST_F(TableWipe, SingleRecordsAndReferences)
{
    // The two paths differ only in case. The argument is turned into upper case before the
    // comparison, so row 1 matches and row 2 stays.
    Execute(QStringLiteral("insert into QJ_DRUCKV (ID, PFAD) values (1, 'BRIEFE\\SERIE.RTF')"));
    Execute(QStringLiteral("insert into QJ_DRUCKV (ID, PFAD) values (2, 'briefe\\serie.rtf')"));
    module->DeleteDruckVByPfad(*transaction, QStringLiteral("Briefe\\Serie.rtf"));
    // LIST joins the remaining IDs, so a plain 2 shows both that row 1 is gone and that row 2 is
    // left.
    EXPECT_EQ(Value(QStringLiteral("select list(ID) from QJ_DRUCKV")), 2);
    // VARCHAR(16) is the length of the value: 6 for BRIEFE, 1 for the backslash, 9 for SERIE.RTF.
    EXPECT_EQ(LastSQL, QStringLiteral("DELETE FROM QJ_DRUCKV WHERE PFAD=CAST(:PFAD AS VARCHAR(16) CHARACTER SET "
                                      "UTF8)\r\nPFAD = BRIEFE\\SERIE.RTF\r\n"));

    Execute(QStringLiteral("insert into QJ_ADR (ID, ART) values (42, 'B')"));
    Execute(QStringLiteral("insert into QJ_ELTERN (ID, BEARBEITER) values (1, 42)"));
    Execute(QStringLiteral("insert into QJ_VVWKASSIERUNG (ID, ERFASST_VON, BEZAHLT_VON) values (1, 42, 42)"));
    // Row 2 names user 42 in one column and user 7 in the other, which shows that the columns are
    // cleared independently and a different user's reference survives.
    Execute(QStringLiteral("insert into QJ_VVWKASSIERUNG (ID, ERFASST_VON, BEZAHLT_VON) values (2, 7, 42)"));
    module->RemoveUserReferences(*transaction, 42);
    EXPECT_EQ(Value(QStringLiteral("select count(*) from QJ_ADR")), 0);
    EXPECT_EQ(Value(QStringLiteral("select count(*) from QJ_ELTERN where BEARBEITER is null")), 1);
    EXPECT_EQ(Value(QStringLiteral("select count(*) from QJ_VVWKASSIERUNG where BEZAHLT_VON is null")), 2);
    EXPECT_EQ(Value(QStringLiteral("select ERFASST_VON from QJ_VVWKASSIERUNG where ID=2")), 7);
}
