// The Hamburg sample sets, each made in one transaction on a copy of an installed database
// (working date Friday 15.03.2024: the current month is March, the previous one February).

#include "DemoModulTest.h"
#include "DemoZufall.h"
#include "dm_DemoHH.h"

#include <memory>

namespace {

class DemoHH : public DemoModulTest {
protected:
    void SetUp() override
    {
        InstalledDatabaseTest::SetUp();
        DemoZufallStarten(17);
        demo = std::make_unique<TdmDemoHH>(tr());
    }
    void TearDown() override
    {
        demo.reset();
        RollbackIfActive(tr());
        InstalledDatabaseTest::TearDown();
    }
    bool Erzeugen(int Id, int Art)
    {
        const TDemodaten_Record set{u"Hamburg", static_cast<std::uint8_t>(Art), *TLand::AusNr(6),
                                    static_cast<std::uint8_t>(Id)};
        return demo->Erzeugen(set);
    }
    // The contracts of the household as "code fee from-to|...", in date order.
    QString Vertraege(const QString &Haushalt)
    {
        return Text("SELECT LIST(TRIM(B.ART) || ' ' || H.BEITRAG || ' ' || H.DATUM || '-' || COALESCE(H.BIS, ''), '|') "
                    "FROM (SELECT * FROM QJ_KINDHIS WHERE STATUS = 'B' ORDER BY DATUM) H JOIN QJ_BEITRAG B ON B.ID = "
                    "H.NACHART JOIN QJ_ELTERN E ON E.ID = H.ELT_ID WHERE E.KURZ = '" + Haushalt + "'");
    }
    QString Abgang(const QString &Haushalt)
    {
        return Text("SELECT LIST(H.DATUM) FROM QJ_KINDHIS H JOIN QJ_ELTERN E ON E.ID = H.ELT_ID WHERE H.STATUS = 'Z' "
                    "AND E.KURZ = '" + Haushalt + "'");
    }
    std::unique_ptr<TdmDemoHH> demo;
};

// The weekly child's contracts: from the Monday of the week of 15.12.2023 (11.12.2023) every
// Monday before 15.06.2024.
constexpr int HHWochen = 27;
// Contracts of status "B" of one facility: ten children with one, two with a change and the
// weekly child; their vouchers: five standard, three admissions, two deregistrations, two
// with the change of scope, one without a valid voucher and one per week.
constexpr int HHVertraege = 10 + 2 + 2 + HHWochen;
constexpr int HHGutscheine = 5 + 3 + 2 + 2 + 1 + HHWochen;

TEST_F(DemoHH, OneFacilityShowsTheVoucherSystemWithChangesWithinTheMonth)
{
    ASSERT_TRUE(Erzeugen(8, 1));
    EXPECT_EQ(demo->fBundesland, 6);
    EXPECT_EQ(Text("SELECT LIST(ID) FROM QJ_KITA"), QStringLiteral("13001"));
    EXPECT_EQ(Text("SELECT T.ART || ' ' || T.ID FROM QJ_KITA K JOIN QJ_ADR T ON T.ID = K.TRAEGER_ID"),
              QStringLiteral("T %1").arg(demo->fTraeger));
    EXPECT_EQ(Text("SELECT LIST(NAME || '=' || WERT, '|') FROM (SELECT * FROM QJ_PAR WHERE NAME IN ('ZBVFIBU', "
                   "'VERTRAGSEINGABEMODUS', 'ZUSATZSTUNDEN_AUS', 'POSTAUSGANG_ZUSATZSTUNDEN', 'ZENTRALEMITGRUPPEN') "
                   "ORDER BY NAME)"),
              QStringLiteral("POSTAUSGANG_ZUSATZSTUNDEN=Ja|VERTRAGSEINGABEMODUS=8|ZBVFIBU=DATEV|ZENTRALEMITGRUPPEN=Ja|"
                             "ZUSATZSTUNDEN_AUS=12"));

    // One fee location with its period over the module's date range, in fee mode 4, and the
    // Hamburg kinds with the adjustment 20.00 on the unreduced fee.
    EXPECT_EQ(Text("SELECT LIST(BV_MODUS || ' ' || OHNEBEITRAG || OHNEELTHIS || EINKOMMEN || PERSONEN || ' ' || VON || "
                   "'-' || BIS) FROM QJ_BEIORT"),
              QStringLiteral("4 JJNN 2014-01-01-2034-01-01"));
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_BEITRAG"), 50);
    EXPECT_EQ(Text("SELECT LIST(DISTINCT B.BETREUUNG || ' ' || T.UNGEKUERZT, '|') FROM QJ_BEITAB T JOIN QJ_BEITRAG B ON "
                   "B.ID = T.BEITRAG_ID"),
              QStringLiteral("H 500.00|K 800.00|U 1000.00"));

    // Thirteen children of thirteen households in the first group, ten staff members.
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_KIND"), 13);
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_ELTERN"), 13);
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_ADR WHERE ART = 'M'"), 10);
    EXPECT_EQ(Text("SELECT LIST(DISTINCT G.GRUPPE) || ' ' || COUNT(*) FROM QJ_KINDGRUPPE K JOIN QJ_GRUPPE G ON G.ID = "
                   "K.GRUPPE_ID"),
              QStringLiteral("G01 13"));
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_KINDHIS WHERE STATUS = 'B' AND NACHGRUPPE = (SELECT ID FROM QJ_GRUPPE "
                   "WHERE GRUPPE = 'G01')"),
              HHVertraege);
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_KINDHIS WHERE STATUS = 'Z'"), 13);
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_KINDGUTSCHEIN"), HHGutscheine);
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_KIND WHERE BVAKTENZ = LPAD(ID, 4, '0')"), 13);
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_ELTERN E JOIN QJ_ADR A ON A.ID = E.EB1ID WHERE A.BVAKTENZ = LPAD(A.ID, 4, "
                   "'0')"),
              13);
    EXPECT_EQ(Text("SELECT LIST(ART_ID || '=' || BEZ, '|') FROM (SELECT * FROM QJ_KITA_V WHERE KITA_ID = 13001 AND "
                   "ART_ID IN (18001, 18003, 18004) ORDER BY ART_ID)"),
              QStringLiteral("18001=13001|18003=1|18004=a"));
    EXPECT_TRUE(Text("SELECT BEZ FROM QJ_KITA_V WHERE KITA_ID = 13001 AND ART_ID = 18002").endsWith(u"straße"));

    // Admissions on the 1st and the 16th of March and the 16th of February.
    EXPECT_EQ(Text("SELECT LIST(H.DATUM || ' ' || TRIM(B.ART) || ' ' || H.BEITRAG, '|') FROM (SELECT * FROM QJ_KINDHIS "
                   "ORDER BY ID) H JOIN QJ_BEITRAG B ON B.ID = H.NACHART JOIN QJ_ELTERN E ON E.ID = H.ELT_ID WHERE "
                   "H.STATUS = 'B' AND E.KURZ LIKE '% (Aufnahme)'"),
              QStringLiteral("2024-03-01 E12 18.00|2024-03-16 E08 20.00|2024-02-16 E08 23.00"));
    // Deregistrations on 16 February and 15 March: the contract ends then, the leaving entry
    // follows the next day, the voucher keeps its end of care.
    EXPECT_EQ(Text("SELECT LIST(TRIM(B.ART) || ' ' || H.BIS || ' ' || Z.DATUM || ' ' || IIF(G.BIS > H.BIS, 'G', '-'), "
                   "'|') FROM (SELECT * FROM QJ_KINDHIS ORDER BY ID) H JOIN QJ_BEITRAG B ON B.ID = H.NACHART JOIN "
                   "QJ_ELTERN E ON E.ID = H.ELT_ID JOIN QJ_KINDHIS Z ON Z.KIND_ID = H.KIND_ID AND Z.STATUS = 'Z' JOIN "
                   "QJ_KINDGUTSCHEIN G ON G.KIND_ID = H.KIND_ID WHERE H.STATUS = 'B' AND E.KURZ LIKE '% (Abmeldung)'"),
              QStringLiteral("E06 2024-02-16 2024-02-17 G|E05M 2024-03-15 2024-03-16 G"));

    // The change of scope: two contracts that meet on the 16th, each with its own voucher.
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_KINDHIS A JOIN QJ_KINDHIS N ON N.KIND_ID = A.KIND_ID AND N.STATUS = 'B' AND "
                   "N.DATUM = '2024-03-16' JOIN QJ_BEITRAG BA ON BA.ID = A.NACHART JOIN QJ_BEITRAG BN ON BN.ID = "
                   "N.NACHART WHERE A.STATUS = 'B' AND A.BIS = '2024-03-15' AND BA.ART = 'U12' AND BN.ART = 'U08' AND "
                   "A.BEITRAG = 19 AND N.BEITRAG = 19.5 AND (SELECT COUNT(*) FROM QJ_KINDGUTSCHEIN G WHERE G.KIND_ID "
                   "= A.KIND_ID AND (G.VON = A.DATUM AND G.BIS = A.BIS OR G.VON = N.DATUM)) = 2"),
              1);

    // The weekly child alternates E12 (100.00) and E08 (20.00) from Monday to Sunday.
    const QString wochen = Vertraege(QStringLiteral("Wochenwechsler (13001)"));
    const QStringList woche = wochen.split(u'|');
    ASSERT_EQ(woche.size(), HHWochen) << wochen.toStdString();
    EXPECT_EQ(woche.first(), QStringLiteral("E12 100.00 2023-12-11-2023-12-17"));
    EXPECT_EQ(woche.at(1), QStringLiteral("E08 20.00 2023-12-18-2023-12-24"));
    EXPECT_TRUE(woche.last().startsWith(u"E12 100.00 2024-06-10-")) << woche.last().toStdString();
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_KINDGUTSCHEIN G JOIN QJ_KINDHIS H ON H.KIND_ID = G.KIND_ID AND H.DATUM = "
                   "G.VON AND G.BIS = G.VON + 6 AND H.STATUS = 'B' JOIN QJ_ELTERN E ON E.ID = H.ELT_ID WHERE E.KURZ = "
                   "'Wochenwechsler (13001)'"),
              HHWochen);
    EXPECT_EQ(Abgang(QStringLiteral("Wochenwechsler (13001)")), QStringLiteral("2024-06-16"));
    EXPECT_EQ(Text("SELECT G.VON || ' ' || G.BIS FROM QJ_KINDGRUPPE G JOIN QJ_KIND K ON K.ID = G.KIND_ID WHERE K.NAM = "
                   "'Wochenwechsler (13001)'"),
              QStringLiteral("2023-12-15 2024-06-15"));

    // Without a valid voucher: one voucher of the first two months of care.
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_KINDGUTSCHEIN G JOIN QJ_KIND K ON K.ID = G.KIND_ID JOIN QJ_KINDGRUPPE P ON "
                   "P.KIND_ID = K.ID WHERE K.NAM = 'Ohne Gutschein (13001)' AND G.VON = P.VON AND G.BIS = DATEADD(2 "
                   "MONTH TO P.VON)"),
              1);
    EXPECT_TRUE(Vertraege(QStringLiteral("Ohne Gutschein (13001)")).contains(u"U08 22.50 2024-03-16-"));

    // Vouchers that began by 31 January are reported on that day, later ones not yet.
    EXPECT_GT(Zahl("SELECT COUNT(*) FROM QJ_KINDGUTSCHEIN WHERE VON <= '2024-01-31'"), 0);
    EXPECT_GT(Zahl("SELECT COUNT(*) FROM QJ_KINDGUTSCHEIN WHERE VON > '2024-01-31'"), 0);
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_KINDGUTSCHEIN WHERE (VON <= '2024-01-31' AND HH_MB_DATUM IS DISTINCT FROM "
                   "'2024-01-31') OR (VON > '2024-01-31' AND HH_MB_DATUM IS NOT NULL)"),
              0);

    // Meal money up to the working date's month for every child but the change of scope, the
    // weekly child and the admission of 16 March; "EGKM" for an even id, "EGKF" for an odd one.
    EXPECT_EQ(Zahl("SELECT COUNT(DISTINCT KIND_ID) FROM QJ_EGEINGABE WHERE QUELLE = 1"), 10);
    EXPECT_EQ(Text("SELECT '' || MAX(DATUM) FROM QJ_EGEINGABE WHERE QUELLE = 1"), QStringLiteral("2024-03-01"));
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_EGEINGABE E JOIN QJ_PREISE P ON P.ID = E.PREIS_ID WHERE E.QUELLE = 1 AND "
                   "P.KURZ <> IIF(MOD(E.KIND_ID, 2) = 0, 'EGKM', 'EGKF')"),
              0);
    EXPECT_EQ(Zahl("SELECT COUNT(DISTINCT MOD(KIND_ID, 2)) FROM QJ_EGEINGABE WHERE QUELLE = 1"), 2);
    // The deregistration of 16 February eats until the day before.
    EXPECT_EQ(Text("SELECT '' || MAX(G.DATUM) FROM QJ_EGEINGABE G JOIN QJ_KINDHIS H ON H.KIND_ID = G.KIND_ID AND H.STATUS = "
                   "'B' AND H.BIS = '2024-02-16' WHERE G.QUELLE = 1"),
              QStringLiteral("2024-02-01"));
}

