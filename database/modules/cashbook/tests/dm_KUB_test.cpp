// The cash book's data module: the closing date, the twelve monthly entries around it, receipt
// numbers per mode, short texts from categories and the full wipe.

#include "support/KubTest.h"

#include "SchreibAktion.h"

namespace {

// Fixture with two accounts under fixed IDs: 3 and 7. The first two tests give account 3 a closing
// date, while account 7 stays without one to show the unrestricted case.
class Kub : public KubTest {
protected:
    void SetUp() override
    {
        KubTest::SetUp();
        Execute({"INSERT INTO QJ_KUB (ID, KURZ, ART) VALUES (3, 'Kasse', 'K')",
                 "INSERT INTO QJ_KUB (ID, KURZ, ART) VALUES (7, 'Bank', 'B')"});
    }
    // Turns the entries of one account into "KURZ|DATUM|BETRAG|KAT_ID" strings in date order, so
    // that a test can compare a whole row at once. A null category becomes "-".
    QStringList Monate(int KubID)
    {
        QStringList rows;
        FbQuery query(tr());
        query.setSql(QStringLiteral("SELECT KURZ, DATUM, BETRAG, KAT_ID FROM QJ_KUBEA WHERE KUB_ID=%1 ORDER BY DATUM")
                         .arg(KubID));
        for (query.execute(); !query.eof(); query.next())
            rows << query.field(0).asText() + u'|' + query.field(1).asDateTime().toDate().toString("dd.MM.yyyy") +
                        u'|' + query.field(2).asText() + u'|' + (query.field(3).isNull() ? "-" : query.field(3).asText());
        query.close();
        CommitIfActive(tr());
        return rows;
    }
    // Both tests that have to confirm a change call this first and then queue exactly one answer
    // per call.
    void BackupToday() { dmPAR().SetDateTime(QStringLiteral("DATENSICHERUNG_AM"), AktDatumZeit()); }
};

TEST_F(Kub, ClosingDateIsReadAndUnsetWhenNeverClosed)
{
    EXPECT_FALSE(dmKUB().GetKassenabschluss(3).isSet());
    Execute({"UPDATE QJ_KUB SET KABSCHLUSS='2024-06-15' WHERE ID=3"});
    EXPECT_EQ(dmKUB().GetKassenabschluss(3), TDateTime::encodeDate(2024, 6, 15));
}

// Closing date 15.06.: the first of June lies before it, the first of July after it.
TEST_F(Kub, TwelveMonthlyEntriesSkipClosedMonths)
{
    Execute({"UPDATE QJ_KUB SET KABSCHLUSS='2024-06-15' WHERE ID=3"});
    // The date passed lies in September, yet entries are expected from July on: its year counts,
    // and only the closing date cuts months off. The amount of -45050 cents reads back as
    // "-450,5", without the trailing zero.
    EXPECT_TRUE(dmKUB().BetragMonatlichEintragen("B-1", "Miete", 0, 0, 3, Currency::fromCents(-45050),
                                                 TDateTime::encodeDate(2024, 9, 9)));
    const QStringList rows = Monate(3);
    ASSERT_EQ(rows.size(), 6);
    EXPECT_EQ(rows.first(), "Miete 07/2024|01.07.2024|-450,5|-");
    EXPECT_EQ(rows.last(), "Miete 12/2024|01.12.2024|-450,5|-");

    // Both texts are overlong on purpose. The receipt of 65 characters must arrive cut to 60, and
    // the short text of 70, which also gets month and year appended, must not make the call fail.
    EXPECT_TRUE(dmKUB().BetragMonatlichEintragen(QString(65, u'x'), QString(70, u'k'), 0, 0, 7, Currency(10),
                                                 TDateTime::encodeDate(2025, 1, 1)));
    EXPECT_EQ(Monate(7).size(), 12) << "an account never closed gets all twelve months";
    EXPECT_EQ(Value("SELECT MAX(CHAR_LENGTH(BELEG)) FROM QJ_KUBEA WHERE KUB_ID=7").toInt(), 60);
}

// Mode 2 counts within the account, mode 1 over all accounts, as numbers past 9999.
TEST_F(Kub, ReceiptNumbersPerMode)
{
    // Both receipts belong to account 3. Account 7 therefore starts at 0001 in mode 2, while mode
    // 1 finds 0005 and gives 0006; the entry with the letter suffix must not disturb the count.
    Execute({"INSERT INTO QJ_KUBEA (ID, KUB_ID, KURZ, BELEG) VALUES (1, 3, 'a', '2024-01-0005')",
             "INSERT INTO QJ_KUBEA (ID, KUB_ID, KURZ, BELEG) VALUES (2, 3, 'b', '2024-01-0005a')"});
    const TDateTime januar = TDateTime::encodeDate(2024, 1, 20);
    QString beleg;
    {
        TSchreibAktion aktion(Datenbank().dbMandant.Connection());
        dmKUB().NeueBelegnummer(aktion, 2, 3, beleg, 7, januar);
        EXPECT_EQ(beleg, "2024-01-0001");
        dmKUB().NeueBelegnummer(aktion, 1, 3, beleg, 7, januar);
        EXPECT_EQ(beleg, "2024-01-0006");
        aktion.Commit();
    }
    // The first write action has ended with its block before this row is added, and the next one
    // is created after it. Four digits are a minimum width, so 9999 is followed by 10000.
    Execute({"INSERT INTO QJ_KUBEA (ID, KUB_ID, KURZ, BELEG) VALUES (3, 7, 'c', '2024-01-9999')"});
    TSchreibAktion aktion(Datenbank().dbMandant.Connection());
    dmKUB().NeueBelegnummer(aktion, 2, 3, beleg, 7, januar);
    EXPECT_EQ(beleg, "2024-01-10000");
    // A mode of 0 must end in an exception and not in a number.
    EXPECT_THROW(dmKUB().NeueBelegnummer(aktion, 0, 3, beleg, 7, januar), Exception);
}

TEST_F(Kub, ShortTextsFromCategoriesOnlyWhenConfirmed)
{
    // Entry 1 has a category and entry 2 has none, so the test also shows that an entry without a
    // category keeps its own text.
    Execute({"INSERT INTO QJ_KUBKAT (ID, KURZ, ERFASSTVON) VALUES (4, 'Porto', 1)",
             "INSERT INTO QJ_KUBEA (ID, KUB_ID, KURZ, KAT_ID) VALUES (1, 3, 'Briefmarken', 4)",
             "INSERT INTO QJ_KUBEA (ID, KUB_ID, KURZ) VALUES (2, 3, 'frei')"});
    BackupToday();
    // The answer has to be queued before the call that asks for it. After a No the call returns
    // false and the text must be unchanged.
    ui->queueAnswer(UserInteraction::Button::No);
    EXPECT_FALSE(dmKUB().KurznamenAusKategorie());
    EXPECT_EQ(Value("SELECT KURZ FROM QJ_KUBEA WHERE ID=1").toString(), "Briefmarken");
    ui->queueAnswer(UserInteraction::Button::Yes);
    EXPECT_TRUE(dmKUB().KurznamenAusKategorie());
    EXPECT_EQ(Value("SELECT KURZ FROM QJ_KUBEA WHERE ID=1").toString(), "Porto");
    EXPECT_EQ(Value("SELECT KURZ FROM QJ_KUBEA WHERE ID=2").toString(), "frei");
}

TEST_F(Kub, WipeEmptiesTheCashBookAfterConfirmation)
{
    // With the two accounts from SetUp, each of the three tables holds a row beforehand, so the
    // zero counts at the end prove a deletion.
    Execute({"INSERT INTO QJ_KUBKAT (ID, KURZ, ERFASSTVON) VALUES (4, 'Porto', 1)",
             "INSERT INTO QJ_KUBEA (ID, KUB_ID, KURZ, KAT_ID) VALUES (1, 3, 'Briefmarken', 4)"});
    BackupToday();
    ui->queueAnswer(UserInteraction::Button::No);
    EXPECT_FALSE(dmKUB().AllesLoeschen());
    EXPECT_EQ(Value("SELECT COUNT(*) FROM QJ_KUB").toInt(), 2);
    ui->queueAnswer(UserInteraction::Button::Yes);
    EXPECT_TRUE(dmKUB().AllesLoeschen());
    EXPECT_EQ(Value("SELECT COUNT(*) FROM QJ_KUB").toInt(), 0);
    EXPECT_EQ(Value("SELECT COUNT(*) FROM QJ_KUBEA").toInt(), 0);
    EXPECT_EQ(Value("SELECT COUNT(*) FROM QJ_KUBKAT").toInt(), 0);
}

}  // namespace
