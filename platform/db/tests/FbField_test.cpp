/*
 * Writes values into statement parameters and reads them back from result fields, column type by
 * column type, once through a query and once through a data set that packs the row into its
 * buffer. A shared helper does the insert, both reads and the commit, and the tests supply the
 * value and the checks. Because those rows stay in the one table, each test uses its own range of
 * IDs. The remaining tests cover values that must raise an error instead of being altered
 * silently.
 */
#include "FbDataSet.h"
#include "FbError.h"
#include "FbQuery.h"
#include "FbTransaction.h"
#include "QtPrinters.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>

#include <functional>

namespace {

// The rows written here are committed and not removed, so an ID used twice would fail on the
// primary key. The tests use 101 and up, 200, 300 and 301, and 401 and up.
class FbFieldTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        TestDatabase::instance().execute({QStringLiteral(
            "CREATE TABLE FT (ID INTEGER NOT NULL PRIMARY KEY, SI SMALLINT, I INTEGER, BI BIGINT, "
            "NS NUMERIC(4,1), N2 NUMERIC(15,2), N4 NUMERIC(18,4), DP DOUBLE PRECISION, FL FLOAT, "
            "DT DATE, TM TIME, TS TIMESTAMP, BO BOOLEAN, "
            "VU VARCHAR(40) CHARACTER SET UTF8, CU CHAR(8) CHARACTER SET UTF8, VL VARCHAR(40), CL CHAR(8), "
            "VW VARCHAR(40) CHARACTER SET WIN1252, BT BLOB SUB_TYPE TEXT CHARACTER SET UTF8, "
            "BL BLOB SUB_TYPE TEXT, BB BLOB SUB_TYPE BINARY, OC VARCHAR(8) CHARACTER SET OCTETS)")});
    }

    // Writes one column of a new row through set, reads it back and hands the field to check.
    static void roundTrip(FbConnection &connection, const QString &column, int id,
                          const std::function<void(FbField)> &set, const std::function<void(const FbField &)> &check)
    {
        // An error from the setter or the insert leaves before the commit at the end, so nothing
        // is stored; the character set test relies on that.
        FbTransaction transaction(connection);
        FbQuery query(transaction);
        // The column name is put into the text because a parameter can stand for a value but not
        // for a name.
        query.setSql(QStringLiteral("INSERT INTO FT (ID, %1) VALUES (:ID, :V)").arg(column));
        // Written in lower case although the statement says :ID; parameter names ignore case.
        query.param(QStringLiteral("id")).setInt(id);
        set(query.param(QStringLiteral("V")));
        query.execute();
        query.setSql(QStringLiteral("SELECT %1 FROM FT WHERE ID=:ID").arg(column));
        query.param(QStringLiteral("ID")).setInt(id);
        query.execute();
        // Leaves this helper if no row came back, since the reads below need one.
        ASSERT_FALSE(query.eof());
        check(query.field(column));
        // The same row buffered in a data set is packed and must read back as the query read it.
        FbDataSet buffered(transaction);
        // Takes over the same select, while the query still stands on its row for the comparison.
        buffered.setSelectSql(query.sql());
        buffered.param(QStringLiteral("ID")).setInt(id);
        buffered.open();
        // Compares the raw values as well, so a difference shows even where the caller's check
        // looks at nothing.
        EXPECT_TRUE(buffered.field(column).value() == query.field(column).value()) << qPrintable(column);
        check(buffered.field(column));
        transaction.commit();
    }

    FbConnection &connection() { return TestDatabase::instance().connection(); }
};

struct TypeCase {
    const char *column;
    std::function<void(FbField)> set;
    FbFieldType type;
    int scale;
    QString text;
    // May be null where comparing type, scale and text says enough.
    std::function<void(const FbField &)> check;
};

