// The annual debit of a child: the partial first month of a contract by every calculation mode,
// the month in which a contract ends on the 1st by the fee place's build, and the clean-up.

#include "support/BusinessTest.h"

namespace {

// One facility (1) whose fee place (20) charges 310.00 a month for fee kind 10, one household
// (40) and its child Anna (50) with one contract (60).
class Jahressoll : public BusinessTest {
protected:
    void SetUp() override
    {
        BusinessTest::SetUp();
        SetParameter("MITBEITRAEGEBERECHNEN", "J");
        Execute({"INSERT INTO QJ_KITA (ID, KURZ, BEITABORT) VALUES (1, 'Kita', 500)",
                 "INSERT INTO QJ_BEITRAG (ID, ART, BEZ, ORT_ID, BETREUUNG) VALUES (10, 'GT', 'Ganztags', 500, 'K')",
                 "INSERT INTO QJ_ELTERN (ID, KURZ) VALUES (40, 'Familie')",
                 "INSERT INTO QJ_KIND (ID, KURZ, ELT_ID, GEB) VALUES (50, 'Anna', 40, '2020-06-01')"});
    }
    void FeePlace(int Modus, int Build, int Aufnahmetag = 5)
    {
        Execute({QStringLiteral("INSERT INTO QJ_BEIORT (ID, ORT_ID, VON, BV_MODUS, AUFNAHMETAG, PROGVERSION) "
                                "VALUES (20, 500, '2020-01-01', %1, %2, %3)")
                     .arg(Modus)
                     .arg(Aufnahmetag)
                     .arg(Build),
                 "INSERT INTO QJ_BEITAB (ID, BEIORT_ID, BEITRAG_ID, EKVON, EKBIS, BEITRAG, FAKTOR, CALCMODUS) "
                 "VALUES (30, 20, 10, 0, 1000000, 310, 1, 'N')"});
    }
    void Contract(const QString &Von, const QString &Bis)
    {
        Execute({"INSERT INTO QJ_KINDHIS (ID, KIND_ID, DATUM, BIS, STATUS, NACHKITA, NACHART, BEITRAGSFREI) "
                 "VALUES (60, 50, '" + Von + "', " + (Bis.isEmpty() ? QStringLiteral("NULL") : "'" + Bis + "'") +
                 ", 'B', 1, 10, 0)"});
    }
    void Run()
    {
        FbDataSet dt(tr());
        FbQuery qu(tr());
        EXPECT_TRUE(dmOT().ErstelleJahressollKind(dt, qu, 50, TDateTime::encodeDate(2024, 1, 1),
                                                  TDateTime::encodeDate(2024, 12, 31), false, false));
        CommitIfActive(tr());
    }
    // The fee posted for the month, invalid when the month has no fee source.
    QVariant Fee(const QString &Month)
    {
        return Value("SELECT CAST(BETRAG AS VARCHAR(20)) FROM QJ_BEILISY WHERE KIND_ID=50 AND POSART='B' AND DATUM='" + Month + "'");
    }
};

TEST_F(Jahressoll, PartialFirstMonthByCalculationMode)
{
    // A contract from Wednesday 10 April 2024 (21 of 30 days; 15 of April's 21 working days in
    // North Rhine-Westphalia, Easter Monday the 1st) at 310.00 a month, admission day the 5th.
    struct Case {
        int modus;
        const char *april;  // nullptr: April is not charged
    };
    const Case cases[] = {
        {0, nullptr},  // only months that begin on the 1st
        {1, "213.99"}, // 21 x (310 x 12 / 365 = 10.19)
        {2, "216.93"}, // 21 x (310 / 30 = 10.33)
        {3, "310.00"}, // the contract runs to the month's end
        {4, "217.00"}, // 21 x 10.3333, stored in cents
        {5, "310.00"}, // begun before the 15th and running to the month's end
        {6, "214.03"}, // 21 x 10.1918, stored in cents
        {7, "221.43"}, // 310 x 15 / 21 working days
        {8, "232.50"}, // 310 / 20 x 15 working days
        {9, "155.00"}, // a new start after the admission day: half
        {10, "217.00"}, // 310 x 21 / 30 (30 - 9 = 21 days of 30), rounded once
        {11, "0.00"},  // a new start after the admission day: nothing
        {12, "217.00"}, // 310 x 21 / 30
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.modus);
        Execute({"DELETE FROM QJ_BEILISY", "DELETE FROM QJ_BEILISX", "DELETE FROM QJ_BEILIS", "DELETE FROM QJ_KINDHIS",
                 "DELETE FROM QJ_BEITAB", "DELETE FROM QJ_BEIORT"});
        FeePlace(c.modus, 2536);
        Contract("2024-04-10", {});
        Run();
        if (c.april)
            EXPECT_EQ(Fee("2024-04-01").toString(), c.april);
        else
            EXPECT_FALSE(Fee("2024-04-01").isValid());
        EXPECT_EQ(Fee("2024-05-01").toString(), "310.00") << "a whole month";
        EXPECT_FALSE(Fee("2024-03-01").isValid()) << "before the contract";
    }
}

