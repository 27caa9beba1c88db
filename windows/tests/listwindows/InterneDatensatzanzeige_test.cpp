// The internal record display: which statement shows a list's current record, and the record
// it reads from the program's database.

#include "am_InterneDatensatzanzeige.h"

#include "../../../database/modules/tests/startup/support/ProgramDatabaseTest.h"
#include "FbDataSet.h"
#include "FbDataSource.h"
#include "ScopedHeadless.h"
#include "TestApplication.h"
#include "jqnDBVerticalGrid.h"
#include "jqn_MemData.h"
#include "vz7_fib.h"
#include "vz7_sys.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Checks how the current record of a list is looked up and displayed. DatensatzAnzeigeSQL turns
// the list's statement into one for a single record; ShowDataSetRecord runs the result in the
// form's own data set, inside the list's transaction, and puts the statement in la_SQL.
// ShowMemTable takes a memory table and leaves that label empty. The form is one shared instance
// that lives until it is freed, so the fixture frees it after each test.
const auto *const interneDatensatzanzeigeApplication = ::testing::AddGlobalTestEnvironment(new TestApplication::Environment);

TEST(DatensatzAnzeigeSQL, StatementByListStatement)
{
    // With an ID field the first table after FROM is enough: qj_adr and 17 give SELECT * FROM
    // QJ_ADR WHERE ID = 17. Without one, or without a table, the whole statement comes back in
    // upper case except for its literals, and CR and LF each become a space, hence the two spaces
    // before WHERE. A "from" inside a literal must not count as the keyword, and the children
    // search has a fixed statement of its own.
    const struct {
        const char *name;
        QString select;
        bool hatId;
        qint64 id;
        QString expected;
    } cases[] = {
        {"alias and join dropped", "select a.*, k.KURZ as KITA from qj_adr a\r\nleft join QJ_KITA k on k.ID = a.KITA_ID", true,
         17, "SELECT * FROM QJ_ADR WHERE ID = 17"},
        {"no ID field: the whole statement on one line", "select kurz from qj_adr\r\nwhere ort = 'Köln'", false, 5,
         "SELECT KURZ FROM QJ_ADR  WHERE ORT = 'Köln'"},
        {"NULL id read as 0", "select * from QJ_ADR", true, 0, "SELECT * FROM QJ_ADR WHERE ID = 0"},
        {"children search", "select * from qj_kind_suche(1, 'x') order by KURZ", true, 4,
         "SELECT E.EB1ID, E.EB2ID,  K.*  FROM QJ_KIND K  LEFT JOIN QJ_ELTERN E ON E.ID=K.ELT_ID WHERE K.ID =4"},
        {"literals keep their case", "select * from qj_adr where kurz = 'Müller' or name = \"von der Heide\"", false, 0,
         "SELECT * FROM QJ_ADR WHERE KURZ = 'Müller' OR NAME = \"von der Heide\""},
        {"doubled quote inside a literal", "select 'it''s from here' as t, id from qj_adr", true, 3,
         "SELECT * FROM QJ_ADR WHERE ID = 3"},
        {"no FROM", "select 1 as id", true, 3, "SELECT 1 AS ID"},
        {"FROM without a table", "select id from   ", true, 3, "SELECT ID FROM   "},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DatensatzAnzeigeSQL(c.select, c.hatId, c.id), c.expected);
    }
}

class InterneDatensatzanzeige : public ProgramDatabaseTest {
protected:
    // The rows are written and committed through db before the program's connection is opened, so
    // the list's transaction, started last, can see them.
    void SetUp() override
    {
        DefinitionTest::SetUp();
        db.execute("insert into QJ_ADR (ID, KURZ, ORT) values (17, 'Müller', 'Köln')");
        // Differs from row 17 in KURZ by case alone. Were a literal put in upper case, the search
        // for 'Müller' would find this row and show Bonn instead of Köln.
        db.execute("insert into QJ_ADR (ID, KURZ, ORT) values (18, 'MÜLLER', 'Bonn')");
        db.commit();
        OpenAsProgramConnection();
        list = std::make_unique<FbTransaction>(Datenbank().dbMandant.Connection(), FbIsolation::ReadCommitted,
                                               FbLockWait::Default, FbAccess::ReadOnly);
    }
    // The order matters: the form's data set uses the list's transaction, and that transaction
    // needs the connection, so they go in this sequence.
    void TearDown() override
    {
        am_InterneDatensatzanzeigeFree();
        list.reset();
        ProgramDatabaseTest::TearDown();
    }
    // The value the display's data set holds in Field.
    static QString Shown(const QString &Field)
    {
        return am_InterneDatensatzanzeige()->dt()->field(Field).asText();
    }

    ScopedHeadless ui;
    std::unique_ptr<FbTransaction> list;
};

TEST_F(InterneDatensatzanzeige, ReadsTheListsRecordFromItsTable)
{
    FbDataSet dt(*list);
    OpenSQL(dt, "select A.ID, A.KURZ, K.KURZ as KITA from QJ_ADR A left join QJ_KITA K on K.ID = A.KITA_ID "
                "where A.ID in (17, 18) order by A.ID");
    Tam_InterneDatensatzanzeige *form = am_InterneDatensatzanzeige();
    form->ShowDataSetRecord(dt);
    EXPECT_EQ(form->la_SQL->text(), "SELECT * FROM QJ_ADR WHERE ID = 17");
    // ORT is not among the list's fields, so this value can only come from the display's own read
    // of the table.
    EXPECT_EQ(Shown("ORT"), "Köln");
    EXPECT_EQ(&form->dt()->transaction(), list.get());
    EXPECT_EQ(form->jqnDBVerticalGrid1->DataSource()->DataSet(), form->dt());
    ASSERT_EQ(ui->messages.size(), 1);
    EXPECT_EQ(ui->messages[0].caption, "Interne Datensatzanzeige");
    EXPECT_EQ(ui->messages[0].text, "SELECT * FROM QJ_ADR WHERE ID = 17");

    // The same form is used again without being freed; it has to read anew for ID 18.
    dt.next();
    form->ShowDataSetRecord(dt);
    EXPECT_EQ(Shown("ORT"), "Bonn");
}

