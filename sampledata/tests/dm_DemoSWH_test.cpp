// The Schleswig-Holstein sample sets, each made in one transaction on a copy of an installed
// database (working date 15.03.2024, so the literals of 2007 move by 17 years: "01.08.2006"
// becomes 01.08.2023).

#include "DemoModulTest.h"
#include "DemoZufall.h"
#include "dm_DemoSWH.h"

#include <QDir>

#include <memory>

namespace {

// Creates each sample set through TdmDemoSWH in a real database transaction and compares the
// resulting rows with exact lists and counts. SetUp builds the module on tr(), a test calls
// Erzeugen with a set id and then reads the tables back through the small query helpers, and
// TearDown rolls everything back. The counts run over whole tables, so they hold only while a
// single set is present in the transaction.
class DemoSWH : public DemoModulTest {
protected:
    void SetUp() override
    {
        // The base class comes first because tr() is passed to the module's constructor below.
        InstalledDatabaseTest::SetUp();
        DemoZufallStarten(41);
        demo = std::make_unique<TdmDemoSWH>(tr());
    }
    void TearDown() override
    {
        // The module was built on tr(), so it is released before the rollback, and the base class
        // shuts down last.
        demo.reset();
        RollbackIfActive(tr());
        InstalledDatabaseTest::TearDown();
    }
    // Only the id varies between sets. It is narrowed to eight bits, so 256 would arrive as 0. The
    // result is false for an id that the module does not handle.
    bool Erzeugen(int Id)
    {
        const TDemodaten_Record set{u"Schleswig-Holstein", 2, TLand::SH, static_cast<std::uint8_t>(Id)};
        return demo->Erzeugen(set);
    }
    QString Parameter(const char *Name)
    {
        return Text(QStringLiteral("SELECT WERT FROM QJ_PAR WHERE NAME = '%1'").arg(QLatin1String(Name)));
    }
    // Each set is created from the viewpoint of one office, carrier or facility; the address of
    // kind '0' tells which.
    QString EigeneAdresse() { return Text("SELECT KURZ FROM QJ_ADR WHERE ART = '0'"); }
    // Facilities as "id carrier town" in id order.
    QString Kitas()
    {
        // The sorted subquery supplies the id order for LIST. Both joins are inner joins, so a
        // facility without a valid carrier or municipality would drop out of the text and fail the
        // comparison.
        return Text("SELECT LIST(K.ID || ' ' || K.KURZ || ' ' || T.KURZ || ' ' || G.KURZ, '|') FROM (SELECT * FROM "
                    "QJ_KITA ORDER BY ID) K JOIN QJ_ADR T ON T.ID = K.TRAEGER_ID JOIN QJ_ADR G ON G.ID = K.BV_KOMMUNE");
    }
    // The facilities with content, as ids in order: those with groups, staff and children.
    QString KitasMitInhalt()
    {
        // All three kinds of content must exist. A facility with groups but no staff is left out
        // here, and its groups would then show up as a surplus in InhaltZaehlen.
        return Text("SELECT LIST(ID, ',') FROM (SELECT K.ID FROM QJ_KITA K WHERE EXISTS (SELECT * FROM QJ_GRUPPE G "
                    "WHERE G.KITA_ID = K.ID) AND EXISTS (SELECT * FROM QJ_MITHIS M WHERE M.KITA_ID = K.ID) AND EXISTS "
                    "(SELECT * FROM QJ_KINDHIS H WHERE H.NACHKITA = K.ID) ORDER BY K.ID)");
    }
    // Per facility with content: 3 groups, 5 staff, 9 contract children and 3 registered ones.
    void InhaltZaehlen(int Kitas)
    {
        // The counts have no facility filter, so they also prove that facilities without content
        // contribute no rows: for 6 filled ones exactly 18 groups may exist, even if 9 facilities
        // do.
        EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_GRUPPE"), 3 * Kitas);
        EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_MITHIS"), 5 * Kitas);
        EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_ADR WHERE ART = 'M'"), 5 * Kitas);
        EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_KIND"), 12 * Kitas);
        EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_KINDHIS WHERE STATUS = 'B'"), 9 * Kitas);
        // A registered child has status '0' and names the same facility as the one it is
        // registered for.
        EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_KIND WHERE STATUS = '0' AND ANMELDKITA = KITA_ID"), 3 * Kitas);
        // Nine households per facility: three with three contract children each, three without
        // children and three with one registered child.
        EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_ELTERN"), 9 * Kitas);
    }
    std::unique_ptr<TdmDemoSWH> demo;
};

TEST_F(DemoSWH, OtherSetIdsAreNotThisModules)
{
    // 36 and 42 are the direct neighbours of the ids 37 to 41 that the other tests create.
    for (const int id : {0, 36, 42}) {
        EXPECT_FALSE(Erzeugen(id)) << id;
    }
    // A refused id must leave no rows behind. The zeros also show that the installed database
    // brings no facilities or children of its own, on which the absolute counts elsewhere depend.
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_KITA"), 0);
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_KIND"), 0);
}

TEST_F(DemoSWH, FilledYouthOfficeHasNineFacilitiesOfThreeCarriersInThreeTowns)
{
    ASSERT_TRUE(Erzeugen(37));
    EXPECT_EQ(demo->fBundesland, 15);
    EXPECT_EQ(Parameter("ZBVFIBU"), QStringLiteral("DTA"));
    EXPECT_EQ(EigeneAdresse(), QStringLiteral("Jugendamt Kiel"));
    for (const char *name : {"IMPORTKIND", "IMPORTKINDHIS", "IMPORTMIT", "IMPORTGRUPPEN"})
        EXPECT_EQ(Parameter(name), QStringLiteral("Ja")) << name;

    // The carrier changes fastest and the town after every third id, so AWO holds 501, 504 and
    // 507. The sets 38 and 40 are checked against these same ids.
    EXPECT_EQ(Kitas(), QStringLiteral("501 Kita AWO Kiel AWO Kiel|502 Kita DRK Kiel DRK Kiel|503 Kita Diakonie Kiel "
                                      "Diakonie Kiel|504 Kita AWO Lübeck AWO Lübeck|505 Kita DRK Lübeck DRK Lübeck|"
                                      "506 Kita Diakonie Lübeck Diakonie Lübeck|507 Kita AWO Flensburg AWO Flensburg|"
                                      "508 Kita DRK Flensburg DRK Flensburg|509 Kita Diakonie Flensburg Diakonie "
                                      "Flensburg"));
    // The towns are the only municipalities.
    EXPECT_EQ(Text("SELECT LIST(KURZ, '|') FROM (SELECT KURZ FROM QJ_ADR WHERE ART = 'G' ORDER BY ID)"),
              QStringLiteral("Kiel|Lübeck|Flensburg"));

    // 9 facilities, 27 groups, 45 staff members, 81 contract children and 27 registered ones.
    EXPECT_EQ(KitasMitInhalt(), QStringLiteral("501,502,503,504,505,506,507,508,509"));
    InhaltZaehlen(9);
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_KIND"), 81 + 27);
    // 27 households of three contract children, 27 without children, 27 of one registered child.
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_ELTERN E WHERE (SELECT COUNT(*) FROM QJ_KIND K WHERE K.ELT_ID = E.ID AND "
                   "EXISTS (SELECT * FROM QJ_KINDHIS H WHERE H.KIND_ID = K.ID)) = 3"),
              27);
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_ELTERN E WHERE NOT EXISTS (SELECT * FROM QJ_KIND K WHERE K.ELT_ID = E.ID)"),
              27);
    // The second count excludes households that have other children besides the registered one.
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_ELTERN E WHERE (SELECT COUNT(*) FROM QJ_KIND K WHERE K.ELT_ID = E.ID AND "
                   "K.STATUS = '0') = 1 AND (SELECT COUNT(*) FROM QJ_KIND K WHERE K.ELT_ID = E.ID) = 1"),
              27);

    // Contracts from 01.08.2006 moved to 01.08.2023, children in the groups from then on.
    EXPECT_EQ(Text("SELECT LIST(DISTINCT CAST(DATUM AS DATE)) FROM QJ_KINDHIS"), QStringLiteral("2023-08-01"));
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_KINDHIS WHERE BIS IS NULL AND ESSENGELD IS NULL"), 81);
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_KINDGRUPPE WHERE VON = '2023-08-01' AND BIS IS NULL"), 81);
    // DISTINCT reduces the nine contract children of 501 to one entry per fee kind, birth year and
    // group. "K2019-G2_501" means fee kind K, born in 2019, in the second group; a child placed in
    // a group of another age would add a fourth entry.
    EXPECT_EQ(Text("SELECT LIST(DISTINCT B.BETREUUNG || EXTRACT(YEAR FROM K.GEB) || '-' || G.GRUPPE, '|') FROM "
                   "QJ_KIND K JOIN QJ_KINDHIS H ON H.KIND_ID = K.ID JOIN QJ_BEITRAG B ON B.ID = H.NACHART JOIN "
                   "QJ_KINDGRUPPE KG ON KG.KIND_ID = K.ID JOIN QJ_GRUPPE G ON G.ID = KG.GRUPPE_ID WHERE G.KITA_ID = 501"),
              QStringLiteral("H2016-G3_501|K2019-G2_501|U2023-G1_501"));
    // 81 contract children plus 27 registered ones: the municipality is set for both sorts.
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_KIND K JOIN QJ_ADR G ON G.ID = K.BV_KOMMUNE AND G.ART = 'G'"), 108);
    // Registered for admission on 01.08.2024, born in 2023.
    EXPECT_EQ(Text("SELECT LIST(DISTINCT CAST(DATGEWAUFNAHME AS DATE) || ' ' || EXTRACT(YEAR FROM GEB)) FROM QJ_KIND "
                   "WHERE STATUS = '0'"),
              QStringLiteral("2024-08-01 2023"));

    // Groups of kinds 503..505 with the group leaders; the facility's roles.
    EXPECT_EQ(Text("SELECT LIST(G.GRUPPE || ' ' || U.KURZ || ' ' || A.VOR, '|') FROM (SELECT * FROM QJ_GRUPPE WHERE "
                   "KITA_ID = 501 ORDER BY ID) G JOIN QJ_UNIVERS U ON U.ID = G.ART500_ID JOIN QJ_ADR A ON A.ID = "
                   "G.MIT1_ID"),
              QStringLiteral("G1_501 503 Ute|G2_501 504 Anja|G3_501 505 Silke"));
    // One assignment per group (9 * 3), not one per staff member, of whom there are 45.
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_MITGRUPPE WHERE VON = '2023-08-01'"), 27);
    // The inner joins yield a row only if all three roles point to existing addresses.
    EXPECT_EQ(Text("SELECT A.VOR || ' ' || L.VOR || ' ' || H.VOR FROM QJ_KITA K JOIN QJ_ADR A ON A.ID = "
                   "K.MIT_LEITERIN JOIN QJ_ADR L ON L.ID = K.MIT_STELLV JOIN QJ_ADR H ON H.ID = K.MIT_ERSTHELFER "
                   "WHERE K.ID = 509"),
              QStringLiteral("Karin Ute Jürgen"));
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_MITHIS WHERE BISDAT IS NULL AND ARBSTUNDEN = 40"), 45);

    // Three fee kinds per town with two income bands: three quarters below 20000.00.
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_BEIORT"), 3);
    // The cast fixes the number of decimals, so that the staffing value appears as 0.1140 in the
    // text.
    EXPECT_EQ(Text("SELECT LIST(TRIM(B.ART) || ' ' || B.BEZ || ' ' || B.BEZ2 || ' ' || B.STA_BRANDENBURG_P || ' ' || "
                   "B.STUNDENKURZ || ' ' || CAST(B.PERSONAL AS NUMERIC(6,4)), '|') FROM (SELECT * FROM QJ_BEITRAG "
                   "ORDER BY ID) B JOIN QJ_UNIVERS O ON O.ID = B.ORT_ID WHERE O.KURZ = 'Kiel'"),
              QStringLiteral("U Krippe Kiel 1 1 6 Stunden 0.1140|K Kindergarten Kiel 4 4 6 Stunden 0.0620|H Hort Kiel 7 "
                             "7 4 Stunden 0.0400"));
    // The bands meet without a gap at 20000.00. The lower one charges 75.00, three quarters of
    // 100.00, while the unreduced amount stays 200.00 in both.
    EXPECT_EQ(Text("SELECT LIST(T.EKVON || '-' || T.EKBIS || ' ' || T.BEITRAG || '/' || T.UNGEKUERZT, '|') FROM "
                   "(SELECT * FROM QJ_BEITAB ORDER BY ID) T JOIN QJ_BEITRAG B ON B.ID = T.BEITRAG_ID WHERE B.BEZ = "
                   "'Krippe Kiel'"),
              QStringLiteral("0.00-19999.99 75.00/200.00|20000.00-999999.99 100.00/200.00"));
    // 3 towns * 3 fee kinds * 2 income bands.
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_BEITAB"), 18);
}

