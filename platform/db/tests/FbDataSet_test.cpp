/*
 * Tests a scrollable record set against a live database: rows are fetched on demand into a local
 * buffer, edited there and written back through the caller's own insert, update, delete and
 * refresh statements. The main fixture creates and commits its tables and fifty rows of DS before
 * the tests run. A test then opens a data set on a transaction of its own and leaves its changes
 * to DS uncommitted, so that the others find the same rows. The later groups attach row listeners
 * and check which notices arrive, in which order, and what can still be read from the rows at that
 * moment.
 */
#include "FbConnection.h"
#include "FbDataSet.h"
#include "FbError.h"
#include "FbQuery.h"
#include "FbTransaction.h"
#include "QtPrinters.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <memory>

namespace {

// The seeded IDs run from 1 to this value. Several tests depend on it through literals: opening
// from 45 gives 6 rows and counting from 41 gives 10, so a change here means changing those too.
constexpr int kRows = 50;

class FbDataSetTest : public ::testing::Test {
protected:
    // Runs once before the first test of the suite. The rows are shared, so a test that committed
    // a change to DS would alter what the others read.
    static void SetUpTestSuite()
    {
        TestDatabase &db = TestDatabase::instance();
        db.execute({
            QStringLiteral("CREATE TABLE DS (ID INTEGER NOT NULL PRIMARY KEY, GRP INTEGER, "
                           "NAME VARCHAR(40) CHARACTER SET UTF8, KURZ VARCHAR(40) CHARACTER SET UTF8, "
                           "BETRAG NUMERIC(15,2), DATUM DATE)"),
            // KURZ is the server's work: the data set learns it through its refresh statement.
            QStringLiteral("CREATE TRIGGER DS_BIU FOR DS BEFORE INSERT OR UPDATE AS "
                           "BEGIN NEW.KURZ = UPPER(NEW.NAME); END"),
            QStringLiteral("CREATE TABLE DSB (ID INTEGER NOT NULL PRIMARY KEY, MENGE NUMERIC(8,3), "
                           "MEMO BLOB SUB_TYPE TEXT CHARACTER SET UTF8, BIN BLOB SUB_TYPE BINARY)"),
        });
        FbTransaction transaction(db.connection());
        FbQuery insert(transaction);
        // KURZ is left out on purpose: the trigger fills it from NAME, which lets the tests tell a
        // value read back from the server from one that was typed.
        insert.setSql(QStringLiteral("INSERT INTO DS (ID, GRP, NAME, BETRAG, DATUM) VALUES (:ID, :GRP, :NAME, :B, :D)"));
        for (int id = 1; id <= kRows; ++id) {
            insert.param(QStringLiteral("ID")).setInt(id);
            // Cycles through 1, 2, 3, 4, 0. ID 13 gets 13 % 5 = 3, the pair the two-column locate
            // looks for.
            insert.param(QStringLiteral("GRP")).setInt(id % 5);
            insert.param(QStringLiteral("NAME")).setText(QStringLiteral("Müller %1").arg(id));
            // ID 20 gives 20 * 100 + 5 = 2005 cents, the 20.05 that a test locates by number.
            insert.param(QStringLiteral("B")).setCurrency(Currency::fromCents(id * 100 + 5));
            // The ID is added as days, so ID 1 falls on 2 January, ID 30 on 31 January and ID 45
            // on 15 February 2024.
            insert.param(QStringLiteral("D")).setDate(TDateTime::encodeDate(2024, 1, 1) + id);
            insert.execute();
        }
        // Without the commit neither the tests' own transactions nor the second connection used
        // further down would see these rows.
        transaction.commit();
    }

    FbConnection &connection() { return TestDatabase::instance().connection(); }

