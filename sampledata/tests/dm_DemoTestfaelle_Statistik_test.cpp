// The test cases of the statistics (sets 58, 59, 61, 69), each made once in one transaction on
// the working date 15.03.2024: set 58 moves its literals of 2008 by 192 months, set 61 those of
// 2007 by 204 months.

#include "DemoTestfallTest.h"

namespace {

using DemoTestfallStatistik = DemoTestfallTest;

TEST_F(DemoTestfallStatistik, ManyChildrenHouseholdsHaveAChildForEveryYearUpToTheWorkingYear)
{
    ASSERT_TRUE(Erzeugen(58));
    EXPECT_EQ(Text("SELECT WERT FROM QJ_PAR WHERE NAME = 'BV_BEGINNTAM'"), QStringLiteral("01.01.2008"));
    EXPECT_EQ(Text("SELECT LIST(ID || ' ' || KURZ) FROM QJ_KITA"), QStringLiteral("1 Kita Kinderreich"));
    // Start years 2007 back to 2001, moved to 2023 .. 2017: one child a year up to 2023 and
    // the child of status "G" born on the start date.
    EXPECT_EQ(Anzahl("QJ_ELTERN"), 7);
    EXPECT_EQ(Text("SELECT LIST(N, '|') FROM (SELECT (SELECT COUNT(*) FROM QJ_KIND K WHERE K.ELT_ID = E.ID) AS N "
                   "FROM QJ_ELTERN E ORDER BY E.ID)"),
              QStringLiteral("2|3|4|5|6|7|8"));
    EXPECT_EQ(Anzahl("QJ_KIND WHERE STATUS = 'G'"), 7);
    EXPECT_EQ(Text("SELECT LIST(CAST(GEB AS DATE), '|') FROM (SELECT GEB FROM QJ_KIND WHERE STATUS = 'G' ORDER BY ID)"),
              QStringLiteral("2023-07-17|2022-06-16|2021-05-15|2020-04-14|2019-03-13|2018-02-12|2017-01-11"));
    // No child is born after 1 January of the working year.
    EXPECT_EQ(Text("SELECT CAST(MAX(GEB) AS DATE) FROM QJ_KIND"), QStringLiteral("17.07.2023"));

    // Contracts from the first of the month 36 months after birth in the first group of the
    // staff set; those whose 60-month date lies up to 2024 leave then (born 2017 .. 2019).
    EXPECT_EQ(Anzahl("QJ_KINDHIS WHERE STATUS = 'B'"), 28);
    EXPECT_EQ(Anzahl("QJ_KINDHIS H JOIN QJ_KIND K ON K.ID = H.KIND_ID WHERE H.STATUS = 'B' AND H.DATUM = DATEADD(36 "
                     "MONTH TO K.GEB - EXTRACT(DAY FROM K.GEB) + 1) AND "
                     "H.NACHGRUPPE = (SELECT ID FROM QJ_GRUPPE WHERE KITA_ID = 1 AND GRUPPE = 'G01')"),
              28);
    EXPECT_EQ(Text("SELECT LIST(CAST(DATUM AS DATE), '|') FROM (SELECT DATUM FROM QJ_KINDHIS WHERE STATUS = 'Z' ORDER "
                   "BY DATUM)"),
              QStringLiteral("2022-01-02|2023-01-02|2023-02-02|2024-01-02|2024-02-02|2024-03-02"));
    // The care vouchers cover the shifted Kita years, from the contract's start.
    EXPECT_EQ(Anzahl("QJ_KINDGUTSCHEIN G JOIN QJ_KINDHIS H ON H.KIND_ID = G.KIND_ID AND H.STATUS = 'B' WHERE G.VON = "
                     "H.DATUM AND G.BIS = DATEADD(24 MONTH TO H.DATUM)"),
              28);
}

TEST_F(DemoTestfallStatistik, ForecastHasSeventyTwoHouseholdsOfTwoChildren)
{
    ASSERT_TRUE(Erzeugen(59));
    EXPECT_EQ(Text("SELECT WERT FROM QJ_PAR WHERE NAME = 'ZENTRALEMITGRUPPEN'"), QStringLiteral("Ja"));
    // Six series of twelve months of birth, each household with a registered child and a
    // child of status "G"; the day-care year begins on 01.08.2023.
    EXPECT_EQ(Anzahl("QJ_ELTERN E WHERE (SELECT COUNT(*) FROM QJ_KIND K WHERE K.ELT_ID = E.ID) = 2"), 72);
    EXPECT_EQ(Anzahl("QJ_ELTERN"), 72 + 4);
    EXPECT_EQ(Text("SELECT LIST(KURZ, '|') FROM (SELECT KURZ FROM QJ_ELTERN WHERE KURZ LIKE '%\\_01' ESCAPE '\\' OR "
                   "KURZ LIKE '%\\_08' ESCAPE '\\' ORDER BY ID)"),
              QStringLiteral("U1_2022_08|U1_2023_01|U2_2020_08|U2_2021_01|K1_2019_08|K1_2020_01|K2_2017_08|K2_2018_01|"
                             "H1_2016_08|H1_2017_01|H2_2009_08|H2_2010_01"));
    // Birth, admission, registration and contract start of the first household of two series.
    EXPECT_EQ(
        Text("SELECT LIST(X, '|') FROM (SELECT CAST(K.GEB AS DATE) || ' ' || CAST(K.DATGEWAUFNAHME AS DATE) || "
             "' ' || CAST(K.DATANMELDUNG AS DATE) || ' ' || CAST(H.DATUM AS DATE) AS X FROM QJ_ELTERN E JOIN "
             "QJ_KIND K ON K.ELT_ID = E.ID JOIN QJ_KINDHIS H ON H.KIND_ID = K.ID WHERE E.KURZ IN ('U1_2022_08', "
             "'K2_2017_08') ORDER BY E.ID)"),
        QStringLiteral("2022-08-12 2023-08-01 2022-11-12 2023-09-01|2017-08-15 2020-08-01 2020-05-15 2020-09-01"));
    EXPECT_EQ(Anzahl("QJ_KIND WHERE STATUS = 'G'"), 72 + 1);
    EXPECT_EQ(Anzahl("QJ_KIND WHERE ANMELDKITA = 1 AND ANMELDNUM IS NOT NULL AND ANMELDBEITRAGSART IS NOT NULL"),
              72 + 3);
    // Crèche, Kita and after-school contracts in groups G01, G02, G03; after school begins
    // on the 1 August after school entry.
    EXPECT_EQ(Text("SELECT LIST(X, '|') FROM (SELECT B.BETREUUNG || G.GRUPPE || ':' || COUNT(*) AS X FROM QJ_KINDHIS H "
                   "JOIN QJ_KINDGRUPPE KG ON KG.KIND_ID = H.KIND_ID AND KG.VON = H.DATUM AND KG.GRUPPE_ID = "
                   "H.NACHGRUPPE JOIN QJ_BEITRAG B ON B.ID = H.NACHART JOIN QJ_GRUPPE G ON G.ID = H.NACHGRUPPE GROUP "
                   "BY B.BETREUUNG, G.GRUPPE ORDER BY G.GRUPPE)"),
              QStringLiteral("UG01:24|KG02:24|HG03:24"));
    EXPECT_EQ(Anzahl("QJ_KINDHIS H JOIN QJ_BEITRAG B ON B.ID = H.NACHART WHERE B.BETREUUNG = 'H' AND EXTRACT(MONTH "
                     "FROM H.DATUM) = 8 AND EXTRACT(DAY FROM H.DATUM) = 1"),
              24);
    // Extra weekday times by the contract id modulo 4, beside the five of every contract.
    EXPECT_EQ(Anzahl("QJ_KINDHIS H WHERE (SELECT COUNT(*) FROM QJ_KINDHISA A WHERE A.KINDHIS_ID = H.ID) <> 5 + "
                     "DECODE(MOD(H.ID, 4), 0, 0, 1, 5, 2, 6, 3, 4)"),
              0);
    EXPECT_EQ(Anzahl("QJ_KINDHISA WHERE WOCHENTAG = 6 AND VON = '07:00' AND BIS = '12:00'"),
              Anzahl("QJ_KINDHIS WHERE MOD(ID, 4) = 2"));
    EXPECT_EQ(Anzahl("QJ_KINDHISA WHERE WOCHENTAG = 1 AND VON = '10:00'"), Anzahl("QJ_KINDHIS WHERE MOD(ID, 4) = 1"));
    EXPECT_EQ(Anzahl("QJ_KINDHIS WHERE ZEITVON = '0800' AND ZEITBIS = '1600'"),
              Anzahl("QJ_KINDHIS WHERE MOD(ID, 4) = 0"));
    // The waiting list: born in 2023, 2022 and 2021, and a child of another facility born 2014.
    EXPECT_EQ(
        Text("SELECT LIST(E.KURZ || ' ' || EXTRACT(YEAR FROM K.GEB) || ' ' || K.STATUS || ' ' || "
             "COALESCE(B.BETREUUNG, '-'), '|') FROM (SELECT * FROM QJ_ELTERN ORDER BY ID) E JOIN QJ_KIND K ON "
             "K.ELT_ID = E.ID LEFT JOIN QJ_BEITRAG B ON B.ID = K.ANMELDBEITRAGSART WHERE NOT EXISTS (SELECT * "
             "FROM QJ_KINDHIS H WHERE H.ELT_ID = E.ID)"),
        QStringLiteral("WL_2008 2023 0 U|WL_2007 2022 0 U|WL_2006 2021 0 K|Kind in anderer Einrichtung 2014 G -"));
}

TEST_F(DemoTestfallStatistik, MigrationHouseholdsDifferInOneValueEach)
{
    ASSERT_TRUE(Erzeugen(61));
    EXPECT_EQ(Text("SELECT LIST(ART || '=' || INTWERT, '|') FROM (SELECT * FROM QJ_PARHIS ORDER BY ART)"),
              QStringLiteral("1=3|2=4"));
    EXPECT_EQ(Anzahl("QJ_KIND"), 12);
    // Per household in order: which of the nine values is the "Ru" entry (K child, 1 and 2
    // guardians; S nationality, L language, H origin), and the child's group.
    EXPECT_EQ(
        Text("SELECT LIST(W || ' ' || G.GRUPPE, '|') FROM (SELECT E.ID, TRIM("
             "IIF(K.STAATSANG = (SELECT ID FROM QJ_UNIVERS WHERE TITEL_ID = 1 AND KURZ = 'Ru'), 'KS', '') || "
             "IIF(K.SPRACHE = (SELECT ID FROM QJ_UNIVERS WHERE TITEL_ID = 3 AND KURZ = 'Ru'), 'KL', '') || "
             "IIF(K.HERKUNFT = (SELECT ID FROM QJ_UNIVERS WHERE TITEL_ID = 2 AND KURZ = 'Ru'), 'KH', '') || "
             "IIF(A.STAATSANG = (SELECT ID FROM QJ_UNIVERS WHERE TITEL_ID = 1 AND KURZ = 'Ru'), '1S', '') || "
             "IIF(A.SPRACHE = (SELECT ID FROM QJ_UNIVERS WHERE TITEL_ID = 3 AND KURZ = 'Ru'), '1L', '') || "
             "IIF(A.HERKUNFT = (SELECT ID FROM QJ_UNIVERS WHERE TITEL_ID = 2 AND KURZ = 'Ru'), '1H', '') || "
             "IIF(B.STAATSANG = (SELECT ID FROM QJ_UNIVERS WHERE TITEL_ID = 1 AND KURZ = 'Ru'), '2S', '') || "
             "IIF(B.SPRACHE = (SELECT ID FROM QJ_UNIVERS WHERE TITEL_ID = 3 AND KURZ = 'Ru'), '2L', '') || "
             "IIF(B.HERKUNFT = (SELECT ID FROM QJ_UNIVERS WHERE TITEL_ID = 2 AND KURZ = 'Ru'), '2H', '')) "
             "AS W, KG.GRUPPE_ID FROM QJ_ELTERN E JOIN QJ_KIND K ON K.ELT_ID = E.ID JOIN QJ_ADR A ON A.ID = "
             "E.EB1ID JOIN QJ_ADR B ON B.ID = E.EB2ID JOIN QJ_KINDGRUPPE KG ON KG.KIND_ID = K.ID ORDER BY E.ID) X "
             "JOIN QJ_GRUPPE G ON G.ID = X.GRUPPE_ID"),
        QStringLiteral(" G01|KS G01|KL G01|KH G01| G02|1S G02|1L G02|1H G02| G03|2S G03|2L G03|2H G03"));
    // The other values are the defaults of the installed state.
    EXPECT_EQ(Anzahl(QStringLiteral("QJ_KIND WHERE COALESCE(STAATSANG, 0) = %1 AND COALESCE(SPRACHE, 0) = %2 AND "
                                    "COALESCE(HERKUNFT, 0) = %3")
                         .arg(demo->fStaatsang)
                         .arg(demo->fSprache)
                         .arg(demo->fHerkunft)),
              9);
    // Born in 2003, contracts and groups from 01.08.2006, moved to 2020 and 2023.
    EXPECT_EQ(Text("SELECT LIST(DISTINCT EXTRACT(YEAR FROM GEB)) FROM QJ_KIND"), QStringLiteral("2020"));
    EXPECT_EQ(Text("SELECT LIST(DISTINCT CAST(DATUM AS DATE) || H.STATUS || B.BETREUUNG) FROM QJ_KINDHIS H JOIN "
                   "QJ_BEITRAG B ON B.ID = H.NACHART"),
              QStringLiteral("2023-08-01BK"));
}

TEST_F(DemoTestfallStatistik, ListOfChangesLabelsEachChildWithItsOneChange)
{
    ASSERT_TRUE(Erzeugen(69));
    EXPECT_FALSE(demo->fMitBezahlen);
    EXPECT_EQ(Text("SELECT WERT FROM QJ_PAR WHERE NAME = 'ZBVFIBU'"), QStringLiteral("SEPA-2in1"));
    EXPECT_EQ(Text("SELECT LIST(DISTINCT BV_MODUS) FROM QJ_BEIORT"), QStringLiteral("1"));
    EXPECT_EQ(Anzahl("QJ_KIND"), 15);
    EXPECT_EQ(Text("SELECT COUNT(DISTINCT GEB) FROM QJ_KIND"), QStringLiteral("1"));
    // A = 01.03.2024, A6 = 01.09.2023; a leaving entry is dated the day after the last day.
    EXPECT_EQ(Text("SELECT LIST(X, '|') FROM (SELECT K.KURZ || ':' || (SELECT LIST(H.STATUS || CAST(H.DATUM AS DATE), "
                   "' ') FROM (SELECT * FROM QJ_KINDHIS ORDER BY ID) H WHERE H.KIND_ID = K.ID) AS X FROM QJ_KIND K "
                   "WHERE K.KURZ < '12' ORDER BY K.KURZ)"),
              QStringLiteral("01 - Keine Änderung:B2023-09-01|"
                             "02 - Aufnahme zum 01.03.2024:B2024-03-01|"
                             "03 - Ummeldung zum 01.04.2024:B2023-09-01 U2024-04-01|"
                             "04 - Abmeldung zum 31.03.2024:B2023-09-01 Z2024-04-01|"
                             "05 - Abmeldung zum 29.02.2024:B2023-09-01 Z2024-03-01|"
                             "06 - Abmeldung zum 30.04.2024:B2023-09-01 Z2024-05-01|"
                             "07 - Ummeldung zum 15.03.2024 Monatsmitte:B2023-09-01 U2024-03-15|"
                             "08 - Abmeldung zum 15.03.2024 Monatsmitte:B2023-09-01 Z2024-03-16|"
                             "09 - Abmeldung zum 31.12.2023:B2023-09-01 Z2024-01-01|"
                             "10 - Aufnahme und Abmeldung 03/24:B2024-03-01 Z2024-04-01|"
                             "11 - Ummeldung und Abmeldung 03/24:B2023-09-01 B2024-03-01 Z2024-04-01"));
    EXPECT_EQ(Anzahl("QJ_KINDHIS WHERE NACHKITA <> 2"), 0);
    // Every date of change is A6 except the one change of each of the last four labels, dated
    // A + 15 days.
    EXPECT_EQ(Text("SELECT LIST(K.KURZ || ':' || TRIM(IIF(K.DATNAMVON > '2023-09-01', 'N', '') || IIF(K.DATADRVON > "
                   "'2023-09-01', 'A', '') || IIF(A.ADR_GEAENDERT > '2023-09-01', '1A', '') || IIF(A.BANK_GEAENDERT "
                   "> '2023-09-01', '1B', '')), '|') FROM (SELECT * FROM QJ_KIND ORDER BY KURZ) K JOIN QJ_ELTERN E ON "
                   "E.ID = K.ELT_ID JOIN QJ_ADR A ON A.ID = E.EB1ID WHERE K.KURZ >= '12'"),
              QStringLiteral("12 - Änderung des Kindernamens:N|13 - Änderung Kind Adresse von:A|"
                             "14 - Änderung Adresse EB1:1A|15 - Änderung Bankverbindung EB1:1B"));
    EXPECT_EQ(
        Text("SELECT LIST(DISTINCT CAST(DATNAMVON AS DATE)) || ' ' || LIST(DISTINCT CAST(DATADRVON AS DATE)) FROM "
             "QJ_KIND"),
        QStringLiteral("2023-09-01,2024-03-16 2023-09-01,2024-03-16"));
    EXPECT_EQ(Anzahl("QJ_ADR WHERE ADR_GEAENDERT IS DISTINCT FROM '2023-09-01' OR BANK_GEAENDERT IS DISTINCT FROM "
                     "'2023-09-01'"),
              2);
    EXPECT_EQ(Anzahl("QJ_ELTERN"), 5);
}

}  // namespace
