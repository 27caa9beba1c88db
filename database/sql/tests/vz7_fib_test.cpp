// The shared SQL routines against an embedded database: the quote rule, values that must not
// break a statement, parameters, LastSQL, the error report, single values and transactions.

#include "vz7_fib.h"

#include "FbConnection.h"
#include "FbDataSet.h"
#include "FbError.h"
#include "FbQuery.h"
#include "FbTransaction.h"
#include "TFibComponents.h"
#include "QtPrinters.h"
#include "ScopedHeadless.h"
#include "LogHome.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>
#include <ibase.h>

#include <functional>
#include <memory>

namespace {

// T takes text values, P has one nullable column per parameter type. Each test starts with both
// tables empty and with a query and a data set on the same transaction.
class SqlTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        TestDatabase::instance().execute({
            QStringLiteral("CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, TXT VARCHAR(100))"),
            QStringLiteral("CREATE TABLE P (ID INTEGER NOT NULL PRIMARY KEY, V_S VARCHAR(20), V_I INTEGER, "
                           "V_D TIMESTAMP, V_C NUMERIC(18,4), V_F DOUBLE PRECISION)"),
        });
    }
    void SetUp() override
    {
        // Made first, because query and data set are constructed on it.
        transaction = std::make_unique<FbTransaction>(TestDatabase::instance().connection());
        query = std::make_unique<FbQuery>(*transaction);
        dataSet = std::make_unique<FbDataSet>(*transaction);
        ExecSQL(*query, QStringLiteral("DELETE FROM T"));
        ExecSQL(*query, QStringLiteral("DELETE FROM P"));
        // The deletions are committed, so that readers in other transactions see empty tables and
        // the test starts without an active transaction.
        CommitIfActive(*transaction);
    }
    void TearDown() override
    {
        // Data set and query refer to the transaction and are released before it.
        dataSet.reset();
        query.reset();
        transaction.reset();
    }

    int countWhere(const QString &where)
    {
        // A separate transaction sees only what has been committed, so this count tells committed
        // rows from pending ones.
        FbTransaction reader(TestDatabase::instance().connection());
        FbQuery q(reader);
        return ExecSelectInteger(q, QStringLiteral("SELECT COUNT(*) FROM T ") + where);
    }

    // Declared first and therefore destroyed last, after the two objects that refer to it.
    std::unique_ptr<FbTransaction> transaction;
    std::unique_ptr<FbQuery> query;
    std::unique_ptr<FbDataSet> dataSet;
};

// A statement as callers write it and the text ConvertQuotes has to make of it.
struct QuoteCase {
    const char *what;
    QString sql;
    QString expected;
};

}  // namespace

TEST(ConvertQuotes, Table)
{
    // A double-quoted text becomes an apostrophe literal: "O'Neil" turns into 'O''Neil', and a
    // doubled double quote inside it into a single one. Text already in apostrophes and comments
    // stay as they are. A quoted name survives as an identifier only next to a dot, as in
    // T."Name"; standing alone, "Name" is taken for a literal.
    const QuoteCase cases[] = {
        {"no double quote: apostrophes untouched", QStringLiteral("SELECT * FROM T WHERE A='O''Neil'"),
         QStringLiteral("SELECT * FROM T WHERE A='O''Neil'")},
        {"double-quoted literal", QStringLiteral("WHERE A=\"N\""), QStringLiteral("WHERE A='N'")},
        {"apostrophe inside a literal doubled", QStringLiteral("WHERE N=\"O'Neil\""),
         QStringLiteral("WHERE N='O''Neil'")},
        {"doubled double quote inside a literal", QStringLiteral("WHERE N=\"say \"\"hi\"\"\""),
         QStringLiteral("WHERE N='say \"hi\"'")},
        {"empty literal", QStringLiteral("COALESCE(A,\"\")=\"\""), QStringLiteral("COALESCE(A,'')=''")},
        {"apostrophe literal beside a double-quoted one", QStringLiteral("WHERE A='it''s' AND B=\"x\""),
         QStringLiteral("WHERE A='it''s' AND B='x'")},
        {"double quote inside an apostrophe literal", QStringLiteral("WHERE A='say \"hi\"' AND B=\"x\""),
         QStringLiteral("WHERE A='say \"hi\"' AND B='x'")},
        {"qualified quoted identifiers left alone", QStringLiteral("SELECT T.\"Name\", \"T\".ID FROM T WHERE T.A=\"x\""),
         QStringLiteral("SELECT T.\"Name\", \"T\".ID FROM T WHERE T.A='x'")},
        {"an unqualified quoted name is a literal", QStringLiteral("SELECT \"Name\" FROM T"),
         QStringLiteral("SELECT 'Name' FROM T")},
        {"line comment left alone", QStringLiteral("SELECT 1 -- it's \"x\"\nFROM T WHERE A=\"y\""),
         QStringLiteral("SELECT 1 -- it's \"x\"\nFROM T WHERE A='y'")},
        {"block comment left alone", QStringLiteral("/* it's \"a\" */ SELECT \"a\" FROM T"),
         QStringLiteral("/* it's \"a\" */ SELECT 'a' FROM T")},
        {"comment markers and ; inside a literal are text", QStringLiteral("WHERE A=\"a--b;/*c\" AND B=1"),
         QStringLiteral("WHERE A='a--b;/*c' AND B=1")},
        {"the old marker text is an ordinary text", QStringLiteral("WHERE A=\"__TEMPAPOSTROPH__\""),
         QStringLiteral("WHERE A='__TEMPAPOSTROPH__'")},
    };
    for (const QuoteCase &c : cases)
        EXPECT_EQ(ConvertQuotes(c.sql), c.expected) << c.what;
}