    // Parameters carry the column names, and the prefix OLD_ marks the value a column had before
    // the edit. The data set fills them from the current row; VON alone is set by the caller.
    static void configure(FbDataSet &ds)
    {
        // The order by ID makes record numbers predictable: opened from 1, the record number
        // equals the ID.
        ds.setSelectSql(QStringLiteral("SELECT ID, GRP, NAME, KURZ, BETRAG, DATUM FROM DS WHERE ID >= :VON ORDER BY ID"));
        ds.setInsertSql(QStringLiteral("INSERT INTO DS (ID, GRP, NAME, BETRAG, DATUM) VALUES (:ID, :GRP, :NAME, :BETRAG, :DATUM)"));
        // ID appears twice: :ID writes the new key while :OLD_ID finds the row under the key it
        // still has on the server.
        ds.setUpdateSql(QStringLiteral("UPDATE DS SET ID=:ID, NAME=:NAME, BETRAG=:BETRAG, DATUM=:DATUM WHERE ID=:OLD_ID"));
        ds.setDeleteSql(QStringLiteral("DELETE FROM DS WHERE ID=:OLD_ID"));
        // Reads back two of the six columns by the new key; the others keep what was typed.
        ds.setRefreshSql(QStringLiteral("SELECT KURZ, BETRAG FROM DS WHERE ID=:ID"));
    }

