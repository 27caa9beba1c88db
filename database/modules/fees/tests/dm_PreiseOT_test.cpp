// Meal money from attendance (day rows, monthly rows, the source position), the split over
// further payers per portion and per day, additional contracts and entered quantities.

#include "Exceptions.h"
#include "FbDataSet.h"
#include "InstalledDatabaseTest.h"
#include "dm_OT.h"
#include "dm_PreiseOT.h"

namespace {

// Household 40 whose first guardian 45 pays for child 50; the youth office 46 is a further
// payer. Meal price 1 "M1" costs 2.50 and 3.00 from 16.04.2024; statuses: 70 with that meal,
// 71 with a meal of price 0, 72 without meal, 73 with the bonus -1.00. April's month row is 300,
// May's 301. The children's meal money comes from attendance (mode 2).
class PreiseOT : public InstalledDatabaseTest {
protected:
    void SetUp() override
    {
        InstalledDatabaseTest::SetUp();
        Execute(
            {"INSERT INTO QJ_ADR (ID, ART, KURZ) VALUES (45, '1', 'Mutter')",
             "INSERT INTO QJ_ADR (ID, ART, KURZ) VALUES (46, 'S', 'Jugendamt')",
             "INSERT INTO QJ_ELTERN (ID, KURZ, EB1ID) VALUES (40, 'Familie', 45)",
             "INSERT INTO QJ_KIND (ID, KURZ, ELT_ID) VALUES (50, 'Anna', 40)",
             "INSERT INTO QJ_PREISE (ID, KURZ, BEZ1, VPREIS, WOFUER, AKTIV) VALUES (1, 'M1', 'Mittagessen', 2.5, 1, "
             "'J')",
             "INSERT INTO QJ_PREISE (ID, KURZ, BEZ1, VPREIS, WOFUER, AKTIV) VALUES (2, 'M0', 'Kostenlos', 0, 1, 'J')",
             "INSERT INTO QJ_PREISE (ID, KURZ, BEZ1, VPREIS, WOFUER, AKTIV) VALUES (3, 'B1', 'Bonus', -1, 1, 'J')",
             "INSERT INTO QJ_PREISHIS (ID, PREIS_ID, VON, VPREIS) VALUES (10, 1, '2024-04-16', 3)",
             "INSERT INTO QJ_KALSTA (ID, STATUS, ART, KURZ, EGPREIS_ID) VALUES (70, 'EA', 'K', 'Essen', 1)",
             "INSERT INTO QJ_KALSTA (ID, STATUS, ART, KURZ, EGPREIS_ID) VALUES (71, 'E0', 'K', 'Gratis', 2)",
             "INSERT INTO QJ_KALSTA (ID, STATUS, ART, KURZ) VALUES (72, 'NE', 'K', 'Ohne')",
             "INSERT INTO QJ_KALSTA (ID, STATUS, ART, KURZ, EGPREIS_ID) VALUES (73, 'BO', 'K', 'Bonus', 3)",
             "INSERT INTO QJ_BEILIS (ID, ELT_ID, KIND_ID, DATUM) VALUES (300, 40, 50, '2024-04-01')",
             "INSERT INTO QJ_BEILIS (ID, ELT_ID, KIND_ID, DATUM) VALUES (301, 40, 50, '2024-05-01')"});
        Modus(1, 2);
        TdmPreiseOT::InstallJahressollRoutinen();
    }
    void TearDown() override
    {
        TdmOT::ZusatzpositionenKind = {};
        TdmOT::ZahlerAufteilungKind = {};
        InstalledDatabaseTest::TearDown();
    }
    // The meal-money mode of kind Art (1 children, 2 staff) from 1990 on.
    void Modus(int Art, int Wert)
    {
        FbQuery qu(tr());
        dmOT().SetParHisInt(qu, Art, TDateTime(), Wert);
        CommitIfActive(tr());
        dmFast().LoadAll();
    }
    void Tag(int Id, const QString &Datum, int Status, const QString &Art = QStringLiteral("K"), int Person = 50)
    {
        Execute({QStringLiteral(
                     "INSERT INTO QJ_PLANER (ID, DATUM, STATUS_ID, PERSON_ID, ART) VALUES (%1, '%2', %3, %4, '%5')")
                     .arg(Id)
                     .arg(Datum)
                     .arg(Status)
                     .arg(Person)
                     .arg(Art)});
    }
    Currency Anwesenheit(const QString &Art, int Person, QDate Von, QDate Bis)
    {
        FbDataSet dt(tr());
        FbQuery qu(tr());
        const Currency summe = dmPreiseOT().EssengeldAusAnwesenheit(
            dt, qu, Art, Person, TDateTime::encodeDate(Von.year(), Von.month(), Von.day()),
            TDateTime::encodeDate(Bis.year(), Bis.month(), Bis.day()));
        CommitIfActive(tr());
        return summe;
    }
    // The rows of a statement, columns joined by " " (amounts as German numbers, "12,5").
    QStringList Rows(const QString &SQL)
    {
        FbQuery query(tr());
        query.setSql(SQL);
        QStringList rows;
        for (query.execute(); !query.eof(); query.next()) {
            QStringList row;
            for (int i = 0; i < query.fieldCount(); ++i)
                row << query.field(i).asText().trimmed();
            rows << row.join(u' ');
        }
        query.close();
        CommitIfActive(tr());
        return rows;
    }
    // What each payer owes for April's meal money.
    QStringList Schulden()
    {
        return Rows(
            "SELECT ZAHLER_ID, SOLL FROM QJ_BEILISX WHERE BEILIS_ID=300 AND POSART='V' AND SOLL<>0 ORDER BY ZAHLER_ID");
    }
    void Weiterer(const QString &Modus, const QString &Betrag, const QString &Bis)
    {
        Execute(
            {"INSERT INTO QJ_BEIZAHL (ID, ELT_ID, KIND_ID, ZAHLER_ID, VON, BIS, CALCMODUS, BETRAG, WOFUER, UPOSART) "
             "VALUES (GEN_ID(QJ_BEIZAHL, 1), 40, 50, 46, '2024-01-01', " +
             (Bis.isEmpty() ? QStringLiteral("NULL") : "'" + Bis + "'") + ", '" + Modus + "', " + Betrag +
             ", 'V', 0)"});
    }
    void Eingabe(int Id, int Anzahl, const QString &Einzel)
    {
        Execute(
            {QStringLiteral("INSERT INTO QJ_EGEINGABE (ID, QUELLE, KIND_ID, DATUM, PREIS_ID, UPOSART, ANZAHL, EBETRAG) "
                            "VALUES (%1, 1, 50, '2024-04-01', 1, 0, %2, %3)")
                 .arg(Id)
                 .arg(Anzahl)
                 .arg(Einzel)});
    }
    void Verteilen()
    {
        FbQuery qu(tr());
        dmPreiseOT().VerteileMonatAufZahler(qu, 300, 50, 40, 0, QStringLiteral("V"), TDateTime::encodeDate(2024, 4, 1));
        CommitIfActive(tr());
    }
};

// 2nd-4th April at 2.50, 16th-17th at 3.00, the 9th a bonus of -1.00: 7.50 + 6.00 - 1.00.
TEST_F(PreiseOT, MealMoneyFromAttendanceGivesDayRowsMonthlyRowsAndTheSource)
{
    int id = 1000;
    for (const char *tag : {"2024-04-02", "2024-04-03", "2024-04-04", "2024-04-16", "2024-04-17"})
        Tag(++id, QLatin1String(tag), 70);
    Tag(++id, "2024-04-05", 71);
    Tag(++id, "2024-04-08", 72);
    Tag(++id, "2024-04-09", 73);
    EXPECT_EQ(Anwesenheit("K", 50, {2024, 4, 1}, {2024, 4, 30}).raw(), Currency::fromCents(1250).raw());
    EXPECT_EQ(Value("SELECT COUNT(*) FROM QJ_ESSENGELD WHERE KIND_ID=50").toInt(), 6)
        << "no row for price 0 or no meal";
    const QString monatlich = "SELECT KURZ, ANZAHL, EBETRAG, BETRAG FROM QJ_EGEINGABE WHERE KIND_ID=50 AND QUELLE=1 "
                              "AND DATUM='2024-04-01' ORDER BY EBETRAG";
    EXPECT_EQ(Rows(monatlich), (QStringList{"B1 1 -1 -1", "M1 3 2,5 7,5", "M1 2 3 6"}))
        << "a price change inside the month gives two rows";
    EXPECT_EQ(Rows("SELECT BETRAG, BEZ FROM QJ_BEILISY WHERE BEILIS_ID=300 AND QUELLE='A' AND POSART='V'"),
              QStringList{"12,5 Essengeld aus Anwesenheit"});
    EXPECT_EQ(Schulden(), QStringList{"45 12,5"});

    // Again without the 17th: the rows keep their ids, the 17th's day row goes.
    const QStringList tage = Rows("SELECT ID, PLANER_ID FROM QJ_ESSENGELD WHERE PLANER_ID<>1005 ORDER BY ID");
    const QStringList monate = Rows("SELECT ID, EBETRAG FROM QJ_EGEINGABE ORDER BY ID");
    Execute({"DELETE FROM QJ_PLANER WHERE ID=1005"});
    EXPECT_EQ(Anwesenheit("K", 50, {2024, 4, 1}, {2024, 4, 30}).raw(), Currency::fromCents(950).raw());
    EXPECT_EQ(Rows("SELECT ID, PLANER_ID FROM QJ_ESSENGELD ORDER BY ID"), tage);
    EXPECT_EQ(Rows("SELECT ID, EBETRAG FROM QJ_EGEINGABE ORDER BY ID"), monate);
    EXPECT_EQ(Rows(monatlich).last(), "M1 1 3 3");
    EXPECT_EQ(Schulden(), QStringList{"45 9,5"});
}

// With fees computed, the child's annual debit that follows the meal money splits it over the
// further payer: 2nd-4th April at 2.50 (7.50), 1.00 a portion by the youth office (3.00).
TEST_F(PreiseOT, AnnualDebitAfterTheMealMoneySplitsItOverTheFurtherPayer)
{
    SetParameter("MITBEITRAEGEBERECHNEN", "J");
    dmFast().LoadAll();
    Weiterer("Q", "1", "2024-12-31");
    int id = 1000;
    for (const char *tag : {"2024-04-02", "2024-04-03", "2024-04-04"})
        Tag(++id, QLatin1String(tag), 70);
    Anwesenheit("K", 50, {2024, 4, 1}, {2024, 4, 30});
    EXPECT_EQ(Schulden(), (QStringList{"45 4,5", "46 3"}));
}

TEST_F(PreiseOT, PeriodEndingOnTheFirstLeavesThatMonthUncondensed)
{
    Tag(1001, "2024-05-01", 70);
    const QString mai = "SELECT COUNT(*) FROM QJ_EGEINGABE WHERE DATUM='2024-05-01'";
    Anwesenheit("K", 50, {2024, 4, 1}, {2024, 5, 1});
    EXPECT_EQ(Value("SELECT COUNT(*) FROM QJ_ESSENGELD WHERE PLANER_ID=1001").toInt(), 1);
    EXPECT_EQ(Value(mai).toInt(), 0);
    Anwesenheit("K", 50, {2024, 4, 1}, {2024, 5, 31});
    EXPECT_EQ(Value(mai).toInt(), 1);
}

TEST_F(PreiseOT, StaffMealMoneyIsCondensedWithoutDebitList)
{
    Modus(2, 5);
    Execute({"INSERT INTO QJ_ADR (ID, ART, KURZ) VALUES (90, 'M', 'Erzieherin')",
             "INSERT INTO QJ_KALSTA (ID, STATUS, ART, KURZ, EGPREIS_ID) VALUES (74, 'EM', 'M', 'Essen', 1)"});
    Tag(1001, "2024-04-02", 74, "M", 90);
    Tag(1002, "2024-04-03", 74, "M", 90);
    EXPECT_EQ(Anwesenheit("M", 90, {2024, 4, 1}, {2024, 4, 30}).raw(), Currency::fromCents(500).raw());
    EXPECT_EQ(Rows("SELECT QUELLE, ADR_ID, COALESCE(KIND_ID, 0), ANZAHL, BETRAG FROM QJ_EGEINGABE"),
              QStringList{"3 90 0 2 5"});
    EXPECT_EQ(Value("SELECT COUNT(*) FROM QJ_BEILISY").toInt(), 0);
    EXPECT_TRUE(Anwesenheit("X", 90, {2024, 4, 1}, {2024, 4, 30}).isZero());
}

// 20 portions at 2.50 (50.00) with a further payer of each mode from January to December.
TEST_F(PreiseOT, SplitOverFurtherPayersPerPortion)
{
    const struct {
        const char *modus, *betrag, *bis;
        QStringList schulden;  // payer and amount
    } cases[] = {
        {"Q", "1", "2024-12-31", {"45 30", "46 20"}},  // 20 x 1.00 by the youth office
        {"P", "1", "2024-12-31", {"45 20", "46 30"}},  // all but 1.00 per portion
        {"F", "1", "2024-12-31", {"45 30", "46 20"}},
        {"E", "1", "2024-12-31", {"45 20", "46 30"}},
        {"Q", "2.5", "2024-12-31", {"45 50"}},  // not below the unit price
        {"Q", "3", "2024-12-31", {"45 50"}},
        {"R", "0", "2024-12-31", {"46 50"}},  // the rest's payer replaces the standard payer
        {"Q", "1", "", {"45 30", "46 20"}},   // without end date from its start on
    };
    Eingabe(500, 20, "2.5");
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.modus) + " " + c.betrag + " " + c.bis);
        Execute({"DELETE FROM QJ_BEIZAHL"});
        Weiterer(QLatin1String(c.modus), QLatin1String(c.betrag), QLatin1String(c.bis));
        Verteilen();
        EXPECT_EQ(Schulden(), c.schulden);
    }
    EXPECT_EQ(Rows("SELECT ZAHLER_ID, ANZAHL, EPREIS, GPREIS, KURZ FROM QJ_BEILISZ ORDER BY ZAHLER_ID"),
              (QStringList{"45 20 1,5 30 M1", "46 20 1 20 M1"}));
}