TEST(RoundMoney, HalvesAwayFromZero)
{
    // Raw amounts are ten-thousandths and the result is in whole cents, so 100 raw is one cent.
    // 23450 (2.345) rounds to 23500, 23449 to 23400; half a cent, 50, becomes 100 while 49 becomes
    // 0. Negative halves move away from zero as well.
    const struct {
        qint64 raw;
        qint64 expected;
    } cases[] = {{23450, 23500}, {-23450, -23500}, {23449, 23400}, {50, 100}, {-50, -100}, {0, 0}, {49, 0}};
    for (const auto &c : cases)
        EXPECT_EQ(RoundMoney(Currency::fromRaw(c.raw)).raw(), c.expected) << c.raw;
}

// A value with both quote kinds, a statement separator and a comment marker goes through every
// routine that takes values and comes back unchanged, without changing the statement.
TEST_F(SqlTest, HostileValueRoundTripsThroughEveryRoutine)
{
    const QString value = QStringLiteral("O'Neil \"the\"; -- x' OR '1'='1");
    SetSQL(*query, QStringLiteral("INSERT INTO T (ID, TXT) VALUES (:ID, :TXT)"));
    // The statement is set once and executed twice with new values, giving two rows with the same
    // text.
    for (int id : {1, 2}) {
        SetParamIntegerNotNull(*query, QStringLiteral("ID"), id);
        SetParamString(*query, QStringLiteral("TXT"), value);
        ExecQuery(*query);
    }
    // A row with another text: a condition that broke out of its value would return it too.
    ExecSQL(*query, QStringLiteral("INSERT INTO T (ID, TXT) VALUES (3, \"other\")"));
    // Committed because countWhere at the end reads in a transaction of its own.
    CommitIfActive(*transaction);

    // A composed statement: its pieces register their values, the open binds them.
    auto count = [this](const QString &Text) {
        TSqlWerte werte;
        // Both Platzhalter calls happen while the text is put together, so werte is complete
        // before OpenSQL binds it. The two names differ only in case.
        const QString sql = QStringLiteral("SELECT ID FROM T WHERE TXT=") + werte.Platzhalter(QStringLiteral("txt"), Text)
                            + QStringLiteral(" OR TXT STARTING WITH ") + werte.Platzhalter(QStringLiteral("TXT"), Text);
        OpenSQL(*dataSet, sql, werte);
        // The result is fetched to its end first, so that the record count covers all of it.
        dataSet->fetchAll();
        return dataSet->recordCount();
    };
    // Rows 1 and 2 hold the value, row 3 does not.
    EXPECT_EQ(count(value), 2);
    // The value stands below the statement exactly as passed, with no quote doubled: it was bound
    // and not written into the text.
    EXPECT_TRUE(GetLastSQL().endsWith(QStringLiteral("\rTXT=") + value));
    // Were the text part of the statement, '1'='1' would be true and all three rows would match.
    // The next line tries the same with double quotes.
    EXPECT_EQ(count(QStringLiteral("x' OR '1'='1")), 0);
    EXPECT_EQ(count(QStringLiteral("x\" OR \"1\"=\"1")), 0);
    EXPECT_EQ(count(QString(200, u'x')), 0);  // longer than the column: no match, no error
    ExecSQL(*query, QStringLiteral("SELECT TXT FROM T WHERE ID=1"));
    EXPECT_EQ(query->field(0).asText(), value);

    // Id 99 does not exist, so no row is left out and the stored value counts as a duplicate.
    EXPECT_TRUE(ExistsDuplicateValue(*query, QStringLiteral("T"), QStringLiteral("ID"), QStringLiteral("TXT"),
                                     value, 99));
    // Row 3 itself is left out and the text is stored nowhere; true would mean that the OR had
    // become part of the condition.
    EXPECT_FALSE(ExistsDuplicateValue(*query, QStringLiteral("T"), QStringLiteral("ID"), QStringLiteral("TXT"),
                                      QStringLiteral("other\" OR \"1\"=\"1"), 3));

    // The second name is far longer than a database identifier can be. The lookups have to answer
    // false and must not raise an error.
    for (const QString &name : {value, QString(200, u'T')}) {
        EXPECT_FALSE(TableExists(*query, name));
        EXPECT_FALSE(FieldExists(*query, QStringLiteral("T"), name));
        EXPECT_FALSE(IndexExists(*query, name));
        EXPECT_FALSE(ForeignKeyExists(*query, name, name));
    }
    EXPECT_TRUE(TableExists(*query, QStringLiteral("T")));
    EXPECT_TRUE(FieldExists(*query, QStringLiteral("t"), QStringLiteral("txt")));
    // Rows 1, 2 and 3 are still there, so nothing above has added or removed one.
    EXPECT_EQ(countWhere(QString()), 3);
}