    // Configures Ds and opens it on the rows from ID From on.
    static void openFrom(FbDataSet &ds, int from)
    {
        // The select text has to be set first, because VON is a parameter of that text.
        configure(ds);
        ds.param(QStringLiteral("VON")).setInt(from);
        ds.open();
    }
};

// Follows the growth of the buffer: recordCount() tells how many rows have been fetched so far,
// not how many the select would yield, so it rises from 1 to 13 to 50 as the moves demand more.
TEST_F(FbDataSetTest, ScrollsFetchingOnDemandAndLocates)
{
    FbTransaction transaction(connection());
    FbDataSet ds(transaction);
    openFrom(ds, 1);
    EXPECT_EQ(ds.state(), FbDataSetState::Browse);
    EXPECT_EQ(ds.recordCount(), 1);  // only what was needed so far
    EXPECT_TRUE(ds.bof());
    EXPECT_FALSE(ds.eof());
    EXPECT_EQ(ds.recNo(), 1);

    EXPECT_TRUE(ds.next());
    EXPECT_EQ(ds.field(QStringLiteral("ID")).asInt(), 2);
    EXPECT_TRUE(ds.prior());
    // Already on the first row: the move returns false and raises bof, but the record number stays
    // 1.
    EXPECT_FALSE(ds.prior());
    EXPECT_TRUE(ds.bof());
    EXPECT_EQ(ds.recNo(), 1);

    // Column names are separated by semicolons and the values follow in the same order. The search
    // fetches rows until one matches, so the buffer ends at row 13.
    EXPECT_TRUE(ds.locate(QStringLiteral("GRP;NAME"), {3, QStringLiteral("Müller 13")}));
    EXPECT_EQ(ds.recNo(), 13);
    EXPECT_EQ(ds.recordCount(), 13);
    // A number finds the NUMERIC value it equals.
    EXPECT_TRUE(ds.locate(QStringLiteral("BETRAG"), {20.05}));
    EXPECT_EQ(ds.field(QStringLiteral("ID")).asInt(), 20);
    // 31 January is 1 January plus 30 days, hence ID 30.
    EXPECT_TRUE(ds.locate(QStringLiteral("DATUM"), {QDate(2024, 1, 31)}));
    EXPECT_EQ(ds.recNo(), 30);
    // A search that finds nothing leaves the current row at 30, yet it had to fetch to the end to
    // know, which is why the buffer then holds all fifty rows.
    EXPECT_FALSE(ds.locate(QStringLiteral("NAME"), {QStringLiteral("müller 13")}));  // exact: case counts
    EXPECT_EQ(ds.recNo(), 30);
    EXPECT_EQ(ds.recordCount(), kRows);

    ds.last();
    EXPECT_TRUE(ds.eof());
    EXPECT_EQ(ds.recNo(), kRows);
    EXPECT_FALSE(ds.next());
    ds.first();
    EXPECT_EQ(ds.field(0).asInt(), 1);
    // Record numbers count from one, unlike the column index in field(0) above.
    ds.setRecNo(7);
    // The lower-case name finds the column ID: field names are matched without regard to case.
    EXPECT_EQ(ds.field(QStringLiteral("id")).asInt(), 7);
}

// The server count works before the set is open and does not disturb an open one: it runs the
// select's condition with the parameters as they stand at that moment.
TEST_F(FbDataSetTest, ServerCountUsesTheSameParameters)
{
    FbTransaction transaction(connection());
    FbDataSet ds(transaction);
    configure(ds);
    ds.param(QStringLiteral("VON")).setInt(41);
    EXPECT_EQ(ds.serverRecordCount(), 10);
    ds.open();
    EXPECT_EQ(ds.serverRecordCount(), 10);
    // Counting ten rows on the server fetched none of them into the buffer.
    EXPECT_EQ(ds.recordCount(), 1);
    // Changing the parameter of an open set affects the next count at once, without reopening.
    ds.param(QStringLiteral("VON")).setInt(1000);
    EXPECT_EQ(ds.serverRecordCount(), 0);

    // A line comment swallows whatever follows it on the same line, so anything the count appends
    // to this text has to begin on a new one.
    ds.setSelectSql(QStringLiteral("SELECT ID FROM DS WHERE ID >= :VON -- von der Liste"));
    ds.param(QStringLiteral("VON")).setInt(41);
    EXPECT_EQ(ds.serverRecordCount(), 10) << "a select that ends in a comment";

    // The count leaves out a final order, but never a row limit that comes with it.
    const struct {
        // Of the ten rows 41 to 50, ROWS 3 leaves 3 and OFFSET 8 leaves 2. In the last select the
        // order belongs to the subquery, which picks 47 to 50; dropping it there could pick other
        // rows and change the count.
        const char *select;
        qint64 count;
    } faelle[] = {
        {"SELECT ID, NAME FROM DS WHERE ID >= :VON ORDER BY NAME DESC, ID", 10},
        {"SELECT ID FROM DS WHERE ID >= :VON ORDER BY ID ROWS 3", 3},
        {"SELECT ID FROM DS WHERE ID >= :VON ORDER BY ID OFFSET 8 ROWS", 2},
        {"SELECT ID FROM DS WHERE ID >= :VON AND ID IN (SELECT FIRST 4 ID FROM DS ORDER BY ID DESC)", 4},
    };
    for (const auto &fall : faelle) {
        ds.setSelectSql(QString::fromLatin1(fall.select));
        ds.param(QStringLiteral("VON")).setInt(41);
        EXPECT_EQ(ds.serverRecordCount(), fall.count) << fall.select;
    }
}

// Walks one data set through append, a key change, cancel and delete, then reads the table through
// a second set to compare the buffer with what was really written.
TEST_F(FbDataSetTest, InsertEditDeleteGoThroughTheGivenStatements)
{
    FbTransaction transaction(connection());
    FbDataSet ds(transaction);
    openFrom(ds, 45);

    EXPECT_THROW(ds.field(QStringLiteral("NAME")).setText(QStringLiteral("x")), FbError);  // browse state

    // Appending places the new row after the last one, so the unread rows are fetched first: six
    // from 45 to 50, and the new one becomes number 7.
    ds.append();
    EXPECT_EQ(ds.state(), FbDataSetState::Insert);
    ds.field(QStringLiteral("ID")).setInt(100);
    ds.field(QStringLiteral("NAME")).setText(QStringLiteral("Şahin"));
    // Text is read in German notation: the comma is the decimal sign, so this becomes 1234.50 or
    // 123450 cents.
    ds.field(QStringLiteral("BETRAG")).setText(QStringLiteral("1234,5"));
    ds.field(QStringLiteral("DATUM")).setText(QStringLiteral("24.12.2024"));
    ds.post();
    EXPECT_EQ(ds.state(), FbDataSetState::Browse);
    EXPECT_EQ(ds.recordCount(), 7);
    EXPECT_EQ(ds.recNo(), 7);
    EXPECT_EQ(ds.field(QStringLiteral("KURZ")).asText(), QStringLiteral("ŞAHIN"));  // from the refresh
    EXPECT_EQ(ds.field(QStringLiteral("BETRAG")).asCurrency(), Currency::fromCents(123450));

    // Edit changes the key itself: the update finds the row by the old value.
    ds.locate(QStringLiteral("ID"), {46});
    ds.edit();
    // The update now runs with OLD_ID 46 and ID 146. The refresh after it has to ask for 146,
    // since no row 46 is left.
    ds.field(QStringLiteral("ID")).setInt(146);
    ds.field(QStringLiteral("NAME")).setText(QStringLiteral("Öztürk"));
    ds.field(QStringLiteral("DATUM")).setNull();
    ds.post();
    EXPECT_EQ(ds.field(QStringLiteral("KURZ")).asText(), QStringLiteral("ÖZTÜRK"));

    ds.locate(QStringLiteral("ID"), {47});
    ds.edit();
    ds.field(QStringLiteral("NAME")).setText(QStringLiteral("verworfen"));
    ds.cancel();
    EXPECT_EQ(ds.field(QStringLiteral("NAME")).asText(), QStringLiteral("Müller 47"));

    ds.insert();
    // Cancelling an insert removes the new row from the buffer again, so the count stays at 7.
    ds.cancel();
    EXPECT_EQ(ds.recordCount(), 7);

    ds.locate(QStringLiteral("ID"), {48});
    ds.deleteRecord();
    EXPECT_EQ(ds.recordCount(), 6);
    EXPECT_EQ(ds.field(QStringLiteral("ID")).asInt(), 49);  // the next one became current

    // What the server holds now, seen by a second data set on the same transaction.
    FbDataSet check(transaction);
    // Sharing the transaction matters: another one would not see these uncommitted changes.
    check.setSelectSql(QStringLiteral("SELECT ID, NAME, DATUM FROM DS WHERE ID >= 45 ORDER BY ID"));
    check.open();
    check.fetchAll();
    QStringList rows;
    for (check.first(); !check.eof(); check.next())
        rows.append(check.field(0).asText() + u' ' + check.field(1).asText() + u' ' + check.field(2).asText());
    // 46 has moved to the end as 146, its null date leaving just the separating space; 48 is gone,
    // and the cancelled text of 47 never arrived.
    EXPECT_EQ(rows, (QStringList{"45 Müller 45 15.02.2024", "47 Müller 47 17.02.2024", "49 Müller 49 19.02.2024",
                                 "50 Müller 50 20.02.2024", "100 Şahin 24.12.2024", "146 Öztürk "}));
    // The rollback undoes the changes on the server but leaves the buffer alone, which still shows
    // the six rows as edited.
    transaction.rollback();
    EXPECT_TRUE(ds.isOpen()) << "the rows stay after the rollback";
    EXPECT_EQ(ds.recordCount(), 6);
}

// Covers statements that fail outright and statements that run but touch no row. In both cases the
// data set stays in its editing state, so the user can correct the entry or cancel.
TEST_F(FbDataSetTest, AFailedPostKeepsTheEditsAndStatementsNeedTheirSql)
{
    FbTransaction transaction(connection());
    FbDataSet ds(transaction);
    openFrom(ds, 1);
    ds.append();
    ds.field(QStringLiteral("ID")).setInt(1);  // already there
    EXPECT_THROW(ds.post(), FbError);
    EXPECT_EQ(ds.state(), FbDataSetState::Insert);
    ds.cancel();

    // With an empty statement the delete throws and the row stays. The count is fifty because the
    // append above had already fetched everything.
    ds.setDeleteSql(QString());
    EXPECT_THROW(ds.deleteRecord(), FbError);
    EXPECT_EQ(ds.recordCount(), kRows);

    // A delete refused while the record is being edited keeps what was typed.
    ds.setDeleteSql(QStringLiteral("DELETE FROM DS WHERE ID=:OLD_ID AND 1=0"));
    ds.edit();
    ds.field(QStringLiteral("NAME")).setText(QStringLiteral("getippt"));
    // The condition 1=0 lets the statement run without an engine error but match nothing; zero
    // deleted rows count as a refusal.
    EXPECT_THROW(ds.deleteRecord(), FbError);
    EXPECT_EQ(ds.state(), FbDataSetState::Edit);
    EXPECT_EQ(ds.field(QStringLiteral("NAME")).asText(), QStringLiteral("getippt"));
    EXPECT_EQ(ds.recordCount(), kRows);

    // An update with RETURNING that finds no row is refused like any other.
    ds.setUpdateSql(QStringLiteral("UPDATE DS SET NAME=:NAME WHERE ID=:OLD_ID AND 1=0 RETURNING ID"));
    // With RETURNING the statement is expected to hand back a row; getting none has to be treated
    // like zero updated rows.
    EXPECT_THROW(ds.post(), FbError);
    EXPECT_EQ(ds.state(), FbDataSetState::Edit);
    ds.cancel();
}

// Ending the transaction closes the server cursor but not the data set: what is buffered can still
// be read and edited, while rows not yet fetched are lost to it.
TEST_F(FbDataSetTest, StaysReadableWhenItsTransactionEnds)
{
    for (const bool commit : {true, false}) {
        SCOPED_TRACE(commit ? "commit" : "rollback");
        FbTransaction transaction(connection());
        FbDataSet ds(transaction);
        openFrom(ds, 1);
        // Fetches ten of fifty rows, so the cursor is still open when the transaction ends. Had
        // everything been fetched, the checks below would prove nothing.
        ds.setRecNo(10);
        ASSERT_TRUE(ds.canFetchMore());
        commit ? transaction.commit() : transaction.rollback();

        EXPECT_TRUE(ds.isOpen());
        EXPECT_EQ(ds.state(), FbDataSetState::Browse);
        EXPECT_FALSE(ds.canFetchMore()) << "the cursor was closed";
        EXPECT_EQ(ds.recNo(), 10);
        EXPECT_EQ(ds.field(QStringLiteral("NAME")).asText(), QStringLiteral("Müller 10"));
        EXPECT_FALSE(ds.next()) << "no further rows come";
        // The end is now the last buffered row, number 10, not row 50 on the server.
        ds.last();
        EXPECT_EQ(ds.recordCount(), 10);
        ds.first();
        EXPECT_EQ(ds.field(QStringLiteral("ID")).asInt(), 1);
        // rowField() counts rows and columns from zero, so row 4 is ID 5 and column 2 is NAME; the
        // current row does not move.
        EXPECT_EQ(ds.rowField(4, 2).asText(), QStringLiteral("Müller 5"));
        EXPECT_FALSE(transaction.isActive()) << "reading started nothing";

        ds.edit();
        ds.field(QStringLiteral("NAME")).setText(QStringLiteral("Neu"));
        // Posting needs the server again, so it starts the ended transaction anew, and the refresh
        // then runs inside it.
        ds.post();
        EXPECT_TRUE(transaction.isActive());
        EXPECT_EQ(ds.field(QStringLiteral("KURZ")).asText(), QStringLiteral("NEU")) << "refreshed on the transaction";
        ds.refresh();
        EXPECT_EQ(ds.field(QStringLiteral("KURZ")).asText(), QStringLiteral("NEU"));
        // Discards the new name of ID 1, so that the second pass and the other tests find the old
        // one.
        transaction.rollback();
    }
}

TEST_F(FbDataSetTest, ColumnsTellNullabilityAndScale)
{
    FbTransaction transaction(connection());
    FbQuery insert(transaction);
    insert.setSql(QStringLiteral("INSERT INTO DSB (ID, MENGE) VALUES (1, 1.5)"));
    insert.execute();
    FbDataSet ds(transaction);
    ds.setSelectSql(QStringLiteral("SELECT ID, MENGE, MEMO FROM DSB WHERE ID = 1"));
    ds.open();
    EXPECT_FALSE(ds.column(0).nullable);
    EXPECT_TRUE(ds.column(1).nullable);
    EXPECT_TRUE(ds.column(2).nullable);
    // NUMERIC(8,3) is kept as a 32-bit integer: 1.5 is stored as 1500 with scale -3, and reading
    // it as currency gives 150 cents.
    EXPECT_EQ(ds.column(1).type, FbFieldType::Integer);
    EXPECT_EQ(ds.column(1).scale, -3);
    EXPECT_EQ(ds.field(1).asCurrency(), Currency::fromCents(150));
    transaction.rollback();
}

// A blob stays an id in its row until its field is read; then it is read once and kept.
TEST_F(FbDataSetTest, BlobsAreReadWhenTheirFieldIsRead)
{
    // The length is given because the first byte is zero and would end a C string. It counts 2
    // escaped bytes, a space, "bin", two bytes for the umlaut and "r".
    const QByteArray binary("\x00\xFF binär", 9);
    {
        FbTransaction setup(connection());
        FbQuery insert(setup);
        insert.setSql(QStringLiteral("INSERT INTO DSB (ID, MEMO, BIN) VALUES (:ID, :MEMO, :BIN)"));
        for (int id = 10; id <= 13; ++id) {
            insert.param(QStringLiteral("ID")).setInt(id);
            // One row without a memo shows that a null test needs no blob read.
            if (id == 11)
                insert.param(QStringLiteral("MEMO")).setNull();
            else
                insert.param(QStringLiteral("MEMO")).setBlobText(QStringLiteral("Notiz für %1").arg(id));
            insert.param(QStringLiteral("BIN")).setBlob(binary);
            insert.execute();
        }
        setup.commit();
    }
    FbTransaction transaction(connection());
    FbDataSet ds(transaction);
    ds.setSelectSql(QStringLiteral("SELECT ID, MEMO, BIN FROM DSB WHERE ID >= 10 ORDER BY ID"));
    ds.setUpdateSql(QStringLiteral("UPDATE DSB SET MEMO = :MEMO WHERE ID = :OLD_ID"));
    ds.setDeleteSql(QStringLiteral("DELETE FROM DSB WHERE ID = :OLD_ID"));
    ds.open();
    ds.fetchAll();
    ASSERT_EQ(ds.recordCount(), 4);
    EXPECT_FALSE(ds.field(QStringLiteral("MEMO")).isNull());
    // Row index 1 is ID 11, column index 1 is MEMO.
    EXPECT_TRUE(ds.rowField(1, 1).isNull());
    EXPECT_TRUE(ds.locate(QStringLiteral("ID"), {12}));
    EXPECT_EQ(ds.blobReads(), 0) << "fetching, moving and null tests read no blob";

    EXPECT_EQ(ds.field(QStringLiteral("MEMO")).asText(), QStringLiteral("Notiz für 12"));
    // Row index 2 is the current row, ID 12, reached another way; it finds the text already kept
    // there.
    EXPECT_EQ(ds.rowField(2, 1).asText(), QStringLiteral("Notiz für 12"));
    EXPECT_EQ(ds.blobReads(), 1) << "read once, then kept in its row";

    // Once the transaction has ended a blob comes through a short read-only transaction.
    transaction.commit();
    EXPECT_EQ(ds.rowField(3, 2).asBytes(), binary);
    EXPECT_EQ(ds.blobReads(), 2);
    EXPECT_FALSE(transaction.isActive()) << "the list's own transaction stays ended";

    // A delete names no blob: it reads none.
    ds.first();
    ds.deleteRecord();
    EXPECT_EQ(ds.blobReads(), 2);
    // The delete removed ID 10, so the current row is now ID 11, whose null memo reads as empty
    // text.
    ds.edit();
    EXPECT_EQ(ds.field(QStringLiteral("MEMO")).asText(), QString());
    ds.field(QStringLiteral("MEMO")).setBlobText(QStringLiteral("Neue Notiz"));
    ds.post();
    // No refresh statement is set here; the field shows the text that was typed.
    EXPECT_EQ(ds.field(QStringLiteral("MEMO")).asText(), QStringLiteral("Neue Notiz"));
    transaction.rollback();
}

// Statements prepared on one transaction must not survive a move to another. The new transaction
// belongs to a different connection, so a leftover statement would run in the wrong place.
TEST_F(FbDataSetTest, MovesWithItsChangeStatementsToAnotherTransaction)
{
    FbTransaction first(connection());
    FbDataSet ds(first);
    openFrom(ds, kRows);
    ds.edit();
    ds.field(QStringLiteral("NAME")).setText(QStringLiteral("vorher"));
    ds.post();  // the update and refresh statements now exist on the first transaction

    FbConnection other(TestDatabase::instance().params());
    other.attach();
    FbTransaction elsewhere(other);
    // Moving closes the data set, so it has to be opened again before use.
    ds.setTransaction(elsewhere);
    EXPECT_FALSE(ds.isOpen());
    // Ends the uncommitted update of row 50 first; otherwise the update from the other connection
    // below would conflict with it.
    first.rollback();
    ds.open();
    EXPECT_EQ(ds.field(QStringLiteral("NAME")).asText(), QStringLiteral("Müller 50"));
    ds.edit();
    ds.field(QStringLiteral("NAME")).setText(QStringLiteral("nachher"));
    ds.post();
    EXPECT_FALSE(first.isActive()) << "the update ran on the new transaction";
    EXPECT_EQ(ds.field(QStringLiteral("KURZ")).asText(), QStringLiteral("NACHHER"))
        << "the refresh sees the uncommitted update: same transaction";
    elsewhere.rollback();
    EXPECT_TRUE(ds.isOpen());
}

}  // namespace

