// What every list window shares: which statements are counted on the client, how a typed key
// changes the search text, when the edit-button row shows, and reloading on the same record.

#include "ListWindowCore.h"

#include "DefinitionDatabase.h"
#include "FbDataSet.h"
#include "TestApplication.h"

#include <QTabWidget>

#include <gtest/gtest.h>

namespace {

// Checks the helpers shared by the list windows, first as plain functions over tables of cases,
// then on an open data set against the test database. The table tests need no rows. The fixture
// adds three rows with the same ORT, so that a distinct select and a plain select over them give
// different counts, 1 and 3. Its tests open their own FbDataSet on the fixture's transaction and
// hand it to the helpers. The environment registered here is set up by googletest before the first
// test and belongs to googletest, hence the new without a delete.
const auto *const listWindowCoreApplication = ::testing::AddGlobalTestEnvironment(new TestApplication::Environment);

TEST(ListWindowCore, CountRuleByStatementAndList)
{
    // The statements differ in the feature a rule looks for. The same left join is counted on the
    // client under DistinctOderLeftJoin and on the server under the other two rules, so the answer
    // depends on the pair of statement and rule, not on the SQL alone.
    const QString distinct = QStringLiteral("select distinct ORT from QJ_ADR");
    const QString block = QStringLiteral("execute block returns (N integer) as begin suspend; end");
    const QString leftJoin = QStringLiteral("select A.ID from QJ_ADR A left join QJ_KITA K on K.ID = A.KITA_ID");
    const QString plain = QStringLiteral("select * from QJ_ADR");
    const struct {
        QString sql;
        TZaehlRegel rule;
        bool client;
    } cases[] = {
        {distinct, TZaehlRegel::DistinctOderExecuteBlock, true},
        {block, TZaehlRegel::DistinctOderExecuteBlock, true},
        {leftJoin, TZaehlRegel::DistinctOderExecuteBlock, false},
        {plain, TZaehlRegel::DistinctOderExecuteBlock, false},
        {distinct, TZaehlRegel::Distinct, true},
        {block, TZaehlRegel::Distinct, false},
        {leftJoin, TZaehlRegel::Distinct, false},
        {leftJoin, TZaehlRegel::DistinctOderLeftJoin, true},
        {block, TZaehlRegel::DistinctOderLeftJoin, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.sql.toStdString());
        EXPECT_EQ(ZaehltClient(c.sql, c.rule), c.client);
    }
}

TEST(ListWindowCore, TypedKeysByInputKind)
{
    // Blank and Enter depend on the input kind: UeberBlank only reports a blank and the text stays
    // "A", AbBlank appends it; AbBlank drops Enter, Alle appends it as "\r". The sharp s stays as
    // it is because upper-casing it to "SS" would let one key add two characters.
    const struct {
        const char *name;
        TSuchEingabe eingabe;
        QString before;
        QChar key;
        TSuchTaste result;
        QString after;
    } cases[] = {
        {"letter upper-cased", TSuchEingabe::UeberBlank, "M", QChar(0xFC), TSuchTaste::Angehaengt, "MÜ"},
        {"sharp s keeps its length", TSuchEingabe::UeberBlank, "", QChar(0xDF), TSuchTaste::Angehaengt, "ß"},
        {"backspace", TSuchEingabe::UeberBlank, "MÜ", QChar(8), TSuchTaste::Rueck, "M"},
        {"backspace on empty", TSuchEingabe::UeberBlank, "", QChar(8), TSuchTaste::Rueck, ""},
        {"blank reported", TSuchEingabe::UeberBlank, "A", QChar(' '), TSuchTaste::Blank, "A"},
        {"blank appended", TSuchEingabe::AbBlank, "A", QChar(' '), TSuchTaste::Angehaengt, "A "},
        {"enter ignored", TSuchEingabe::AbBlank, "A", QChar(13), TSuchTaste::Keine, "A"},
        {"enter appended", TSuchEingabe::Alle, "A", QChar(13), TSuchTaste::Angehaengt, "A\r"},
        {"quote kept", TSuchEingabe::UeberBlank, "O", QChar('\''), TSuchTaste::Angehaengt, "O'"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // SuchTextTaste changes the text in place, so each case works on a copy and checks both
        // the result and the text. Blank and Keine must leave the text untouched.
        QString text = c.before;
        EXPECT_EQ(SuchTextTaste(text, c.key, c.eingabe), c.result);
        EXPECT_EQ(text, c.after);
    }
}

class ListWindowCoreDb : public DefinitionTest {
protected:
    void SetUp() override
    {
        DefinitionTest::SetUp();
        for (int id = 1; id <= 3; ++id)
            db.execute(QStringLiteral("insert into QJ_ADR (ID, KURZ, ORT) values (%1, 'K%1', 'Gleich')").arg(id));
        db.commit();
    }
};

TEST_F(ListWindowCoreDb, ClientCountsTheFetchedRowsServerCountsTheStatement)
{
    FbDataSet dt(*db.transaction);
    // The three rows share one ORT, so distinct leaves a single fetched row.
    dt.setSelectSql(QStringLiteral("select distinct ORT from QJ_ADR where ORT = 'Gleich'"));
    dt.open();
    EXPECT_EQ(ListenAnzahl(dt, TZaehlRegel::Distinct), 1);
    dt.close();
    dt.setSelectSql(QStringLiteral("select * from QJ_ADR where ORT = 'Gleich'"));
    dt.open();
    EXPECT_EQ(ListenAnzahl(dt, TZaehlRegel::Distinct), 3);
    // The server counted: the rows were not all fetched for it.
    EXPECT_FALSE(dt.allFetched());
}

TEST_F(ListWindowCoreDb, ReloadStaysOnTheRecordAndButtonRowFollowsEditState)
{
    FbDataSet dt(*db.transaction);
    dt.setSelectSql(QStringLiteral("select ID, KURZ from QJ_ADR where ORT = 'Gleich' order by ID"));
    dt.setUpdateSql(QStringLiteral("update QJ_ADR set KURZ = :KURZ where ID = :OLD_ID"));
    dt.open();
    // A reopened data set starts on its first row, ID 1. Going to the last row first makes the
    // check for ID 3 prove that the record was found again.
    dt.last();
    NeuLadenAufDatensatz(dt, [&dt] {
        dt.close();
        dt.open();
    });
    EXPECT_EQ(dt.field(QStringLiteral("ID")).asInt(), 3);

    QTabWidget pc;
    EXPECT_TRUE(ButtonReiheSichtbar(dt, &pc));  // no pages
    // Once there is a page, the row depends on the page's tag or the edit state: an untagged page
    // hides it, tag 77 shows it, and with the tag back at 0 it shows only because the data set is
    // being edited.
    auto *page = new QWidget;
    pc.addTab(page, QStringLiteral("Karte"));
    EXPECT_FALSE(ButtonReiheSichtbar(dt, &pc));
    page->setProperty("tag", 77);
    EXPECT_TRUE(ButtonReiheSichtbar(dt, &pc));
    page->setProperty("tag", 0);
    dt.edit();
    EXPECT_TRUE(ButtonReiheSichtbar(dt, &pc));
    dt.cancel();
}

}  // namespace
