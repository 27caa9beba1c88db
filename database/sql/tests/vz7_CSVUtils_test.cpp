// The CSV line splitter and joiner, and the CSV file handler.

#include "vz7_CSVUtils.h"

#include "QtPrinters.h"
#include "ScopedHeadless.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

// One row of the splitting table: the input line, the fields expected from it and the expected
// return value. The label goes into the failure message, because the rows share one assertion.
struct SplitCase {
    const char *what;
    QString line;
    QStringList fields;
    // False does not mean an empty result: the malformed rows still list the fields the splitter
    // has to deliver.
    bool wellFormed;
};

// ASSERT_TRUE leaves only this function, so after a failed open the calling test goes on. The
// bytes are written without text mode, which keeps \r\n as given, and the QFile destructor closes
// the file before the caller reads it.
void writeFile(const QString &name, const QByteArray &bytes)
{
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

}  // namespace

TEST(SplitCSVLine, Table)
{
    const QString q = QStringLiteral("\"");
    // In the malformed row "ab"x,y"cd" the text x,y after the closing quote is dropped together
    // with its comma. The next quote reopens the field and counts as a quote character, which
    // gives the single field ab"cd.
    const SplitCase cases[] = {
        {"three fields", QStringLiteral("a,b,c"), {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}, true},
        {"one character", QStringLiteral("x"), {QStringLiteral("x")}, true},
        {"empty line", QString(), {}, true},
        {"trailing delimiter", QStringLiteral("a,"), {QStringLiteral("a"), QString()}, true},
        {"only delimiters", QStringLiteral(",,"), {QString(), QString(), QString()}, true},
        {"delimiter inside quotes", QStringLiteral("\"a,b\",c"), {QStringLiteral("a,b"), QStringLiteral("c")}, true},
        {"doubled quote inside quotes", QStringLiteral("\"say \"\"hi\"\"\",x"), {QStringLiteral("say \"hi\""), QStringLiteral("x")}, true},
        {"quoted empty last field", QStringLiteral("a,\"\""), {QStringLiteral("a"), QString()}, true},
        {"quote inside an unquoted field", QStringLiteral("ab\"c,d"), {QStringLiteral("ab\"c"), QStringLiteral("d")}, true},
        {"blanks around values", QStringLiteral(" a , b"), {QStringLiteral("a"), QStringLiteral("b")}, true},
        {"text after a closing quote is skipped", QStringLiteral("\"ab\"x,y\"cd\""), {QStringLiteral("ab\"cd")}, false},
        {"line ends inside an open quote", QStringLiteral("a,\"open"), {QStringLiteral("a"), QStringLiteral("open")}, false},
        {"line ends after a closing quote and text", QStringLiteral("a,\"b\"x"), {QStringLiteral("a"), QStringLiteral("b")}, false},
        {"opening quote at the end", QStringLiteral("a,\""), {QStringLiteral("a"), QString()}, false},
    };
    for (const SplitCase &c : cases) {
        // The old entry proves that the list is replaced and not appended to; for the empty line
        // the list has to end up empty.
        QStringList fields{QStringLiteral("old")};
        EXPECT_EQ(SplitCSVLine(c.line, fields, u',', u'"'), c.wellFormed) << c.what;
        EXPECT_EQ(fields, c.fields) << c.what;
    }
    QStringList fields;
    // With a null quote character the semicolon between the quotes splits too: "a;b";c becomes "a
    // and b" and c.
    EXPECT_TRUE(SplitCSVLine(QStringLiteral("\"a;b\";c"), fields, u';', QChar()));
    EXPECT_EQ(fields, (QStringList{q + QStringLiteral("a"), QStringLiteral("b") + q, QStringLiteral("c")}))
        << "without a quote character quotes are text";
}

