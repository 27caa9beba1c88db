// The workbook export read back: the sheet's cells hold numbers, dates and Booleans as such
// (native) or the texts the grid shows, in the order of the shown columns.

#include "FbGridView.h"
#include "FbWorkbookExport.h"
#include "support/GridViewTest.h"
#include "Patience.h"

#include <QHash>
#include <QHeaderView>
#include <QProcess>
#include <QTemporaryDir>
#include <QXmlStreamReader>

namespace {

// One cell of the sheet: its type attribute, value and number format.
struct Cell {
    // Empty when the cell has no type attribute, which in a workbook means a number; "s" is a
    // shared string and "b" a Boolean.
    QString type;
    QString value;
    QString format;
};

// A workbook is a zip archive, and "unzip -p" writes one entry of it to standard output. If the
// program cannot be started or the entry does not exist, the result is empty; the readers then
// find no elements and the expectations fail.
QByteArray Entry(const QString &file, const QString &entry)
{
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), file, entry});
    // The output is read only after the process has ended, as it could be incomplete before.
    unzip.waitForFinished(PatienceMs);
    return unzip.readAllStandardOutput();
}

// The cells of the first sheet by reference ("B2"), shared strings resolved, each with the
// number format of its style.
QHash<QString, Cell> ReadSheet(const QString &file)
{
    // The sheet refers to strings and styles by their position, so both lists are read before the
    // cells. Each "t" element counts as one string, which holds as long as no shared string is
    // split into several runs.
    QStringList strings;
    QXmlStreamReader shared(Entry(file, QStringLiteral("xl/sharedStrings.xml")));
    while (!shared.atEnd()) {
        if (shared.readNext() == QXmlStreamReader::StartElement && shared.name() == u"t")
            strings.append(shared.readElementText());
    }
    // Formats are listed here under their id only if the workbook defines them itself. A style
    // that uses a built-in id gets an empty format, but still takes its place in the list so that
    // later positions stay right.
    QHash<QString, QString> numberFormats;
    QStringList styleFormats;
    QXmlStreamReader styles(Entry(file, QStringLiteral("xl/styles.xml")));
    // "xf" elements also occur in other lists of the styles entry. A cell's style number counts
    // within cellXfs alone, so the others must not be appended.
    bool inCellXfs = false;
    while (!styles.atEnd()) {
        const auto token = styles.readNext();
        if (token == QXmlStreamReader::StartElement && styles.name() == u"numFmt")
            numberFormats.insert(styles.attributes().value(QStringLiteral("numFmtId")).toString(), styles.attributes().value(QStringLiteral("formatCode")).toString());
        else if (token == QXmlStreamReader::StartElement && styles.name() == u"cellXfs")
            inCellXfs = true;
        else if (token == QXmlStreamReader::EndElement && styles.name() == u"cellXfs")
            inCellXfs = false;
        else if (token == QXmlStreamReader::StartElement && inCellXfs && styles.name() == u"xf")
            styleFormats.append(numberFormats.value(styles.attributes().value(QStringLiteral("numFmtId")).toString()));
    }
    QHash<QString, Cell> cells;
    QXmlStreamReader sheet(Entry(file, QStringLiteral("xl/worksheets/sheet1.xml")));
    // The reference and the cell are kept from the start of a "c" element until its "v" element
    // arrives with the value.
    QString ref;
    Cell cell;
    while (!sheet.atEnd()) {
        const auto token = sheet.readNext();
        if (token == QXmlStreamReader::StartElement && sheet.name() == u"c") {
            ref = sheet.attributes().value(QStringLiteral("r")).toString();
            // A cell without a style attribute gives 0 here and so takes the first style.
            cell = Cell{sheet.attributes().value(QStringLiteral("t")).toString(), QString(),
                        styleFormats.value(sheet.attributes().value(QStringLiteral("s")).toInt())};
        } else if (token == QXmlStreamReader::StartElement && sheet.name() == u"v") {
            cell.value = sheet.readElementText();
            // For a shared string the value is its position in the list, so "0" stands for the
            // first string read above.
            if (cell.type == u"s")
                cell.value = strings.value(cell.value.toInt());
            // A cell is entered only when it has a value. One that is empty, even if formatted, is
            // missing from the result, which is why the tests can look for NULL with contains().
            cells.insert(ref, cell);
        }
    }
    return cells;
}