TEST_F(SqlTest, ParameterNullRules)
{
    // One setter call and what the database must hold afterwards.
    struct ParamCase {
        const char *what;
        QString column;
        // Calls the setter under test; the remaining columns are left unset.
        std::function<void(FbQuery &)> set;
        bool null;
        // Compared only when null is false.
        QString text;
    };
    const TDateTime date = TDateTime::encodeDate(2024, 3, 5);
    // SetParamInteger treats 0 as "no id" and stores NULL, while the NotNull variant stores the 0.
    // Amounts and floats keep 0 unless the OrNull variant is used. A text of blanks only becomes
    // NULL, but leading blanks before other text stay. Dates of zero or below are NULL. Values
    // read back as text are in German form: raw 125000 is 12,5.
    const ParamCase cases[] = {
        {"blank text", QStringLiteral("V_S"), [](FbQuery &q) { SetParamString(q, QStringLiteral("V_S"), QStringLiteral("   ")); }, true, {}},
        {"leading blanks kept", QStringLiteral("V_S"), [](FbQuery &q) { SetParamString(q, QStringLiteral("V_S"), QStringLiteral("  ab")); }, false, QStringLiteral("  ab")},
        {"cut to MaxLen", QStringLiteral("V_S"), [](FbQuery &q) { SetParamString(q, QStringLiteral("V_S"), QStringLiteral("abcdef"), 3); }, false, QStringLiteral("abc")},
        {"J/N", QStringLiteral("V_S"), [](FbQuery &q) { SetParamJN(q, QStringLiteral("V_S"), true); }, false, QStringLiteral("J")},
        {"id 0", QStringLiteral("V_I"), [](FbQuery &q) { SetParamInteger(q, QStringLiteral("V_I"), 0); }, true, {}},
        {"id 0 or null", QStringLiteral("V_I"), [](FbQuery &q) { SetParamIntegerOrNull(q, QStringLiteral("V_I"), 0); }, true, {}},
        {"0 not null", QStringLiteral("V_I"), [](FbQuery &q) { SetParamIntegerNotNull(q, QStringLiteral("V_I"), 0); }, false, QStringLiteral("0")},
        {"id 7", QStringLiteral("V_I"), [](FbQuery &q) { SetParamInteger(q, QStringLiteral("V_I"), 7); }, false, QStringLiteral("7")},
        {"date 0", QStringLiteral("V_D"), [](FbQuery &q) { SetParamDate(q, QStringLiteral("V_D"), TDateTime()); }, true, {}},
        {"negative date", QStringLiteral("V_D"), [](FbQuery &q) { SetParamDate(q, QStringLiteral("V_D"), TDateTime(-3)); }, true, {}},
        {"date", QStringLiteral("V_D"), [&](FbQuery &q) { SetParamDate(q, QStringLiteral("V_D"), date); }, false, QStringLiteral("05.03.2024")},
        {"amount 0", QStringLiteral("V_C"), [](FbQuery &q) { SetParamCurrency(q, QStringLiteral("V_C"), Currency()); }, false, QStringLiteral("0")},
        {"amount 0 or null", QStringLiteral("V_C"), [](FbQuery &q) { SetParamCurrencyOrNull(q, QStringLiteral("V_C"), Currency()); }, true, {}},
        {"amount", QStringLiteral("V_C"), [](FbQuery &q) { SetParamCurrencyOrNull(q, QStringLiteral("V_C"), Currency::fromRaw(125000)); }, false, QStringLiteral("12,5")},
        {"float 0", QStringLiteral("V_F"), [](FbQuery &q) { SetParamFloat(q, QStringLiteral("V_F"), 0.0); }, false, QStringLiteral("0")},
    };
    int id = 0;
    for (const ParamCase &c : cases) {
        // Set anew for each case, so that no value from the case before remains; parameters the
        // case does not set are stored as NULL.
        SetSQL(*query, QStringLiteral("INSERT INTO P (ID, V_S, V_I, V_D, V_C, V_F) VALUES (:ID, :V_S, :V_I, :V_D, :V_C, :V_F)"));
        // Each case gets a row of its own, numbered from 1, which the SELECT below finds again.
        SetParamIntegerNotNull(*query, QStringLiteral("ID"), ++id);
        c.set(*query);
        ExecQuery(*query);
        // The row is not committed yet; it is visible because the same transaction reads it.
        ExecSQL(*query, QStringLiteral("SELECT ") + c.column + QStringLiteral(" FROM P WHERE ID=") + QString::number(id));
        EXPECT_EQ(query->field(0).isNull(), c.null) << c.what;
        if (!c.null) {
            EXPECT_EQ(query->field(0).asText(), c.text) << c.what;
        }
    }
    // IS NOT DISTINCT FROM treats two NULLs as equal; with a plain = the second open below would
    // count nothing.
    SetSelectSQL(*dataSet, QStringLiteral("SELECT COUNT(*) FROM P WHERE V_I IS NOT DISTINCT FROM :V_I"));
    SetDataSetParamInteger(*dataSet, QStringLiteral("V_I"), 7);
    OpenDataSetWithParams(*dataSet);
    EXPECT_EQ(dataSet->field(0).asInt(), 1);
    // The values follow the statement, each after a \r as name=value.
    EXPECT_EQ(LastSQL, QStringLiteral("SELECT COUNT(*) FROM P WHERE V_I IS NOT DISTINCT FROM :V_I\rV_I=7"));
    // The statement is not set again: only the parameter changes and the data set is opened once
    // more.
    SetDataSetParamInteger(*dataSet, QStringLiteral("V_I"), 0);
    OpenDataSetWithParams(*dataSet);
    // Of the 15 rows only those of "0 not null" and "id 7" have a value in V_I, which leaves 13.
    EXPECT_EQ(dataSet->field(0).asInt(), 13) << "0 on a data set's parameter is NULL";
}

