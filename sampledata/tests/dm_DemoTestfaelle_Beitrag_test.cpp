// The test cases of the fee administration, each made through the module's dispatch in one
// transaction (working date 15.03.2024).

#include "DemoTestfallTest.h"

namespace {

using DemoTestfaelleBeitrag = DemoTestfallTest;

// All figures hang on the working date 15.03.2024: the literal years 2007 and 2008 both move by
// 16, to 2023 and 2024. The contracts therefore start with the current day-care year, while the
// September credits fall into the next one.
TEST_F(DemoTestfaelleBeitrag, SepaRefundCaseHasFiveHouseholdsWithCreditsAndAForeignAccount)
{
    ASSERT_TRUE(Erzeugen(50));
    // Read after Erzeugen, so this checks the state in which the dispatch for this set left the
    // module.
    EXPECT_FALSE(demo->fMitBezahlen);
    EXPECT_EQ(Text("SELECT WERT FROM QJ_PAR WHERE NAME = 'ZBVFIBU'"), QStringLiteral("SEPA"));
    EXPECT_EQ(Text("SELECT WERT FROM QJ_PAR WHERE NAME = 'VERTRAGSEINGABEMODUS'"), QStringLiteral("7"));
    // LIST(DISTINCT ...) gives a single value when all rows agree, so a row with another mode
    // would show up as a second entry in the text.
    EXPECT_EQ(Text("SELECT LIST(DISTINCT BV_MODUS) FROM QJ_BEIORT"), QStringLiteral("0"));
    EXPECT_EQ(Text("SELECT LIST(ID) FROM QJ_KITA"), QStringLiteral("1"));
    // The inner select sorts by ID because LIST has no order of its own. The names with umlauts, ß
    // and & must also come back from the database unchanged.
    EXPECT_EQ(Text("SELECT LIST(KURZ, '|') FROM (SELECT KURZ FROM QJ_ELTERN ORDER BY ID)"),
              QStringLiteral("PlusMinusNull_09|Gutschrift_09 ÄÖÜ äöü ß &|Lastschrift_09 ÄÖÜ äöü ß &|Drillinge|"
                             "SchweizerKonto"));
    // Seven children in five households, which fits three in the household "Drillinge" and one in
    // each of the other four.
    EXPECT_EQ(Anzahl(QStringLiteral("QJ_KIND")), 7);
    // Every contract from 01.08.2007 (moved to 2023) with meal money 12.50 on the Kindergarten kind.
    EXPECT_EQ(Text("SELECT COUNT(*) || ' ' || LIST(DISTINCT CAST(DATUM AS DATE)) || ' ' || LIST(DISTINCT ESSENGELD) || "
                   "' ' || LIST(DISTINCT TRIM(STATUS)) FROM QJ_KINDHIS WHERE NACHART = " +
                   QString::number(demo->fBeitragKindergarten)),
              QStringLiteral("7 2023-08-01 12.50 B"));
    // The credits of "01.09.2008" land in September of the working year.
    EXPECT_EQ(Text("SELECT LIST(E.KURZ || ' ' || Y.BETRAG || ' ' || Y.POSART || ' ' || CAST(Y.DATUM AS DATE), '|') "
                   "FROM (SELECT * FROM QJ_BEILISY WHERE QUELLE = 'H' ORDER BY ID) Y JOIN QJ_ELTERN E ON E.ID = "
                   "Y.ELT_ID"),
              QStringLiteral("PlusMinusNull_09 -92.50 Z 2024-09-01|Gutschrift_09 ÄÖÜ äöü ß & -92.50 Z 2024-09-01|"
                             "Gutschrift_09 ÄÖÜ äöü ß & -12.00 S 2024-09-01"));
    // Children are counted and not debit rows, so several rows for the same child count once.
    EXPECT_EQ(Zahl("SELECT COUNT(DISTINCT KIND_ID) FROM QJ_BEILIS"), 2) << "two annual debits in the case";
    // Only the Swiss account keeps its BIC.
    EXPECT_EQ(Text("SELECT LIST(SUBSTRING(A.KURZ FROM 1 FOR 14) || ' ' || SUBSTRING(A.IBAN FROM 1 FOR 2) || ' ' || "
                   "A.BIC) FROM QJ_ADR A WHERE A.BIC IS NOT NULL"),
              QStringLiteral("SchweizerKonto CH UBSWCHZH80A"));
}

TEST_F(DemoTestfaelleBeitrag, TwoInOneCaseHasFiveHouseholdsPerFacilityAndThreeCashRuns)
{
    ASSERT_TRUE(Erzeugen(51));
    EXPECT_EQ(Text("SELECT WERT FROM QJ_PAR WHERE NAME = 'ZBVFIBU'"), QStringLiteral("SEPA-2in1"));
    EXPECT_EQ(Text("SELECT WERT FROM QJ_PAR WHERE NAME = 'VERTRAGSEINGABEMODUS'"), QStringLiteral("9"));
    // The loop below uses these ids 1 and 2 to pick the rows of each facility, so they must stay
    // fixed.
    EXPECT_EQ(Text("SELECT LIST(ID || ' ' || KURZ, '|') FROM (SELECT * FROM QJ_KITA ORDER BY ID)"),
              QStringLiteral("1 Kita 01|2 Kita 02"));
    EXPECT_EQ(Anzahl(QStringLiteral("QJ_ELTERN")), 10);
    EXPECT_EQ(Anzahl(QStringLiteral("QJ_KIND")), 10);
    // The fee kind's id comes from the module, which must still be the instance that made the set.
    // Ten matches for ten children mean that no contract sits on another kind.
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_KINDHIS WHERE STATUS = 'B' AND NACHART = " +
                   QString::number(demo->fBeitragKita)),
              10);
    for (const int kita : {1, 2}) {
        SCOPED_TRACE(kita);
        const QString k = QString::number(kita);
        // Three households bring five corrections each, the other two bring two and one, which
        // makes 18. Both facilities together give 36, the same as the counts per position kind
        // further down (6+6+2+6+6+10), so every item with QUELLE 'H' is dated 01.03.2024.
        EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_BEILISY Y JOIN QJ_BEILIS B ON B.ID = Y.BEILIS_ID WHERE Y.QUELLE = 'H' AND B.KITA_ID = " + k),
                  3 * 5 + 2 + 1);
        // The household is tied to the facility through its contracts. EXISTS counts it once,
        // however many contracts lead there.
        EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_ELTERN E WHERE E.KURZ LIKE '% (Gutschrift)' AND EXISTS (SELECT * FROM "
                       "QJ_KINDHIS H WHERE H.ELT_ID = E.ID AND H.NACHKITA = " + k + ")"),
                  1);
        // Here the facility comes from the debit the item belongs to. Appending '' turns the sum
        // into text, so the comparison is exact to both decimals.
        EXPECT_EQ(Text("SELECT SUM(Y.BETRAG) || '' FROM QJ_BEILISY Y JOIN QJ_ELTERN E ON E.ID = Y.ELT_ID JOIN QJ_BEILIS B ON "
                       "B.ID = Y.BEILIS_ID WHERE Y.QUELLE = 'H' AND E.KURZ LIKE '% (PlusMinusNull)' AND B.KITA_ID = " + k),
                  QStringLiteral("-90.00"));
    }
    // The five corrections of the working month: 3 households × 2 facilities each.
    EXPECT_EQ(Text("SELECT LIST(POSART || ' ' || N || ' ' || S, '|') FROM (SELECT POSART, COUNT(*) N, SUM(BETRAG) S FROM "
                   "QJ_BEILISY WHERE QUELLE = 'H' AND DATUM = '2024-03-01' GROUP BY POSART ORDER BY POSART)"),
              QStringLiteral("D 6 -266.64|G 6 199.98|N 6 66.66|S 2 -24.00|V 6 133.32|Z 10 -26.70"));
    // The first guardians of the five-correction households: no cash run, run 1 and run 2.
    EXPECT_EQ(Text("SELECT LIST(U.KURZ || ' ' || U.BEZ, '|') FROM (SELECT * FROM QJ_ADR WHERE KASSENLAUF IS NOT NULL "
                   "ORDER BY ID) A JOIN QJ_UNIVERS U ON U.ID = A.KASSENLAUF"),
              QStringLiteral("1 Kassenlauf 1|2 Kassenlauf 2|1 Kassenlauf 1|2 Kassenlauf 2"));
}

