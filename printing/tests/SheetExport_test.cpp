/*
 * Checks the export of grid sheets to CSV and to xlsx workbooks, and the cell grid behind them.
 * The export tests fill TvzkBlattObject sheets cell by cell, write them into a temporary folder
 * and compare the bytes for CSV, or unpack the workbook and read its XML. For a workbook the cell
 * type given to SetCell decides whether a text comes out as text, as a number or not at all. The
 * StringGridTest group works on the grid alone: bounds, types taken from a column, read-only flags
 * and display texts.
 */
#include "SheetExport.h"

#include "Exceptions.h"
#include "QtPrinters.h"
#include "ScopedHeadless.h"
#include "TestApplication.h"
#include "ZipArchive.h"
#include "vz7_StringGrid.h"

#include <QFile>
#include <QHash>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

namespace {

const auto *const sheetExportApplication = ::testing::AddGlobalTestEnvironment(new TestApplication::Environment);

QByteArray FileBytes(const QString &fileName)
{
    // A file that cannot be opened gives "(fehlt)", which differs from an empty file in a
    // comparison; read as XML it is an error that ends the loops in ReadSheet at once.
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(fehlt)");
}

class SheetExportTest : public ::testing::Test {
protected:
    // The cells of worksheet Number of a workbook by reference ("B4"): the text of a string
    // cell, the value of a number cell.
    QHash<QString, QString> ReadSheet(const QString &workbook, int number)
    {
        // The unpacked folder stays until the test ends, and LongTextsAreCutWithANote reads a
        // further part from it after calling ReadSheet.
        const QString unpacked = folder.filePath(QStringLiteral("entpackt"));
        ZipArchive(workbook).extractAll(unpacked);
        // Workbooks keep texts in a shared table and cells refer to them by index from 0, so the
        // order of this list matters and each entry must add exactly one text.
        QStringList strings;
        QXmlStreamReader shared(FileBytes(unpacked + QStringLiteral("/xl/sharedStrings.xml")));
        while (!shared.atEnd())
            if (shared.readNext() == QXmlStreamReader::StartElement && shared.name() == u"t")
                strings << shared.readElementText();
        QHash<QString, QString> cells;
        QXmlStreamReader sheet(FileBytes(unpacked + QStringLiteral("/xl/worksheets/sheet%1.xml").arg(number)));
        // Both carry over from a cell element to the value element inside it. For a cell B4 of
        // type s with the value 3, ref is B4, text is true and the result is the fourth shared
        // string.
        QString ref;
        bool text = false;
        while (!sheet.atEnd()) {
            sheet.readNext();
            if (!sheet.isStartElement())
                continue;
            if (sheet.name() == u"c") {
                ref = sheet.attributes().value(QStringLiteral("r")).toString();
                text = sheet.attributes().value(QStringLiteral("t")) == u"s";
            } else if (sheet.name() == u"v") {
                const QString value = sheet.readElementText();
                // A cell without a value element does not get here, so it is missing from the
                // result. An index outside the table gives an empty string.
                cells.insert(ref, text ? strings.value(value.toInt()) : value);
            }
        }
        return cells;
    }

    ScopedHeadless ui;
    QTemporaryDir folder;
};

TEST_F(SheetExportTest, CsvQuotesEveryTextAndReplacesQuotesInside)
{
    // The constructor takes rows before columns, while SetCell takes the column before the row.
    TvzkBlattObject sheet(QStringLiteral("Kinder"), QStringLiteral("Kinderliste"), 2, 2);
    sheet.SetCell(0, 0, ctTextLinks, 0, QStringLiteral("Name"));
    sheet.SetCell(1, 0, ctTextLinks, 0, QStringLiteral("Betrag"));
    sheet.SetCell(0, 1, ctTextLinks, 0, QStringLiteral("Mo \"Moni\" Müller"));
    sheet.SetCell(1, 1, ctBetrag, 0, QStringLiteral("1.234,50 €"));
    const QString file = folder.filePath(QStringLiteral("Liste.csv"));
    WriteSheetsCSV({&sheet}, file);
    // The file is in Windows-1252, one byte per character: FC is ü and 80 is €. A quote inside a
    // text becomes the marker, so the only quotes left are those around the fields; the amount
    // keeps its printed form.
    QByteArray expected = "\"Name\";\"Betrag\"\r\n\"Mo _vzk_csvErsatz_Quote_Moni_vzk_csvErsatz_Quote_ M\xFCller\";"
                          "\"1.234,50 \x80\"\r\n";
    EXPECT_EQ(FileBytes(file), expected);
}

TEST_F(SheetExportTest, SeveralSheetsGoToNumberedFiles)
{
    TvzkBlattObject first(QStringLiteral("a"), QStringLiteral("A"), 1, 1);
    TvzkBlattObject second(QStringLiteral("b"), QStringLiteral("B"), 1, 1);
    first.SetCell(0, 0, ctTextLinks, 0, QStringLiteral("eins"));
    second.SetCell(0, 0, ctTextLinks, 0, QStringLiteral("zwei"));
    // With more than one sheet the files get a two-digit number from 00 before the extension, and
    // no file has the plain name.
    WriteSheetsCSV({&first, &second}, folder.filePath(QStringLiteral("Liste.csv")));
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("Liste.csv"))));
    EXPECT_EQ(FileBytes(folder.filePath(QStringLiteral("Liste_00.csv"))), QByteArray("\"eins\"\r\n"));
    EXPECT_EQ(FileBytes(folder.filePath(QStringLiteral("Liste_01.csv"))), QByteArray("\"zwei\"\r\n"));
}