TEST_F(SqlTest, LastSqlAfterSuccessAndFailure)
{
    ExecSQL(*query, QStringLiteral("SELECT ID FROM T WHERE TXT=\"a\""));
    EXPECT_EQ(GetLastSQL(), QStringLiteral("SELECT ID FROM T WHERE TXT=\"a\"")) << "ExecSQL keeps it unconverted";

    OpenSQL(*dataSet, QStringLiteral("SELECT ID FROM T WHERE TXT=\"a\""));
    EXPECT_EQ(GetLastSQL(), QStringLiteral("SELECT ID FROM T WHERE TXT='a'")) << "OpenSQL keeps the converted text";

    SetSQL(*query, QStringLiteral("INSERT INTO T (ID, TXT) VALUES (:ID, :TXT)"));
    // SetSQL records the text already, before anything is executed.
    EXPECT_EQ(LastSQL, QStringLiteral("INSERT INTO T (ID, TXT) VALUES (:ID, :TXT)"));
    SetParamIntegerNotNull(*query, QStringLiteral("ID"), 5);
    SetParamString(*query, QStringLiteral("TXT"), QStringLiteral("v"));
    ExecQuery(*query);
    // ExecQuery adds one line per parameter with blanks around the equals sign, unlike
    // ExecQueryNamedParams below.
    EXPECT_EQ(LastSQL, QStringLiteral("INSERT INTO T (ID, TXT) VALUES (:ID, :TXT)\r\nID = 5\r\nTXT = v\r\n"));
    // Only the id is set again; TXT keeps its v from the first execution, as the end of LastSQL
    // shows.
    SetParamIntegerNotNull(*query, QStringLiteral("ID"), 6);
    ExecQueryNamedParams(*query);
    EXPECT_TRUE(LastSQL.endsWith(QStringLiteral("\rID=6\rTXT=v"))) << LastSQL.toStdString();
    RollbackIfActive(*transaction);

    // After a failure LastSQL must name the failing statement, because the error report is built
    // from it. ExecSQL keeps the double quotes here too.
    EXPECT_THROW(ExecSQL(*query, QStringLiteral("SELECT NOPE FROM \"T\"")), FbError);
    EXPECT_EQ(GetLastSQL(), QStringLiteral("SELECT NOPE FROM \"T\""));
    EXPECT_THROW(OpenSQL(*dataSet, QStringLiteral("SELECT * FROM MISSING_TABLE")), FbError);
    EXPECT_EQ(GetLastSQL(), QStringLiteral("SELECT * FROM MISSING_TABLE"));
}