// Binds a grid to two records with one column each for number, text, amount, date, Boolean and J/N
// choice. On screen NAME, BETRAG, DATUM, AKTIV and AUSWAHL remain, which become columns A to E of
// the sheet; the titles are in row 1 and the records in rows 2 and 3.
class FbWorkbookExportTest : public GridViewTest {
protected:
    static void SetUpTestSuite()
    {
        TestDatabase::instance().execute({
            QStringLiteral("CREATE TABLE WB (ID INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(20) CHARACTER SET UTF8, "
                           "BETRAG NUMERIC(15,2), DATUM DATE, AKTIV BOOLEAN, AUSWAHL CHAR(1))"),
            QStringLiteral("INSERT INTO WB VALUES (1, 'Müller', 1234.5, '2024-03-05', TRUE, 'J')"),
            QStringLiteral("INSERT INTO WB VALUES (2, 'Şahin', -0.25, NULL, FALSE, 'N')"),
        });
    }
    void SetUp() override
    {
        ds.setSelectSql(QStringLiteral("SELECT ID, NAME, BETRAG, DATUM, AKTIV, AUSWAHL FROM WB ORDER BY ID"));
        ds.open();
        // This column differs from the others in two ways: its title has two lines, and its check
        // box setting makes a CHAR(1) with J or N count as a Boolean in the native export.
        FbColumnDesc auswahl;
        auswahl.fieldName = QStringLiteral("AUSWAHL");
        auswahl.caption = QStringLiteral("Aus;wahl");
        auswahl.checkBox = FbCheckBox::JaNein;
        QList<FbColumnDesc> columns;
        for (const char *name : {"ID", "NAME", "BETRAG", "DATUM", "AKTIV"}) {
            FbColumnDesc desc;
            desc.fieldName = QString::fromLatin1(name);
            columns.append(desc);
        }
        columns.append(auswahl);
        view.SetDataSource(&source, columns);
        // On screen: NAME first, ID hidden.
        view.horizontalHeader()->moveSection(1, 0);
        // Hiding goes by the column of the model, not by the place on screen, so 0 is still ID
        // although NAME now stands before it.
        view.setColumnHidden(0, true);
        file = folder.filePath(QStringLiteral("export.xlsx"));
    }

    FbGridView view;
    // The folder is deleted with the fixture, so each test writes its workbook into a new one.
    QTemporaryDir folder;
    QString file;
};

}  // namespace