TEST(StringsToCSVLine, QuotesAreDoubledAndReadBack)
{
    // The values cover an inner quote, the delimiter as text, an empty value, a lone quote and a
    // quote at the end.
    const QStringList values{QStringLiteral("a"), QStringLiteral("say \"hi\""), QStringLiteral("x;y"), QString(),
                             QStringLiteral("\""), QStringLiteral("end\"")};
    QString line;
    StringsToCSVLine(values, u';', u'"', line);
    // A lone quote becomes four: the opening one, the doubled character and the closing one.
    EXPECT_EQ(line, QStringLiteral("\"a\";\"say \"\"hi\"\"\";\"x;y\";\"\";\"\"\"\";\"end\"\"\""));
    QStringList back;
    EXPECT_TRUE(SplitCSVLine(line, back, u';', u'"'));
    EXPECT_EQ(back, values);

    // Without a quote character a delimiter inside a value cannot be protected, so a replacement
    // text takes its place and the line still splits into two fields.
    StringsToCSVLine({QStringLiteral("x;y"), QStringLiteral("z")}, u';', QChar(), line);
    EXPECT_EQ(line, QStringLiteral("x_vzk_csvErsatz_Delim_y;z"));
    // The line still holds the previous text here, so an empty list has to clear it.
    StringsToCSVLine({}, u';', u'"', line);
    EXPECT_EQ(line, QString());
}

TEST(CSVHandler, ValuesByColumnName)
{
    TvzkCSVHandler csv;
    // Set before the header, so that the header is already split at semicolons.
    csv.SetDelimiter(u';');
    // The line has two values for three columns, and this still counts as success.
    EXPECT_TRUE(csv.SetHeaderAndLine(QStringLiteral("Datum;Betrag;Text"), QStringLiteral("05.03.2024; 1.234,56 ")));
    EXPECT_EQ(csv.ColumnCount, 3);
    // The name is found regardless of case, and the blanks around the value are gone.
    EXPECT_EQ(csv.GetValue(QStringLiteral("betrag")), QStringLiteral("1.234,56"));
    // Raw amounts count ten-thousandths: 1234.56 is 12345600.
    EXPECT_EQ(csv.GetCurrency(QStringLiteral("Betrag")).raw(), 12345600);
    EXPECT_EQ(csv.GetDate(QStringLiteral("Datum")), TDateTime::encodeDate(2024, 3, 5));
    EXPECT_EQ(csv.GetValue(QStringLiteral("Text")), QString()) << "the line is too short";
    EXPECT_EQ(csv.GetValue(QStringLiteral("Nope")), QString());
    // A new line keeps the header. Unreadable text gives the amount 0 and an empty date, not an
    // exception.
    csv.SetLine(QStringLiteral("kein Datum;abc;"));
    EXPECT_EQ(csv.GetCurrency(QStringLiteral("Betrag")).raw(), 0);
    EXPECT_EQ(csv.GetDate(QStringLiteral("Datum")), TDateTime());
    // Numbers beyond the range of amounts read as 0 like any other unreadable text.
    for (const QString &number : {QStringLiteral("1e20"), QStringLiteral("-1e20"), QStringLiteral("922337203685478")}) {
        // 922337203685478 times 10000 exceeds the largest signed 64-bit number by 4193, so it lies
        // just outside the range.
        csv.SetLine(QStringLiteral("01.01.2024;") + number + u';');
        EXPECT_EQ(csv.GetCurrency(QStringLiteral("Betrag")).raw(), 0) << number.toStdString();
    }
    csv.SetLine(QStringLiteral("kein Datum;abc;"));
    // Malformed concerns the quoting only; values that cannot be read as date or amount do not set
    // it.
    EXPECT_FALSE(csv.Malformed);
    csv.SetLine(QStringLiteral("\"offen;"));
    EXPECT_TRUE(csv.Malformed);
}