namespace {

// Counts what a view would hear.
struct HeardPosts : FbRowListener {
    // Both counters ignore which row was meant; the test using them has a single row.
    int rowsChanged = 0;
    int afterPosts = 0;
    void rowChanged(int) override { ++rowsChanged; }
    void afterPost() override { ++afterPosts; }
};

// A post has two steps, the update and the refresh. If just the second fails, the error still
// reaches the caller, but the state returns to Browse and the notices go out, unlike after a
// failed update.
TEST_F(FbDataSetTest, AFailingRefreshAfterAStoredPostIsStillAnnounced)
{
    FbTransaction transaction(connection());
    FbDataSet ds(transaction);
    openFrom(ds, kRows);
    // Has to follow openFrom(), which sets the working refresh statement.
    ds.setRefreshSql(QStringLiteral("SELECT KURZ FROM NO_SUCH_TABLE WHERE ID=:ID"));
    HeardPosts heard;
    ds.addListener(&heard);
    ds.edit();
    ds.field(QStringLiteral("NAME")).setText(QStringLiteral("Schulz"));
    EXPECT_THROW(ds.post(), FbError);
    // The record is stored; the listeners must not be left with the old text.
    EXPECT_EQ(ds.state(), FbDataSetState::Browse);
    EXPECT_EQ(heard.rowsChanged, 1);
    EXPECT_EQ(heard.afterPosts, 1);
    // The listener is declared after the data set and so is destroyed before it; it has to be
    // removed while it still exists.
    ds.removeListener(&heard);
    transaction.rollback();
}

}  // namespace

