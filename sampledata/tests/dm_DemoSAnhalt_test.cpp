// The sample set of Saxony-Anhalt made in one transaction on a copy of an installed database
// (working date 15.03.2024): the sibling rule caps a contract's fee at 60 % of another fee
// kind's fee or makes it free.

#include "DemoLaufTest.h"
#include "DemoModulTest.h"
#include "DemoZufall.h"
#include "dm_DemoSAnhalt.h"
#include "dm_PAR.h"

#include <memory>

namespace {

class DemoSAnhalt : public DemoModulTest {
protected:
    void SetUp() override
    {
        InstalledDatabaseTest::SetUp();
        DemoZufallStarten(27);
        demo = std::make_unique<TdmDemoSAnhalt>(tr());
    }
    void TearDown() override
    {
        demo.reset();
        RollbackIfActive(tr());
        InstalledDatabaseTest::TearDown();
    }
    bool Erzeugen(int Id)
    {
        const TDemodaten_Record set{u"Sachsen-Anhalt Beitragsberechnung", DemoArtEinrichtung, *TLand::AusNr(14),
                                    static_cast<std::uint8_t>(Id)};
        return demo->Erzeugen(set);
    }
    std::unique_ptr<TdmDemoSAnhalt> demo;
};

TEST_F(DemoSAnhalt, SiblingsPayTheFullFeeSixtyPercentOfAnotherKindsFeeOrNothing)
{
    ASSERT_TRUE(Erzeugen(27));
    EXPECT_EQ(demo->fBundesland, 14);
    EXPECT_EQ(Text("SELECT LIST(NAME || '=' || WERT, '|') FROM (SELECT * FROM QJ_PAR WHERE NAME IN ('ZBVFIBU', "
                   "'BEHINDAUSHIS') ORDER BY NAME)"),
              QStringLiteral("BEHINDAUSHIS=Ja|ZBVFIBU=SEPA-2in1"));
    EXPECT_EQ(Text(QStringLiteral("SELECT S.ART || C.ART FROM QJ_ADR S JOIN QJ_ADR C ON C.ID = S.LANDKREIS_ID WHERE "
                                  "S.ID = %1")
                       .arg(demo->fStadtSA)),
              QStringLiteral("GC"));
    EXPECT_EQ(Text("SELECT LIST(ID) FROM QJ_KITA"), QStringLiteral("801"));
    // Three staff members of about 42, 31 and 31 years: their birth dates are not shifted.
    EXPECT_EQ(Text("SELECT LIST(DATEDIFF(YEAR FROM GEB TO DATE '2024-03-15') / 10) FROM (SELECT * FROM QJ_ADR WHERE "
                   "ART = 'M' ORDER BY ID)"),
              QStringLiteral("4,3,3"));

    // One period of the location from 48 months before to 120 months after 01.01.2024 with
    // seven kinds of one row each.
    EXPECT_EQ(Text("SELECT LIST(VON || '-' || BIS || ' ' || OHNEBEITRAG || OHNEELTHIS || EINKOMMEN || PERSONEN || ' ' || "
                   "INFOMATAG) FROM QJ_BEIORT"),
              QStringLiteral("2020-01-01-2034-01-01 JNNN 15"));
    EXPECT_EQ(Text("SELECT LIST(TRIM(B.ART) || ' ' || B.BETREUUNG || ' ' || B.BEZ || ' ' || T.BEITRAG || '/' || "
                   "T.UNGEKUERZT, '|') FROM (SELECT * FROM QJ_BEITRAG ORDER BY ID) B JOIN QJ_BEITAB T ON T.BEITRAG_ID "
                   "= B.ID"),
              QStringLiteral("U07 U Krippe 7 Stunden 150.00/400.00|U09 U Krippe 9 Stunden 170.00/400.00|"
                             "K07 K Kindergarten 7 Stunden 140.00/300.00|K09 K Kindergarten 9 Stunden 160.00/300.00|"
                             "K45 K Kindergarten 45 Stunden 128.00/300.00|H05 H Hort 5 Stunden 80.00/100.00|"
                             "H07 H Hort 7 Stunden 90.00/100.00"));

    // Four households of eleven children in the town, fourteen contracts.
    EXPECT_EQ(Text("SELECT LIST(KURZ, '|') FROM (SELECT KURZ FROM QJ_ELTERN ORDER BY ID)"),
              QStringLiteral("UKK|UKH|Beispiel 7 Monate|Beispiel 12 Monate"));
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_KIND"), 11);
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_KINDHIS WHERE STATUS = 'B' AND NACHKITA = 801"), 14);
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_ELTERN E JOIN QJ_ADR A ON A.ID IN (E.EB1ID, E.EB2ID) WHERE A.ORT = (SELECT "
                   "ORT FROM QJ_ADR WHERE ART = 'G' AND KURZ = 'Burgstadt')"),
              8);

