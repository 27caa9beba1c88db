// The address data modules around export and bank data: the comma and semicolon formats read
// back, GUIDs for rows without one, and the BIC check with its question.

#include "support/AdressTest.h"

#include "TextFile.h"
#include "dm_BIC.h"
#include "dm_CSVTools.h"
#include "dm_Postausgang3x.h"
#include "qj_Tools.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// Runs the CSV, GUID and BIC functions on the address book that AdressTest sets up and compares
// files, committed rows and messages with fixed expectations. The export tests open a dataset on
// the CSV module's transaction, have it written into the temporary folder and read the file back
// through Zeilen, the comma format also through LiesCSVZeile. The BIC tests need a bank-code file,
// which their fixture writes before handing its path over. Test data is committed before a module
// is called. The constant is there for its side effect: the environment is registered before the
// tests start.
const auto *const dmAdrExportApplication = ::testing::AddGlobalTestEnvironment(new TestApplication::Environment);

// RFC 4180 reader: quoted values, doubled quotes inside them, comma separated.
QStringList LiesCSVZeile(const QString &Zeile)
{
    QStringList werte;
    QString wert;
    bool inQuotes = false;
    for (int i = 0; i < Zeile.size(); ++i) {
        const QChar c = Zeile[i];
        if (inQuotes) {
            // A doubled quote has to be recognised before a closing one. In "O'Brien ""Pat""" the
            // three quotes at the end give one literal quote from the first two, and the third
            // closes the value.
            if (c == u'"' && i + 1 < Zeile.size() && Zeile[i + 1] == u'"') {
                wert += u'"';
                ++i;
            } else if (c == u'"') {
                inQuotes = false;
            } else {
                wert += c;
            }
        } else if (c == u'"') {
            inQuotes = true;
        } else if (c == u',') {
            werte << wert;
            wert.clear();
        } else {
            wert += c;
        }
    }
    // No comma follows the last value, so it is added here; an empty line therefore gives one
    // empty value, not an empty list.
    werte << wert;
    return werte;
}

QStringList Zeilen(const QString &Datei)
{
    TextFile::Content content;
    // EXPECT rather than ASSERT, because ASSERT can only be used in functions returning void;
    // after a failed read the test still runs on.
    EXPECT_TRUE(TextFile::read(Datei, content));
    // Line breaks at the end of the file must not count as rows. Empty lines between rows stay and
    // would show up in the comparisons.
    while (!content.lines.isEmpty() && content.lines.last().isEmpty())
        content.lines.removeLast();
    return content.lines;
}

class AdrExportModule : public AdressTest {
protected:
    // The datasets of the tests run in the same transaction as the module that reads them.
    FbTransaction &Tr() { return dmCSVTools().tr; }
};

TEST_F(AdrExportModule, CommaFormatReadsBackWithQuotesAndUmlauts)
{
    FbDataSet dt(Tr());
    dt.setSelectSql(QStringLiteral("SELECT ID FROM QJ_ADR WHERE ID IN (101, 106) ORDER BY ID"));
    dt.open();
    dt.fetchAll();
    const QString datei = Folder.filePath(QStringLiteral("adressen.csv"));
    // The result counts addresses without the header, so 2 here goes with three lines in the file.
    EXPECT_EQ(dmCSVTools().WriteAddressCSV(dt, datei, 2, true), 2);
    const QStringList zeilen = Zeilen(datei);
    ASSERT_EQ(zeilen.size(), 3);
    EXPECT_EQ(LiesCSVZeile(zeilen[0]), TdmCSVTools::AdressSpalten());
    const QStringList anna = LiesCSVZeile(zeilen[1]);
    // The short name "Müller, Anna" contains the separator; if it were written without quotes, it
    // would split in two and this count would fail.
    ASSERT_EQ(anna.size(), 14);
    EXPECT_EQ(anna[0], u"101");
    EXPECT_EQ(anna[1], u"Müller, Anna");
    EXPECT_EQ(anna[9], u"0171 5550123");
    const QStringList pat = LiesCSVZeile(zeilen[2]);
    ASSERT_EQ(pat.size(), 14);
    EXPECT_EQ(pat[1], u"O'Brien \"Pat\"");
}

TEST_F(AdrExportModule, SemicolonFormatBlanksSemicolonsAndEndsEveryValueWithOne)
{
    // This format has no quoting, so a semicolon left in the town would look like a fourth column;
    // a space is expected in its place.
    ExecuteCommitted(QStringLiteral("UPDATE QJ_ADR SET ORT='Vor;Ort' WHERE ID=102"));
    FbDataSet dt(Tr());
    dt.setSelectSql(QStringLiteral("SELECT ID, KURZ, ORT FROM QJ_ADR WHERE ID=102"));
    dt.open();
    const QString datei = Folder.filePath(QStringLiteral("adressen.txt"));
    EXPECT_EQ(dmCSVTools().WriteDataSetCSV(dt, datei, 1, true), 1);
    EXPECT_EQ(Zeilen(datei), (QStringList{QStringLiteral("ID;KURZ;ORT;"), QStringLiteral("102;Papier & Co;Vor Ort;")}));
}