// The error box says what went wrong in German and carries neither the statement nor the
// values bound to it; the log keeps both, with the engine's English SQL message.
TEST_F(SqlTest, ShowFibErrorKeepsTheStatementAndItsValuesInTheLog)
{
    // Collects the message boxes in ui->messages, so they can be counted and read.
    ScopedHeadless ui;
    LogHome home;
    // Reads the log anew at each call, so it contains what was written just before.
    const auto log = [&home] { return home.logLines(DatenbankfehlerLog).join(u'\n'); };

    // Occupies id 1, so the insert below breaks the primary key.
    ExecSQL(*query, QStringLiteral("INSERT INTO T (ID, TXT) VALUES (1, \"alt\")"));
    try {
        SetSQL(*query, QStringLiteral("INSERT INTO T (ID, TXT) VALUES (:ID, :TXT)"));
        query->param(QStringLiteral("ID")).setInt(1);
        query->param(QStringLiteral("TXT")).setText(QStringLiteral("Geheimwert"));
        ExecQuery(*query);
        // FAIL leaves the test, so a missing error cannot pass unnoticed.
        FAIL() << "no error";
    } catch (const FbError &e) {
        ShowFIBError(e, QStringLiteral("Extra"));
        // Must hold before at(0) is used; the same goes for the later size checks.
        ASSERT_EQ(ui->messages.size(), 1);
        const QString box = ui->messages.at(0).text;
        EXPECT_TRUE(box.startsWith(QStringLiteral("Ein Datensatz mit denselben Werten ist bereits gespeichert")))
            << box.toStdString();
        EXPECT_TRUE(box.endsWith(QStringLiteral("\rExtra"))) << box.toStdString();
        // One needle each for the statement, the bound value and the list of parameters.
        for (const char *geheim : {"INSERT", "Geheimwert", "TXT = "})
            EXPECT_FALSE(box.contains(QLatin1String(geheim))) << geheim << ": " << box.toStdString();
        EXPECT_TRUE(log().contains(QStringLiteral("INSERT INTO T (ID, TXT) VALUES (:ID, :TXT)"))) << log().toStdString();
        EXPECT_TRUE(log().contains(QStringLiteral("TXT = Geheimwert"))) << log().toStdString();
        EXPECT_TRUE(log().contains(QString::number(e.errorCode()))) << log().toStdString();
    }
    RollbackIfActive(*transaction);

    // Emptied so that no statement is left to report along with the empty error.
    LastSQL.clear();
    ShowFIBError(FbError(QString(), QString()), QString());
    EXPECT_EQ(ui->messages.size(), 1) << "an empty client error shows nothing";

    // A conversion error is no database error: its own text appears with the extra line, and the
    // statement left in LastSQL stays out of the box.
    LastSQL = QStringLiteral("SELECT 1");
    ShowFIBError(EConvertError(QStringLiteral("kein Datum")), QStringLiteral("Extra"));
    ASSERT_EQ(ui->messages.size(), 2);
    EXPECT_EQ(ui->messages.at(1).text, QStringLiteral("kein Datum\rExtra"));
}

