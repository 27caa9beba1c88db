// The test cases of the duty roster, the mail check and the transfers (sets 62, 63, 71, 74, 75),
// each made once in one transaction on the working date 15.03.2024 (day-care year from
// 01.08.2023 to 31.07.2024), and set 65 through the whole sample run.

#include "DemoTestfallTest.h"
#include "dm_PAR.h"

namespace {

using DemoTestfallDienstplan = DemoTestfallTest;

// Groups of a facility with their leaders, staff members named by their post.
const QString GruppenListe = QStringLiteral(
    "SELECT LIST(X, '|') FROM (SELECT G.GRUPPE || ' ' || G.KURZ || ' ' || (SELECT FIRST 1 H.ALS FROM QJ_MITHIS H WHERE "
    "H.MIT_ID = G.MIT1_ID AND H.BISDAT IS NULL AND H.VONDAT = '2023-08-01') || '/' || COALESCE((SELECT FIRST 1 H.ALS "
    "FROM QJ_MITHIS H WHERE H.MIT_ID = G.MIT2_ID AND H.VONDAT = '2023-08-01'), '-') AS X FROM QJ_GRUPPE G WHERE "
    "G.KITA_ID = %1 ORDER BY G.ID)");

TEST_F(DemoTestfallDienstplan, DutyRosterHasStaffShiftsAndFortyEightChildren)
{
    ASSERT_TRUE(Erzeugen(62));
    EXPECT_EQ(Text("SELECT LIST(ID) FROM QJ_KITA"), QStringLiteral("1"));
    // The head, five group staff, one staff member back from parental leave and one leaving.
    EXPECT_EQ(Anzahl("QJ_ADR WHERE ART = 'M'"), 8);
    EXPECT_EQ(Text("SELECT LIST(X, '|') FROM (SELECT ALS || ' ' || CAST(ARBSTUNDEN AS NUMERIC(5,2)) AS X FROM "
                   "QJ_MITHIS WHERE VONDAT = '2023-08-01' AND BISDAT IS NULL ORDER BY ID)"),
              QStringLiteral("Leiterin 40.00|Stellv. Leiterin 40.00|Gruppenleiterin 40.00|Gruppenleiterin 40.00|"
                             "Gruppenleiterin 40.00"));
    EXPECT_EQ(Text(GruppenListe.arg(1)),
              QStringLiteral("G1 Eidechsen Gruppenleiterin/Leiterin|G2 Frösche "
                             "Gruppenleiterin/-|G3 Molche Gruppenleiterin/Stellv. Leiterin"));
    EXPECT_EQ(Text("SELECT LIST(X, '|') FROM (SELECT S.KURZ || ' ' || COALESCE(G.GRUPPE, '-') AS X FROM QJ_SCHICHT S "
                   "JOIN QJ_SCHICHTX X ON X.SCHICHT_ID = S.ID AND X.WOCHENTAG = 1 LEFT JOIN QJ_GRUPPE G ON G.ID = "
                   "X.GRP_ID ORDER BY S.ID)"),
              QStringLiteral("Schicht F G1 G1|Schicht F G2 G2|Schicht F G3 G3|Schicht S G1 G1|Schicht S G2 G2|"
                             "Schicht S G3 G3|Frühdienst -|Spätdienst -"));
    // Shift attendance of the five group staff for the whole day-care year; lunch attendance
    // of the head and the group staff up to the working date.
    EXPECT_EQ(
        Text("SELECT COUNT(DISTINCT MIT_ID) || ' ' || CAST(MIN(VON) AS DATE) || ' ' || CAST(MAX(VON) AS DATE) FROM "
             "QJ_MITANW"),
        QStringLiteral("5 2023-08-01 2024-07-30"));
    EXPECT_EQ(Text("SELECT COUNT(DISTINCT PERSON_ID) || ' ' || CAST(MIN(DATUM) AS DATE) || ' ' || CAST(MAX(DATUM) AS "
                   "DATE) FROM QJ_PLANER WHERE ART = 'M'"),
              QStringLiteral("6 2023-08-01 2024-03-14"));
    // 48 households of one child, 16 of each care kind in the group of its kind, every one
    // registered and cared for on the crèche fee kind.
    EXPECT_EQ(Anzahl("QJ_ELTERN E WHERE (SELECT COUNT(*) FROM QJ_KIND K WHERE K.ELT_ID = E.ID) = 1"), 48);
    EXPECT_EQ(
        Text("SELECT LIST(X, '|') FROM (SELECT G.GRUPPE || ' ' || COUNT(*) AS X FROM QJ_KINDGRUPPE KG JOIN "
             "QJ_GRUPPE G ON G.ID = KG.GRUPPE_ID JOIN QJ_KINDHIS H ON H.KIND_ID = KG.KIND_ID AND H.DATUM = KG.VON "
             "GROUP BY G.GRUPPE ORDER BY G.GRUPPE)"),
        QStringLiteral("G1 16|G2 16|G3 16"));
    EXPECT_EQ(Anzahl("QJ_KIND K JOIN QJ_KINDHIS H ON H.KIND_ID = K.ID JOIN QJ_BEITRAG B ON B.ID = H.NACHART WHERE "
                     "TRIM(B.ART) = 'U' AND K.ANMELDBEITRAGSART = B.ID AND K.ANMELDKITA = 1 AND K.DATGEWAUFNAHME = "
                     "H.DATUM AND K.DATANMELDUNG = DATEADD(3 MONTH TO K.GEB) AND H.STATUS = 'B'"),
              48);
}

TEST_F(DemoTestfallDienstplan, CentralOfficeRosterIsMadeForBothFacilities)
{
    ASSERT_TRUE(Erzeugen(63));
    EXPECT_EQ(Text("SELECT LIST(ID) FROM (SELECT ID FROM QJ_KITA ORDER BY ID)"), QStringLiteral("1,2"));
    for (const int kita : {1, 2}) {
        EXPECT_EQ(Anzahl(QStringLiteral("QJ_GRUPPE WHERE KITA_ID = %1").arg(kita)), 3) << kita;
        EXPECT_EQ(Anzahl(QStringLiteral("QJ_SCHICHT WHERE KITA_ID = %1").arg(kita)), 8) << kita;
        EXPECT_EQ(Anzahl(QStringLiteral("QJ_KINDHIS WHERE NACHKITA = %1").arg(kita)), 48) << kita;
        EXPECT_EQ(Anzahl(QStringLiteral("QJ_ADR WHERE ART = 'M' AND KITA_ID = %1").arg(kita)), 8) << kita;
    }
    EXPECT_EQ(Text(GruppenListe.arg(2)),
              QStringLiteral("G1 Eidechsen Gruppenleiterin/Leiterin|G2 Frösche "
                             "Gruppenleiterin/-|G3 Molche Gruppenleiterin/Stellv. Leiterin"));
    EXPECT_EQ(Anzahl("QJ_KIND"), 96);
}

TEST_F(DemoTestfallDienstplan, MailCheckFillsEveryTableOfTheExchange)
{
    ASSERT_TRUE(Erzeugen(71));
    EXPECT_TRUE(demo->fFreieFelder) << "free fields stay on for later sets";
    EXPECT_EQ(
        Text("SELECT K.ID || ' ' || K.KURZ || ' ' || K.WP_KITA_ID_EXTERN || ' ' || K.FF_01 || ' ' || M.KURZ || ' "
             "' || A.KURZ || ' ' || T.KURZ FROM QJ_KITA K JOIN QJ_UNIVERS M ON M.ID = K.MB_NRW_600 AND M.TITEL_ID "
             "= 41 JOIN QJ_UNIVERS A ON A.ID = K.KITAART_ID AND A.TITEL_ID = 40 JOIN QJ_UNIVERS T ON T.ID = "
             "K.ZENTRAEGER_ID AND T.TITEL_ID = 39"),
        QStringLiteral("1 Check Post Ausgang & Eingang Wabenplan_0001 FF_011 601 205 121"));
    EXPECT_EQ(Anzahl("QJ_GRUPPE WHERE FF_01 = 'FF_01' || ID"), 3);
    EXPECT_EQ(Anzahl("QJ_ADR WHERE ART = 'D'"), 1);
    // Two households of three children, each child with every record of the exchange.
    EXPECT_EQ(Anzahl("QJ_ELTERN"), 2);
    EXPECT_EQ(Anzahl("QJ_KIND"), 6);
    // Vouchers, passes and documents over the care period, which the group membership keeps.
    EXPECT_EQ(
        Text("SELECT LIST(X, '|') FROM (SELECT 'BEIMON ' || COUNT(*) || ' ' || LIST(DISTINCT CAST(DATUM AS DATE)) "
             "AS X FROM QJ_BEIMON UNION ALL SELECT 'GUTSCHEIN ' || COUNT(*) FROM QJ_KINDGUTSCHEIN G JOIN "
             "QJ_KINDGRUPPE KG ON KG.KIND_ID = G.KIND_ID AND KG.VON = G.VON AND KG.BIS = G.BIS UNION ALL SELECT "
             "'BERLINPASS ' || COUNT(*) FROM QJ_BERLINPASS P JOIN QJ_KINDGRUPPE KG ON KG.KIND_ID = P.KIND_ID AND "
             "KG.VON = P.VON AND KG.BIS = P.BIS WHERE P.VKP_ZAHLER = (SELECT ID FROM QJ_ADR WHERE KURZ = 'Zahler "
             "Jugendamt') UNION ALL SELECT 'UNTERLAGE ' || COUNT(*) FROM QJ_KIND_U U JOIN QJ_KINDGRUPPE KG ON "
             "KG.KIND_ID = U.KIND_ID AND U.DATUM = IIF(U.LFDNR = 1, KG.VON, KG.BIS) UNION ALL SELECT 'ZEITEN ' || "
             "COUNT(*) FROM QJ_KINDHISA WHERE VON = '08:00' AND BIS = '16:00')"),
        QStringLiteral("BEIMON 6 2024-03-01|GUTSCHEIN 6|BERLINPASS 6|UNTERLAGE 12|ZEITEN 30"));
    EXPECT_EQ(Anzahl("QJ_KINDHIS H WHERE (SELECT COUNT(*) FROM QJ_KINDHISA A WHERE A.KINDHIS_ID = H.ID) <> 10"), 0);
    // The cash book, the stored query, the accident three days ago, the address with every
    // field and the closing step.
    EXPECT_GT(Anzahl("QJ_KUBEA"), 0);
    EXPECT_EQ(Anzahl("QJ_SQL WHERE KURZ = 'Alle Kinder'"), 1);
    EXPECT_EQ(Text("SELECT LIST(CAST(DATUM AS DATE) || ' ' || KITA_ID) FROM QJ_UNFALL"),
              QStringLiteral("2024-03-12 1"));
    EXPECT_GE(Anzahl("QJ_ADR WHERE ART = 'S'"), 1);
    EXPECT_EQ(Anzahl("QJ_NOTIZ"), 280);
    EXPECT_EQ(Text(QStringLiteral("SELECT LIST(INTWERT) FROM QJ_PARHIS WHERE VON = '2024-02-01'")),
              QStringLiteral("5,5"));
}

TEST_F(DemoTestfallDienstplan, TransferredChildrenChangeFacilityOnTheSixteenth)
{
    ASSERT_TRUE(Erzeugen(74));
    EXPECT_EQ(Text("SELECT LIST(ID || ' ' || KURZ, '|') FROM (SELECT * FROM QJ_KITA ORDER BY ID)"),
              QStringLiteral("1 Kita 0815|2 Kita 4711"));
    EXPECT_EQ(Anzahl("QJ_GRUPPE"), 6);
    EXPECT_EQ(Text("SELECT LIST(X, '|') FROM (SELECT E.KURZ || ' ' || (SELECT LIST(H.NACHKITA || H.STATUS || ' ' || "
                   "CAST(H.BIS AS DATE) || '/' || CAST((SELECT FIRST 1 H2.DATUM FROM QJ_KINDHIS H2 WHERE H2.KIND_ID = "
                   "H.KIND_ID AND H2.NACHKITA = 2) AS DATE), ' ') FROM QJ_KINDHIS H WHERE H.ELT_ID = E.ID AND "
                   "H.NACHKITA = 1) AS X FROM QJ_ELTERN E ORDER BY E.ID)"),
              QStringLiteral("Vormonat 1B 2024-02-15/2024-02-16|Diesermonat 1B 2024-03-15/2024-03-16|"
                             "Naechstermonat 1B 2024-04-15/2024-04-16"));
    EXPECT_EQ(Anzahl("QJ_KINDHIS WHERE NACHKITA = 2 AND STATUS = 'U'"), 3);
    // Each child in facility 1's first group up to the transfer and in facility 2's from then on.
    EXPECT_EQ(Anzahl("QJ_KINDGRUPPE KG JOIN QJ_GRUPPE G ON G.ID = KG.GRUPPE_ID AND G.GRUPPE = 'G01' JOIN QJ_KINDHIS H "
                     "ON H.KIND_ID = KG.KIND_ID AND H.NACHKITA = G.KITA_ID AND H.DATUM = KG.VON AND (H.NACHKITA = 2 OR "
                     "H.BIS = KG.BIS)"),
              6);
}

TEST_F(DemoTestfallDienstplan, CentralOfficeTransferHasTheTwoFacilitiesOnly)
{
    ASSERT_TRUE(Erzeugen(75));
    EXPECT_EQ(Text("SELECT LIST(ID || ' ' || KURZ, '|') FROM (SELECT * FROM QJ_KITA ORDER BY ID)"),
              QStringLiteral("1 Kita 0815|2 Kita 4711"));
    EXPECT_EQ(Anzahl("QJ_KIND"), 0);
    EXPECT_EQ(Anzahl("QJ_GRUPPE"), 0);
}

// The whole run of a test case: the set, the fees, meal money from attendance with fee
// administration and the payments of its DTA finance system.
TEST_F(DemoTestfallDienstplan, BuTAttendanceCaseRunsThroughTheWholeSampleRun)
{
    demo.reset();
    RollbackIfActive(tr());
    SetParameter(QStringLiteral("DEMODATENENABLED"), QStringLiteral("Ja"));
    Datenbank().SetDemodatenFlag();
    ASSERT_TRUE(CreateDemodaten(65)) << Meldungen();
    EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM QJ_KIND")).toInt(), 2);
    EXPECT_GT(Value(QStringLiteral("SELECT COUNT(*) FROM QJ_BEILIS")).toInt(), 0) << "the annual debit ran";
    // Lunch from attendance for the BuT days, shared with the BuT payer up to the 15th.
    EXPECT_GT(Value(QStringLiteral("SELECT COUNT(*) FROM QJ_BEILISX X JOIN QJ_ADR A ON A.ID = X.ZAHLER_ID WHERE A.KURZ "
                                   "= 'Zahler BuT'"))
                  .toInt(),
              0);
    EXPECT_GT(Value(QStringLiteral("SELECT COUNT(*) FROM QJ_BEILISE")).toInt(), 0) << "payments were booked";
    dmPAR().Neuladen();
    EXPECT_EQ(dmPAR().GetInteger(QStringLiteral("DEMODATEN"), -1), 65);
}

}  // namespace
