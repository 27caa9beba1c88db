// The Berlin sample set: made in one transaction on a copy of an installed database (working
// date 15.03.2024: day-care year from 01.08.2023, the next from 01.08.2024), and once through the
// whole run with its second step.

#include "DemoLaufTest.h"
#include "DemoModulTest.h"
#include "DemoZufall.h"
#include "dm_DemoBerlin.h"
#include "dm_PAR.h"

#include <memory>

namespace {

class DemoBerlin : public DemoModulTest {
protected:
    void SetUp() override
    {
        InstalledDatabaseTest::SetUp();
        DemoZufallStarten(27);
        demo = std::make_unique<TdmDemoBerlin>(tr());
    }
    void TearDown() override
    {
        demo.reset();
        RollbackIfActive(tr());
        InstalledDatabaseTest::TearDown();
    }
    bool Erzeugen(int Id)
    {
        const TDemodaten_Record set{u"Berlin", 2, TLand::BE, static_cast<std::uint8_t>(Id)};
        return demo->Erzeugen(set);
    }
    std::unique_ptr<TdmDemoBerlin> demo;
};

TEST_F(DemoBerlin, OnlySetZeroIsBerlins)
{
    const TDemodaten_Record set{u"Brandenburg", 1, TLand::BB, 1};
    EXPECT_FALSE(demo->Erzeugen(set));
    EXPECT_FALSE(demo->Nachbereiten(set));
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_KITA"), 0);
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_KIND"), 0);
}

TEST_F(DemoBerlin, CentralOfficeOfAnEastAndAWestFacilityOnTheBerlinFeePlace)
{
    ASSERT_TRUE(Erzeugen(0));
    EXPECT_EQ(demo->fBundesland, 3);
    EXPECT_FALSE(demo->fMitBezahlen);

    // Settings of the AllForOne finance system and the Berlin fee administration.
    EXPECT_EQ(Text("SELECT LIST(NAME || '=' || WERT, '|') FROM (SELECT * FROM QJ_PAR WHERE NAME IN ('ZBVFIBU', "
                   "'A4O_ORGUNITID', 'VERTRAGSEINGABEMODUS', 'KITAANZEIGEMODUS', 'BV_BEGINNTAM', "
                   "'BV_MITKOMMUNALANTEIL', 'BV_MITKOMMUNALANTEIL_BEGINNTAM', 'BRENNPUNKTMODUS') ORDER BY NAME)"),
              QStringLiteral("A4O_ORGUNITID=01|BRENNPUNKTMODUS=2|BV_BEGINNTAM=01.08.2019|BV_MITKOMMUNALANTEIL=Ja|"
                             "BV_MITKOMMUNALANTEIL_BEGINNTAM=01.08.2021|KITAANZEIGEMODUS=4|VERTRAGSEINGABEMODUS=3|"
                             "ZBVFIBU=A4O"));

    // Two fee-table periods around the fixed change of 01.08.2016, each with its place costs
    // and the fee kinds GT and H.
    EXPECT_EQ(Text("SELECT LIST(CAST(VON AS DATE) || '/' || CAST(BIS AS DATE) || '/' || BV_MODUS || INFOMATAG, '|') "
                   "FROM (SELECT * FROM QJ_BEIORT ORDER BY ID)"),
              QStringLiteral("2012-08-01/2016-07-31/415|2016-08-01/2033-12-31/415"));
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_BEIORTV"), 2 * 33);
    EXPECT_EQ(Text("SELECT LIST(TRIM(ART) || ' ' || BETREUUNG || ' ' || BEZ || ' ' || BEZ2 || ' ' || STA_BERLIN_P || "
                   "' ' || STUNDENKURZ, '|') FROM (SELECT * FROM QJ_BEITRAG ORDER BY ID)"),
              QStringLiteral("GT K Ganztags bis 9 Stunden Berliner Statistikgruppe 2 1 0 Stunden|H H Hort Berliner "
                             "Statistikgruppe 7 5 0 Stunden|GT K Ganztags bis 9 Stunden Berliner Statistikgruppe 2 1 0 "
                             "Stunden|H H Hort Berliner Statistikgruppe 7 5 0 Stunden"));
    EXPECT_EQ(Text("SELECT LIST(BEITRAG || '/' || FIXBETRAG, '|') FROM (SELECT * FROM QJ_BEITAB ORDER BY ID)"),
              QStringLiteral("25.00/23.00|20.00/23.00|25.00/23.00|20.00/23.00"));
    // The children's contracts use the fee kinds of the second period.
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_KINDHIS H JOIN QJ_BEITAB T ON T.BEITRAG_ID = H.NACHART JOIN QJ_BEIORT O ON "
                   "O.ID = T.BEIORT_ID WHERE O.VON = '2016-08-01'"),
              28);

    // Facilities 701 (east, district B) and 702 (west, district A) with their cost centres.
    EXPECT_EQ(Text("SELECT LIST(K.ID || ' ' || U.KURZ || ' ' || V.BEZ || ' ' || G.KURZ, '|') FROM (SELECT * FROM "
                   "QJ_KITA ORDER BY ID) K JOIN QJ_UNIVERS U ON U.ID = K.KOSTENST_ID JOIN QJ_KITA_V V ON V.KITA_ID = "
                   "K.ID AND V.ART_ID = 901 JOIN QJ_ADR G ON G.ID = K.BV_KOMMUNE"),
              QStringLiteral("701 0006140 O Bezirk Neukölln|702 0006241 W Bezirk Pankow"));
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_ADR WHERE ART = 'G' AND KURZ STARTING WITH 'Bezirk ' AND BVAKTENZ = "
                   "'774' || LPAD(ID, 4, '0')"),
              2);
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_MITHIS WHERE KITA_ID = 701"), 10);
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_MITHIS WHERE KITA_ID = 702"), 10);

    // 21 children: 10 in facility 701 and 11 in 702, two of them only registered.
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_KIND"), 21);
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_KIND WHERE ANMELDKITA = 701"), 10);
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_KIND K WHERE NOT EXISTS (SELECT * FROM QJ_KINDHIS H WHERE H.KIND_ID = "
                   "K.ID)"),
              2);
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_KIND WHERE BVAKTENZ = '50' || LPAD(ID, 4, '0') AND DATANMELDUNG = "
                   "DATEADD(33 MONTH TO GEB) AND DATGEWAUFNAHME = DATEADD(1 - EXTRACT(DAY FROM DATEADD(36 MONTH TO "
                   "GEB)) DAY TO DATEADD(36 MONTH TO GEB))"),
              21);
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_ADR A WHERE A.ART = '1' AND A.BVAKTENZ = '774' || LPAD(A.ID, 4, '0')"),
              Zahl("SELECT COUNT(*) FROM QJ_ELTERN"));
    // Siblings share a household and a birthday; take-back child and pass child 2 share the
    // name "Rücknahme" and so the household.
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_ELTERN"), 21 - 2 - 1);
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_KIND A JOIN QJ_KIND B ON B.ELT_ID = A.ELT_ID AND B.ID > A.ID AND B.GEB = "
                   "A.GEB"),
              2);

    // 28 contracts, each with its voucher number; changes "U" from 11.08.2024.
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_KINDHIS"), 28);
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_KINDHIS WHERE GUTSCHEIN = LPAD(ID, 11, '0')"), 28);
    EXPECT_EQ(Text("SELECT COUNT(*) || ' ' || LIST(DISTINCT CAST(DATUM AS DATE)) FROM QJ_KINDHIS WHERE STATUS = 'U'"),
              QStringLiteral("9 2024-08-11"));
    EXPECT_EQ(Text("SELECT LIST(DISTINCT CAST(DATUM AS DATE), '|') FROM QJ_KINDHIS WHERE STATUS = 'B'"),
              QStringLiteral("2022-08-01|2022-08-16|2023-08-01|2023-08-16"));
    // No contract ends before it starts; the last one of each child is open.
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_KINDHIS WHERE BIS < DATUM"), 0);
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_KINDHIS H WHERE H.BIS IS NULL"), 19);

    // Disabilities for the day-care year, focal points (the siblings of 701 too), meal flat rates.
    EXPECT_EQ(Text("SELECT LIST(U.KURZ || CAST(B.VON AS DATE) || '/' || CAST(B.BIS AS DATE), '|') FROM (SELECT * FROM "
                   "QJ_KINDBEHIN ORDER BY ID) B JOIN QJ_UNIVERS U ON U.ID = B.BEHINDERUNG_ID"),
              QStringLiteral("B2023-08-01/2024-07-31|K2023-08-01/2024-07-31|B2023-08-01/2024-07-31|"
                             "K2023-08-01/2024-07-31"));
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_KINDBRENNP WHERE BIS IS NULL"), 4);
    EXPECT_EQ(Text("SELECT LIST(K.NAM || ' ' || Z.BEZ || ' ' || Z.SUMME, '|') FROM (SELECT * FROM QJ_KINDZUS ORDER BY "
                   "ID) Z JOIN QJ_KIND K ON K.ID = Z.KIND_ID"),
              QStringLiteral("VPVesper Zusatzverpflegung 20.00|VPFrühstück Zusatzverpflegung 30.00|VPVoll "
                             "Zusatzverpflegung 50.00"));
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_KIND WHERE KURZ = 'Berlinpasskind_' || LPAD(ID, 4, '0')"), 2);
}

