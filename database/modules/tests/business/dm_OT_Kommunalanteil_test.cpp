// The Berlin municipal share of the annual debit: place cost less fee for the municipality, the
// Berlinpass flat rates, day amounts rounded up to 0.10, the place-cost keys, the start check
// and the municipality history of the children.

#include "support/BusinessTest.h"

namespace {

// A Berlin database with the municipal share from 01.01.2024: facility 1 (its part of Berlin in
// extra value 901), fee place 20 with the Berlin place costs, fee kind 10 (day length
// STA_BERLIN), the municipality 70 and the child Anna (50) of household 40.
class Kommunalanteil : public BusinessTest {
protected:
    // The rows hang together by number: the facility's BEITABORT 500 is the ORT_ID of fee place
    // 20, which is how the facility comes to its fees. A test that needs another parameter value
    // sets it again after this method and before its run.
    void SetUp() override
    {
        BusinessTest::SetUp();
        SetParameter("BUNDESLAND", "BE");
        SetParameter("MITBEITRAEGEBERECHNEN", "J");
        SetParameter("BV_MITKOMMUNALANTEIL", "J");
        SetParameter("BV_MITKOMMUNALANTEIL_BEGINNTAM", "01.01.2024");
        Execute({"INSERT INTO QJ_ADR (ID, ART, KURZ) VALUES (70, 'G', 'Bezirk Mitte')",
                 "INSERT INTO QJ_KITA (ID, KURZ, BEITABORT) VALUES (1, 'Kita', 500)",
                 "INSERT INTO QJ_ELTERN (ID, KURZ) VALUES (40, 'Familie')",
                 "INSERT INTO QJ_BEIORT (ID, ORT_ID, VON, BV_MODUS, PROGVERSION) VALUES (20, 500, '2020-01-01', 12, 2536)"});
        FbQuery qu(tr());
        // Fee place 20 must already be in the table here, as the place costs are stored under its
        // id in QJ_BEIORTV. PlaceCostKeys reads them back from there.
        dmOT().SetzeBerlinerPlatzkosten(qu, 20);
        CommitIfActive(tr());
    }
    // Gives Anna a part of Berlin, a day length, a birthday, a fee and a contract start, from
    // which a run works out place cost and share. The ids 10, 30, 50 and 60 are fixed, so a second
    // call in one test needs the earlier rows deleted first. The fee row covers incomes from 0 to
    // 1000000, so the fee does not depend on what the parents earn. Fee goes into the SQL text as
    // it stands and has to be a plain number.
    void Child(const QString &Part, int StaBerlin, const QString &Geburt, const QString &Fee, const QString &Von)
    {
        FbQuery qu(tr());
        dmOT().SetKitaV(qu, 1, Part, 901);
        CommitIfActive(tr());
        Execute({QStringLiteral("INSERT INTO QJ_BEITRAG (ID, ART, ORT_ID, BETREUUNG, STA_BERLIN) VALUES (10, 'GT', 500, "
                                "'K', %1)")
                     .arg(StaBerlin),
                 "INSERT INTO QJ_BEITAB (ID, BEIORT_ID, BEITRAG_ID, EKVON, EKBIS, BEITRAG, FAKTOR, CALCMODUS) "
                 "VALUES (30, 20, 10, 0, 1000000, " + Fee + ", 1, 'N')",
                 "INSERT INTO QJ_KIND (ID, KURZ, ELT_ID, GEB, BV_KOMMUNE) VALUES (50, 'Anna', 40, '" + Geburt + "', 70)",
                 "INSERT INTO QJ_KINDHIS (ID, KIND_ID, ELT_ID, DATUM, STATUS, NACHKITA, NACHART, BEITRAGSFREI) "
                 "VALUES (60, 50, 40, '" + Von + "', 'B', 1, 10, 0)"});
    }
    // Makes Anna's debit for the whole of 2024 and commits it, so one run yields each month that a
    // test looks at. It may be called again after a change to the fee, as
    // FeeAbovePlaceCostLeavesTheMunicipalityNothing does.
    void Run()
    {
        FbDataSet dt(tr());
        FbQuery qu(tr());
        dmOT().ErstelleJahressollKind(dt, qu, 50, TDateTime::encodeDate(2024, 1, 1), TDateTime::encodeDate(2024, 12, 31),
                                      false, false);
        CommitIfActive(tr());
    }
    // "K=641.00 1=23.00": the municipality's positions of the month in position-kind order.
    QString Positions(const QString &Month)
    {
        // The filter on payer 70 leaves out what the parents owe. The inner query sorts because
        // LIST joins the rows in the order they arrive. Without a row LIST gives NULL, which
        // becomes the empty string that tests compare with when the municipality owes nothing.
        return Value("SELECT LIST(POSART || '=' || SOLL, ' ') FROM (SELECT POSART, SOLL FROM QJ_BEILISX "
                     "WHERE ZAHLER_ID=70 AND DATUM='" + Month + "' ORDER BY POSART)")
            .toString();
    }
};

TEST_F(Kommunalanteil, PlaceCostLessFeeForTheMunicipality)
{
    // East, extended full day, under two in July 2024: 741.00 less a fee of 100.00.
    Child("O", 1, "2023-03-10", "100", "2024-01-01");
    Run();
    EXPECT_EQ(Positions("2024-07-01"), "K=641.00");
    EXPECT_EQ(Positions("2023-12-01"), "") << "before the share's start";
}

TEST_F(Kommunalanteil, BerlinpassFlatRates)
{
    Child("O", 1, "2023-03-10", "100", "2024-01-01");
    // The pass starts in July, so June of the same run shows the month without it and July the
    // month with it.
    Execute({"INSERT INTO QJ_BERLINPASS (ID, KIND_ID, VON, BIS, VKP_BETRAG, MITTAGESSEN, ERFASSTAM, ERFASSTVON) "
             "VALUES (1, 50, '2024-07-01', '2024-12-31', 5, 23, CURRENT_TIMESTAMP, 1)"});
    Run();
    // The meal amount of 23 is taken out of the share, 641.00 - 23.00 = 618.00, and stands as its
    // own position 1. The 5.00 of position P comes on top and leaves K as it is. Digits sort
    // before letters, hence the order 1, K, P.
    EXPECT_EQ(Positions("2024-07-01"), "1=23.00 K=618.00 P=5.00");
    EXPECT_EQ(Positions("2024-06-01"), "K=641.00");
}

// The contract starts on 16 June, so 15 of 30 days count. Cost and fee are cut down separately and
// then subtracted: in the second case 273.50 - 50.00 = 223.50, where the amount before rounding up
// would leave 223.45. The first case, 370.50, is already a multiple of 0.10 and must not be
// raised.
TEST_F(Kommunalanteil, PartialMonthDayAmountsRoundUpToTenCents)
{
    const struct {
        const char *geburt;
        int staBerlin;
        const char *expected;
    } cases[] = {
        // 741 / 30 = 24.70 x 15 = 370.50, less the fee 100 x 15 / 30 = 50.00
        {"2023-03-10", 1, "K=320.50"},
        // 547 / 30 = 18.23 x 15 = 273.45, up to 273.50
        {"2019-03-10", 1, "K=223.50"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.expected);
        // Child uses the same ids in each round, so the rows of the round before have to go: first
        // the debit with its positions, then the history before the child and the fee row before
        // its fee kind.
        Execute({"DELETE FROM QJ_BEILISX", "DELETE FROM QJ_BEILISY", "DELETE FROM QJ_BEILIS", "DELETE FROM QJ_KINDHIS",
                 "DELETE FROM QJ_KIND", "DELETE FROM QJ_BEITAB", "DELETE FROM QJ_BEITRAG"});
        Child("O", c.staBerlin, c.geburt, "100", "2024-06-16");
        Run();
        EXPECT_EQ(Positions("2024-06-01"), c.expected);
    }
}

// With a fee of 800 the difference is 736 - 800 = -64, and no position at all is written, neither
// a negative one nor one of zero. With a fee of 36 the same child gives 736 - 36 = 700.00.
TEST_F(Kommunalanteil, FeeAbovePlaceCostLeavesTheMunicipalityNothing)
{
    // West, full day, born 20 months before July: PLATZKOSTEN_BW_0GT (736.00).
    Child("W", 2, "2022-11-01", "800", "2024-07-01");
    Run();
    EXPECT_EQ(Positions("2024-07-01"), "") << "no credit for the municipality";
    // Only the fee changes; child and contract stay. The second run over the same year therefore
    // has to work out July afresh instead of keeping the empty result of the first.
    Execute({"UPDATE QJ_BEITAB SET BEITRAG=36"});
    Run();
    EXPECT_EQ(Positions("2024-07-01"), "K=700.00");
}

TEST_F(Kommunalanteil, PlaceCostKeys)
{
    EXPECT_EQ(BerlinerPlatzkostenArtID(QStringLiteral("PLATZKOSTEN_BW_0GT")), 16205);
    EXPECT_EQ(BerlinerPlatzkostenArtID(QStringLiteral("PLATZKOSTEN_BO_HORT")), 16116);
    EXPECT_EQ(BerlinerPlatzkostenArtID(QStringLiteral("PLATZKOSTEN_BW_NDHS")), 16117);
    try {
        // An unknown key must raise an exception that names the key, not return some id. If the
        // call does return, FAIL records the failure and leaves the test at once.
        BerlinerPlatzkostenArtID(QStringLiteral("PLATZKOSTEN_BO_0"));
        FAIL() << "no exception";
    } catch (const Exception &e) {
        EXPECT_TRUE(e.message().contains(u"Unbekannte Berliner Platzkosten PLATZKOSTEN_BO_0")) << e.message().toStdString();
    }
    // These rows come from SetUp, not from this test. The id 16117 below is the one that
    // PLATZKOSTEN_BW_NDHS gave above, so key and stored amount are checked against each other.
    EXPECT_EQ(Value("SELECT COUNT(*) FROM QJ_BEIORTV WHERE BEIORT_ID=20").toInt(), 33);
    EXPECT_EQ(Value("SELECT CAST(BETRAG AS VARCHAR(20)) FROM QJ_BEIORTV WHERE BEIORT_ID=20 AND ART_ID=16117").toString(), "69.90");
}

TEST_F(Kommunalanteil, MissingStartDateStopsBeforeAnythingIsWritten)
{
    // SetUp has already stored a start date, and this overwrites it with an empty one while the
    // share itself stays switched on.
    SetParameter("BV_MITKOMMUNALANTEIL_BEGINNTAM", "");
    Child("O", 1, "2023-03-10", "100", "2024-01-01");
    FbDataSet dt(tr());
    FbQuery qu(tr());
    // The routine is called directly and not through Run, because the exception has to be caught
    // at the call. The user has been told by the one message by then, and EAbort only ends the
    // work.
    EXPECT_THROW(dmOT().ErstelleJahressollKind(dt, qu, 50, TDateTime::encodeDate(2024, 1, 1),
                                               TDateTime::encodeDate(2024, 12, 31), false, false),
                 EAbort);
    ASSERT_EQ(ui->messages.size(), 1);
    EXPECT_TRUE(ui->messages[0].text.startsWith(u"Um den Kommunalanteil in der Beitragsverwaltung mit zu berechnen,\r"));
    EXPECT_EQ(Value("SELECT COUNT(*) FROM QJ_BEILIS").toInt(), 0);
}

TEST_F(Kommunalanteil, MunicipalityHistoryFromTheFirstContract)
{
    Child("O", 1, "2023-03-10", "100", "2024-02-01");
    // Anna gets a second, earlier contract under a higher id, so taking the first row by id
    // instead of by date would give the wrong start. Ben loses his municipality rows, so his case
    // shows that a missing history is created.
    Execute({"INSERT INTO QJ_KINDHIS (ID, KIND_ID, ELT_ID, DATUM, STATUS, NACHKITA, NACHART, BEITRAGSFREI) "
             "VALUES (61, 50, 40, '2023-09-01', 'B', 1, 10, 0)",
             "INSERT INTO QJ_ELTERN (ID, KURZ) VALUES (41, 'Zwei')",
             "INSERT INTO QJ_KIND (ID, KURZ, ELT_ID, BV_KOMMUNE) VALUES (51, 'Ben', 41, 70)",
             "INSERT INTO QJ_KINDHIS (ID, KIND_ID, ELT_ID, DATUM, STATUS, NACHKITA, NACHART, BEITRAGSFREI) "
             "VALUES (62, 51, 41, '2024-03-01', 'B', 1, 10, 0)",
             "DELETE FROM QJ_KINDKOMMUNE WHERE KIND_ID=51"});
    // No statement of this test inserts Anna's row; it is there once the child is stored. The
    // update below has to correct it, not add a second: LIST then shows one date, 2023-09-01, and
    // not two.
    ASSERT_EQ(Value("SELECT COUNT(*) FROM QJ_KINDKOMMUNE WHERE KIND_ID=50").toInt(), 1);
    FbDataSet dt(tr());
    FbQuery qu(tr());
    dmOT().AktualisiereKindKommune(dt, qu, true);
    CommitIfActive(tr());
    EXPECT_EQ(Value("SELECT LIST(VON, ' ') FROM QJ_KINDKOMMUNE WHERE KIND_ID=50").toString(), "2023-09-01");
    EXPECT_EQ(Value("SELECT LIST(VON, ' ') FROM QJ_KINDKOMMUNE WHERE KIND_ID=51").toString(), "2024-03-01");
    ASSERT_EQ(ui->progress.size(), 1);
    EXPECT_EQ(ui->progress[0].text, "Bitte warten...");
    EXPECT_TRUE(ui->progress[0].ended);
}

}  // namespace