// Each of the two month tables holds one row per period: months 7 and 11 in one, 8 and 12 in the
// other. The lower month belongs to fBeiOrt1 in both, so sorting by month also fixes the order of
// the periods.
TEST_F(DemoTestfaelleBeitrag, MealFreeMonthsCaseMarksMonthsOnBothPeriods)
{
    ASSERT_TRUE(Erzeugen(52));
    EXPECT_EQ(Text("SELECT LIST(BEIORT_ID || ':' || MONAT) FROM (SELECT * FROM QJ_BEIORTVFM ORDER BY MONAT)"),
              QStringLiteral("%1:7,%2:11").arg(demo->fBeiOrt1).arg(demo->fBeiOrt2));
    EXPECT_EQ(Text("SELECT LIST(BEIORT_ID || ':' || MONAT) FROM (SELECT * FROM QJ_BEIORTBFM ORDER BY MONAT)"),
              QStringLiteral("%1:8,%2:12").arg(demo->fBeiOrt1).arg(demo->fBeiOrt2));
    EXPECT_EQ(Text("SELECT LIST(DISTINCT BV_MODUS) FROM QJ_BEIORT"), QStringLiteral("2"));
    // Nothing is filtered here, so the one entry also proves that the set has a single contract.
    // It starts in the middle of May 2023, before the current day-care year.
    EXPECT_EQ(Text("SELECT LIST(CAST(K.GEB AS DATE) || ' ' || CAST(H.DATUM AS DATE) || ' ' || H.ESSENGELD) FROM "
                   "QJ_KINDHIS H JOIN QJ_KIND K ON K.ID = H.KIND_ID"),
              QStringLiteral("2020-04-03 2023-05-15 40.00"));
}