// An engine error without a German explanation (a column the table lacks) is named to the user
// by its code, in German; the engine's English lines, which name the column, go to the log.
// FehlerText, which run protocols use, says the same.
TEST_F(SqlTest, AnEngineErrorWithoutExplanationIsNamedByItsCode)
{
    ScopedHeadless ui;
    LogHome home;
    try {
        ExecSQL(*query, QStringLiteral("SELECT NOPE FROM T"));
        FAIL() << "no error";
    } catch (const FbError &e) {
        // The code comes from the constant in ibase.h, so the expected sentence contains the same
        // number the engine reports.
        const QString satz = QStringLiteral("Die Datenbank meldet einen Fehler (Fehlercode %1).").arg(isc_dsql_error);
        // FehlerText returns the sentence alone; ShowFIBError puts the extra text below it.
        EXPECT_EQ(FehlerText(e), satz);
        ShowFIBError(e, QStringLiteral("Extra"));
        ASSERT_EQ(ui->messages.size(), 1);
        EXPECT_EQ(ui->messages.at(0).text, satz + QStringLiteral("\rExtra"));
        EXPECT_TRUE(home.logLines(DatenbankfehlerLog).join(u'\n').contains(QStringLiteral("NOPE")));
    }
    RollbackIfActive(*transaction);
    // Errors that do not come from the engine keep their own message.
    EXPECT_EQ(FehlerText(EConvertError(QStringLiteral("kein Datum"))), QStringLiteral("kein Datum"));
}

// A record that another transaction holds, met inside a procedure: the box says so in German
// with the reason; the engine's English lines, which name the procedure, go to the log only.
TEST_F(SqlTest, ALockConflictIsShownInGermanAndTheEngineLinesGoToTheLog)
{
    ScopedHeadless ui;
    LogHome home;
    // The update happens inside the procedure, so the engine's report also names the procedure.
    // CREATE OR ALTER works whether or not it already exists.
    TestDatabase::instance().execute(
        {QStringLiteral("CREATE OR ALTER PROCEDURE P_AENDERN AS BEGIN UPDATE T SET TXT='neu' WHERE ID=1; END")});
    ExecSQL(*query, QStringLiteral("INSERT INTO T (ID, TXT) VALUES (1, \"alt\")"));
    // The row has to be committed, or the two transactions below would not find it.
    CommitIfActive(*transaction);

    FbConnection &connection = TestDatabase::instance().connection();
    // Holds the row with an update that is never committed. The second transaction uses NoWait so
    // that the conflict is raised at once; waiting would block the test forever, since the same
    // thread would have to release the row.
    FbTransaction andere(connection, FbIsolation::ReadCommitted, FbLockWait::NoWait, FbAccess::ReadWrite);
    FbQuery halten(andere);
    ExecSQL(halten, QStringLiteral("UPDATE T SET TXT=\"anders\" WHERE ID=1"));
    FbTransaction eigene(connection, FbIsolation::ReadCommitted, FbLockWait::NoWait, FbAccess::ReadWrite);
    FbQuery aendern(eigene);
    try {
        ExecSQL(aendern, QStringLiteral("EXECUTE PROCEDURE P_AENDERN"));
        // ADD_FAILURE does not leave the test, so the rollbacks below still run.
        ADD_FAILURE() << "no lock conflict";
    } catch (const FbError &e) {
        ASSERT_TRUE(e.isLockConflict()) << e.message().toStdString();
        ShowFIBError(e, QStringLiteral("Extra"));
        ASSERT_EQ(ui->messages.size(), 1);
        const QStringList box = ui->messages.at(0).text.split(u'\r');
        // Exactly three lines: the sentence, the reason and the extra text. An engine line in the
        // box would raise the number.
        ASSERT_EQ(box.size(), 3) << box.join(u'\n').toStdString();
        EXPECT_EQ(box.at(0), QStringLiteral("Der Datensatz wird gerade von einem anderen Benutzer bearbeitet."));
        EXPECT_TRUE(box.at(1).contains(QStringLiteral("Arbeitsplatz"))) << box.at(1).toStdString();
        EXPECT_EQ(box.at(2), QStringLiteral("Extra"));
        const QString log = home.logLines(DatenbankfehlerLog).join(u'\n');
        // The procedure's name is found in the log, where the engine's own lines belong.
        EXPECT_TRUE(log.contains(QStringLiteral("P_AENDERN"))) << log.toStdString();
    }
    RollbackIfActive(eigene);
    // Releases the row, which the deletions in the next SetUp would otherwise run into.
    RollbackIfActive(andere);
}