// A value is read by its column's index, found once per header: the header's names are not
// searched again for every value of every line. Every lookup counts, so a value read past the
// index shows as a lookup missing.
TEST(CSVHandler, HeaderNamesAreLookedAtOncePerHeader)
{
    struct Case {
        int columns, lines;
    };
    for (const Case c : {Case{3, 1}, Case{3, 2000}, Case{2000, 200}}) {
        SCOPED_TRACE(QStringLiteral("%1 columns, %2 lines").arg(c.columns).arg(c.lines).toStdString());
        QStringList names;
        for (int i = 0; i < c.columns; ++i)
            names << QStringLiteral("Spalte%1").arg(i);
        // Equals the first name except for case, so the header has one name more than c.columns.
        names << QStringLiteral("SPALTE0");
        TvzkCSVHandler csv;
        csv.SetDelimiter(u';');
        // Reset before SetHeader, because the limit below includes the names looked at while the
        // header is read.
        CsvSteps() = {};
        csv.SetHeader(names.join(u';'));
        const QString last = QStringLiteral("spalte%1").arg(c.columns - 1);
        for (int line = 0; line < c.lines; ++line) {
            // The pair is repeated once per column: values at even indexes are the text, those at
            // odd indexes the line number. Index 2 of 3 columns therefore reads "erste", index
            // 1999 of 2000 the number.
            csv.SetLine(QStringLiteral("erste;%1;").arg(line).repeated(c.columns));
            ASSERT_EQ(csv.GetValue(QStringLiteral("spalte0")), QStringLiteral("erste")) << "the first of equal names";
            ASSERT_EQ(csv.GetValue(last), c.columns % 2 ? QStringLiteral("erste") : QString::number(line));
            ASSERT_EQ(csv.GetValue(QStringLiteral("Fehlt")), QString());
            ASSERT_TRUE(csv.HasColumn(last));
        }
        // Three GetValue calls and one HasColumn call per line; the name that is missing counts as
        // well.
        EXPECT_EQ(CsvSteps().Lookups, 4 * c.lines);
        // For 2000 columns and 200 lines the limit is 2001 + 800 = 2801. Searching the names for
        // the last column alone would take 200 times 2000 looks.
        EXPECT_LE(CsvSteps().NamesLookedAt, c.columns + 1 + CsvSteps().Lookups);
    }
}

TEST(CSVHandler, ReadFile)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("konto.csv"));
    // \xfc and \xe4 are ü and ä in a single-byte encoding, which the reader has to decode. The
    // empty third line is there on purpose.
    writeFile(name, "DATUM;TEXT\r\n05.03.2024;Miete f\xfcr M\xe4rz\r\n\r\n06.03.2024;x\r\n");

    ScopedHeadless ui;
    TvzkCSVHandler csv;
    csv.SetDelimiter(u';');
    int lines = 0;
    // The file has no BETRAG column, so the call fails before a line reaches the callback. The
    // semicolon at the end of the list adds no nameless column to the message.
    EXPECT_FALSE(csv.ReadFile(name, true, QStringLiteral("DATUM;BETRAG;"), [&](TvzkCSVHandler &) { ++lines; }));
    EXPECT_EQ(lines, 0);
    ASSERT_EQ(ui->messages.size(), 1);
    EXPECT_EQ(ui->messages.at(0).text, QStringLiteral("In der Datei\rkonto.csv\rfehlen die Spalten BETRAG"));

    QStringList texts;
    QList<int> numbers;
    // BETRAG is absent here too, but unlike in the first list no semicolon follows it, and the
    // call succeeds.
    EXPECT_TRUE(csv.ReadFile(name, true, QStringLiteral("DATUM;TEXT;BETRAG"), [&](TvzkCSVHandler &h) {
        texts.append(h.GetValue(QStringLiteral("TEXT")));
        numbers.append(h.LineNo);
    }));
    EXPECT_EQ(texts, (QStringList{QStringLiteral("Miete für März"), QString(), QStringLiteral("x")}));
    EXPECT_EQ(numbers, (QList<int>{2, 3, 4}));

    writeFile(dir.filePath(QStringLiteral("leer.csv")), QByteArray());
    EXPECT_FALSE(csv.ReadFile(dir.filePath(QStringLiteral("leer.csv")), true, QString(), {}));
    EXPECT_EQ(ui->messages.size(), 1) << "an empty file gives no message";
    EXPECT_FALSE(csv.ReadFile(dir.filePath(QStringLiteral("fehlt.csv")), false, QString(), {}));
}