TEST_F(FbFieldTest, EveryTypeRoundTripsAndReadsNullAsEmpty)
{
    const TDateTime day = TDateTime::encodeDate(2024, 2, 29);
    // The 250 milliseconds do not appear in the text form, so they are checked through the time
    // value.
    const TDateTime time = TDateTime::encodeTime(13, 45, 30, 250);
    // The literal is split because "abc" are hexadecimal digits and would otherwise be drawn into
    // the last escape. The length of 7 is given since the first byte is zero.
    const QByteArray binary("\x00\x01\xFE\xFF" "abc", 7);
    // Each entry pairs a setter with the expected type, scale and text. A NUMERIC shows up as the
    // integer that stores it: "-12,5" in NUMERIC(4,1) is a SmallInt with scale -1. The N4 amount
    // has 18 digits, more than a double can carry, so it would come back changed if any step went
    // through one.
    const TypeCase cases[] = {
        {"SI", [](FbField p) { p.setInt(-123); }, FbFieldType::SmallInt, 0, "-123",
         [](const FbField &f) { EXPECT_EQ(f.asInt(), -123); }},
        {"I", [](FbField p) { p.setInt(2147483647); }, FbFieldType::Integer, 0, "2147483647",
         [](const FbField &f) { EXPECT_EQ(f.asInt64(), 2147483647); }},
        {"BI", [](FbField p) { p.setInt64(9000000000123LL); }, FbFieldType::BigInt, 0, "9000000000123",
         [](const FbField &f) { EXPECT_EQ(f.asInt64(), 9000000000123LL); }},
        // German text goes into a NUMERIC parameter as the parameter's type reads it.
        {"NS", [](FbField p) { p.setText(QStringLiteral("-12,5")); }, FbFieldType::SmallInt, -1, "-12,5",
         [](const FbField &f) { EXPECT_EQ(f.asCurrency(), Currency::fromCents(-1250)); }},
        {"N2", [](FbField p) { p.setCurrency(Currency::fromCents(123456)); }, FbFieldType::BigInt, -2, "1234,56",
         [](const FbField &f) { EXPECT_EQ(f.asCurrency(), Currency::fromCents(123456)); }},
        // Beyond a double's precision: the currency read stays exact.
        {"N4", [](FbField p) { p.setCurrency(Currency::fromRaw(123456789012345678LL)); }, FbFieldType::BigInt, -4,
         "12345678901234,5678", [](const FbField &f) { EXPECT_EQ(f.asCurrency().raw(), 123456789012345678LL); }},
        {"DP", [](FbField p) { p.setDouble(0.1); }, FbFieldType::Double, 0, "0,1",
         [](const FbField &f) {
             EXPECT_DOUBLE_EQ(f.asDouble(), 0.1);
             // Raw currency counts ten-thousandths, so 0.1 is 1000; the inexact double has to be
             // rounded to it, not cut off.
             EXPECT_EQ(f.asCurrency(), Currency::fromRaw(1000));
         }},
        {"FL", [](FbField p) { p.setDouble(1.5); }, FbFieldType::Float, 0, "1,5",
         [](const FbField &f) { EXPECT_DOUBLE_EQ(f.asDouble(), 1.5); }},
        {"DT", [day](FbField p) { p.setDate(day); }, FbFieldType::Date, 0, "29.02.2024",
         [day](const FbField &f) { EXPECT_EQ(f.asDateTime(), day); }},
        {"TM", [time](FbField p) { p.setTime(time); }, FbFieldType::Time, 0, "13:45:30",
         [](const FbField &f) { EXPECT_EQ(f.asDateTime().toTime(), QTime(13, 45, 30, 250)); }},
        {"TS", [day, time](FbField p) { p.setDateTime(day + time.value()); }, FbFieldType::Timestamp, 0,
         "29.02.2024 13:45:30",
         [](const FbField &f) { EXPECT_EQ(f.asDateTime().toDateTime(), QDateTime(QDate(2024, 2, 29), QTime(13, 45, 30, 250))); }},
        {"BO", [](FbField p) { p.setBool(true); }, FbFieldType::Boolean, 0, "True",
         [](const FbField &f) { EXPECT_TRUE(f.asBool()); }},
        {"VU", [](FbField p) { p.setText(QStringLiteral("Müller € Şahin")); }, FbFieldType::VarChar, 0,
         "Müller € Şahin", [](const FbField &f) { EXPECT_EQ(f.size(), 40); }},
        // CHAR comes back without its padding (multi-byte sets pad to four bytes a character).
        {"CU", [](FbField p) { p.setText(QStringLiteral("Öl€")); }, FbFieldType::Char, 0, "Öl€",
         [](const FbField &f) { EXPECT_EQ(f.size(), 8); }},
        {"VL", [](FbField p) { p.setText(QStringLiteral("Größe")); }, FbFieldType::VarChar, 0, "Größe", nullptr},
        {"CL", [](FbField p) { p.setText(QStringLiteral("Maß")); }, FbFieldType::Char, 0, "Maß", nullptr},
        {"VW", [](FbField p) { p.setText(QStringLiteral("5 € „Preis“")); }, FbFieldType::VarChar, 0, "5 € „Preis“",
         nullptr},
        {"BT", [](FbField p) { p.setBlobText(QStringLiteral("Grüße € Şahin")); }, FbFieldType::BlobText, 0,
         "Grüße € Şahin", nullptr},
        {"BL", [](FbField p) { p.setBlobText(QStringLiteral("Grüße")); }, FbFieldType::BlobText, 0, "Grüße", nullptr},
        {"BB", [binary](FbField p) { p.setBlob(binary); }, FbFieldType::Blob, 0, QString::fromLatin1(binary),
         [binary](const FbField &f) { EXPECT_EQ(f.asBytes(), binary); }},
        {"OC", [binary](FbField p) { p.setBlob(binary); }, FbFieldType::Octets, 0, QString::fromLatin1(binary),
         [binary](const FbField &f) { EXPECT_EQ(f.asBytes(), binary); }},
    };
    int id = 100;
    for (const TypeCase &c : cases) {
        SCOPED_TRACE(c.column);
        const QString column = QString::fromLatin1(c.column);
        // The ID is raised before each call, twice per entry: the first entry uses 101 for its
        // value and 102 for its null.
        roundTrip(connection(), column, ++id, c.set, [&](const FbField &f) {
            EXPECT_FALSE(f.isNull());
            EXPECT_EQ(f.type(), c.type);
            EXPECT_EQ(f.scale(), c.scale);
            EXPECT_EQ(f.asText(), c.text);
            if (c.check)
                c.check(f);
        });
        // The second row holds a null. The field still knows its type, and the conversions give
        // empty text, zero or false instead of raising an error.
        roundTrip(connection(), column, ++id, [](FbField p) { p.setNull(); }, [&](const FbField &f) {
            EXPECT_TRUE(f.isNull());
            EXPECT_EQ(f.type(), c.type);
            EXPECT_EQ(f.asText(), QString());
            EXPECT_EQ(f.asInt(), 0);
            EXPECT_TRUE(f.asCurrency().isZero());
            EXPECT_TRUE(f.asDateTime().isZero());
            EXPECT_FALSE(f.asBool());
        });
    }
}