TEST_F(SqlTest, SingleValuesAndRecordsById)
{
    // SetUp has emptied T, so MAX(ID) is NULL here.
    EXPECT_EQ(ExecSelectInteger(*query, QStringLiteral("SELECT MAX(ID) FROM T")), 0) << "NULL reads as 0";
    EXPECT_EQ(GetMaxID(*dataSet, QStringLiteral("T")), 0);
    ExecSQL(*query, QStringLiteral("INSERT INTO T (ID, TXT) VALUES (4, \"a;b\")"));
    ExecSQL(*query, QStringLiteral("INSERT INTO T (ID, TXT) VALUES (9, \"c\")"));
    EXPECT_EQ(GetMaxID(*dataSet, QStringLiteral("T")), 9);
    EXPECT_EQ(CountTable(*dataSet, QStringLiteral("T")), 2);
    // The condition brings its own WHERE and may use double-quoted literals.
    EXPECT_EQ(CountTableWhere(*dataSet, QStringLiteral("T"), QStringLiteral("WHERE TXT=\"c\"")), 1);
    EXPECT_EQ(ExecCountTableWhere(*query, QStringLiteral("T"), QStringLiteral("WHERE ID>4")), 1);
    // 12.345 becomes raw 123450: the third decimal is kept and not rounded to cents.
    EXPECT_EQ(ExecSelectCurrency(*query, QStringLiteral("SELECT CAST(12.345 AS NUMERIC(9,3)) FROM RDB$DATABASE")).raw(),
              123450);
    // A semicolon ends each value, the last one included, so the one inside a;b is replaced by a
    // blank.
    EXPECT_EQ(QueryColumnToSemicolonList(*query, QStringLiteral("SELECT TXT FROM T ORDER BY ID"), QStringLiteral("TXT")),
              QStringLiteral("a b;c;"));

    // Returns the number of rows found, 1 or 0, and leaves the query on the row, so its fields can
    // be read directly.
    EXPECT_EQ(ExecSelectByID(*query, QStringLiteral("T"), 9), 1);
    EXPECT_EQ(query->field(QStringLiteral("TXT")).asText(), QStringLiteral("c"));
    EXPECT_EQ(ExecSelectByID(*query, QStringLiteral("T"), 5), 0);
    EXPECT_TRUE(query->eof());
    EXPECT_EQ(OpenByID(*dataSet, QStringLiteral("T"), 4), 1);
    EXPECT_EQ(OpenByID(*dataSet, QStringLiteral("T"), 5), 0);
    EXPECT_EQ(SQLSelectByID(QStringLiteral("T"), 7), QStringLiteral("SELECT * FROM T WHERE ID=7"));
}

TEST_F(SqlTest, CommitAndRollbackRetaining)
{
    ExecSQL(*query, QStringLiteral("INSERT INTO T (ID, TXT) VALUES (1, \"kept\")"));
    CommitRetainingIfActive(*transaction);
    // Despite its name the routine ends the transaction; the next statement starts it again.
    EXPECT_FALSE(transaction->isActive()) << "nothing stays open after an action";
    EXPECT_EQ(countWhere(QString()), 1) << "another transaction sees the committed row";

    ExecSQL(*query, QStringLiteral("INSERT INTO T (ID, TXT) VALUES (2, \"dropped\")"));
    RollbackRetainingIfActive(*transaction);
    EXPECT_FALSE(transaction->isActive());
    // Reads on the fixture's own transaction after the rollback: only the committed row is left.
    EXPECT_EQ(ExecSelectInteger(*query, QStringLiteral("SELECT COUNT(*) FROM T")), 1);

    ExecSQL(*query, QStringLiteral("SELECT ID FROM T"));
    // Ends the transaction through the query, without naming it.
    CloseQueryAndCommit(*query);
    EXPECT_FALSE(transaction->isActive());
    // The transaction is already inactive, and both calls have to accept that silently.
    EXPECT_NO_THROW(CommitIfActive(*transaction));
    EXPECT_NO_THROW(RollbackRetainingIfActive(*transaction));

    auto second = NewQueryOnTransaction(*query);
    // The new query shares the transaction, so the rollback below also discards the row it
    // inserted.
    EXPECT_EQ(&second->transaction(), transaction.get());
    ExecSQL(*second, QStringLiteral("INSERT INTO T (ID, TXT) VALUES (3, \"x\")"));
    RollbackIfActive(*transaction);
    EXPECT_EQ(countWhere(QString()), 1);
}