namespace {

// A view that, when told of a change, drops another view (a window closing its second grid).
struct DroppingListener : FbRowListener {
    // Neither pointer is owned or checked for null, so both must be set before a notice can
    // arrive.
    FbRowBuffer *store = nullptr;
    FbRowListener *other = nullptr;
    // Runs again with each further notice, so removing a listener that is already gone must do no
    // harm.
    void dataChanged() override { store->removeListener(other); }
};

struct CountingListener : FbRowListener {
    int heard = 0;
    void dataChanged() override { ++heard; }
};

// The store walks its listeners while one of them shortens the list. The removed one must be
// skipped even in the round already under way.
TEST_F(FbDataSetTest, AListenerRemovedDuringANotificationIsNotToldAnyMore)
{
    FbTransaction transaction(connection());
    FbDataSet ds(transaction);
    openFrom(ds, kRows);
    DroppingListener dropping;
    CountingListener counting;
    dropping.store = &ds;
    dropping.other = &counting;
    // The dropping listener is added first so that it is told first, while the other still waits
    // for the same notice.
    ds.addListener(&dropping);
    ds.addListener(&counting);
    ds.close();
    openFrom(ds, kRows);
    // Zero covers both the notice from close(), during which it was removed, and those from the
    // reopening.
    EXPECT_EQ(counting.heard, 0);
    ds.removeListener(&dropping);
    transaction.rollback();
}

}  // namespace