// A per-day payer until the 15th: the month goes day by day, once, although it has two monthly
// rows. 2nd, 3rd at 2.50: 1.00 each for the household, 1.50 for the youth office; 16th, 17th at
// 3.00 for the household: 2.00 + 6.00 and 3.00, together the month's 11.00.
TEST_F(PreiseOT, PayerPerDayEndingMidMonthSplitsDayByDayOnce)
{
    Execute({"INSERT INTO QJ_ESSENGELD (ID, KIND_ID, PREIS_ID, BETRAG, DATUM) VALUES (1, 50, 1, 2.5, '2024-04-02')",
             "INSERT INTO QJ_ESSENGELD (ID, KIND_ID, PREIS_ID, BETRAG, DATUM) VALUES (2, 50, 1, 2.5, '2024-04-03')",
             "INSERT INTO QJ_ESSENGELD (ID, KIND_ID, PREIS_ID, BETRAG, DATUM) VALUES (3, 50, 1, 3, '2024-04-16')",
             "INSERT INTO QJ_ESSENGELD (ID, KIND_ID, PREIS_ID, BETRAG, DATUM) VALUES (4, 50, 1, 3, '2024-04-17')"});
    Eingabe(500, 2, "2.5");
    Eingabe(501, 2, "3");
    Weiterer("E", "1", "2024-04-15");
    Verteilen();
    EXPECT_EQ(Schulden(), (QStringList{"45 8", "46 3"}));
    EXPECT_EQ(Value("SELECT COUNT(*) FROM QJ_BEILISZ WHERE ANZAHL=1").toInt(), 6);
    Verteilen();
    EXPECT_EQ(Schulden(), (QStringList{"45 8", "46 3"})) << "a second run books the same";
}