class DemoBerlinLauf : public DemoLaufTest {
protected:
    void SetUp() override
    {
        DemoLaufTest::SetUp();
        SetParameter(QStringLiteral("DEMODATENENABLED"), QStringLiteral("Ja"));
        Datenbank().SetDemodatenFlag();
        DemoZufallStarten(27);
    }
    int Zahl(const QString &SQL) { return Value(SQL).toInt(); }
    QString Text(const QString &SQL) { return Value(SQL).toString(); }
};

TEST_F(DemoBerlinLauf, TheSecondStepTakesBackDeregistersPassesAndBooksToAllForOne)
{
    ASSERT_TRUE(CreateDemodaten(0)) << Meldungen();
    dmPAR().Neuladen();
    EXPECT_EQ(dmPAR().GetInteger(QStringLiteral("DEMODATEN"), -1), 0);
    EXPECT_TRUE(listen.isEmpty()) << "no error protocol";
    // The meal flat rates of the supplementary contracts are on the debit lists.
    EXPECT_GT(Zahl("SELECT COUNT(*) FROM QJ_BEILISY WHERE POSART = 'H'"), 0);

    // The take-back child has no contract left; its debits are reversed.
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_KINDHIS H JOIN QJ_KIND K ON K.ID = H.KIND_ID WHERE K.NAM = 'Rücknahme' "
                   "AND K.KURZ NOT STARTING WITH 'Berlinpasskind_'"),
              0);
    // The deregistered child leaves on the first day of the current month.
    EXPECT_EQ(Text("SELECT LIST(CAST(H.DATUM AS DATE)) FROM QJ_KINDHIS H JOIN QJ_KIND K ON K.ID = H.KIND_ID WHERE "
                   "K.NAM = 'Abmeldung' AND H.STATUS = 'Z'"),
              QStringLiteral("2024-03-01"));
    // Two Berlin passes for each pass child, paid by the youth office.
    EXPECT_EQ(Text("SELECT LIST(CAST(P.VON AS DATE) || '/' || CAST(P.BIS AS DATE) || ' ' || P.MITTAGESSEN, '|') FROM "
                   "(SELECT * FROM QJ_BERLINPASS ORDER BY ID) P JOIN QJ_ADR Z ON Z.ID = P.VKP_ZAHLER WHERE Z.KURZ = "
                   "'Zahler Jugendamt'"),
              QStringLiteral("2023-01-01/2023-07-31 0.00|2023-08-01/2023-12-31 23.00|2023-01-01/2023-07-31 "
                             "0.00|2023-08-01/2023-12-31 23.00"));
    // Two AllForOne runs of each facility: up to February and up to March.
    EXPECT_EQ(Text("SELECT LIST(BEZ || ' ' || CAST(BIS AS DATE), '|') FROM (SELECT * FROM QJ_DTA ORDER BY ID)"),
              QStringLiteral("A4O 701 2024-02-29|A4O 702 2024-02-29|A4O 701 2024-03-31|A4O 702 2024-03-31"));
    // 10 children are active in facility 702 today: 40 % of them, 4, speak Russian.
    EXPECT_EQ(Text("SELECT WERT FROM QJ_PAR WHERE NAME = 'KMIGRATION_SPRACHE'"), QStringLiteral("Ja"));
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_AKTIVE_KINDER('2024-03-15', 702)"), 10);
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_KIND K JOIN QJ_UNIVERS U ON U.ID = K.SPRACHE WHERE U.KURZ = 'Ru'"), 4);
}

}  // namespace