    // Household A: the crèche child is free, of the twins one pays the full K09 fee and the
    // other 60 % of it; household B: the crèche child pays 60 % of the K09 fee instead of
    // 170.00. Both from 1 March.
    const QString geschwister =
        QStringLiteral("SELECT LIST(E.KURZ || ' ' || TRIM(B.ART) || ' ' || H.SANHALT_60VON_ART || ' ' || H.BEITRAG, '|') "
                       "FROM (SELECT H.*, COALESCE((SELECT TRIM(ART) FROM QJ_BEITRAG WHERE ID = H.SANHALT_60VON), "
                       "H.SANHALT_60VON) AS SANHALT_60VON_ART FROM QJ_KINDHIS H WHERE STATUS = 'B' ORDER BY H.ID) H "
                       "JOIN QJ_BEITRAG B ON B.ID = H.NACHART JOIN QJ_ELTERN E ON E.ID = H.ELT_ID WHERE E.KURZ IN "
                       "(%1)");
    EXPECT_EQ(Text(geschwister.arg(QStringLiteral("'UKK', 'UKH'"))),
              QStringLiteral("UKK U09 -1 0.00|UKK K09 0 160.00|UKK K09 K09 96.00|UKH U09 K09 96.00|UKH K09 0 160.00|"
                             "UKH H07 0 90.00"));
    EXPECT_EQ(Text("SELECT LIST(DISTINCT H.DATUM) FROM QJ_KINDHIS H JOIN QJ_ELTERN E ON E.ID = H.ELT_ID WHERE E.KURZ "
                   "IN ('UKK', 'UKH')"),
              QStringLiteral("2024-03-01"));
    EXPECT_EQ(Zahl("SELECT COUNT(DISTINCT K.GEB) FROM QJ_KIND K JOIN QJ_KINDHIS H ON H.KIND_ID = K.ID JOIN QJ_BEITRAG B "
                   "ON B.ID = H.NACHART JOIN QJ_ELTERN E ON E.ID = K.ELT_ID WHERE E.KURZ = 'UKK' AND B.ART = 'K09'"),
              1);

    // The younger child of "Beispiel 7 Monate" pays 60 % of the K07 fee until 31 July; both
    // leave on 1 August.
    EXPECT_EQ(Text(geschwister.arg(QStringLiteral("'Beispiel 7 Monate'"))),
              QStringLiteral("Beispiel 7 Monate K07 0 140.00|Beispiel 7 Monate U07 K07 84.00"));
    EXPECT_EQ(Text("SELECT LIST(K.VOR || ' ' || K.GEB || ' ' || K.GESCHL || ' ' || H.DATUM, '|') FROM (SELECT * FROM "
                   "QJ_KIND ORDER BY ID) K JOIN QJ_KINDHIS H ON H.KIND_ID = K.ID AND H.STATUS = 'Z' JOIN QJ_ELTERN E ON "
                   "E.ID = K.ELT_ID WHERE E.KURZ = 'Beispiel 7 Monate'"),
              QStringLiteral("Lena 2008-11-09 W 2024-08-01|Marie 2012-03-24 W 2024-08-01"));
    EXPECT_EQ(Text("SELECT LIST(DISTINCT H.DATUM || '-' || H.BIS) FROM QJ_KINDHIS H JOIN QJ_ELTERN E ON E.ID = "
                   "H.ELT_ID WHERE E.KURZ = 'Beispiel 7 Monate' AND H.STATUS = 'B'"),
              QStringLiteral("2024-01-01-2024-07-31"));