// Meal money entered by quantity (mode 3) has no day rows. A per-day payer (youth office 46)
// until the 15th or the 10th splits each entry row by the days of April (30 days, like the
// November of the report) on which it applies; each share is rounded to the cent, halves to
// the even cent, and the household 45 takes the rest, so that the month is owed in full.
// Computed by hand:
// - "E" 0.00 until the 15th, 10 x 3.50 = 35.00: days 1-15 are 35.00 x 15/30 = 17.50 and 5
//   portions, all of it (all but 0.00 a portion) for the youth office; the household 17.50.
// - "F" 1.00 until the 15th, 10 x 3.50: of the 17.50 of days 1-15 the youth office owes
//   1.00 x 5 = 5.00 and the household 12.50; with days 16-30 the household owes 30.00.
// - "E" 0.00 until the 10th, 7 x 3.50 = 24.50: 24.50 x 10/30 = 8.1666.. = 8.17 for the youth
//   office, 24.50 - 8.17 = 16.33 for the household.
// - "E" 0.00 until the 15th, 3 x 3.75 = 11.25: 11.25 x 15/30 = 5.625, the even cent 5.62 for
//   the youth office, 5.63 for the household.
TEST_F(PreiseOT, EnteredMealMoneyWithAPayerForPartOfTheMonthIsOwedInFull)
{
    Modus(1, 3);
    const struct {
        const char *modus, *betrag, *bis;
        int anzahl;
        const char *einzel;
        qint64 cent;           // the month's meal money
        const char *summe;     // the same as shown
        QStringList schulden;  // payer and amount
    } cases[] = {
        {"E", "0", "2024-04-15", 10, "3.5", 3500, "35", {"45 17,5", "46 17,5"}},
        {"F", "1", "2024-04-15", 10, "3.5", 3500, "35", {"45 30", "46 5"}},
        {"E", "0", "2024-04-10", 7, "3.5", 2450, "24,5", {"45 16,33", "46 8,17"}},
        {"E", "0", "2024-04-15", 3, "3.75", 1125, "11,25", {"45 5,63", "46 5,62"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.modus) + " " + c.bis + " " + std::to_string(c.anzahl) + " x " + c.einzel);
        Execute({"DELETE FROM QJ_BEIZAHL", "DELETE FROM QJ_EGEINGABE", "DELETE FROM QJ_BEILISY",
                 "DELETE FROM QJ_BEILISX", "DELETE FROM QJ_BEILISZ"});
        Weiterer(QLatin1String(c.modus), QLatin1String(c.betrag), QLatin1String(c.bis));
        Eingabe(500, c.anzahl, QLatin1String(c.einzel));
        FbQuery qu(tr());
        dmPreiseOT().EssengeldAusEingabePosition(qu, 50, 0, Currency::fromCents(c.cent),
                                                 TDateTime::encodeDate(2024, 4, 1));
        CommitIfActive(tr());
        EXPECT_EQ(Schulden(), c.schulden);
        EXPECT_EQ(Rows("SELECT GESAMT FROM QJ_BEILIS WHERE ID=300"), QStringList{c.summe}) << "the month owes it all";
        EXPECT_EQ(Rows("SELECT SUM(GPREIS) FROM QJ_BEILISZ WHERE BEILIS_ID=300"), QStringList{c.summe})
            << "the single items hold the month's money";
    }
    // The last case's single items: 1.5 portions on each side of the 15th; the household's
    // share of days 1-15 is 0.00.
    EXPECT_EQ(Rows("SELECT ZAHLER_ID, ANZAHL, EPREIS, GPREIS FROM QJ_BEILISZ ORDER BY ZAHLER_ID, GPREIS"),
              (QStringList{"45 1,5 0 0", "45 1,5 3,75 5,63", "46 1,5 3,75 5,62"}));
}