TEST_F(DemoTestfaelleBeitrag, PaymentCorrectionCaseHasReceiptsOfEveryKind)
{
    ASSERT_TRUE(Erzeugen(53));
    EXPECT_EQ(Anzahl(QStringLiteral("QJ_ELTERN")), 5);
    EXPECT_EQ(Anzahl(QStringLiteral("QJ_KIND")), 5);
    // Children born on a random day of 2006, moved once to 2022.
    EXPECT_EQ(Text("SELECT LIST(DISTINCT EXTRACT(YEAR FROM GEB)) FROM QJ_KIND"), QStringLiteral("2022"));
    // Sorted by ID, so the receipts appear in the order they were made. A negative amount stands
    // for too little paid or money given back, and BEZ repeats the receipt's date in German form.
    // The five rows spread over four household names, one of them with two receipts.
    EXPECT_EQ(Text("SELECT LIST(E.KURZ || ' ' || R.BETRAG || ' ' || CAST(R.DATUM AS DATE) || ' ' || R.BEZ, '|') FROM "
                   "(SELECT * FROM QJ_BEILISE ORDER BY ID) R JOIN QJ_ELTERN E ON E.ID = R.ELT_ID"),
              QStringLiteral("Zu wenig bezahlt -200.00 2023-10-01 01.10.2023|Zuviel bezahlt 200.00 2023-10-01 01.10.2023|"
                             "Zuviel bezahlt & abgemeldet 200.00 2023-10-01 01.10.2023|"
                             "Zuviel bezahlt & abgemeldet -90.00 2023-11-01 01.11.2023|"
                             "Ein Monat Kur (Erstattung Beitrag) -110.00 2023-11-01 01.11.2023"));
    // The receipts are the first guardian's.
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_BEILISE R JOIN QJ_ELTERN E ON E.ID = R.ELT_ID WHERE R.ZAHLER_ID = E.EB1ID"),
              5);
    // A single date in the list means that just one contract in the whole case has a leaving
    // entry.
    EXPECT_EQ(Text("SELECT LIST(CAST(H.DATUM AS DATE)) FROM QJ_KINDHIS H JOIN QJ_ELTERN E ON E.ID = H.ELT_ID WHERE "
                   "H.STATUS = 'Z'"),
              QStringLiteral("2024-01-02"));
    // The credit has the same amount as the receipt of -110.00 above but is dated a month earlier,
    // 01.10. against 01.11.2023.
    EXPECT_EQ(Text("SELECT LIST(BETRAG || ' ' || POSART || ' ' || CAST(DATUM AS DATE) || ' ' || BEZ) FROM QJ_BEILISY WHERE "
                   "QUELLE = 'H'"),
              QStringLiteral("-110.00 Z 2023-10-01 Gutschrift wegen Kur"));
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_KINDHIS WHERE STATUS = 'B' AND NACHART = " +
                   QString::number(demo->fBeitragKrippe)),
              5);
}