TEST_F(Jahressoll, ContractEndingOnTheFirstChargesThatMonthOnlyFromBuild2243)
{
    const struct {
        int build;
        bool mayCharged;
    } cases[] = {{2243, true}, {2242, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.build);
        Execute({"DELETE FROM QJ_BEILISY", "DELETE FROM QJ_BEILISX", "DELETE FROM QJ_BEILIS", "DELETE FROM QJ_KINDHIS",
                 "DELETE FROM QJ_BEITAB", "DELETE FROM QJ_BEIORT"});
        FeePlace(0, c.build);
        Contract("2024-02-01", {});
        Execute({"INSERT INTO QJ_KINDHIS (ID, KIND_ID, DATUM, STATUS, NACHKITA, NACHART, BEITRAGSFREI) "
                 "VALUES (61, 50, '2024-05-02', 'Z', 1, 10, 0)"});
        ASSERT_EQ(Value("SELECT BIS FROM QJ_KINDHIS WHERE ID=60").toDate(), QDate(2024, 5, 1));
        Run();
        EXPECT_EQ(Fee("2024-04-01").toString(), "310.00");
        EXPECT_EQ(Fee("2024-05-01").isValid(), c.mayCharged);
        EXPECT_FALSE(Fee("2024-06-01").isValid());
    }
}

TEST_F(Jahressoll, NothingWithoutContractsOrWhenFeesAreNotComputed)
{
    FeePlace(2, 2536);
    Run();
    EXPECT_EQ(Value("SELECT COUNT(*) FROM QJ_BEILIS").toInt(), 0);

    SetParameter("MITBEITRAEGEBERECHNEN", "N");
    dmFast().LoadAll();
    Contract("2024-04-10", {});
    Run();
    EXPECT_EQ(Value("SELECT COUNT(*) FROM QJ_BEILIS").toInt(), 0);
}

TEST_F(Jahressoll, RebuildReplacesTheFeeOfAChangedTable)
{
    FeePlace(2, 2536);
    Contract("2024-01-01", {});
    Run();
    EXPECT_EQ(Fee("2024-06-01").toString(), "310.00");
    Execute({"UPDATE QJ_BEITAB SET BEITRAG=250"});
    Run();
    EXPECT_EQ(Fee("2024-06-01").toString(), "250.00");
    EXPECT_EQ(Value("SELECT COUNT(*) FROM QJ_BEILISY WHERE POSART='B' AND DATUM='2024-06-01'").toInt(), 1);
}

// A fee source without amount whose payer position holds a payment stays; one whose payer
// position holds none (IST 0 or NULL) is removed, as the payer position itself is.
TEST_F(Jahressoll, CleanUpKeepsOnlyWhatWasPaid)
{
    Execute({"INSERT INTO QJ_ADR (ID, ART, KURZ) VALUES (45, '1', 'Mutter')",
             "INSERT INTO QJ_BEILIS (ID, KIND_ID, ELT_ID, DATUM) VALUES (1, 50, 40, '2024-01-01')",
             "INSERT INTO QJ_BEILIS (ID, KIND_ID, ELT_ID, DATUM) VALUES (2, 50, 40, '2024-02-01')",
             "INSERT INTO QJ_BEILIS (ID, KIND_ID, ELT_ID, DATUM) VALUES (3, 50, 40, '2024-03-01')"});
    const struct {
        int beilis;
        const char *ist;
        bool kept;
    } cases[] = {{1, "25", true}, {2, "0", false}, {3, "NULL", false}};
    for (const auto &c : cases) {
        Execute({QStringLiteral("INSERT INTO QJ_BEILISY (ID, BEILIS_ID, KIND_ID, ELT_ID, POSART, UPOSART, BETRAG, DATUM) "
                                "VALUES (%1, %1, 50, 40, 'B', 0, NULL, '2024-0%1-01')")
                     .arg(c.beilis),
                 QStringLiteral("INSERT INTO QJ_BEILISX (ID, BEILIS_ID, ZAHLER_ID, KIND_ID, ELT_ID, POSART, UPOSART, SOLL, "
                                "IST, DATUM) VALUES (%1, %1, 45, 50, 40, 'B', 0, 0, %2, '2024-0%1-01')")
                     .arg(c.beilis)
                     .arg(QLatin1String(c.ist))});
    }
    FbQuery qu(tr());
    dmOT().BeilisAufraeumen(qu, 50);
    CommitIfActive(tr());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.ist);
        EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM QJ_BEILISY WHERE BEILIS_ID=%1").arg(c.beilis)).toInt(),
                  c.kept ? 1 : 0);
        EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM QJ_BEILIS WHERE ID=%1").arg(c.beilis)).toInt(),
                  c.kept ? 1 : 0);
    }
}