    // The twins of "Beispiel 12 Monate" swap their rules on 1 August.
    EXPECT_EQ(Text(geschwister.arg(QStringLiteral("'Beispiel 12 Monate'"))),
              QStringLiteral("Beispiel 12 Monate K45 0 128.00|Beispiel 12 Monate H05 0 80.00|"
                             "Beispiel 12 Monate K45 K45 76.80|Beispiel 12 Monate K45 0 128.00|"
                             "Beispiel 12 Monate K45 -1 0.00|Beispiel 12 Monate K45 K45 76.80"));
    EXPECT_EQ(Text("SELECT LIST(DISTINCT H.DATUM) FROM QJ_KINDHIS H JOIN QJ_ELTERN E ON E.ID = H.ELT_ID WHERE E.KURZ = "
                   "'Beispiel 12 Monate'"),
              QStringLiteral("2024-01-01,2024-08-01"));
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_KINDHIS H JOIN QJ_ELTERN E ON E.ID = H.ELT_ID WHERE E.KURZ = 'Beispiel 12 "
                   "Monate' AND H.STATUS = 'Z'"),
              0);

    EXPECT_FALSE(Erzeugen(28));
}

// The set through the program's whole run: fees, meal money, payments and closing step.
class DemoSAnhaltLauf : public DemoLaufTest {};

TEST_F(DemoSAnhaltLauf, SetIsMadeWithItsDebitsAndPayments)
{
    SetParameter(QStringLiteral("DEMODATENENABLED"), QStringLiteral("Ja"));
    Datenbank().SetDemodatenFlag();
    DemoZufallStarten(27);
    ASSERT_TRUE(CreateDemodaten(27)) << Meldungen();
    EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM QJ_KIND")).toInt(), 11);
    EXPECT_GT(Value(QStringLiteral("SELECT COUNT(*) FROM QJ_BEILIS")).toInt(), 0) << "the annual debit ran";
    EXPECT_GT(Value(QStringLiteral("SELECT COUNT(*) FROM QJ_BEILISE")).toInt(), 0) << "payments were booked";
    EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM QJ_NOTIZ")).toInt(), 280);
    // The fee recomputation of the run keeps the fees of the sibling rule, typed into the
    // contracts of a table without fees, and the debits follow them.
    EXPECT_EQ(Value(QStringLiteral("SELECT LIST(BEITRAG, '|') FROM (SELECT BEITRAG FROM QJ_KINDHIS WHERE STATUS = 'B' "
                                   "ORDER BY ID)"))
                  .toString(),
              QStringLiteral("0.00|160.00|96.00|96.00|160.00|90.00|140.00|84.00|128.00|80.00|76.80|128.00|0.00|76.80"));
    EXPECT_EQ(Value(QStringLiteral("SELECT LIST(DISTINCT Y.BETRAG, '|') FROM QJ_BEILISY Y JOIN QJ_KINDHIS H ON H.ID = "
                                   "Y.QUELLE_ID WHERE Y.POSART = 'B' AND H.BEITRAG = 96"))
                  .toString(),
              QStringLiteral("96.00"));
    dmPAR().Neuladen();
    EXPECT_EQ(dmPAR().GetInteger(QStringLiteral("DEMODATEN"), -1), 27);
}

}  // namespace