TEST_F(DemoHH, CentralOfficeHasTwoSuchFacilitiesOfTwoFeeLocations)
{
    ASSERT_TRUE(Erzeugen(9, 2));
    EXPECT_EQ(Text("SELECT LIST(K.ID || ' ' || U.KURZ, '|') FROM (SELECT * FROM QJ_KITA ORDER BY ID) K JOIN QJ_UNIVERS U "
                   "ON U.ID = K.BEITABORT"),
              QStringLiteral("13001 HH_1|13002 HH_2"));
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_KIND"), 26);
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_ADR WHERE ART = 'M'"), 20);
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_KINDHIS WHERE STATUS = 'B'"), 2 * HHVertraege);
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_KINDGUTSCHEIN"), 2 * HHGutscheine);
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_KINDGUTSCHEIN WHERE HH_MB_DATUM IS NOT NULL"),
              Zahl("SELECT COUNT(*) FROM QJ_KINDGUTSCHEIN WHERE VON <= '2024-01-31'"));
    EXPECT_EQ(Text("SELECT LIST(KURZ, '|') FROM (SELECT KURZ FROM QJ_ELTERN WHERE KURZ STARTING WITH 'Wochenwechsler' "
                   "OR KURZ STARTING WITH 'Ohne' ORDER BY KURZ)"),
              QStringLiteral("Ohne Gutschein (13001)|Ohne Gutschein (13002)|Wochenwechsler (13001)|Wochenwechsler "
                             "(13002)"));
    // Both periods in fee mode 4; the second location's kinds with the adjustment -10.00.
    EXPECT_EQ(Text("SELECT LIST(BV_MODUS) FROM QJ_BEIORT"), QStringLiteral("4,4"));
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_BEITRAG"), 100);
    EXPECT_EQ(Text("SELECT LIST(DISTINCT B.BETREUUNG || ' ' || T.UNGEKUERZT, '|') FROM QJ_BEITAB T JOIN QJ_BEITRAG B ON "
                   "B.ID = T.BEITRAG_ID JOIN QJ_UNIVERS U ON U.ID = B.ORT_ID WHERE U.KURZ = 'HH_2'"),
              QStringLiteral("H 470.00|K 770.00|U 970.00"));
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_KITA_V WHERE ART_ID = 18003 AND BEZ = MOD(KITA_ID, 10)"), 2);
}

