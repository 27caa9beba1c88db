// Columns in no character set, as older databases keep them, hold the bytes of code page 1252
// whatever set the connection has. What the layer writes there reads back as typed and meets
// what an older program wrote.

#include "FbConnection.h"
#include "FbDataSet.h"
#include "FbError.h"
#include "FbQuery.h"
#include "FbTransaction.h"
#include "QtPrinters.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>

namespace {

// The bytes from the Windows-1252 code page table: 0x96 "–", 0x80 "€", 0x84 "„", 0x93 "“".
const QString Teich = QStringLiteral("Mühle – am Bach: 5 € „Teich“");
// Upper-case hex without separators, because the stored bytes are compared in the form
// toHex().toUpper() gives. Each character takes one byte: 28 characters, 56 hex digits.
const char *const TeichBytes = "4DFC686C65209620616D20426163683A203520802084546569636893";
// "Süd-7" as an older program stored it, "ü" as 0xFC.
const QString Sued = QStringLiteral("Süd-7");
const char *const SuedBytes = "53FC642D37";

// The tests share one table and rows committed by one stay for the next. ID 1 is the older
// program's row; the write test counts its IDs from 101, so the two never meet.
class FbTextNoneTest : public ::testing::Test {
protected:
    // Row 1 gets its key as a hex literal, so the bytes reach the column without passing through
    // the layer's text conversion. The rows the write test adds leave K NULL, which the UNIQUE
    // constraint accepts any number of times.
    static void SetUpTestSuite()
    {
        TestDatabase::instance().execute(
            {QStringLiteral("CREATE TABLE TNONE (ID INTEGER NOT NULL PRIMARY KEY, K VARCHAR(10) CHARACTER SET NONE UNIQUE, "
                            "V VARCHAR(40) CHARACTER SET NONE, B BLOB SUB_TYPE TEXT CHARACTER SET NONE)"),
             QStringLiteral("INSERT INTO TNONE (ID, K) VALUES (1, x'%1')").arg(QLatin1String(SuedBytes))});
    }