TEST_F(SheetExportTest, WorkbookHasTheTitleInRowTwoAndTheCellsByTypeFromRowFour)
{
    TvzkBlattObject sheet(QStringLiteral("Beitraege"), QStringLiteral("Beiträge 2026"), 2, 4);
    sheet.SetCell(0, 0, ctTextLinks, 0, QStringLiteral("Name"));
    sheet.SetCell(1, 0, ctBetrag, 0, QStringLiteral("1.234,56"));
    // A zero in a cell of this type is left out, so C4 is missing below, and so is C5 for the zero
    // further down; the zero in the text cell A5 stays.
    sheet.SetCell(2, 0, ctBetragLeer, 0, QStringLiteral("0,00"));
    sheet.SetCell(3, 0, ctZahl, 0, QStringLiteral("12"));
    sheet.SetCell(0, 1, ctTextRechts, 0, QStringLiteral("0"));
    sheet.SetCell(1, 1, ctBetragLeer, 0, QStringLiteral("2,5"));
    sheet.SetCell(2, 1, ctZahlLeer, 0, QStringLiteral("0"));
    sheet.SetCell(3, 1, ctZahl, 0, QStringLiteral("kein"));
    TvzkBlattObject second(QStringLiteral("Zwei"), QStringLiteral("Zweites Blatt"), 1, 1);
    const QString file = folder.filePath(QStringLiteral("Liste.xlsx"));
    WriteSheetsWorkbook({&sheet, &second}, file);

    const QHash<QString, QString> cells = ReadSheet(file, 1);
    // Grid row 0 lands in sheet row 4. The whole hash is compared, so an additional value
    // elsewhere on the sheet would fail the test.
    const QHash<QString, QString> expected = {
        {"A2", "Beiträge 2026"}, {"A4", "Name"}, {"B4", "1234.56"}, {"D4", "12"},
        {"A5", "0"},             {"B5", "2.5"},  {"D5", "kein"},
    };
    EXPECT_EQ(cells, expected);
    EXPECT_EQ(ReadSheet(file, 2).value(QStringLiteral("A2")), QStringLiteral("Zweites Blatt"));
}