TEST_F(DemoHH, CentralOfficeForImportsHasTwoFacilitiesWithoutChildren)
{
    ASSERT_TRUE(Erzeugen(10, 2));
    EXPECT_EQ(Text("SELECT LIST(ID) FROM (SELECT ID FROM QJ_KITA ORDER BY ID)"), QStringLiteral("13001,13002"));
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_KIND"), 0);
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_ADR WHERE ART = 'M'"), 0);
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_GRUPPE"), 0);
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_BEITRAG"), 100);
    EXPECT_EQ(Text("SELECT LIST(NAME || '=' || WERT, '|') FROM (SELECT * FROM QJ_PAR WHERE NAME IN ('ZUSATZSTUNDEN_AUS', "
                   "'IMPORTKIND', 'IMPORTMIT', 'ZBVBANK', 'ZBVZUSBETR', 'ZBVFIBU') ORDER BY NAME)"),
              QStringLiteral("IMPORTKIND=Ja|IMPORTMIT=Ja|ZBVBANK=Nein|ZBVFIBU=DATEV|ZBVZUSBETR=Nein|ZUSATZSTUNDEN_AUS=11"));
    EXPECT_EQ(Text("SELECT LIST(ART || '=' || INTWERT, '|') FROM (SELECT * FROM QJ_PARHIS ORDER BY ART, VON)"),
              QStringLiteral("1=3|2=5"));
    EXPECT_FALSE(Erzeugen(11, 1));
}

}  // namespace
