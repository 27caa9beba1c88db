/*
 * Runs queries against a real Firebird database supplied by TestDatabase and checks parameters,
 * fields, row counts, plans, errors and the reuse of prepared statements. The suite creates its
 * table, generator and procedures once, and the tests share them over one connection. A query is
 * built on a transaction, gets its text, then its parameter values, is executed and is read row by
 * row until eof. Tests that write to Q roll back at the end, so their rows do not reach the other
 * tests.
 */
#include "FbConnection.h"
#include "FbError.h"
#include "FbQuery.h"
#include "FbTransaction.h"
#include "QtPrinters.h"
#include "TestDatabase.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <ibase.h>

#include <memory>
#include <utility>

namespace {

class FbQueryTest : public ::testing::Test {
protected:
    // Runs once before the first test of the suite, not before each one. What a test commits stays
    // visible to later tests, so objects created inside a test need names that are not used here,
    // as P_TWICE and KEPT do.
    static void SetUpTestSuite()
    {
        TestDatabase::instance().execute({
            QStringLiteral("CREATE TABLE Q (ID INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(40) CHARACTER SET UTF8, "
                           "\"Mixed:Case\" INTEGER)"),
            QStringLiteral("CREATE GENERATOR GEN_Q"),
            // Selectable: one row per number from 1 to N.
            QStringLiteral("CREATE PROCEDURE P_ROWS (N INTEGER) RETURNS (I INTEGER, SQUARE INTEGER) AS "
                           "BEGIN I = 1; WHILE (I <= :N) DO BEGIN SQUARE = I * I; SUSPEND; I = I + 1; END END"),
            // Executable: returns its values once.
            QStringLiteral("CREATE PROCEDURE P_SUM (A INTEGER, B NUMERIC(15,2)) RETURNS (TOTAL NUMERIC(15,2), "
                           "TEXT VARCHAR(20) CHARACTER SET UTF8) AS BEGIN TOTAL = :A + :B; TEXT = 'Summe €'; END"),
        });
    }