TEST_F(SheetExportTest, NumberCellsReadAmountsAsPrintedAndKeepOtherTextsAsText)
{
    struct Case {
        quint8 type;
        QString text;
        QString cell;  // a number as written, a text as it is; empty: nothing written
    };
    // Points are read as thousands separators and the comma as the decimal mark; blanks and a
    // currency after the amount are dropped, and amounts are rounded to four decimals, 12,34567 to
    // 12.3457. An empty text is 0, except for ctBetragLeer, where empty and zero both write
    // nothing. What does not read as a printed amount, such as a date or 1e5, stays a text.
    const QList<Case> cases = {
        {ctBetrag, "1.234,50 €", "1234.5"},  {ctBetrag, "1.000", "1000"},       {ctBetrag, "-12,5", "-12.5"},
        {ctBetrag, "", "0"},                 {ctBetrag, "1 234,50 EUR", "1234.5"}, {ctBetrag, "12,34567", "12.3457"},
        {ctBetrag, "1.234.567,8", "1234567.8"}, {ctBetragLeer, "", ""},       {ctBetragLeer, "0,00 €", ""},
        {ctZahl, "1.000", "1000"},           {ctZahl, "-12", "-12"},            {ctZahl, "", "0"},
        {ctZahl, "2.500 €", "2500"},         {ctZahlLeer, "0", ""},             {ctZahlLeer, "1.000", "1000"},
        {ctBetrag, "offen", "offen"},        {ctBetrag, "01.02.2027", "01.02.2027"}, {ctBetrag, "1.5", "1.5"},
        {ctZahl, "kein", "kein"},            {ctZahlLeer, "n. v.", "n. v."},    {ctBetrag, "€", "€"},
        {ctBetrag, "1e5", "1e5"},
    };
    TvzkBlattObject sheet(QStringLiteral("Zahlen"), QStringLiteral("Zahlen"), int(cases.size()), 1);
    for (int row = 0; row < cases.size(); ++row)
        sheet.SetCell(0, row, cases.at(row).type, 0, cases.at(row).text);
    const QString file = folder.filePath(QStringLiteral("Zahlen.xlsx"));
    WriteSheetsWorkbook({&sheet}, file);
    const QHash<QString, QString> cells = ReadSheet(file, 1);
    for (int row = 0; row < cases.size(); ++row) {
        SCOPED_TRACE(cases.at(row).text.toStdString());
        // An absent cell reads as an empty string, which matches the cases where nothing is
        // written. Case 0 is in A4.
        EXPECT_EQ(cells.value(QStringLiteral("A%1").arg(row + 4)), cases.at(row).cell);
    }
}

// A cell holds at most 32,767 characters: a longer text, also in a number column, is cut there
// with a note instead of leaving the cell empty.
TEST_F(SheetExportTest, LongTextsAreCutWithANote)
{
    struct Case {
        quint8 type;
        QString text;
        QString cell;
        bool note;
    };
    // Exactly the limit: this text passes whole and without a note, while one character more,
    // 32768, is already cut.
    const QString cut(32767, u'ä');
    const QList<Case> cases = {
        {ctTextLinks, cut, cut, false},
        {ctTextLinks, QString(40000, u'ä'), cut, true},
        {ctBetrag, QString(32768, u'ä'), cut, true},
    };
    TvzkBlattObject sheet(QStringLiteral("Lang"), QStringLiteral("Lang"), int(cases.size()), 1);
    for (int row = 0; row < cases.size(); ++row)
        sheet.SetCell(0, row, cases.at(row).type, 0, cases.at(row).text);
    const QString file = folder.filePath(QStringLiteral("Lang.xlsx"));
    WriteSheetsWorkbook({&sheet}, file);
    const QHash<QString, QString> cells = ReadSheet(file, 1);
    // Needs the ReadSheet call above, which unpacks the workbook into this folder.
    const QString notes = QString::fromUtf8(FileBytes(folder.filePath(QStringLiteral("entpackt/xl/comments1.xml"))));
    for (int row = 0; row < cases.size(); ++row) {
        SCOPED_TRACE(row);
        const QString ref = QStringLiteral("A%1").arg(row + 4);
        EXPECT_EQ(cells.value(ref), cases.at(row).cell);
        // The notes name their cell, so A5 and A6 must appear here and A4 must not.
        EXPECT_EQ(notes.contains(QStringLiteral("ref=\"%1\"").arg(ref)), cases.at(row).note);
    }
    EXPECT_TRUE(notes.contains(QStringLiteral("Der Text ist 40.000 Zeichen lang, eine Zelle fasst 32.767")));
}

TEST_F(SheetExportTest, NoSheetWritesNothing)
{
    // An empty list is no error, and no file is created, not even one without content.
    WriteSheetsWorkbook({}, folder.filePath(QStringLiteral("leer.xlsx")));
    WriteSheetsCSV({}, folder.filePath(QStringLiteral("leer.csv")));
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files).isEmpty());
}