namespace {

// What a view hears of a store's life: each notice by name, what the store held when it
// opened, and how many rows it still had when it went.
struct LifeListener : FbRowListener {
    FbRowBuffer *store = nullptr;
    QStringList heard;
    QString firstName;
    // Starts at -1 so that a listener never told differs from one told when no rows were left.
    int rowsWhenGoing = -1;
    void dataChanged() override { heard << QStringLiteral("data"); }
    void stateChanged() override { heard << QStringLiteral("state"); }
    void opened() override
    {
        heard << QStringLiteral("opened");
        // Reading a field here shows that the first row is already current when the notice
        // arrives.
        firstName = store->field(QStringLiteral("NAME")).asText();
    }
    void storeGoing() override
    {
        heard << QStringLiteral("going");
        rowsWhenGoing = store->recordCount();
        // The store must not be used after this call, so the pointer is dropped once the count is
        // taken.
        store = nullptr;
    }
};

// Checks the exact order of notices. Listeners may read rows in opened(), so it has to come last
// and stay away when opening fails.
TEST_F(FbDataSetTest, OpenedFollowsEveryOpenWithItsFirstRowAndNeverAFailedOne)
{
    FbTransaction transaction(connection());
    FbDataSet ds(transaction);
    LifeListener life;
    life.store = &ds;
    ds.addListener(&life);

    openFrom(ds, 3);
    EXPECT_EQ(life.heard, (QStringList{"data", "state", "opened"}));
    EXPECT_EQ(life.firstName, QStringLiteral("Müller 3"));

    // Opening again (a requery) closes first and opens once more.
    life.heard.clear();
    ds.param(QStringLiteral("VON")).setInt(7);
    ds.open();
    // The first data and state pair comes from closing the old rows, the second from the new ones.
    EXPECT_EQ(life.heard, (QStringList{"data", "state", "data", "state", "opened"}));
    EXPECT_EQ(life.firstName, QStringLiteral("Müller 7"));

    life.heard.clear();
    // Closed beforehand so that the failing open starts from a closed set; the unknown column then
    // makes the server reject the select.
    ds.close();
    ds.setSelectSql(QStringLiteral("SELECT ID, NO_SUCH_COLUMN FROM DS"));
    EXPECT_THROW(ds.open(), FbError);
    EXPECT_FALSE(life.heard.contains(QStringLiteral("opened")));
    EXPECT_FALSE(ds.isOpen());

    ds.removeListener(&life);
    transaction.rollback();
}

// Destroying the store must reach its listeners before the rows are freed, since they may want a
// last look at them.
TEST_F(FbDataSetTest, AStoreThatGoesTellsItsListenersOnceWhileItsRowsAreThere)
{
    FbTransaction transaction(connection());
    // Held by pointer so that the test can destroy it while the listeners and the transaction
    // still exist.
    auto ds = std::make_unique<FbDataSet>(transaction);
    openFrom(*ds, 1);
    // Without this the buffer would hold one row and the check for fifty would fail.
    ds->fetchAll();
    LifeListener first;
    LifeListener second;
    first.store = ds.get();
    second.store = ds.get();
    ds->addListener(&first);
    ds->addListener(&second);
    // Removing oneself while the store goes is allowed as well.
    struct Leaving : LifeListener {
        void storeGoing() override
        {
            // The base method sets store to null, so the pointer is saved first for the removal
            // after it.
            FbRowBuffer *going = store;
            LifeListener::storeGoing();
            going->removeListener(this);
        }
    } leaving;
    leaving.store = ds.get();
    ds->addListener(&leaving);

    ds.reset();
    const LifeListener *lives[] = {&first, &second, &leaving};
    for (const LifeListener *life : lives) {
        // Exactly one entry: the destruction sends no data or state notice beside it.
        EXPECT_EQ(life->heard, QStringList{"going"});
        EXPECT_EQ(life->rowsWhenGoing, kRows);
    }
    transaction.rollback();
}

}  // namespace