    FbConnection &connection() { return TestDatabase::instance().connection(); }
};

TEST_F(FbQueryTest, NamedParametersRepeatAndIgnoreColonsInTextAndComments)
{
    FbTransaction transaction(connection());
    FbQuery insert(transaction);
    // :ID stands twice in the text but is one parameter, so a single setInt fills both columns: id
    // 2 stores 2 in ID and 20 in "Mixed:Case". The colon inside the quoted column name starts no
    // parameter.
    insert.setSql(QStringLiteral("INSERT INTO Q (ID, NAME, \"Mixed:Case\") VALUES (:ID, :NAME, :ID * 10)"));
    for (int id = 1; id <= 3; ++id) {
        insert.param(QStringLiteral("ID")).setInt(id);
        // The lower case name finds :NAME. The text is set once before the loop, and each round
        // only replaces the values and executes again.
        insert.param(QStringLiteral("name")).setText(QStringLiteral("Name %1").arg(id));
        insert.execute();
    }
    EXPECT_EQ(insert.paramCount(), 2);

    FbQuery query(transaction);
    query.setSql(QStringLiteral(
        "SELECT ':NOPARAM' AS LIT, \"Mixed:Case\" AS MC /* :NOPARAM */ FROM Q -- :NOPARAM\n"
        "WHERE ID = :Id OR \"Mixed:Case\" = :ID * 10 OR NAME = 'x:y' ORDER BY ID"));
    // Only :Id and :ID count, and they are the same name. The literals, the quoted column and both
    // kinds of comment add nothing. This is an ASSERT because param(0) below relies on it.
    ASSERT_EQ(query.paramCount(), 1);
    // With 2 the row with ID 2 meets both conditions, ID = 2 and "Mixed:Case" = 20, and no other
    // row meets either. So one row comes back and the next() below finds no second one.
    query.param(0).setInt(2);
    query.execute();
    ASSERT_FALSE(query.eof());
    EXPECT_EQ(query.field(QStringLiteral("lit")).asText(), QStringLiteral(":NOPARAM"));
    EXPECT_EQ(query.field(QStringLiteral("MC")).asInt(), 20);
    EXPECT_FALSE(query.next());
    EXPECT_TRUE(query.eof());
    EXPECT_EQ(query.rowsFetched(), 1);
    EXPECT_THROW(query.param(QStringLiteral("NOPARAM")), FbError);
    transaction.rollback();
}

TEST_F(FbQueryTest, FieldsByNameIgnoreCaseAndTakeTheFirstOfEqualNames)
{
    FbTransaction transaction(connection());
    FbQuery query(transaction);
    query.setSql(QStringLiteral("SELECT 1 AS X, 2 AS \"x\", 3 AS X, 4 AS \"Größe\" FROM RDB$DATABASE"));
    query.execute();
    // Asking for "x" gives column 0, named X, although column 1 is spelled exactly "x": position
    // decides, not the closer spelling. Column 1 can then be reached only by its index.
    EXPECT_EQ(query.field(QStringLiteral("x")).asInt(), 1);
    EXPECT_EQ(query.field(QStringLiteral("X")).asInt(), 1);
    EXPECT_EQ(query.field(1).asInt(), 2);
    // Ignoring case has to work beyond ASCII: ö in the column name must match Ö in the name asked
    // for.
    EXPECT_EQ(query.field(QStringLiteral("GRÖßE")).asInt(), 4);
    // An unknown name gives -1 from fieldIndex but an exception from field, so fieldIndex is the
    // way to ask whether a column exists.
    EXPECT_EQ(query.fieldIndex(QStringLiteral("Y")), -1);
    EXPECT_THROW(query.field(QStringLiteral("Y")), FbError);
    transaction.rollback();
}

TEST_F(FbQueryTest, FirstRowComesWithExecuteAndEmptyResultsReadAsNull)
{
    FbTransaction transaction(connection());
    FbQuery query(transaction);
    query.setSql(QStringLiteral("SELECT I FROM P_ROWS(:N)"));
    query.param(QStringLiteral("N")).setInt(3);
    query.execute();
    EXPECT_EQ(query.rowsFetched(), 1);
    EXPECT_EQ(query.field(0).asInt(), 1);
    int sum = 0;
    // execute has already fetched the first row, so the body reads before next() is called;
    // calling next() first would lose the 1. The sum is 1 + 2 + 3 = 6, and the step past the last
    // row does not raise rowsFetched above 3.
    for (; !query.eof(); query.next())
        sum += query.field(0).asInt();
    EXPECT_EQ(sum, 6);
    EXPECT_EQ(query.rowsFetched(), 3);

    // The same text keeps its statement; a query without rows reads NULL as 0.
    query.param(QStringLiteral("N")).setInt(0);
    // With N = 0 the loop in P_ROWS ends before its first SUSPEND, so the procedure yields no row
    // at all. The row count must start again from 0 rather than go on from the 3 of the run
    // before.
    query.execute();
    EXPECT_TRUE(query.eof());
    EXPECT_EQ(query.rowsFetched(), 0);
    EXPECT_TRUE(query.field(0).isNull());
    EXPECT_EQ(query.field(0).asInt(), 0);

    // With this off, execute fetches nothing, and the caller must call next() once to reach the
    // first row. A loop written like the one above would then read a field before a row is there.
    query.setFetchFirstRow(false);
    query.param(QStringLiteral("N")).setInt(2);
    query.execute();
    EXPECT_EQ(query.rowsFetched(), 0);
    EXPECT_TRUE(query.next());
    EXPECT_EQ(query.field(QStringLiteral("I")).asInt(), 1);
}

TEST_F(FbQueryTest, ProceduresReturnTheirValuesAsFields)
{
    FbTransaction transaction(connection());
    FbQuery select(transaction);
    // P_ROWS(4) yields the squares 1, 4, 9 and 16; the condition I > 2 leaves 9 and 16.
    select.setSql(QStringLiteral("SELECT SQUARE FROM P_ROWS(4) WHERE I > :FROM_I"));
    select.param(QStringLiteral("FROM_I")).setInt(2);
    select.execute();
    QList<int> squares;
    for (; !select.eof(); select.next())
        squares.append(select.field(QStringLiteral("SQUARE")).asInt());
    EXPECT_EQ(squares, (QList<int>{9, 16}));

    FbQuery exec(transaction);
    exec.setSql(QStringLiteral("EXECUTE PROCEDURE P_SUM(:A, :B)"));
    exec.param(QStringLiteral("A")).setInt(2);
    // 50 cents are 0.50, so the procedure adds 2 + 0.50 = 2.50, which is compared below as 250
    // cents.
    exec.param(QStringLiteral("B")).setCurrency(Currency::fromCents(50));
    exec.execute();
    // The output values of EXECUTE PROCEDURE are presented like a result of exactly one row: open
    // and not at the end after execute, one row fetched, and at the end after one next(). Callers
    // can use the same reading loop as for a SELECT.
    EXPECT_TRUE(exec.isOpen());
    EXPECT_FALSE(exec.eof());
    EXPECT_EQ(exec.rowsFetched(), 1);
    EXPECT_EQ(exec.field(QStringLiteral("TOTAL")).asCurrency(), Currency::fromCents(250));
    EXPECT_EQ(exec.field(QStringLiteral("TEXT")).asText(), QStringLiteral("Summe €"));
    EXPECT_FALSE(exec.next());
    EXPECT_TRUE(exec.eof());
}

TEST_F(FbQueryTest, RowsAffectedCountsWhatInsertUpdateAndDeleteChanged)
{
    FbTransaction transaction(connection());
    FbQuery query(transaction);
    // The order of the cases matters, since they share one transaction and build on each other:
    // the first two inserts create rows 501 and 502, which the UPDATE and the DELETE then count as
    // 2. Row 503 is inserted, changed and deleted in the same way by the RETURNING cases.
    const struct {
        QString sql;
        // 0 means that a change ran but matched no row. -1 means that the statement is not itself
        // an insert, update or delete, which also holds for the EXECUTE BLOCK although its body
        // updates Q.
        qint64 rows;
    } cases[] = {
        {QStringLiteral("INSERT INTO Q (ID, NAME) VALUES (501, 'a')"), 1},
        {QStringLiteral("INSERT INTO Q (ID, NAME) SELECT ID + 1, NAME FROM Q WHERE ID = 501"), 1},
        {QStringLiteral("UPDATE Q SET NAME = 'b' WHERE ID BETWEEN 501 AND 502"), 2},
        {QStringLiteral("UPDATE Q SET NAME = 'c' WHERE ID = 999"), 0},
        {QStringLiteral("DELETE FROM Q WHERE ID = 999"), 0},
        {QStringLiteral("DELETE FROM Q WHERE ID >= 501"), 2},
        // With RETURNING the engine reports a change as a procedure call; it still counts.
        {QStringLiteral("INSERT INTO Q (ID, NAME) VALUES (503, 'd') RETURNING ID"), 1},
        {QStringLiteral("/* Name */ update Q SET NAME = 'e' WHERE ID = 503 RETURNING NAME"), 1},
        {QStringLiteral("UPDATE Q SET NAME = 'f' WHERE ID = 999 RETURNING NAME"), 0},
        {QStringLiteral("-- weg\nDELETE FROM Q WHERE ID = 503 RETURNING ID"), 1},
        {QStringLiteral("SELECT ID FROM Q"), -1},
        {QStringLiteral("EXECUTE PROCEDURE P_SUM(1, 2)"), -1},
        {QStringLiteral("EXECUTE BLOCK AS BEGIN UPDATE Q SET NAME = NAME; END"), -1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(qPrintable(c.sql));
        // The same query object takes every text in turn, so a count left over from the case
        // before would show up here as a wrong value.
        query.setSql(c.sql);
        query.execute();
        EXPECT_EQ(query.rowsAffected(), c.rows);
    }
    transaction.rollback();
}

TEST_F(FbQueryTest, GeneratorsAndServerVersion)
{
    const qint64 first = connection().genId(QStringLiteral("GEN_Q"));
    // The result is the value after the step, and a step of 0 reads the generator without moving
    // it: if first is 1, a step of 10 gives 11 and a step of 0 gives 11 again. Comparing with
    // first keeps the test independent of the generator's starting value.
    EXPECT_EQ(connection().genId(QStringLiteral("GEN_Q"), 10), first + 10);
    EXPECT_EQ(connection().genId(QStringLiteral("GEN_Q"), 0), first + 10);
    EXPECT_TRUE(connection().serverVersion().contains(QStringLiteral("Firebird"))) << qPrintable(connection().serverVersion());
}

TEST_F(FbQueryTest, ErrorsCarryTheEngineCodes)
{
    FbTransaction transaction(connection());
    FbQuery query(transaction);
    query.setSql(QStringLiteral("SELEC * FROM Q"));
    try {
        // The misspelled text is accepted by setSql and fails only here, because execute prepares
        // the statement first. That is why where() below names FbQuery::prepare.
        query.execute();
        FAIL() << "no error";
    } catch (const FbError &e) {
        EXPECT_EQ(e.sqlCode(), -104);
        EXPECT_EQ(e.errorCode(), isc_dsql_error);
        // The codes of the whole error chain in the order the engine reports them; errorCode()
        // above matches the first of them.
        EXPECT_EQ(e.statusCodes(), (QList<qint64>{isc_dsql_error, isc_sqlerr, isc_dsql_token_unk_err, isc_random}));
        EXPECT_TRUE(e.message().contains(QStringLiteral("SELEC"))) << qPrintable(e.message());
        EXPECT_EQ(e.where(), QStringLiteral("FbQuery::prepare"));
        EXPECT_FALSE(e.isIoError());
    }

    struct AttachCase {
        QString database;
        bool ioError;
        bool networkError;
    };
    const AttachCase cases[] = {
        {TestDatabase::instance().folder() + QStringLiteral("/missing.fdb"), true, false},
        {QStringLiteral("127.0.0.1/1:/srv/missing.fdb"), false, true},  // nothing listens on port 1
    };
    for (const AttachCase &c : cases) {
        SCOPED_TRACE(qPrintable(c.database));
        // Starts from the working parameters and changes the database alone, so a failure comes
        // from the path or the host.
        FbConnectionParams params = TestDatabase::instance().params();
        params.database = c.database;
        FbConnection connection(params);
        try {
            connection.attach();
            // FAIL would leave the test function at once; ADD_FAILURE records the failure and lets
            // the loop go on to the next case.
            ADD_FAILURE() << "no error";
        } catch (const FbError &e) {
            EXPECT_EQ(e.errorCode(), c.ioError ? isc_io_error : isc_network_error);
            EXPECT_EQ(e.isIoError(), c.ioError);
            EXPECT_EQ(e.isNetworkError(), c.networkError);
            EXPECT_FALSE(e.isLoginError());
            EXPECT_EQ(e.where(), QStringLiteral("FbConnection::attach"));
        }
        // A failed attach must leave the object in the unconnected state, not half open.
        EXPECT_FALSE(connection.isConnected());
    }
}

TEST_F(FbQueryTest, DdlWithPsqlVariablesRunsWithParamCheckOff)
{
    FbTransaction transaction(connection());
    FbQuery ddl(transaction);
    // With the check on, :X in the procedure body would be taken for a parameter and replaced.
    // paramCount() of 0 below shows that the body was left alone.
    ddl.setParamCheck(false);
    ddl.setSql(QStringLiteral("CREATE PROCEDURE P_TWICE (X INTEGER) RETURNS (Y INTEGER) AS BEGIN Y = :X * 2; END"));
    EXPECT_EQ(ddl.paramCount(), 0);
    ddl.execute();
    transaction.commit();

    // The transaction object is used again after its commit. The commit comes first so that the
    // new procedure is in place when the call is prepared.
    FbQuery call(transaction);
    call.setSql(QStringLiteral("EXECUTE PROCEDURE P_TWICE(:X)"));
    // A text value is given for an INTEGER parameter on purpose: "21" has to arrive as a number
    // for the result to be 42.
    call.param(QStringLiteral("X")).setText(QStringLiteral("21"));
    call.execute();
    EXPECT_EQ(call.field(QStringLiteral("Y")).asInt(), 42);
}

// The plan says how the engine reads a table: through an index, all of it, or along an index
// in its order; it is there as soon as the statement is prepared, before it runs.
TEST_F(FbQueryTest, PlanNamesHowTheEngineReads)
{
    struct Fall {
        const char *sql, *plan;  // the plan as a pattern
    };
    // The engine numbers the primary key index itself, so the patterns accept any digits after
    // RDB$PRIMARY. ID+0 is an expression that the index on ID cannot serve, which forces the sort
    // in the last case, while plain ID lets the engine walk the index in order.
    const Fall faelle[] = {
        {"SELECT NAME FROM Q WHERE ID=:ID", R"(^PLAN \(Q INDEX \(RDB\$PRIMARY\d+\)\)$)"},
        {"SELECT ID FROM Q WHERE NAME=:NAME", R"(^PLAN \(Q NATURAL\)$)"},
        {"SELECT FIRST 1 NAME FROM Q ORDER BY ID", R"(^PLAN \(Q ORDER RDB\$PRIMARY\d+\)$)"},
        {"SELECT NAME FROM Q ORDER BY ID+0", R"(^PLAN SORT \(Q NATURAL\)$)"},
    };
    FbTransaction transaction(connection());
    FbQuery query(transaction);
    for (const Fall &f : faelle) {
        query.setSql(QString::fromLatin1(f.sql));
        // plan() is asked for without execute and without values for :ID or :NAME; the query must
        // still be closed afterwards.
        EXPECT_TRUE(QRegularExpression(QString::fromLatin1(f.plan)).match(query.plan()).hasMatch())
            << f.sql << " -> " << query.plan().toStdString();
        EXPECT_FALSE(query.isOpen());
    }
    transaction.rollback();
}

TEST_F(FbQueryTest, MovesToAnotherTransactionOfThisOrAnotherConnection)
{
    using Ids = std::pair<qint64, qint64>;
    // Asks the server which connection and transaction a query runs in. The moved query selects
    // the same two values, so equal pairs prove where it really ran.
    const auto idsOf = [](FbTransaction &transaction) {
        FbQuery q(transaction);
        q.setSql(QStringLiteral("SELECT CURRENT_CONNECTION, CURRENT_TRANSACTION FROM RDB$DATABASE"));
        q.execute();
        return Ids(q.field(0).asInt64(), q.field(1).asInt64());
    };
    // A second attachment to the same database. It is declared before the transaction that uses it
    // and is therefore destroyed after it.
    FbConnection other(TestDatabase::instance().params());
    other.attach();
    // Held by pointer so that the test can destroy this transaction while the query that began in
    // it lives on.
    auto first = std::make_unique<FbTransaction>(connection());
    FbTransaction second(connection());
    FbTransaction elsewhere(other);

    FbQuery query(*first);
    query.setSql(QStringLiteral("SELECT CURRENT_CONNECTION, CURRENT_TRANSACTION, CAST(:X AS INTEGER) FROM RDB$DATABASE"));
    query.param(QStringLiteral("X")).setInt(7);
    query.execute();
    // Moving the query closes its open result, so it has to be executed again before fields are
    // read.
    query.setTransaction(second);
    EXPECT_FALSE(query.isOpen());
    query.execute();
    EXPECT_EQ(Ids(query.field(0).asInt64(), query.field(1).asInt64()), idsOf(second));
    EXPECT_EQ(query.field(2).asInt(), 7) << "parameters keep their values";
    first.reset();
    EXPECT_TRUE(query.isOpen()) << "the old transaction no longer knows the query";

    query.setTransaction(elsewhere);
    query.execute();  // prepared again on the other connection
    EXPECT_EQ(Ids(query.field(0).asInt64(), query.field(1).asInt64()), idsOf(elsewhere));
    // The query now belongs to elsewhere, so ending second must not close it; only the commit of
    // its own transaction does.
    second.commit();
    EXPECT_TRUE(query.isOpen());
    elsewhere.commit();
    EXPECT_FALSE(query.isOpen());
}

// While a run keeps statements prepared, the same text prepared again is the same statement of
// the engine (one in the monitoring table, not one per use); it runs in each new transaction
// and sees what was committed before, a change of its table is not held up by it, and the
// last scope frees what it kept.
TEST_F(FbQueryTest, KeptStatementsServeAgainAndGiveWayToDdl)
{
    const QString counting = QStringLiteral("SELECT COUNT(*) FROM KEPT WHERE ID > :FROM");
    // Counts the engine's statements on this connection whose text begins with start. Each call
    // opens a new transaction because Firebird's monitoring tables show a snapshot that stays
    // fixed within one. The text of this query begins differently from the one searched for and so
    // does not count itself.
    const auto preparedOf = [&](const QString &start) {
        FbTransaction transaction(connection());
        FbQuery q(transaction);
        q.setSql(QStringLiteral("SELECT COUNT(*) FROM MON$STATEMENTS WHERE MON$ATTACHMENT_ID = CURRENT_CONNECTION "
                                "AND MON$SQL_TEXT STARTING WITH :TEXT"));
        q.param(0).setText(start);
        q.execute();
        return q.field(0).asInt();
    };
    // Each round commits one more row and then counts in a fresh transaction, so the reused
    // statement must return 1, 2 and 3. A result kept from an earlier transaction would be too
    // small.
    const auto fill = [&] {
        for (int id = 1; id <= 3; ++id) {
            FbTransaction transaction(connection());
            FbQuery insert(transaction);
            insert.setSql(QStringLiteral("INSERT INTO KEPT (ID) VALUES (:ID)"));
            insert.param(0).setInt(id);
            insert.execute();
            transaction.commit();
            FbTransaction reading(connection());
            FbQuery count(reading);
            count.setSql(counting);
            count.param(0).setInt(0);
            count.execute();
            EXPECT_EQ(count.field(0).asInt(), id);
        }
    };
    connection().executeImmediate(QStringLiteral("CREATE TABLE KEPT (ID INTEGER)"));
    {
        // The scopes nest: when the inner one ends, the statements stay prepared because this one
        // is still open.
        FbConnection::KeepPrepared outer(connection());
        {
            FbConnection::KeepPrepared inner(connection());
            fill();
        }
        EXPECT_EQ(preparedOf(QStringLiteral("SELECT COUNT(*) FROM KEPT")), 1) << "an inner scope leaves the outer one's statements";

        FbTransaction ddl(connection());
        FbQuery drop(ddl);
        drop.setSql(QStringLiteral("DROP TABLE KEPT"));
        // The kept counting statement still refers to KEPT at this point. The drop must get
        // through all the same, and the count of 0 after the commit shows that the statement is
        // gone.
        EXPECT_NO_THROW(drop.execute());
        ddl.commit();
        EXPECT_EQ(preparedOf(QStringLiteral("SELECT COUNT(*) FROM KEPT")), 0);

        connection().executeImmediate(QStringLiteral("CREATE TABLE KEPT (ID INTEGER)"));
        // The table is new but the text is the same, so the statement has to be prepared afresh
        // against the new table and then kept again as a single one.
        fill();
        EXPECT_EQ(preparedOf(QStringLiteral("SELECT COUNT(*) FROM KEPT")), 1);
    }
    EXPECT_EQ(preparedOf(QStringLiteral("SELECT COUNT(*) FROM KEPT")), 0);
    connection().executeImmediate(QStringLiteral("DROP TABLE KEPT"));
}

}  // namespace