TEST_F(AdrExportModule, MissingGUIDsAreAssignedAndExistingOnesKept)
{
    // The value does not look like a GUID on purpose: whatever is already stored must survive,
    // whatever its form.
    ExecuteCommitted(QStringLiteral("UPDATE QJ_ADR SET GUID='fest' WHERE ID=101"));
    dmPostausgang3x().AssignMissingGUIDs(QStringLiteral("QJ_ADR"));
    EXPECT_EQ(Committed(QStringLiteral("SELECT COUNT(*) FROM QJ_ADR WHERE GUID IS NULL")).toInt(), 0);
    EXPECT_EQ(Committed(QStringLiteral("SELECT GUID FROM QJ_ADR WHERE ID=101")).toString(), u"fest");
    const QString neu = Committed(QStringLiteral("SELECT GUID FROM QJ_ADR WHERE ID=102")).toString();
    // 32 hexadecimal digits, 4 dashes and 2 braces make 38 characters.
    EXPECT_EQ(neu.size(), 38);
    EXPECT_TRUE(neu.startsWith(u'{') && neu.endsWith(u'}'));
}

class BICCheck : public AdressTest {
protected:
    void SetUp() override
    {
        AdressTest::SetUp();
        // One record of the central bank's bank-code file with its BIC at column 140.
        const QString record = QStringLiteral("10070000") + u'1' + QStringLiteral("Deutsche Bank").leftJustified(58)
                               + QStringLiteral("10883") + QStringLiteral("Berlin").leftJustified(35)
                               + QStringLiteral("Deutsche Bank Berlin").leftJustified(27) + QStringLiteral("10000")
                               + QStringLiteral("DEUTDEBBXXX") + QStringLiteral("\r\n");
        const QString datei = Folder.filePath(QStringLiteral("blz_test.txt"));
        QFile file(datei);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Latin-1 writes one byte per character, which keeps the columns fixed: 8+1+58+5+35+27+5 =
        // 139 characters stand before the BIC.
        file.write(record.toLatin1());
        // Closing writes out the buffer, so the record is complete on disk before the path is set.
        file.close();
        SetBLZDatei(datei);
    }
    void TearDown() override
    {
        SetBLZDatei(QString());
        AdressTest::TearDown();
    }
};

TEST_F(BICCheck, KnownBICsPassUnknownOnesAreAskedAndStoredOnYes)
{
    const QString iban = QStringLiteral("DE89370400440532013000");
    // An empty BIC passes without a question.
    EXPECT_TRUE(dmBIC().CheckAndRecordBIC(QString(), iban));
    EXPECT_TRUE(dmBIC().CheckAndRecordBIC(QStringLiteral("DEUTDEBBXXX"), iban));
    EXPECT_TRUE(Meldungen().isEmpty());

    // The answer must be queued before the call, because the question is asked and answered inside
    // it.
    ui->queueAnswer(UserInteraction::Button::No);
    EXPECT_FALSE(dmBIC().CheckAndRecordBIC(QStringLiteral("ABCDDEFF"), iban));
    EXPECT_EQ(Meldungen().last(), u"Der BIC ABCDDEFF ist unbekannt. Wollen Sie diesen BIC anlegen?");
    EXPECT_EQ(Committed(QStringLiteral("SELECT COUNT(*) FROM QJ_BIC WHERE BIC='ABCDDEFF'")).toInt(), 0);

    ui->queueAnswer(UserInteraction::Button::Yes);
    EXPECT_TRUE(dmBIC().CheckAndRecordBIC(QStringLiteral("ABCDDEFF"), iban));
    // After "Yes" the BIC itself also serves as the short name of the new row.
    EXPECT_EQ(Committed(QStringLiteral("SELECT KURZ FROM QJ_BIC WHERE BIC='ABCDDEFF'")).toString(), u"ABCDDEFF");
    const int gefragt = Meldungen().size();
    // The row just stored makes the BIC known, so the message count stays as it was.
    EXPECT_TRUE(dmBIC().CheckAndRecordBIC(QStringLiteral("ABCDDEFF"), iban));
    EXPECT_EQ(Meldungen().size(), gefragt);

    EXPECT_FALSE(dmBIC().CheckAndRecordBIC(QStringLiteral("ABC"), iban));
    EXPECT_EQ(Meldungen().size(), gefragt + 1);
}

}  // namespace