TEST_F(FbFieldTest, CharKeepsPaddingWhenTrimIsOff)
{
    // Stores and commits the row that the reads below use; it makes no check of its own.
    roundTrip(connection(), QStringLiteral("CU"), 200, [](FbField p) { p.setText(QStringLiteral("Öl")); },
              [](const FbField &) {});
    FbTransaction transaction(connection());
    FbQuery query(transaction);
    query.setTrimChar(false);
    query.setSql(QStringLiteral("SELECT CU FROM FT WHERE ID=200"));
    query.execute();
    // Two letters and six spaces make the eight characters of the column. UTF8 reserves four bytes
    // for each, so the padding has to be measured in characters and not in the 32 bytes.
    EXPECT_EQ(query.field(0).asText(), QStringLiteral("Öl      "));
    FbDataSet buffered(transaction);
    // The data set has a switch of its own; turning it off on the query does not affect it.
    buffered.setTrimChar(false);
    buffered.setSelectSql(query.sql());
    buffered.open();
    EXPECT_EQ(buffered.field(0).asText(), QStringLiteral("Öl      "));
}

TEST_F(FbFieldTest, MegabyteBlobsAndLongTextsRoundTrip)
{
    QByteArray binary(1024 * 1024, Qt::Uninitialized);
    // A fixed seed gives the same bytes on every run, so a failure can be repeated.
    QRandomGenerator generator(42);
    for (char &c : binary)
        c = static_cast<char>(generator.generate() & 0xFF);
    roundTrip(connection(), QStringLiteral("BB"), 300, [&](FbField p) { p.setBlob(binary); },
              [&](const FbField &f) { EXPECT_EQ(f.asBytes(), binary); });

    // A plain text parameter longer than a VARCHAR can be still reaches a text blob.
    const QString text = QStringLiteral("Grüße € ").repeated(20000);
    // The text is 8 characters repeated 20000 times, 160000 characters or 240000 bytes in UTF-8,
    // while a VARCHAR ends below 32 KiB. It is set with setText(), not setBlobText(), and still
    // has to arrive whole.
    roundTrip(connection(), QStringLiteral("BT"), 301, [&](FbField p) { p.setText(text); },
              [&](const FbField &f) { EXPECT_EQ(f.asText(), text); });
}

struct CharsetCase {
    const char *charset;  // of the connection
    const char *column;
    QString text;
    bool stored;           // false: FbError, nothing written
    bool ownMessage;       // the layer's message (true) or the engine's with German lead (false)
};