TEST_F(DemoSWH, EmptyYouthOfficeLeavesTheFirstCarriersFacilitiesWithoutContent)
{
    ASSERT_TRUE(Erzeugen(38));
    EXPECT_EQ(EigeneAdresse(), QStringLiteral("Jugendamt Kiel"));
    EXPECT_EQ(Parameter("IMPORTKINDHIS"), QStringLiteral("Ja"));
    const QString eingang = Parameter("EMAILEINGANG");
    EXPECT_TRUE(eingang.endsWith(QStringLiteral("EmailEingang/_Jugendamt"))) << eingang.toStdString();
    // The parameter holds a directory path, and the directory must really exist. It lies outside
    // the transaction, so a rollback alone does not remove it.
    EXPECT_TRUE(QDir(eingang).exists());
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_KITA"), 9);
    // 501, 504 and 507 exist but are empty. The next test finds content for exactly these three:
    // 501 in set 39, 504 and 507 in set 40.
    EXPECT_EQ(KitasMitInhalt(), QStringLiteral("502,503,505,506,508,509"));
    InhaltZaehlen(6);
}

TEST_F(DemoSWH, FacilityAndCarrierSendTheirData)
{
    ASSERT_TRUE(Erzeugen(39));
    EXPECT_EQ(EigeneAdresse(), QStringLiteral("Kita AWO Kiel"));
    EXPECT_TRUE(Parameter("EMAILEINGANG").endsWith(QStringLiteral("EmailEingang/_501")));
    // This text stands for a missing row: the facility's own set does not write the import
    // parameter at all, unlike the sets of the youth office and the carrier.
    EXPECT_EQ(Parameter("IMPORTKIND"), QStringLiteral("<keine Zeile>"));
    EXPECT_EQ(Kitas(), QStringLiteral("501 Kita AWO Kiel AWO Kiel"));
    InhaltZaehlen(1);

    // Set 39 has to go before set 40 is created, otherwise its facility 501 and its content would
    // be counted again below.
    RollbackIfActive(tr());
    demo = std::make_unique<TdmDemoSWH>(tr());
    ASSERT_TRUE(Erzeugen(40));
    EXPECT_EQ(EigeneAdresse(), QStringLiteral("Träger AWO Kiel"));
    EXPECT_TRUE(Parameter("EMAILEINGANG").endsWith(QStringLiteral("EmailEingang/_AWO")));
    EXPECT_EQ(Parameter("IMPORTGRUPPEN"), QStringLiteral("Ja"));
    EXPECT_EQ(Kitas(), QStringLiteral("501 Kita AWO Kiel AWO Kiel|504 Kita AWO Lübeck AWO Lübeck|507 Kita AWO "
                                      "Flensburg AWO Flensburg"));
    // The carrier's set also contains 501, but without groups, staff and children.
    EXPECT_EQ(KitasMitInhalt(), QStringLiteral("504,507"));
    InhaltZaehlen(2);
}

TEST_F(DemoSWH, FacilityWithHourlyPricesHasATownAndCarrierOfItsOwn)
{
    ASSERT_TRUE(Erzeugen(41));
    EXPECT_EQ(Parameter("MITKINDPOSARBEITEN"), QStringLiteral("Ja"));
    // Id 509 is used again here for a different facility; in set 37 it belongs to Diakonie
    // Flensburg.
    EXPECT_EQ(Kitas(), QStringLiteral("509 Kita Neumünster Stadt Neumünster Neumünster"));
    InhaltZaehlen(1);
    // COALESCE is needed because a null EINHEIT would turn the whole concatenated entry into null
    // and LIST would skip it.
    EXPECT_EQ(Text("SELECT LIST(KURZ || ' ' || BEZ1 || ' ' || VPREIS || ' ' || WOFUER || ' ' || COALESCE(EINHEIT, "
                   "'-'), '|') FROM (SELECT * FROM QJ_PREISE WHERE KURZ IN ('STDP', 'MITTAG') ORDER BY ID)"),
              QStringLiteral("STDP Betreuung pro Stunde 11.11 7 -|MITTAG Mittagessen 5.55 1 -"));
}

}  // namespace