// Two sets run one after the other in this test: 54 with fixed dates that are moved, 55 with dates
// reckoned from the working date.
TEST_F(DemoTestfaelleBeitrag, RetroactiveCasesHaveOneKindergartenChild)
{
    ASSERT_TRUE(Erzeugen(54));
    EXPECT_EQ(Text("SELECT LIST(CAST(K.GEB AS DATE) || ' ' || CAST(H.DATUM AS DATE) || ' ' || H.NACHKITA) FROM "
                   "QJ_KINDHIS H JOIN QJ_KIND K ON K.ID = H.KIND_ID WHERE H.NACHART = " +
                   QString::number(demo->fBeitragKindergarten)),
              QStringLiteral("2020-04-03 2023-08-01 1"));
    // The first set must be gone before the second is made, since the query on set 55 has no
    // filter and would list the earlier child as well. The new module drops the ids and flags kept
    // from set 54.
    RollbackIfActive(tr());
    demo = std::make_unique<TdmDemoTestfaelle>(tr());

    // Without literal dates: born 40 months ago, under contract from three months back.
    ASSERT_TRUE(Erzeugen(55));
    EXPECT_FALSE(demo->fMitBezahlen);
    EXPECT_EQ(Text("SELECT WERT FROM QJ_PAR WHERE NAME = 'ZBVFIBU'"), QStringLiteral("DTA"));
    // 15.03.2024 less 40 months is 15.11.2020, with the day kept. Three months back is December
    // 2023, and the contract starts on the first of that month. COALESCE is needed for the open
    // end: a null BIS would make the whole joined text null and LIST would skip the row.
    EXPECT_EQ(Text("SELECT LIST(CAST(K.GEB AS DATE) || ' ' || CAST(H.DATUM AS DATE) || ' ' || COALESCE(H.BIS, '-')) "
                   "FROM QJ_KINDHIS H JOIN QJ_KIND K ON K.ID = H.KIND_ID"),
              QStringLiteral("2020-11-15 2023-12-01 -"));
}

TEST_F(DemoTestfaelleBeitrag, SecondGuardianPaysFromTheSecondContract)
{
    ASSERT_TRUE(Erzeugen(56));
    EXPECT_EQ(Text("SELECT WERT FROM QJ_PAR WHERE NAME = 'BVBEILISX_V'"), QStringLiteral("Nein"));
    // A null payer makes the comparison unknown, so IIF takes its second branch and shows '-'. Any
    // payer other than the second guardian would appear as a bare id and fail the test.
    EXPECT_EQ(Text("SELECT LIST(CAST(H.DATUM AS DATE) || ' ' || IIF(H.STANDARDZAHLER = E.EB2ID, 'EB2', "
                   "COALESCE(H.STANDARDZAHLER, '-')), '|') FROM (SELECT * FROM QJ_KINDHIS ORDER BY DATUM) H JOIN "
                   "QJ_ELTERN E ON E.ID = H.ELT_ID"),
              QStringLiteral("2023-08-01 -|2024-08-01 EB2"));
    // The two items lie on either side of the change of contract: July 2024 is the last month of
    // the first contract, August the first month of the second.
    EXPECT_EQ(Text("SELECT LIST(BEZ || ' ' || BETRAG || ' ' || POSART || ' ' || CAST(DATUM AS DATE), '|') FROM (SELECT * "
                   "FROM QJ_BEILISY WHERE QUELLE = 'H' ORDER BY DATUM)"),
              QStringLiteral("Mittag 20.00 V 2024-07-01|Mittag 30.00 V 2024-08-01"));
}