    // Must run before open(), as the select needs its ID parameter. For an ID without a row the
    // data set opens empty, which is what the append case uses. :OLD_ID stands for the ID as it
    // was read.
    static void configure(FbDataSet &ds, int id)
    {
        ds.setSelectSql(QStringLiteral("SELECT ID, K, V, B FROM TNONE WHERE ID=:ID"));
        ds.setInsertSql(QStringLiteral("INSERT INTO TNONE (ID, V, B) VALUES (:ID, :V, :B)"));
        ds.setUpdateSql(QStringLiteral("UPDATE TNONE SET V=:V, B=:B WHERE ID=:OLD_ID"));
        ds.param(QStringLiteral("ID")).setInt(id);
    }
};

// The values index WayNames, so both lists must keep the same order.
enum class Way { Statement, DataSetInsert, DataSetEdit };
const char *const WayNames[] = {"Anweisung", "Datenmenge anfügen", "Datenmenge ändern"};

struct WriteCase {
    Way way;
    const char *column;
    QString text;
    const char *bytes;  // as stored; nullptr: refused with the layer's message
};

// Runs every case under each connection character set, 3 x 9 = 27 writes with the IDs 101 to 127.
// The expected bytes do not vary with the set, which is the point of the test.
TEST_F(FbTextNoneTest, ATextWrittenReadsBackAsTypedInCodePage1252)
{
    const WriteCase cases[] = {
        {Way::Statement, "V", Teich, TeichBytes},
        {Way::Statement, "B", Teich, TeichBytes},
        {Way::DataSetInsert, "V", Teich, TeichBytes},
        {Way::DataSetInsert, "B", Teich, TeichBytes},
        {Way::DataSetEdit, "V", Teich, TeichBytes},
        {Way::DataSetEdit, "B", Teich, TeichBytes},
        {Way::Statement, "V", QStringLiteral("Şahin"), nullptr},
        {Way::DataSetInsert, "B", QStringLiteral("Ω-Gruppe"), nullptr},
        {Way::DataSetEdit, "V", QStringLiteral("Ärger ✓"), nullptr},
    };
    int id = 100;
    for (const char *charset : {"UNICODE_FSS", "UTF8", "NONE"}) {
        FbConnection connection(TestDatabase::instance().params(QString::fromLatin1(charset)));
        connection.attach();
        for (const WriteCase &c : cases) {
            const QString column = QString::fromLatin1(c.column);
            SCOPED_TRACE(qPrintable(QStringLiteral("%1 %2 %3 %4")
                                        .arg(QLatin1String(charset), QString::fromUtf8(WayNames[static_cast<int>(c.way)]),
                                             column, c.text)));
            ++id;
            // One transaction per case: a refused case leaves the loop body without a commit, and
            // the destructor then rolls back what it had inserted.
            FbTransaction transaction(connection);
            FbQuery query(transaction);
            // An edit needs an existing row. It is inserted in the same transaction, so the data
            // set sees it uncommitted, with V and B still NULL.
            if (c.way == Way::DataSetEdit) {
                query.setSql(QStringLiteral("INSERT INTO TNONE (ID) VALUES (%1)").arg(id));
                query.execute();
            }
            try {
                if (c.way == Way::Statement) {
                    query.setSql(QStringLiteral("INSERT INTO TNONE (ID, %1) VALUES (:ID, :T)").arg(column));
                    query.param(QStringLiteral("ID")).setInt(id);
                    // A statement parameter has a call of its own for blob text, while the data
                    // set below takes both columns through setText().
                    if (column == u"B")
                        query.param(QStringLiteral("T")).setBlobText(c.text);
                    else
                        query.param(QStringLiteral("T")).setText(c.text);
                    query.execute();
                } else {
                    FbDataSet ds(transaction);
                    configure(ds, id);
                    ds.open();
                    if (c.way == Way::DataSetInsert) {
                        ds.append();
                        ds.field(QStringLiteral("ID")).setInt(id);
                    } else {
                        ds.edit();
                    }
                    ds.field(column).setText(c.text);
                    ds.post();
                }
                // Reached only when the write went through, so a case with nullptr fails here; a
                // case with bytes that is refused fails in the handler instead.
                EXPECT_TRUE(c.bytes) << "stored";
            } catch (const FbError &e) {
                EXPECT_FALSE(c.bytes) << qPrintable(e.message());
                EXPECT_TRUE(e.message().startsWith(QStringLiteral("Das Zeichen „"))) << qPrintable(e.message());
                continue;
            }
            // Reads the value twice: as text through the layer, and cast to OCTETS, which yields
            // the raw bytes. The text alone could match even if writing and reading shared the
            // same wrong conversion.
            query.setSql(QStringLiteral("SELECT %1, CAST(%1 AS VARCHAR(60) CHARACTER SET OCTETS) FROM TNONE WHERE ID=%2")
                             .arg(column)
                             .arg(id));
            query.execute();
            ASSERT_FALSE(query.eof());
            EXPECT_EQ(query.field(0).asText(), c.text);
            EXPECT_EQ(QString::fromLatin1(query.field(1).asBytes().toHex().toUpper()), QString::fromLatin1(c.bytes));
            transaction.commit();
        }
    }
}

TEST_F(FbTextNoneTest, AKeyTypedNowMeetsTheKeyAnOlderProgramStored)
{
    FbConnection connection(TestDatabase::instance().params(QStringLiteral("UNICODE_FSS")));
    connection.attach();
    FbTransaction transaction(connection);

    FbQuery lookup(transaction);
    lookup.setSql(QStringLiteral("SELECT ID FROM TNONE WHERE K=:K"));
    lookup.param(QStringLiteral("K")).setText(Sued);
    lookup.execute();
    // An empty result counts as 0, so a miss fails the comparison without reading a field of a
    // missing row.
    EXPECT_EQ(lookup.eof() ? 0 : lookup.field(0).asInt(), 1) << "the equality lookup finds the older row";
    lookup.close();

    // The unique key sees the same value twice.
    FbQuery insert(transaction);
    // ID 2 is free, so a duplicate can only come from K. The refused insert undoes just itself,
    // and the transaction goes on to serve the data set below.
    insert.setSql(QStringLiteral("INSERT INTO TNONE (ID, K) VALUES (2, :K)"));
    insert.param(QStringLiteral("K")).setText(Sued);
    try {
        insert.execute();
        ADD_FAILURE() << "a second " << qPrintable(Sued) << " was stored";
    } catch (const FbError &e) {
        EXPECT_TRUE(e.isDuplicateKey()) << qPrintable(e.message());
    }

    // A data set finds the older row by its key when it posts.
    FbDataSet ds(transaction);
    configure(ds, 1);
    // Replaces the update from configure() by one that searches by key: the K read as text has to
    // turn back into the same stored bytes, or no row matches :OLD_K.
    ds.setUpdateSql(QStringLiteral("UPDATE TNONE SET V=:V WHERE K=:OLD_K"));
    ds.open();
    EXPECT_EQ(ds.field(QStringLiteral("K")).asText(), Sued);
    ds.edit();
    ds.field(QStringLiteral("V")).setText(Teich);
    ds.post();
    lookup.setSql(QStringLiteral("SELECT V FROM TNONE WHERE ID=1"));
    lookup.execute();
    EXPECT_EQ(lookup.field(0).asText(), Teich);
}

}  // namespace