TEST_F(FbWorkbookExportTest, NativeValuesAreNumbersDatesAndBooleans)
{
    ASSERT_TRUE(WriteGridWorkbook(file, view, true));
    const QHash<QString, Cell> cells = ReadSheet(file);

    // Titles in the order on screen, lines joined; the hidden column is left out.
    EXPECT_EQ(cells.value(QStringLiteral("A1")).value, QStringLiteral("NAME"));
    EXPECT_EQ(cells.value(QStringLiteral("B1")).value, QStringLiteral("BETRAG"));
    EXPECT_EQ(cells.value(QStringLiteral("E1")).value, QStringLiteral("Aus wahl"));
    // Six columns less the hidden ID end at E; a value in F1 would mean that the hidden column was
    // exported.
    EXPECT_FALSE(cells.contains(QStringLiteral("F1")));

    EXPECT_EQ(cells.value(QStringLiteral("A3")).value, QStringLiteral("Şahin"));
    const Cell amount = cells.value(QStringLiteral("B2"));
    // No type attribute means that the amount is stored as a number, not as text that looks like
    // one.
    EXPECT_EQ(amount.type, QString());
    EXPECT_DOUBLE_EQ(amount.value.toDouble(), 1234.5);
    EXPECT_EQ(amount.format, QStringLiteral("#,##0.00"));
    EXPECT_DOUBLE_EQ(cells.value(QStringLiteral("B3")).value.toDouble(), -0.25);

    const Cell date = cells.value(QStringLiteral("C2"));
    // 01.01.2024 is day 45292; 31 days of January, 29 of February and 4 of March make 45356.
    EXPECT_EQ(date.value.toDouble(), 45356.0);  // 05.03.2024 counted from 30.12.1899
    EXPECT_EQ(date.format, QStringLiteral("dd.mm.yyyy"));
    EXPECT_FALSE(cells.contains(QStringLiteral("C3")));  // NULL stays empty

    EXPECT_EQ(cells.value(QStringLiteral("D2")).type, QStringLiteral("b"));
    EXPECT_EQ(cells.value(QStringLiteral("D2")).value, QStringLiteral("1"));
    EXPECT_EQ(cells.value(QStringLiteral("D3")).value, QStringLiteral("0"));
    // AUSWAHL holds J and N in the database and arrives as 1 and 0 because of its check box
    // setting.
    EXPECT_EQ(cells.value(QStringLiteral("E2")).value, QStringLiteral("1"));
    EXPECT_EQ(cells.value(QStringLiteral("E3")).value, QStringLiteral("0"));
}

TEST_F(FbWorkbookExportTest, ShownTextsAreTheGermanTextsOfTheGrid)
{
    ASSERT_TRUE(WriteGridWorkbook(file, view, false));
    const QHash<QString, Cell> cells = ReadSheet(file);
    // The type shows that the amount is now text, with the grid's German separators and two
    // decimals: 1234.5 becomes "1.234,50".
    EXPECT_EQ(cells.value(QStringLiteral("B2")).type, QStringLiteral("s"));
    EXPECT_EQ(cells.value(QStringLiteral("B2")).value, QStringLiteral("1.234,50"));
    EXPECT_EQ(cells.value(QStringLiteral("B3")).value, QStringLiteral("-0,25"));
    EXPECT_EQ(cells.value(QStringLiteral("C2")).value, QStringLiteral("05.03.2024"));
    // As text the check box column keeps the letter from the database instead of 1 or 0.
    EXPECT_EQ(cells.value(QStringLiteral("E2")).value, QStringLiteral("J"));
    EXPECT_EQ(cells.value(QStringLiteral("E3")).value, QStringLiteral("N"));
}

// Days before 01.03.1900 are written as text: their serial numbers would be zero or
// negative, or read as other days by programs other than Excel.
TEST_F(FbWorkbookExportTest, EarlyDatesAreTexts)
{
    // The records lie on both sides of the border: 28.02.1900 is the last day written as text,
    // 01.03.1900 the first written as a number. DATE and TIMESTAMP are both covered, since the
    // second carries a time as well.
    TestDatabase::instance().execute({
        QStringLiteral("CREATE TABLE WBALT (ID INTEGER NOT NULL PRIMARY KEY, DATUM DATE, ZEIT TIMESTAMP)"),
        QStringLiteral("INSERT INTO WBALT VALUES (1, '1899-12-30', '1899-12-31 08:00:00')"),
        QStringLiteral("INSERT INTO WBALT VALUES (2, '1900-02-28', '1900-01-01 12:00:00')"),
        QStringLiteral("INSERT INTO WBALT VALUES (3, '1900-03-01', '1900-03-01 06:00:00')"),
        QStringLiteral("INSERT INTO WBALT VALUES (4, '0001-01-01', '1800-07-14 23:59:59')"),
    });
    FbDataSet alt(transaction);
    alt.setSelectSql(QStringLiteral("SELECT ID, DATUM, ZEIT FROM WBALT ORDER BY ID"));
    alt.open();
    FbDataSource altSource(&alt);
    FbGridView grid;
    grid.SetDataSource(&altSource);
    ASSERT_TRUE(WriteGridWorkbook(file, grid, true));
    const QHash<QString, Cell> cells = ReadSheet(file);
    // Reference, type and value expected of a cell; an empty type stands for a number. C4 is 61
    // days and 6 of 24 hours, hence 61.25.
    struct Fall { const char *ref, *type, *value; };
    const Fall faelle[] = {
        {"B2", "s", "30.12.1899"}, {"C2", "s", "31.12.1899 08:00:00"},
        {"B3", "s", "28.02.1900"}, {"C3", "s", "01.01.1900 12:00:00"},
        {"B4", "", "61"},          {"C4", "", "61.25"},  // Excel's serial numbers of 01.03.1900
        {"B5", "s", "01.01.0001"}, {"C5", "s", "14.07.1800 23:59:59"},
    };
    for (const Fall &f : faelle) {
        const Cell cell = cells.value(QString::fromLatin1(f.ref));
        EXPECT_EQ(cell.type, QString::fromLatin1(f.type)) << f.ref;
        // Numbers are compared as the text found in the sheet, so "61" must be written without
        // decimals.
        EXPECT_EQ(cell.value, QString::fromLatin1(f.value)) << f.ref;
    }
}

