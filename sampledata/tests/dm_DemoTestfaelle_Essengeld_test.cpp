// The test cases of meal money (sets 60, 64, 65, 66, 70), each made once in one transaction on
// the working date 15.03.2024: literals of 2007 move by 204 months, those of 2012 by 144.

#include "DemoTestfallTest.h"

namespace {

using DemoTestfallEssengeld = DemoTestfallTest;

// Further payers in id order: kind of position, purpose, mode, amount, period and payer.
const QString BeiZahlListe = QStringLiteral(
    "SELECT LIST(X, '|') FROM (SELECT Z.UPOSART || Z.WOFUER || Z.CALCMODUS || ' ' || CAST(Z.BETRAG AS NUMERIC(9,2)) || "
    "' ' || COALESCE(CAST(Z.VON AS DATE), '-') || ' ' || COALESCE(CAST(Z.BIS AS DATE), '-') || ' ' || A.KURZ AS X "
    "FROM QJ_BEIZAHL Z JOIN QJ_ADR A ON A.ID = Z.ZAHLER_ID ORDER BY Z.ID)");

// Attendance rows of children by status: code, first and last day.
const QString PlanerListe = QStringLiteral(
    "SELECT LIST(X, '|') FROM (SELECT S.STATUS || ' ' || CAST(MIN(P.DATUM) AS DATE) || ' ' || CAST(MAX(P.DATUM) AS "
    "DATE) "
    "|| ' ' || COUNT(DISTINCT P.PERSON_ID) AS X FROM QJ_PLANER P JOIN QJ_KALSTA S ON S.ID = P.STATUS_ID WHERE P.ART = "
    "'K' GROUP BY S.STATUS ORDER BY MIN(P.DATUM))");

const QString ParHisListe = QStringLiteral(
    "SELECT LIST(X, '|') FROM (SELECT ART || '=' || INTWERT || ' ' || CAST(VON AS DATE) AS X FROM QJ_PARHIS ORDER BY "
    "ART, VON)");

TEST_F(DemoTestfallEssengeld, MealMoneyFromInputIsEnteredUpToTheWorkingDate)
{
    ASSERT_TRUE(Erzeugen(60));
    EXPECT_EQ(Text(ParHisListe), QStringLiteral("1=3 1990-01-01|2=4 1990-01-01"));
    EXPECT_EQ(Text("SELECT WERT FROM QJ_PAR WHERE NAME = 'VERTRAGSEINGABEMODUS'"), QStringLiteral("7"));
    EXPECT_EQ(Text("SELECT WERT FROM QJ_PAR WHERE NAME = 'BVBEILISX_V'"), QStringLiteral("Nein"));
    EXPECT_EQ(Text("SELECT LIST(DISTINCT BV_MODUS) FROM QJ_BEIORT"), QStringLiteral("0"));
    EXPECT_EQ(Text("SELECT LIST(ID || ' ' || KURZ) FROM QJ_KITA"), QStringLiteral("1 Kita 0815"));
    // Three households of three children born 2003, 2004 and 2005, moved once to 2020 .. 2022.
    EXPECT_EQ(Anzahl("QJ_ELTERN"), 3);
    EXPECT_EQ(Text("SELECT LIST(X, '|') FROM (SELECT DISTINCT EXTRACT(YEAR FROM K.GEB) || B.BETREUUNG || G.GRUPPE || "
                   "CAST(H.DATUM AS DATE) || CAST(KG.VON AS DATE) AS X FROM QJ_KIND K JOIN QJ_KINDHIS H ON H.KIND_ID = "
                   "K.ID JOIN QJ_BEITRAG B ON B.ID = H.NACHART JOIN QJ_KINDGRUPPE KG ON KG.KIND_ID = K.ID JOIN "
                   "QJ_GRUPPE G ON G.ID = KG.GRUPPE_ID)"),
              QStringLiteral("2020KG012023-08-012023-08-01|2021UG022023-08-012023-08-01|2022UG032023-08-012023-08-01"));
    EXPECT_EQ(Anzahl("QJ_KINDHIS"), 9);
    // The third household comes from abroad.
    EXPECT_EQ(Text("SELECT LIST(DISTINCT E.ID) FROM QJ_KIND K JOIN QJ_ELTERN E ON E.ID = K.ELT_ID WHERE K.HERKUNFT = "
                   "(SELECT ID FROM QJ_UNIVERS WHERE TITEL_ID = 2 AND KURZ = 'Ru')"),
              Text("SELECT MAX(ID) FROM QJ_ELTERN"));
    EXPECT_EQ(Anzahl("QJ_KIND WHERE HERKUNFT = (SELECT ID FROM QJ_UNIVERS WHERE TITEL_ID = 2 AND KURZ = 'Ru')"), 3);
    // One entry a month from August to the working month, breakfast for odd children and
    // breakfast and lunch for even ones; none after the working date.
    EXPECT_EQ(Anzahl("QJ_EGEINGABE WHERE QUELLE = 1"), 9 * 8);
    EXPECT_EQ(Text("SELECT CAST(MIN(DATUM) AS DATE) || ' ' || CAST(MAX(DATUM) AS DATE) FROM QJ_EGEINGABE WHERE QUELLE "
                   "= 1"),
              QStringLiteral("2023-08-01 2024-03-01"));
    EXPECT_EQ(Anzahl("QJ_EGEINGABE WHERE QUELLE = 1 AND KURZ = IIF(MOD(KIND_ID, 2) = 1, 'EGKF', 'EGKM')"), 9 * 8);
}

TEST_F(DemoTestfallEssengeld, BuTInputSplitsTheMealBetweenTheStandardPayerAndTheBuTPayer)
{
    ASSERT_TRUE(Erzeugen(64));
    EXPECT_EQ(Anzahl("QJ_ELTERN"), 3);
    EXPECT_EQ(Anzahl("QJ_KINDHIS H JOIN QJ_BEITRAG B ON B.ID = H.NACHART WHERE B.BETREUUNG = 'U'"), 3);
    // Household 1: one euro from the standard payer, the rest from the BuT payer; household 2
    // also one euro from the youth office as the rest payer; household 3 none. Each from the
    // admission to the leaving date of the crèche.
    EXPECT_EQ(Text("SELECT LIST(X, '|') FROM (SELECT Z.UPOSART || Z.WOFUER || Z.CALCMODUS || ' ' || CAST(Z.BETRAG AS "
                   "NUMERIC(9,2)) || ' ' || A.KURZ || IIF(Z.VON = H.DATUM AND Z.BIS > '2024-03-15', ' Vertrag', '') AS "
                   "X FROM QJ_BEIZAHL Z JOIN QJ_ADR A ON A.ID = Z.ZAHLER_ID JOIN QJ_KINDHIS H ON H.KIND_ID = Z.KIND_ID "
                   "ORDER BY Z.ID)"),
              QStringLiteral("1VP 1.00 BuT-Zahler Vertrag|1VP 1.00 BuT-Zahler Vertrag|1VR 1.00 Zahler Jugendamt "
                             "Vertrag"));
    EXPECT_EQ(Text("SELECT LIST(N) FROM (SELECT (SELECT COUNT(*) FROM QJ_BEIZAHL Z WHERE Z.ELT_ID = E.ID) AS N FROM "
                   "QJ_ELTERN E ORDER BY E.ID)"),
              QStringLiteral("1,2,0"));
    // Lunch from the admission month up to the leaving date, breakfast and the BuT lunch up to
    // the working month.
    EXPECT_EQ(Anzahl("QJ_KINDHIS H WHERE (SELECT MIN(G.DATUM) FROM QJ_EGEINGABE G WHERE G.KIND_ID = H.KIND_ID) = "
                     "DATEADD(1 - EXTRACT(DAY FROM H.DATUM) DAY TO H.DATUM)"),
              3);
    EXPECT_EQ(Anzahl("QJ_BEIZAHL Z WHERE Z.CALCMODUS = 'P' AND (SELECT MAX(G.DATUM) FROM QJ_EGEINGABE G WHERE "
                     "G.KIND_ID = Z.KIND_ID AND G.KURZ = 'EGKM') = DATEADD(1 - EXTRACT(DAY FROM Z.BIS) DAY TO Z.BIS)"),
              2);
    EXPECT_EQ(Text("SELECT LIST(X, '|') FROM (SELECT KURZ || ' ' || UPOSART || ' ' || CAST(MAX(DATUM) AS DATE) || ' ' "
                   "|| COUNT(DISTINCT KIND_ID) AS X FROM QJ_EGEINGABE GROUP BY KURZ, UPOSART ORDER BY KURZ)")
                  .section(u'|', 0, 1),
              QStringLiteral("EGKBuT 1 2024-03-01 3|EGKF 0 2024-03-01 3"));
    EXPECT_EQ(Anzahl("QJ_EGEINGABE WHERE KURZ = 'EGKF'"), Anzahl("QJ_EGEINGABE WHERE KURZ = 'EGKBuT'"));
}

TEST_F(DemoTestfallEssengeld, BuTFromAttendanceIsGrantedUpToTheFifteenth)
{
    ASSERT_TRUE(Erzeugen(65));
    EXPECT_EQ(Text("SELECT WERT FROM QJ_PAR WHERE NAME = 'ZBVFIBU'"), QStringLiteral("DTA"));
    EXPECT_EQ(Text("SELECT WERT FROM QJ_PAR WHERE NAME = 'BEHINDAUSHIS'"), QStringLiteral("Ja"));
    EXPECT_EQ(Text("SELECT LIST(DISTINCT BV_MODUS) FROM QJ_BEIORT"), QStringLiteral("7"));
    EXPECT_EQ(Text(ParHisListe).section(u'|', 0, 1), QStringLiteral("1=1 1990-01-01|1=2 2023-01-01"));
    // One household in the base step's municipality with a Kita and a crèche child.
    EXPECT_EQ(Anzahl("QJ_ELTERN"), 1);
    EXPECT_EQ(Text("SELECT LIST(X, '|') FROM (SELECT CAST(K.GEB AS DATE) || ' ' || B.BETREUUNG || ' ' || H.STATUS || ' "
                   "' || CAST(H.DATUM AS DATE) AS X FROM QJ_KIND K JOIN QJ_KINDHIS H ON H.KIND_ID = K.ID JOIN "
                   "QJ_BEITRAG B ON B.ID = H.NACHART ORDER BY K.ID)"),
              QStringLiteral("2021-04-01 K B 2023-08-01|2022-04-01 U B 2023-08-01"));
    EXPECT_EQ(Anzahl("QJ_ADR A JOIN QJ_ELTERN E ON A.ID IN (E.EB1ID, E.EB2ID) JOIN QJ_ADR G ON G.ART = 'G' AND G.ORT "
                     "= A.ORT AND G.PLZ = A.PLZ"),
              2);
    // Present up to 08.01. (the end day left out), BuT lunch from 09.01. to 31.07.
    EXPECT_EQ(Text(PlanerListe), QStringLiteral("A 2023-08-01 2024-01-05 2|B 2024-01-09 2024-07-30 2"));
    EXPECT_EQ(Text(BeiZahlListe),
              QStringLiteral("1VE 1.00 2024-01-01 2024-03-15 Zahler BuT|1VE 2.00 2024-03-16 2024-05-31 Zahler BuT|"
                             "1VE 1.00 2024-01-01 2024-03-15 Zahler BuT"));
    EXPECT_EQ(Text("SELECT LIST(DISTINCT Z.KIND_ID) FROM QJ_BEIZAHL Z WHERE Z.BETRAG = 2"),
              Text("SELECT MIN(ID) FROM QJ_KIND"));
}

TEST_F(DemoTestfallEssengeld, DatevVariantGivesEveryAddressAPersonalAccount)
{
    ASSERT_TRUE(Erzeugen(66));
    EXPECT_EQ(Text("SELECT WERT FROM QJ_PAR WHERE NAME = 'ZBVFIBU'"), QStringLiteral("DATEV"));
    EXPECT_EQ(Text(ParHisListe).section(u'|', 0, 1), QStringLiteral("1=1 1990-01-01|1=2 2023-01-01"));
    EXPECT_NE(Text("SELECT A.IBAN FROM QJ_KITA K JOIN QJ_ADR A ON A.ID = K.ADR_ID"), QString());
    EXPECT_EQ(Text("SELECT LIST(KURZ, '|') FROM (SELECT KURZ FROM QJ_ELTERN ORDER BY ID)").section(u'|', 1),
              QStringLiteral("HundertProzent"));
    EXPECT_EQ(Text("SELECT LIST(DISTINCT CAST(GEB AS DATE)) FROM QJ_KIND"), QStringLiteral("2022-04-01"));
    EXPECT_EQ(Text("SELECT LIST(CAST(DATUM AS DATE)) FROM QJ_KINDHIS"), QStringLiteral("2023-08-01,2023-08-01"));
    EXPECT_EQ(
        Text(BeiZahlListe),
        QStringLiteral("1VE 1.00 2024-01-01 2024-12-31 Zahler BuT|0B% 100.00 2024-01-01 2024-12-31 Zahler BuT|"
                       "1V% 100.00 2024-01-01 2024-12-31 Zahler BuT|0V% 100.00 2024-01-01 2024-12-31 Zahler BuT"));
    // Both children have lunch on the working date, inside their BuT period.
    EXPECT_EQ(Text("SELECT LIST(S.STATUS) FROM QJ_PLANER P JOIN QJ_KALSTA S ON S.ID = P.STATUS_ID WHERE P.DATUM = "
                   "'2024-03-15'"),
              QStringLiteral("M,M"));
    EXPECT_EQ(Anzahl("QJ_PLANER P JOIN QJ_KALSTA S ON S.ID = P.STATUS_ID WHERE S.STATUS = 'M'"), 2);
    // Guardians, staff and authorities alike: "ov-" and 30000 + the id.
    EXPECT_GT(Anzahl("QJ_ADR"), 17);
    EXPECT_EQ(Anzahl("QJ_ADR WHERE BVAKTENZ IS DISTINCT FROM 'ov-' || (30000 + ID)"), 0);
    EXPECT_EQ(Text("SELECT BVAKTENZ FROM QJ_ADR WHERE ID = 17"), QStringLiteral("ov-30017"));
}

TEST_F(DemoTestfallEssengeld, MealMoneyFromAttendanceWithoutFeeAdministration)
{
    ASSERT_TRUE(Erzeugen(70));
    EXPECT_EQ(Text(ParHisListe), QStringLiteral("1=4 1990-01-01|1=5 2024-02-01|2=4 1990-01-01|2=5 2024-02-01"));
    EXPECT_EQ(Text("SELECT LIST(ID || ' ' || KURZ) FROM QJ_KITA"), QStringLiteral("1 Essengeldhistorie Ohne BV"));
    EXPECT_EQ(Text("SELECT LIST(DISTINCT BV_MODUS) FROM QJ_BEIORT"), QStringLiteral("7"));
    // Two households of a crèche, a Kita and an after-school child, each in the group of its kind.
    EXPECT_EQ(Anzahl("QJ_ELTERN"), 2);
    EXPECT_EQ(Text("SELECT LIST(X, '|') FROM (SELECT B.BETREUUNG || G.GRUPPE || ' ' || COUNT(*) AS X FROM QJ_KINDHIS H "
                   "JOIN QJ_BEITRAG B ON B.ID = H.NACHART JOIN QJ_KINDGRUPPE KG ON KG.KIND_ID = H.KIND_ID AND KG.VON = "
                   "H.DATUM JOIN QJ_GRUPPE G ON G.ID = KG.GRUPPE_ID WHERE H.STATUS = 'B' GROUP BY "
                   "B.BETREUUNG, G.GRUPPE ORDER BY G.GRUPPE)"),
              QStringLiteral("UG01 2|KG02 2|HG03 2"));
    // Lunch attendance from the start of the day-care year up to the day before the working date.
    EXPECT_EQ(Text(PlanerListe).section(u' ', 0, 0), QStringLiteral("M"));
    EXPECT_EQ(Text("SELECT CAST(MAX(DATUM) AS DATE) FROM QJ_PLANER WHERE ART = 'K'"), QStringLiteral("14.03.2024"));
    EXPECT_EQ(Zahl("SELECT COUNT(DISTINCT PERSON_ID) FROM QJ_PLANER WHERE ART = 'K'"),
              Anzahl("QJ_KINDHIS WHERE DATUM < '2024-03-14'"));
    EXPECT_EQ(Anzahl("QJ_PLANER P JOIN QJ_KINDHIS H ON H.KIND_ID = P.PERSON_ID AND H.STATUS = 'B' WHERE P.ART = 'K' "
                     "AND (P.DATUM < H.DATUM OR P.DATUM < '2023-08-01')"),
              0);
}

}  // namespace