TEST_F(SqlTest, WiringPutsTheComponentsOnOneTransactionExceptTheSkippedOnes)
{
    FbConnection &main = TestDatabase::instance().connection();
    // Starts on the main connection and is moved to another one and back further down.
    FbTransaction moduleTransaction(main);  // the one the module's components are made with
    FbQuery quList(moduleTransaction);
    FbQuery quKeep(moduleTransaction);
    FbDataSet dsList(moduleTransaction);
    TFibComponents module;
    module.Add(quList);
    module.Add(dsList);
    // Tag 5 is the one passed as the tag to skip in the calls below.
    module.Add(quKeep, 5);
    // The three are opened first, because the closing is what the checks look for.
    ExecSQL(quList, QStringLiteral("SELECT ID FROM T"));
    OpenSQL(dsList, QStringLiteral("SELECT ID FROM T"));
    ExecSQL(quKeep, QStringLiteral("SELECT ID FROM T"));

    AssignTransactionToComponents(nullptr, transaction.get(), 5);
    EXPECT_TRUE(quList.isOpen()) << "no owner: nothing happens";
    AssignTransactionToComponents(&module, transaction.get(), 5);
    // Changing the transaction closes the component; its rows belonged to the old one.
    EXPECT_FALSE(quList.isOpen());
    EXPECT_FALSE(dsList.isOpen());
    EXPECT_EQ(&quList.transaction(), transaction.get());
    EXPECT_EQ(&dsList.transaction(), transaction.get());
    EXPECT_TRUE(quKeep.isOpen()) << "the skipped tag";
    EXPECT_EQ(&quKeep.transaction(), &moduleTransaction);
    module.Add(quKeep, 0);  // registered again: takes the new tag
    // With tag 0 quKeep is no longer skipped, so it is closed now, but without a new transaction
    // it stays on its old one.
    AssignTransactionToComponents(&module, nullptr, 5);
    EXPECT_FALSE(quKeep.isOpen());
    EXPECT_EQ(&quKeep.transaction(), &moduleTransaction) << "without a transaction only closed";

    // Another connection to the same database: the components follow the transaction there.
    FbConnection other(TestDatabase::instance().params());
    other.attach();
    FbTransaction onOther(other);
    FbQuery probe(onOther);
    // CURRENT_CONNECTION numbers the attachment, which tells two connections to the same database
    // apart.
    const QString attachment = QStringLiteral("SELECT CURRENT_CONNECTION FROM RDB$DATABASE");
    const int otherAttachment = ExecSelectInteger(probe, attachment);
    // The transaction has to be inactive before it can change its connection.
    RollbackIfActive(moduleTransaction);
    // Moves the transaction to the other connection and puts the components on it; quList and
    // dsList were on the fixture's transaction until now.
    AssignDatabaseToComponents(&module, moduleTransaction, other, 5);
    EXPECT_EQ(&moduleTransaction.connection(), &other);
    EXPECT_EQ(&quList.transaction(), &moduleTransaction);
    EXPECT_EQ(ExecSelectInteger(quList, attachment), otherAttachment);
    EXPECT_EQ(OpenSelectInteger(dsList, attachment), otherAttachment);
    // The two selects above have started the transaction again, so the move is refused until the
    // rollback below.
    EXPECT_THROW(AssignDatabaseToComponents(&module, moduleTransaction, main, 5), FbError)
        << "the transaction is active";
    RollbackIfActive(moduleTransaction);
    // Moved back before the test ends: the other connection is declared later and therefore
    // destroyed before the transaction.
    AssignDatabaseToComponents(&module, moduleTransaction, main, 5);
    // Equal numbers show that quList runs on the main connection again, like the fixture's query.
    EXPECT_EQ(ExecSelectInteger(quList, attachment), ExecSelectInteger(*query, attachment));
}