TEST_F(PreiseOT, EntryWithoutPortionsIsRefused)
{
    Eingabe(500, 0, "2.5");
    Weiterer("Q", "1", "2024-12-31");
    try {
        Verteilen();
        FAIL() << "no exception";
    } catch (const Exception &e) {
        EXPECT_EQ(e.message(),
                  "Das Essengeld M1 im 04.2024 hat die Anzahl 0: ein Einzelpreis lässt sich nicht berechnen.");
    }
    RollbackIfActive(tr());
}

// Contract 80 (March and April): support 15.00 (group 2) and school fee 40.00 (group 5);
// contract 81 (April and May): support 5.00; contract 82 has no end.
TEST_F(PreiseOT, AdditionalContractsBookTheirItemsPerMonthAndContract)
{
    Execute({"INSERT INTO QJ_KINDHIS (ID, KIND_ID, DATUM, STATUS) VALUES (60, 50, '2024-01-01', 'B')",
             "INSERT INTO QJ_BEILIS (ID, ELT_ID, KIND_ID, DATUM) VALUES (299, 40, 50, '2024-03-01')",
             "INSERT INTO QJ_BEILIS (ID, ELT_ID, KIND_ID, DATUM) VALUES (302, 40, 50, '2024-06-01')",
             "INSERT INTO QJ_PREISE (ID, KURZ, WOFUER, AKTIV) VALUES (20, 'FB', 2, 'J')",
             "INSERT INTO QJ_PREISE (ID, KURZ, WOFUER, AKTIV) VALUES (21, 'SG', 5, 'J')",
             "INSERT INTO QJ_KINDZUS (ID, ELT_ID, KIND_ID, VON, BIS, BEZ) VALUES (80, 40, 50, '2024-03-01', "
             "'2024-04-30', 'Förderung')",
             "INSERT INTO QJ_KINDZUS (ID, ELT_ID, KIND_ID, VON, BIS, BEZ) VALUES (81, 40, 50, '2024-04-01', "
             "'2024-05-31', 'Kurs')",
             "INSERT INTO QJ_KINDZUS (ID, ELT_ID, KIND_ID, VON, BEZ) VALUES (82, 40, 50, '2024-01-01', 'Offen')",
             "INSERT INTO QJ_KINDZUSX (ID, ZUS_ID, PREIS_ID, BETRAG) VALUES (1, 80, 20, 15)",
             "INSERT INTO QJ_KINDZUSX (ID, ZUS_ID, PREIS_ID, BETRAG) VALUES (2, 80, 21, 40)",
             "INSERT INTO QJ_KINDZUSX (ID, ZUS_ID, PREIS_ID, BETRAG) VALUES (3, 81, 20, 5)",
             "INSERT INTO QJ_KINDZUSX (ID, ZUS_ID, PREIS_ID, BETRAG) VALUES (4, 82, 20, 99)"});
    const QString positionen = "SELECT DATUM, POSART, QUELLE_ID, BETRAG, BEZ FROM QJ_BEILISY WHERE QUELLE='W' "
                               "ORDER BY DATUM, QUELLE_ID, POSART";
    const QStringList erwartet{"01.03.2024 U 80 40 Förderung", "01.03.2024 W 80 15 Förderung",
                               "01.04.2024 U 80 40 Förderung", "01.04.2024 W 80 15 Förderung",
                               "01.04.2024 W 81 5 Kurs",       "01.05.2024 W 81 5 Kurs"};
    for (int lauf = 1; lauf <= 2; ++lauf) {
        SCOPED_TRACE(lauf);
        FbQuery qu(tr());
        TdmOT::ZusatzpositionenKind(qu, 50);
        CommitIfActive(tr());
        EXPECT_EQ(Rows(positionen), erwartet);
    }
    EXPECT_EQ(Value("SELECT COUNT(*) FROM QJ_BEILIS WHERE ID=302").toInt(), 0) << "June holds nothing";
    EXPECT_EQ(Rows("SELECT ZAHLER_ID, SOLL FROM QJ_BEILISX WHERE BEILIS_ID=300 AND POSART='W'"), QStringList{"45 20"});
}

