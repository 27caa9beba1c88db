// The protocol page of a BSA run, drawn as the run print draws it (the printing layer's title
// bar installed) and read back from the recorded page, line by line: the head lines, who paid,
// and the items ordered by personal account and child.

#include "InstallLaufDruck.h"
#include "InstalledDatabaseTest.h"
#include "ReportWriter.h"
#include "TestApplication.h"
#include "dm_BSALauf.h"

#include <QMap>

namespace {

const auto *const bsaApplication = ::testing::AddGlobalTestEnvironment(new TestApplication::Environment);

// Run 7 of March 2024 with a total of 1.234,50: fee kind "K35" for Mia (personal account
// "4711", 1.000,00) and Ben (no personal account, 234,50).
class BSALaufProtokoll : public InstalledDatabaseTest {
protected:
    void SetUp() override
    {
        InstalledDatabaseTest::SetUp();
        InstallLaufDruck();
        Execute({"INSERT INTO QJ_ADR (ID, ART, KURZ) VALUES (911, 'Z', 'Jugendamt')",
                 "INSERT INTO QJ_ELTERN (ID, KURZ) VALUES (1, 'Familie Berg')",
                 "INSERT INTO QJ_KIND (ID, ELT_ID, KURZ, BVAKTENZ) VALUES (1, 1, 'Berg, Mia', '4711')",
                 "INSERT INTO QJ_KIND (ID, ELT_ID, KURZ) VALUES (2, 1, 'Adam, Ben')",
                 "INSERT INTO QJ_BEITRAG (ID, BETREUUNG, ART) VALUES (901, 'K', 'K35')",
                 "INSERT INTO QJ_BEITAB (ID, BEITRAG_ID, BEITRAG) VALUES (901, 901, 1000)",
                 "INSERT INTO QJ_BEILIS (ID, ELT_ID, KIND_ID, DATUM, BEITAB_ID) VALUES (100, 1, 1, '2024-03-01', 901)",
                 "INSERT INTO QJ_BEILIS (ID, ELT_ID, KIND_ID, DATUM, BEITAB_ID) VALUES (101, 1, 2, '2024-03-01', 901)",
                 "INSERT INTO QJ_BEILISX (ID, BEILIS_ID, ZAHLER_ID, KIND_ID, ELT_ID, POSART, SOLL, DATUM) "
                 "VALUES (1001, 100, 911, 1, 1, 'B', 1000, '2024-03-01')",
                 "INSERT INTO QJ_BEILISX (ID, BEILIS_ID, ZAHLER_ID, KIND_ID, ELT_ID, POSART, SOLL, DATUM) "
                 "VALUES (1002, 101, 911, 2, 1, 'B', 234.5, '2024-03-01')",
                 "INSERT INTO QJ_DTA (ID, BEZ, BELEGNUM, BELEGDAT, DTAART, VON, SUMME) "
                 "VALUES (7, 'BSA Jugendamt März', 'B-17', '2024-03-20', 'J', '2024-03-05', 1234.5)",
                 "INSERT INTO QJ_DTAX (ID, DTA_ID, ZAHLER_ID, BEILISX_ID, BETRAG, DATUM, POSART) "
                 "VALUES (1, 7, 911, 1001, 1000, '2024-03-01', 'B')",
                 "INSERT INTO QJ_DTAX (ID, DTA_ID, ZAHLER_ID, BEILISX_ID, BETRAG, DATUM, POSART) "
                 "VALUES (2, 7, 911, 1002, 234.5, '2024-03-01', 'B')"});
    }
    // The page's non-empty texts, a line per height on the page, left to right joined by "|".
    static QStringList Zeilen(int DtaID)
    {
        ReportWriter report;
        report.OnPrint = [DtaID](ReportWriter &Report) { dmBSALauf().DruckeProtokoll(DtaID, Report); };
        report.Execute();
        EXPECT_EQ(report.Document().PageCount(), 1);
        QMap<double, QMap<double, QString>> zeilen;
        for (const ReportItem &item : report.Document().Pages.value(0).Items)
            if (item.kind == ReportItem::Kind::Text && !item.Text.trimmed().isEmpty())
                zeilen[item.Rect.top()][item.Rect.left()] = item.Text;
        QStringList texte;
        for (const auto &zeile : zeilen)
            texte << zeile.values().join(u'|');
        return texte;
    }
};

TEST_F(BSALaufProtokoll, HeadAndItemsOfAYouthWelfareOfficeRun)
{
    EXPECT_EQ(Zeilen(7), QStringList({"BSA Jugendamt März", "Belegnummer:|B-17", "Belegdatum:|20.03.2024",
                                      "Zahlungseingang|BSA - Jugendamt", "Monat:|03/2024", "Summe:|1.234,50",
                                      "Kind|Monat|Beitragsart|Betrag", "1| - Adam, Ben|03/2024|K35|234,50",
                                      "2|4711 - Berg, Mia|03/2024|K35|1.000,00"}));
}

// Receipts from the parents say so; a run of any other kind has no such line; a run without
// items prints its head and the table header only.
TEST_F(BSALaufProtokoll, WhoPaidAndARunWithoutItems)
{
    Execute({"DELETE FROM QJ_DTAX", "UPDATE QJ_DTA SET DTAART='E'"});
    EXPECT_EQ(Zeilen(7), QStringList({"BSA Jugendamt März", "Belegnummer:|B-17", "Belegdatum:|20.03.2024",
                                      "Zahlungseingang|BSA - Eltern", "Monat:|03/2024", "Summe:|1.234,50",
                                      "Kind|Monat|Beitragsart|Betrag"}));
    Execute({"UPDATE QJ_DTA SET DTAART='L'"});
    EXPECT_FALSE(Zeilen(7).join(u'\n').contains(QStringLiteral("Zahlungseingang")));
}

// The table spans the printable width: the child's column takes what the four others (10 and
// three of 20 millimetres) leave, 170 - 70 on A4 with margins of 20.
TEST_F(BSALaufProtokoll, TheTableSpansThePrintableWidth)
{
    ReportWriter report;
    report.OnPrint = [](ReportWriter &Report) { dmBSALauf().DruckeProtokoll(7, Report); };
    report.Execute();
    ASSERT_EQ(report.Document().PageCount(), 1);
    QList<double> kanten;
    for (const ReportItem &item : report.Document().Pages.at(0).Items)
        if (item.kind == ReportItem::Kind::Text && item.Text == u"Kind")
            kanten << item.Rect.left() - 5 << item.Rect.right() + 5;
    EXPECT_EQ(kanten, QList<double>({30, 130}));
}

}  // namespace