TEST_F(InterneDatensatzanzeige, AListWithoutIdRunsItsOwnStatementWithItsLiteralsAsTheyAre)
{
    FbDataSet dt(*list);
    OpenSQL(dt, "select KURZ, ORT from QJ_ADR where KURZ = \"Müller\"");
    am_InterneDatensatzanzeige()->ShowDataSetRecord(dt);
    // The list was opened with double quotes and the label shows single ones. DatensatzAnzeigeSQL
    // keeps double quotes as they are, so the exchange happens before it gets the statement.
    EXPECT_EQ(am_InterneDatensatzanzeige()->la_SQL->text(), "SELECT KURZ, ORT FROM QJ_ADR WHERE KURZ = 'Müller'");
    ASSERT_TRUE(am_InterneDatensatzanzeige()->dt()->isOpen());
    EXPECT_EQ(Shown("ORT"), "Köln");
}

TEST_F(InterneDatensatzanzeige, AFailedReadIsShownAndRaisedWithoutShowingTheWindow)
{
    FbDataSet dt(*list);
    // The list itself opens and has an ID of 1, but RDB$DATABASE has no such column, so only the
    // display's lookup by ID fails.
    OpenSQL(dt, "select 1 as ID from RDB$DATABASE");
    EXPECT_THROW(am_InterneDatensatzanzeige()->ShowDataSetRecord(dt), FbError);
    ASSERT_EQ(ui->messages.size(), 1);
    // The display's caption would mean that its window had been shown; the one message must be the
    // error.
    EXPECT_NE(ui->messages[0].caption, "Interne Datensatzanzeige");
    // The error named by its code in German; the statement and the engine's English lines are
    // for the log.
    EXPECT_TRUE(ui->messages[0].text.startsWith("Die Datenbank meldet einen Fehler (Fehlercode "))
        << ui->messages[0].text.toStdString();
    EXPECT_FALSE(ui->messages[0].text.contains("Column unknown")) << ui->messages[0].text.toStdString();
    EXPECT_FALSE(ui->messages[0].text.contains("SELECT")) << ui->messages[0].text.toStdString();
}

TEST_F(InterneDatensatzanzeige, AListWithoutCurrentRecordIsToldSoInGerman)
{
    FbDataSet nichtGeoeffnet(*list);
    FbDataSet leer(*list);
    OpenSQL(leer, "select ID, KURZ from QJ_ADR where ID = 0");
    for (FbDataSet *dt : {&nichtGeoeffnet, &leer}) {
        // Cleared in each pass so that the count of 1 holds for the unopened and the empty data
        // set alike.
        ui->messages.clear();
        EXPECT_NO_THROW(am_InterneDatensatzanzeige()->ShowDataSetRecord(*dt));
        ASSERT_EQ(ui->messages.size(), 1);
        EXPECT_EQ(ui->messages[0].kind, UserInteraction::Kind::Information);
        EXPECT_EQ(ui->messages[0].text, "Es ist kein Datensatz zum Anzeigen vorhanden.");
    }
}

TEST_F(InterneDatensatzanzeige, AMemoryTableIsShownWithoutStatement)
{
    {
        // The inner block destroys the table before the form is looked at again, so a reference
        // kept by the display would dangle.
        TjqnMemTable ma;
        ma.AddField("KURZ", ftString, 30);
        ma.open();
        ma.append();
        ma.field("KURZ").setText("Speicher");
        ma.post();
        am_InterneDatensatzanzeige()->ShowMemTable(ma);
        EXPECT_EQ(am_InterneDatensatzanzeige()->la_SQL->text(), "");
        EXPECT_EQ(ui->messages.size(), 1);
    }
    // The table's window went first: once closed, the display holds on to nothing of it.
    EXPECT_EQ(am_InterneDatensatzanzeige()->ds->DataSet(), nullptr);
    // Frees the form after its table is gone. TearDown frees once more, so a repeated call has to
    // be harmless.
    am_InterneDatensatzanzeigeFree();
}

TEST_F(InterneDatensatzanzeige, OkClosesTheShownWindowWithOk)
{
    FbDataSet dt(*list);
    OpenSQL(dt, "select ID from QJ_ADR where ID = 17");
    Tam_InterneDatensatzanzeige *form = am_InterneDatensatzanzeige();
    // The form is not shown yet, so isVisible would be false for any button; isVisibleTo asks
    // whether it would appear with the form.
    EXPECT_FALSE(form->bb_OK->isVisibleTo(form));
    EXPECT_EQ(form->ax_Cancel->text(), "OK");
    int breite = 0;
    // Queued until ShowModal runs its event loop. The widths are taken while the window is open,
    // and the trigger then ends the loop.
    QTimer::singleShot(0, form, [form, &breite] {
        breite = form->jqnDBVerticalGrid1->columnWidth(0) + form->jqnDBVerticalGrid1->columnWidth(1);
        form->ax_Cancel->trigger();
    });
    EXPECT_EQ(form->ShowModal(), mrOk);
    EXPECT_LE(breite, form->jqnDBVerticalGrid1->viewport()->width()) << "both columns in view";
    // The lower bound also catches a callback that never measured, as breite would still be 0.
    EXPECT_GT(breite, 250);
}

}  // namespace