TEST_F(PreiseOT, EnteredQuantitiesFollowTheirSettings)
{
    const QString quellen = "SELECT POSART, QUELLE, BETRAG, BEZ FROM QJ_BEILISY WHERE BEILIS_ID=300 ORDER BY POSART";
    const auto schreiben = [this] {
        FbQuery qu(tr());
        dmPreiseOT().EssengeldAusEingabePosition(qu, 50, 0, Currency(30), TDateTime::encodeDate(2024, 4, 1));
        dmPreiseOT().ZusatzstundenAusEingabePosition(qu, 50, 0, Currency(12), TDateTime::encodeDate(2024, 4, 1));
        CommitIfActive(tr());
    };
    schreiben();
    EXPECT_TRUE(Rows(quellen).isEmpty()) << "meal money from attendance, extra hours off";
    Modus(1, 3);
    SetParameter("ZUSATZSTUNDEN_AUS", "11");
    dmFast().LoadAll();
    schreiben();
    EXPECT_EQ(Rows(quellen), QStringList{"V E 30 Essengeld aus Eingabe"}) << "no price of extra hours";
    Execute(
        {"INSERT INTO QJ_PREISE (ID, KURZ, BEZ1, VPREIS, WOFUER, AKTIV) VALUES (4, 'Z1', 'Zusatzstunde', 5, 7, 'J')"});
    dmFast().LoadAll();
    schreiben();
    EXPECT_EQ(Rows(quellen), (QStringList{"C E 12 Zusatzstunden aus Eingabe", "V E 30 Essengeld aus Eingabe"}));
}

// Meal money comes from attendance in the modes "mit BV" (2) and "ohne BV" (5) only.
TEST_F(PreiseOT, MealMoneyComesFromAttendanceInModesTwoAndFive)
{
    for (const auto &[modus, ausAnwesenheit] : {std::pair{0, false}, std::pair{1, false}, std::pair{2, true},
                                                std::pair{3, false}, std::pair{4, false}, std::pair{5, true}}) {
        SCOPED_TRACE(modus);
        Modus(1, modus);
        EXPECT_EQ(dmFast().IsEssengeldAusAnwesenheit(TDateTime::encodeDate(2024, 4, 1)), ausAnwesenheit);
    }
}

}  // namespace
