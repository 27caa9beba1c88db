// The base step of the named test cases and the dispatch of the module.

#include "BundeslandAbfrage.h"
#include "DemoTestfallTest.h"

namespace {

using DemoTestfaelle = DemoTestfallTest;

// The fixture's object runs the base step alone, without a case on top of it. Ids such as fBeiOrt1
// and fTraeger are read back from that object, because the test cannot know them beforehand.
TEST_F(DemoTestfaelle, BaseStepBuildsTheFeeLocationWithTwoPeriodsAroundTheFirstOfSeptember)
{
    // Set before the base step so that it already works with the shift: literals of 2008 move by
    // 192 months, which brings January 2008 to January 2024.
    demo->_SetDemoDatum(QStringLiteral("01.01.2008"));
    ASSERT_TRUE(demo->_TestfallBasis());

    // LIST has no order of its own, so the derived table sorts first. The name starting with 2
    // leads because digits sort before letters.
    EXPECT_EQ(Text("SELECT LIST(NAME || '=' || WERT, '|') FROM (SELECT * FROM QJ_PAR WHERE NAME IN ('ZBVFIBU', "
                   "'HORTABGANGMODUS', 'KMIGRATION_STAATSANG', '2MIGRATION_HERKUNFT') ORDER BY NAME)"),
              QStringLiteral("2MIGRATION_HERKUNFT=Ja|HORTABGANGMODUS=1|KMIGRATION_STAATSANG=Ja|ZBVFIBU=DTA"));
    // The leading underscore is a LIKE wildcard for exactly one character, so it matches the K and
    // the 2 of the names above alike.
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_PAR WHERE NAME LIKE '_MIGRATION%' AND WERT = 'Ja'"), 9);
    EXPECT_EQ(Text("SELECT LIST(KURZ || ' ' || BEZ, '|') FROM (SELECT * FROM QJ_UNIVERS WHERE TITEL_ID = 17 AND KURZ IN "
                   "('B', 'K') ORDER BY KURZ)"),
              QStringLiteral("B Behinderung nach BSHG|K Behinderung nach KJHG"));
    EXPECT_EQ(Text("SELECT KURZ || ' ' || BEZ FROM QJ_UNIVERS WHERE ID = " + QString::number(demo->fBeitabort)),
              QStringLiteral("Test_01 Standardstadt 01"));

    // The first period ends on 31 August of the working day-care year, the second starts on
    // 1 September; both reach ten years around the working year.
    EXPECT_EQ(Text("SELECT LIST(ID || ':' || CAST(VON AS DATE) || '..' || CAST(BIS AS DATE) || ' ' || INFOMATAG, '|') "
                   "FROM (SELECT * FROM QJ_BEIORT ORDER BY VON)"),
              QStringLiteral("%1:2014-01-01..2023-08-31 15|%2:2023-09-01..2034-01-01 15")
                  .arg(demo->fBeiOrt1)
                  .arg(demo->fBeiOrt2));

    // Five fee kinds, names with their blanks and the misspelt free kind.
    EXPECT_EQ(Text("SELECT LIST(TRIM(ART) || '[' || BEZ || ']' || BETREUUNG || STA_BRANDENBURG_P || ' ' || "
                   "CAST(STUNDEN AS INTEGER) || ' ' || CAST(PERSONAL AS NUMERIC(6,4)), '|') FROM (SELECT * FROM QJ_BEITRAG ORDER BY ID)"),
              QStringLiteral("U[Krippe ganztags      ]U1 9 0.1140|K[Kindertagesstätte    ]K4 9 0.0620|"
                             "G[Kindergarten         ]K4 9 0.0620|H[Hort ganztags        ]H7 6 0.0400|"
                             "G_Null[Kindergarten beitragsfrrei]K4 9 0.0620"));
    EXPECT_EQ(Zahl("SELECT ID FROM QJ_BEITRAG WHERE ART = 'G_Null'"), demo->fBeitragKindergartenFrei);
    // The first period by hours in two income bands, the second one row per kind.
    EXPECT_EQ(Text("SELECT LIST(TRIM(B.ART) || ' ' || T.BEITRAG || '/' || T.UNGEKUERZT, '|') FROM (SELECT * FROM QJ_BEITAB "
                   "WHERE BEIORT_ID = " + QString::number(demo->fBeiOrt1) +
                   " AND EKVON = 0 ORDER BY ID) T JOIN QJ_BEITRAG B ON B.ID = T.BEITRAG_ID"),
              QStringLiteral("U 100.00/200.00|K 80.00/160.00|G 70.00/140.00|H 50.00/100.00|G_Null 0.00/0.00"));
    // Five fee kinds times two income bands give ten rows; the query above saw just the five bands
    // starting at 0.
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_BEITAB WHERE BEIORT_ID = " + QString::number(demo->fBeiOrt1)), 10);
    // One open band per kind here. The free kind keeps an unreduced fee of 160.00 beside its fee
    // of 0.00, whereas both are 0.00 in the first period.
    EXPECT_EQ(Text("SELECT LIST(TRIM(B.ART) || ' ' || T.EKVON || '-' || T.EKBIS || ' ' || T.BEITRAG || '/' || T.UNGEKUERZT || "
                   "' ' || T.CALCMODUS, '|') FROM (SELECT * FROM QJ_BEITAB WHERE BEIORT_ID = " +
                   QString::number(demo->fBeiOrt2) + " ORDER BY ID) T JOIN QJ_BEITRAG B ON B.ID = T.BEITRAG_ID"),
              QStringLiteral("U 0.00-999999.99 110.00/220.00 N|K 0.00-999999.99 90.00/180.00 N|"
                             "G 0.00-999999.99 80.00/160.00 N|H 0.00-999999.99 60.00/120.00 N|"
                             "G_Null 0.00-999999.99 0.00/160.00 N"));

    // The carrier, the entry "102" of code list 39 and the municipality in its district.
    EXPECT_EQ(Text("SELECT ART || ' ' || KURZ FROM QJ_ADR WHERE ID = " + QString::number(demo->fTraeger)),
              QStringLiteral("T Standard Träger"));
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_UNIVERS WHERE TITEL_ID = 39 AND KURZ = '102'"), 1);
    // The inner join yields no row when the municipality has no district, so GC proves the link as
    // well as both kinds of address.
    EXPECT_EQ(Text("SELECT G.ART || C.ART FROM QJ_ADR G JOIN QJ_ADR C ON C.ID = G.LANDKREIS_ID WHERE G.ID = " +
                   QString::number(demo->fGemeinde)),
              QStringLiteral("GC"));
}

// The steps the cases repeat, open to the test.
class TestfallSchritte : public TdmDemoTestfaelle {
public:
    using TdmDemoTestfaelle::TdmDemoTestfaelle;
    using TdmDemoTestfaelle::TestfallHaushalt;
    using TdmDemoTestfaelle::TestfallKita;
};

TEST_F(DemoTestfaelle, HouseholdOfTheFeeLocationsDistrictLivesInItsMunicipality)
{
    // A separate object is needed to reach the two steps, so the ids of the base step must be read
    // from schritte here; those in demo belong to another object.
    TestfallSchritte schritte(tr());
    schritte._SetDemoDatum(QString());
    ASSERT_TRUE(schritte._TestfallBasis());
    // The number passed in comes back as the facility's id and also ends its short name, Testkita
    // 3.
    EXPECT_EQ(schritte.TestfallKita(3), 3);
    EXPECT_EQ(Text("SELECT K.KURZ || ' ' || K.BEITABORT || ' ' || K.TRAEGER_ID FROM QJ_KITA K"),
              QStringLiteral("Testkita 3 %1 %2").arg(schritte.fBeitabort).arg(schritte.fTraeger));
    FbQuery q(tr());
    // The municipality gets a recognisable town before any household is made. Guardians hold
    // postcode and town in their own address rows, so a later change here would not reach them.
    ExecSQL(q, "UPDATE QJ_ADR SET PLZ = '01234', ORT = 'Standardstadt' WHERE ID = " + QString::number(schritte.fGemeinde));
    q.close();
    const auto imBezirk = schritte.TestfallHaushalt(QStringLiteral("Bezirk"), true);
    const auto frei = schritte.TestfallHaushalt(QStringLiteral("Frei"));
    const auto ort = [&](int Adr) {
        return Text("SELECT PLZ || ' ' || ORT FROM QJ_ADR WHERE ID = " + QString::number(Adr));
    };
    EXPECT_EQ(ort(imBezirk.Eb1), QStringLiteral("01234 Standardstadt"));
    EXPECT_EQ(ort(imBezirk.Eb2), QStringLiteral("01234 Standardstadt"));
    // No particular town is expected without the district flag; it must merely differ from the
    // municipality's and be the same for both guardians.
    EXPECT_NE(ort(frei.Eb1), QStringLiteral("01234 Standardstadt"));
    EXPECT_EQ(ort(frei.Eb2), ort(frei.Eb1));
    EXPECT_EQ(Text("SELECT KURZ FROM QJ_ELTERN WHERE ID = " + QString::number(imBezirk.Elt)), QStringLiteral("Bezirk"));
}

TEST_F(DemoTestfaelle, SetsWithoutACaseAreRefusedAndOnlyThreeHaveASecondStep)
{
    for (int id : {28, 72, 73})
        EXPECT_FALSE(Erzeugen(id)) << id;
    // A refusal must also leave nothing behind: none of the three calls may have made a facility
    // before returning false.
    EXPECT_EQ(Anzahl(QStringLiteral("QJ_KITA")), 0);
    // The second step is called without making the case first, so it has to succeed even where the
    // database holds no facility at all.
    for (int id : {48, 50, 51, 54, 79, 81})
        EXPECT_TRUE(demo->Nachbereiten(TDemodaten_Record{u"", DemoArtTestfall, TLand::SN, static_cast<std::uint8_t>(id)}))
            << id;
}

TEST_F(DemoTestfaelle, EmptyCasesAskForTheStateAndMakeOnlyItsMasterData)
{
    // Answers the question for the federal state in code, so the run needs no user.
    struct Thueringen : BundeslandAbfrage {
        TLand Frage() override { return TLand::TH; }
    };
    // The answering object is handed over before the case runs, because the case asks while it is
    // being made. It is held outside the fixture and therefore taken out again right after the
    // run.
    BundeslandAbfrage::exchange(std::make_unique<Thueringen>());
    ASSERT_TRUE(Erzeugen(49));
    BundeslandAbfrage::exchange(nullptr);
    // The answer arrives as the number of the state, not as the TLand value itself.
    EXPECT_EQ(demo->fBundesland, TLand::TH.Nr());
    EXPECT_EQ(Anzahl(QStringLiteral("QJ_KITA")), 0);
    EXPECT_EQ(Anzahl(QStringLiteral("QJ_KIND")), 0);
    EXPECT_EQ(Anzahl(QStringLiteral("QJ_BEITRAG")), 0);
}

}  // namespace