// A character may fail at two points: when the text is encoded for the connection, where this
// layer raises its own message, or when the server converts it to the column's set, where the
// engine refuses. Neither may store a replacement character.
TEST_F(FbFieldTest, CharactersTheSetCannotHoldRaiseInsteadOfTurningIntoQuestionMarks)
{
    // The euro sign travels over a UTF8 connection and fails at the column VL, so the engine
    // reports it. An ISO8859_1 connection cannot carry it at all, and the same holds for the "Ş"
    // even though its target column is UTF8.
    const CharsetCase cases[] = {
        {"UTF8", "VU", QStringLiteral("€ Şahin"), true, false},
        {"UTF8", "VL", QStringLiteral("Müller"), true, false},
        {"UTF8", "VL", QStringLiteral("5 €"), false, false},
        {"UNICODE_FSS", "VU", QStringLiteral("Ärger €"), true, false},
        {"ISO8859_1", "VL", QStringLiteral("Müller"), true, false},
        {"ISO8859_1", "VL", QStringLiteral("5 €"), false, true},
        {"ISO8859_1", "VU", QStringLiteral("Şahin"), false, true},
        {"WIN1252", "VW", QStringLiteral("5 € „Preis“"), true, false},
        {"WIN1252", "VL", QStringLiteral("Öl"), true, false},
        {"NONE", "VL", QStringLiteral("Müller"), true, false},
        {"NONE", "VL", QStringLiteral("5 €"), false, true},
    };
    int id = 400;
    for (const CharsetCase &c : cases) {
        const QString charset = QString::fromLatin1(c.charset);
        const QString column = QString::fromLatin1(c.column);
        SCOPED_TRACE(qPrintable(charset + u' ' + column + u' ' + c.text));
        // The character set belongs to the connection, so each case attaches one of its own.
        FbConnection connection(TestDatabase::instance().params(charset));
        connection.attach();
        ++id;
        if (c.stored) {
            roundTrip(connection, column, id, [&](FbField p) { p.setText(c.text); },
                      [&](const FbField &f) { EXPECT_EQ(f.asText(), c.text); });
            continue;
        }
        try {
            roundTrip(connection, column, id, [&](FbField p) { p.setText(c.text); }, [](const FbField &) {});
            // Reached when the text was accepted; without this line a silently altered character
            // would pass.
            ADD_FAILURE() << "no error";
        } catch (const FbError &e) {
            if (c.ownMessage) {
                EXPECT_TRUE(e.message().startsWith(QStringLiteral("Das Zeichen „"))) << qPrintable(e.message());
                // The layer's message names the character set that lacks the character.
                EXPECT_TRUE(e.message().contains(charset)) << qPrintable(e.message());
            } else {
                EXPECT_TRUE(e.isTransliterationError());
                EXPECT_TRUE(e.message().startsWith(QStringLiteral("Der Text enthält Zeichen"))) << qPrintable(e.message());
            }
        }
        // Looks again in a new transaction to make sure that the refused text left no row behind.
        FbTransaction transaction(connection);
        FbQuery count(transaction);
        count.setSql(QStringLiteral("SELECT COUNT(*) FROM FT WHERE ID=%1").arg(id));
        count.execute();
        EXPECT_EQ(count.field(0).asInt(), 0);
    }
}

// Misuse has to raise an error: writing to a result field, reading "abc" as a number, which must
// not become 0, or asking for an unknown name.
TEST_F(FbFieldTest, ResultFieldsAreReadOnlyAndConversionsFailLoudly)
{
    FbTransaction transaction(connection());
    FbQuery query(transaction);
    // RDB$DATABASE is a system table with a single row, which makes it handy for selecting
    // constants. The 2.5 is an exact half: rounding to even would give 2, the expected result is
    // 3.
    query.setSql(QStringLiteral("SELECT 'abc' AS T, CAST(2.5 AS NUMERIC(9,2)) AS N FROM RDB$DATABASE"));
    query.execute();
    EXPECT_THROW(query.field(QStringLiteral("T")).setText(QStringLiteral("x")), FbError);
    EXPECT_THROW(query.field(QStringLiteral("T")).asInt(), EConvertError);
    EXPECT_THROW(query.field(QStringLiteral("missing")), FbError);
    // fieldIndex() answers -1 for a name that field() refuses, so it can be used to ask whether a
    // column exists.
    EXPECT_EQ(query.fieldIndex(QStringLiteral("missing")), -1);
    // Rounded half away from zero, as an amount is.
    EXPECT_EQ(query.field(QStringLiteral("n")).asInt(), 3);
}

}  // namespace