TEST(StringGridTest, CellObjectsOutsideTheGridAreRefusedOrIgnored)
{
    ScopedHeadless ui;
    // Two rows and three columns: the valid columns are 0 to 2, the valid rows 0 to 1.
    TvzkBlattObject sheet(QStringLiteral("a"), QStringLiteral("A"), 2, 3);
    // SetCell answers a position outside with a null pointer and GetCellText with an empty string,
    // whereas GetCellObj throws.
    EXPECT_EQ(sheet.SetCell(3, 0, ctTextLinks, 0, QStringLiteral("x")), nullptr);
    EXPECT_EQ(sheet.GetCellText(0, 2), QString());
    // Caught by hand because the message is checked as well as the type; without an exception
    // ADD_FAILURE marks the test as failed.
    try {
        sheet.Grid.GetCellObj(3, 0);
        ADD_FAILURE() << "no error for a column outside";
    } catch (const EInternalError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("GetCellObj aCol außerhalb des Bereichs")));
    }
    EXPECT_THROW(sheet.Grid.GetCellObj(0, 2), EInternalError);
    // Returns the object kept in the grid, not a copy, so changes through this pointer reach the
    // cell. The next test sets column and row flags that way.
    TvzkStringGridCellObj *cell = sheet.SetCell(2, 1, ctBetrag, 7, QStringLiteral("5"));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(sheet.Grid.GetCellObj(2, 1), cell);
    EXPECT_EQ(cell->Attribut, 7);
    // Leaves a grid of one empty cell, not of zero rows and columns.
    sheet.Grid.ClearGrid();
    EXPECT_EQ(sheet.ColCount(), 1);
    EXPECT_EQ(sheet.RowCount(), 1);
    EXPECT_EQ(sheet.GetCellText(0, 0), QString());
}

TEST(StringGridTest, TypeAndReadOnlyComeFromTheCellItsColumnOrItsRow)
{
    TvzkBlattObject sheet(QStringLiteral("a"), QStringLiteral("A"), 3, 3);
    TvzkStringGridX &grid = sheet.Grid;
    // ColType set on the cell in row 0 holds for cells of its column that have no type of their
    // own. Cell (1, 2) gets only a text and so takes ctBetrag; column 2 has no such type, and its
    // cell falls back to ctTextLinks.
    sheet.SetCell(1, 0, ctTextLinks, 0, QStringLiteral("Kopf"))->ColType = ctBetrag;
    grid.SetCells(1, 2, QStringLiteral("1234,5"));
    EXPECT_EQ(grid.CellType(1, 2), ctBetrag) << "the column's type";
    EXPECT_EQ(grid.CellType(2, 2), ctTextLinks);
    sheet.SetCell(1, 1, ctZahlLeer, 0, QStringLiteral("0"));
    EXPECT_EQ(grid.CellType(1, 1), ctZahlLeer) << "the cell's own type";

    EXPECT_FALSE(grid.CellReadOnly(2, 2));
    // RowReadOnly sits on the cell in column 0 and covers its row, here (2, 2); ColReadOnly sits
    // on the cell in row 0 and covers its column, here (2, 1).
    sheet.SetCell(0, 2, ctTextLinks, 0, QString())->RowReadOnly = true;
    EXPECT_TRUE(grid.CellReadOnly(2, 2));
    EXPECT_EQ(grid.CellColor(2, 2), grid.ReadOnlyColor);
    sheet.SetCell(2, 0, ctTextLinks, 0, QString())->ColReadOnly = true;
    EXPECT_TRUE(grid.CellReadOnly(2, 1));
    // Neither row 1 nor column 1 is locked, so this cell stays editable until the flag for the
    // whole grid is set.
    EXPECT_FALSE(grid.CellReadOnly(1, 1));
    grid.GridReadOnly = true;
    EXPECT_TRUE(grid.CellReadOnly(1, 1));
}

TEST(StringGridTest, CellTextsAreShownByType)
{
    struct Case {
        QString text;
        quint8 type;
        QString shown;
        Qt::Alignment alignment;
    };
    // Amounts are shown with two decimals and thousands points, 1234,5 as 1.234,50, and an amount
    // already in that form stays the same. The Leer types show a zero as nothing.
    const QList<Case> cases = {
        {"1234,5", ctBetrag, "1.234,50", Qt::AlignRight},  {"0", ctBetragLeer, "", Qt::AlignRight},
        {"1.234,56", ctBetragLeer, "1.234,56", Qt::AlignRight}, {"42", ctZahl, "42", Qt::AlignRight},
        {"0", ctZahlLeer, "", Qt::AlignRight},             {"Mitte", ctTextZentriert, "Mitte", Qt::AlignHCenter},
        {"rechts", ctTextRechts, "rechts", Qt::AlignRight}, {"links", ctTextLinks, "links", Qt::AlignLeft},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(TvzkStringGridX::FormatCellText(c.text, c.type), c.shown);
        EXPECT_EQ(TvzkStringGridX::CellAlignment(c.type), c.alignment);
    }
}

}  // namespace