// The refresh runs from the first fee date to the end of the working date's year (2024).
TEST_F(Jahressoll, RefreshRunsFromTheFirstFeeDateToTheEndOfTheWorkingYear)
{
    FeePlace(2, 2536);
    Contract("2023-05-01", {});
    SetParameter("BV_BEGINNTAM", "01.07.2023");
    dmFast().LoadAll();
    FbDataSet dt(tr());
    FbQuery qu(tr());
    EXPECT_TRUE(dmOT().JahressollKindAktualisieren(dt, qu, 50));
    CommitIfActive(tr());
    EXPECT_FALSE(Fee("2023-06-01").isValid()) << "before the first fee date";
    EXPECT_EQ(Fee("2023-07-01").toString(), "310.00");
    EXPECT_EQ(Fee("2024-12-01").toString(), "310.00");
    EXPECT_FALSE(Fee("2025-01-01").isValid()) << "after the working year";
}

// The income goes into the income slot of the fee table: 100.00 up to 20,000, 310.00 above.
TEST_F(Jahressoll, FeeOfTheTableByIncome)
{
    FeePlace(2, 2536);
    Execute({"UPDATE QJ_BEITAB SET EKVON=20000 WHERE ID=30",
             "INSERT INTO QJ_BEITAB (ID, BEIORT_ID, BEITRAG_ID, EKVON, EKBIS, BEITRAG, FAKTOR, CALCMODUS) "
             "VALUES (31, 20, 10, 0, 19999.99, 100, 1, 'N')"});
    FbQuery qu(tr());
    const auto fee = [&qu](int Einkommen) {
        return dmOT()
            .GetBeitragBetrag(qu, 1, 0, Currency(), QStringLiteral("N"), Currency(Einkommen),
                              TDateTime::encodeDate(2024, 5, 1), 10)
            .raw();
    };
    EXPECT_EQ(fee(10000), Currency(100).raw());
    EXPECT_EQ(fee(30000), Currency(310).raw());
    CommitIfActive(tr());
}

TEST_F(Jahressoll, FeeLevelOfAnotherPlaceWithoutCounterpartStopsTheRun)
{
    FeePlace(2, 2536);
    Execute({"INSERT INTO QJ_BEISTUFE_S (ID, ORT_ID, KURZ) VALUES (90, 777, '3 Personen')",
             "INSERT INTO QJ_KINDHIS (ID, KIND_ID, DATUM, STATUS, NACHKITA, NACHART, BEITRAGSFREI, ELTHISPERSONENANZ) "
             "VALUES (60, 50, '2024-04-01', 'B', 1, 10, 0, 90)"});
    FbDataSet dt(tr());
    FbQuery qu(tr());
    try {
        dmOT().ErstelleJahressollKind(dt, qu, 50, TDateTime::encodeDate(2024, 1, 1), TDateTime::encodeDate(2024, 12, 31),
                                      false, false);
        FAIL() << "no exception";
    } catch (const Exception &e) {
        EXPECT_EQ(e.message(), "Jahressoll Fehler [Anna]\rKeine gültige Personenanzahl/Beitragstufe zum 01.04.2024");
    }
    RollbackIfActive(tr());
    Execute({"INSERT INTO QJ_BEISTUFE_S (ID, ORT_ID, KURZ) VALUES (91, 500, '3 Personen')"});
    Run();
    EXPECT_EQ(Fee("2024-04-01").toString(), "310.00") << "the level of the same name at the fee place counts";
}

}  // namespace