// The data set is opened but not read to its end, so the export has to fetch the rest itself. With
// the title in row 1, record 250 lands in A251, which would be missing if only the records read so
// far were written.
TEST_F(FbWorkbookExportTest, FetchesTheWholeDataSetFirst)
{
    TestDatabase::instance().execute({
        QStringLiteral("CREATE TABLE WBMANY (ID INTEGER NOT NULL PRIMARY KEY)"),
        QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN "
                       "WHILE (I <= 250) DO BEGIN INSERT INTO WBMANY VALUES (:I); I = I + 1; END END"),
    });
    FbDataSet many(transaction);
    many.setSelectSql(QStringLiteral("SELECT ID FROM WBMANY ORDER BY ID"));
    many.open();
    FbDataSource manySource(&many);
    FbGridView grid;
    grid.SetDataSource(&manySource);
    ASSERT_TRUE(WriteGridWorkbook(file, grid, true));
    const QHash<QString, Cell> cells = ReadSheet(file);
    EXPECT_EQ(cells.value(QStringLiteral("A251")).value, QStringLiteral("250"));
}

// A cell holds at most 32,767 characters; a longer text is cut there with a note, not dropped.
TEST_F(FbWorkbookExportTest, LongTextIsCutWithANote)
{
    // The text is 40,000 times "ä", which takes two bytes in UTF-8, so a limit counted in bytes
    // would cut at another place. It is built as a BLOB because a VARCHAR cannot hold that much.
    TestDatabase::instance().execute({
        QStringLiteral("CREATE TABLE WBLANG (ID INTEGER NOT NULL PRIMARY KEY, TEXT BLOB SUB_TYPE TEXT CHARACTER SET UTF8)"),
        QStringLiteral("INSERT INTO WBLANG VALUES (1, RPAD(CAST('' AS BLOB SUB_TYPE TEXT CHARACTER SET UTF8), 40000, 'ä'))"),
    });
    FbDataSet lang(transaction);
    lang.setSelectSql(QStringLiteral("SELECT TEXT FROM WBLANG"));
    lang.open();
    FbDataSource langSource(&lang);
    FbGridView grid;
    grid.SetDataSource(&langSource);
    // The cut applies to both kinds of export. The second round writes to the same path, so an
    // existing workbook has to be replaced.
    for (const bool native : {true, false}) {
        ASSERT_TRUE(WriteGridWorkbook(file, grid, native));
        EXPECT_EQ(ReadSheet(file).value(QStringLiteral("A2")).value, QString(32767, u'ä')) << native;
        // The note is a cell comment, which the workbook keeps in an entry apart from the sheet;
        // it names the full length and the limit.
        const QString comments = QString::fromUtf8(Entry(file, QStringLiteral("xl/comments1.xml")));
        EXPECT_TRUE(comments.contains(QStringLiteral("Der Text ist 40.000 Zeichen lang, eine Zelle fasst 32.767"))) << native;
    }
}