TEST_F(DemoTestfaelleBeitrag, DayExactCaseHasFourChildrenAndALeavingOnThe21stOfNovember)
{
    ASSERT_TRUE(Erzeugen(57));
    // The only facility here has the id 2, not 1.
    EXPECT_EQ(Text("SELECT LIST(ID || ' ' || KURZ) FROM QJ_KITA"), QStringLiteral("2 Kita Taggenau"));
    EXPECT_EQ(Text("SELECT LIST(DISTINCT BV_MODUS) FROM QJ_BEIORT"), QStringLiteral("2"));
    EXPECT_EQ(Anzahl(QStringLiteral("QJ_KIND")), 4);
    // Six rows for four children: the first has a start, a change of fee kind and a leaving, the
    // others one start each. The LEFT JOIN keeps the leaving row, which has no fee kind and shows
    // '-' and 0.00. The last two children differ only in their meal money.
    EXPECT_EQ(Text("SELECT LIST(CAST(K.GEB AS DATE) || ' ' || H.STATUS || ' ' || CAST(H.DATUM AS DATE) || ' ' || "
                   "TRIM(COALESCE(B.ART, '-')) || ' ' || COALESCE(H.ESSENGELD, 0), '|') FROM (SELECT * FROM QJ_KINDHIS "
                   "ORDER BY KIND_ID, DATUM) H JOIN QJ_KIND K ON K.ID = H.KIND_ID LEFT JOIN QJ_BEITRAG B ON B.ID = "
                   "H.NACHART"),
              QStringLiteral("2020-04-03 B 2023-08-20 G 20.00|2020-04-03 U 2024-06-12 K 30.00|"
                             "2020-04-03 Z 2024-11-21 - 0.00|2021-04-03 B 2023-08-20 G 20.00|"
                             "2022-04-03 B 2023-08-20 G_Null 20.00|2022-04-03 B 2023-08-20 G_Null 0.00"));
    // Both periods span two whole day-care years, from 01.08.2023 to 31.07.2025. The rows are
    // sorted by child, so the order of B and K matters.
    EXPECT_EQ(Text("SELECT LIST(U.KURZ || ' ' || CAST(B.VON AS DATE) || ' ' || CAST(B.BIS AS DATE), '|') FROM (SELECT * "
                   "FROM QJ_KINDBEHIN ORDER BY KIND_ID) B JOIN QJ_UNIVERS U ON U.ID = B.BEHINDERUNG_ID"),
              QStringLiteral("B 2023-08-01 2025-07-31|K 2023-08-01 2025-07-31"));
}

TEST_F(DemoTestfaelleBeitrag, PositionKindCaseHasEveryKindInBothFacilities)
{
    ASSERT_TRUE(Erzeugen(67));
    EXPECT_EQ(Text("SELECT WERT FROM QJ_PAR WHERE NAME = 'ZBVFIBU'"), QStringLiteral("SEPA"));
    EXPECT_EQ(Anzahl(QStringLiteral("QJ_ELTERN")), 6);
    EXPECT_EQ(Anzahl(QStringLiteral("QJ_KIND")), 6);
    EXPECT_EQ(Zahl("SELECT COUNT(DISTINCT KIND_ID) FROM QJ_BEILIS"), 6);
    // TRIM is needed because padding in POSART would put blanks between the letters. DISTINCT with
    // an empty separator yields one letter per kind, so a missing or an additional kind changes
    // the text.
    EXPECT_EQ(Text("SELECT LIST(KITA_ID || ':' || POSARTEN, '|') FROM (SELECT B.KITA_ID, LIST(DISTINCT TRIM(Y.POSART), '') "
                   "POSARTEN FROM QJ_BEILISY Y JOIN QJ_BEILIS B ON B.ID = Y.BEILIS_ID WHERE Y.QUELLE = 'H' GROUP BY "
                   "B.KITA_ID)"),
              QStringLiteral("1:DGNVZ|2:DGNVZ"));
    // Thirty items for six households and five kinds; together with the check above, both the
    // number and the spread of the kinds are fixed.
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_BEILISY WHERE QUELLE = 'H'"), 6 * 5);
}

}  // namespace
