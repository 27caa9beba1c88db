// The sample sets of Mecklenburg-Vorpommern, each made in one transaction on a copy of an
// installed database (working date 15.03.2024, so literals of 2008 move by 192 months and those
// of 2007 by 204: "01.08.2006" becomes 01.08.2022 or 01.08.2023).

#include "DemoModulTest.h"
#include "DemoZufall.h"
#include "dm_DemoMV.h"

#include <memory>

namespace {

// Fixture for the Mecklenburg-Vorpommern sets. Each test asks TdmDemoMV for one or more sets and
// reads the rows back through Zahl and Text; since the module is built on tr() and TearDown rolls
// that transaction back, one test's rows do not reach the next. Expected values are exact, so a
// change to a table in the module shows up here as a changed list or count.
class DemoMV : public DemoModulTest {
protected:
    // The base comes first because tr() is needed to build the module. The fixed start value makes
    // the random draws repeatable from run to run, so it is set before the module exists and could
    // draw anything.
    void SetUp() override
    {
        InstalledDatabaseTest::SetUp();
        DemoZufallStarten(88);
        demo = std::make_unique<TdmDemoMV>(tr());
    }
    // The reverse of SetUp: the module goes before the transaction it was built on is rolled back,
    // and the rollback comes before the base class ends the test.
    void TearDown() override
    {
        demo.reset();
        RollbackIfActive(tr());
        InstalledDatabaseTest::TearDown();
    }
    // Art defaults to 1, and the tests pass 2 for sets 14, 15, 17, 21, 22 and 23. Both numbers are
    // narrowed to eight bits, so they must lie between 0 and 255. The result is false for a set
    // the module does not make, such as 24.
    bool Erzeugen(int Id, int Art = 1)
    {
        const TDemodaten_Record set{u"Mecklenburg-Vorpommern", static_cast<std::uint8_t>(Art), TLand::MV,
                                    static_cast<std::uint8_t>(Id)};
        return demo->Erzeugen(set);
    }
    // The next set on an empty database.
    void Neu()
    {
        // The rollback removes the previous set's rows, and a new module replaces the one whose
        // fields still hold ids of those rows. Ids a test copied from demo before this call are
        // therefore stale. The random sequence is not restarted, so draws in a later set depend on
        // the sets made before it in the same test.
        RollbackIfActive(tr());
        demo = std::make_unique<TdmDemoMV>(tr());
    }
    // Counts the whole table without a filter, including rows a set did not create, so it fits
    // tables that hold nothing before the set is made. The name goes into the SQL as it stands and
    // must be a plain table name.
    int Anzahl(const QString &Tabelle) { return Zahl(QStringLiteral("SELECT COUNT(*) FROM ") + Tabelle); }
    QString Parameter(const QString &Name)
    {
        // The name is put between the quotes unescaped, so it must not contain an apostrophe.
        return Text(QStringLiteral("SELECT WERT FROM QJ_PAR WHERE NAME = '%1'").arg(Name));
    }
    // The first name of the staff member in that role of the facility.
    QString Rolle(int Kita, const QString &Feld)
    {
        // Feld is a column of QJ_KITA that holds the id of a staff address. The inner join drops a
        // facility whose column is null, so an unfilled role cannot match an expected first name.
        return Text(QStringLiteral("SELECT A.VOR FROM QJ_KITA K JOIN QJ_ADR A ON A.ID = K.%1 WHERE K.ID = %2")
                        .arg(Feld)
                        .arg(Kita));
    }
    // Owned by the fixture and replaced by Neu. Its public fields supply the generated ids that
    // the expectations cannot write as literals.
    std::unique_ptr<TdmDemoMV> demo;
};

// Every set leaves the children's file numbers at their ids.
constexpr const char *MVAktenzFremd = "SELECT COUNT(*) FROM QJ_KIND WHERE BVAKTENZ IS NOT NULL AND BVAKTENZ <> ID";

// Set 11 checked from the outside in: parameters, municipalities, fee table, staff, report values
// of the facility and finally the children. The later counts follow from eleven fee kinds with one
// child each and twelve staff members.
TEST_F(DemoMV, StatisticsSetHasElevenFeeKindsTwelveStaffAndElevenChildren)
{
    // ASSERT rather than EXPECT: without the set, each query below would fail for the same reason
    // and bury the cause.
    ASSERT_TRUE(Erzeugen(11));
    EXPECT_EQ(demo->fBundesland, 8);
    // Listing the ids instead of counting them proves both that there is one facility and which
    // one it is.
    EXPECT_EQ(Text("SELECT LIST(ID) FROM QJ_KITA"), QStringLiteral("11205"));
    EXPECT_EQ(Parameter(QStringLiteral("ZBVFIBU")), QStringLiteral("CX-FiBu"));
    EXPECT_EQ(Parameter(QStringLiteral("BVBEILISX_V")), QStringLiteral("Nein"));
    // LIST has no sort order of its own, so the rows are sorted in the derived table and then
    // joined into one string. The other ordered lists in these tests work the same way.
    EXPECT_EQ(Text("SELECT LIST(ART || '=' || INTWERT, '|') FROM (SELECT * FROM QJ_PARHIS WHERE ART IN (1, 2) ORDER BY "
                   "ART)"),
              QStringLiteral("1=4|2=4"));

    // Three municipalities in their districts; Rostock is a district of its own.
    EXPECT_EQ(Text("SELECT LIST(G.KURZ || '>' || C.KURZ, '|') FROM (SELECT * FROM QJ_ADR WHERE ART = 'G' ORDER BY ID) "
                   "G JOIN QJ_ADR C ON C.ID = G.LANDKREIS_ID AND C.ART = 'C'"),
              QStringLiteral("Bad Doberan>Landkreis Rostock|Rostock>Hansestadt Rostock|Wismar>Landkreis "
                             "Nordwestmecklenburg"));

    // The fee kinds numbered by their code, names padded to 60, fee 75 % of the amount.
    EXPECT_EQ(Text("SELECT LIST(TRIM(ART) || ':' || STA_MV_BZEIT || ':' || BETREUUNG || CAST(STUNDEN AS INTEGER), '|') "
                   "FROM (SELECT * FROM QJ_BEITRAG ORDER BY ID)"),
              QStringLiteral("U01:1:U5|U02:2:U5|H03:3:H5|U04:4:U5|K05:5:K7|K06:6:K7|H07:7:H7|K08:8:K7|K09:9:K10|"
                             "K10:10:K11|K11:11:K10"));
    // The conditions are combined in one count, so a single fee kind that breaks any one of them
    // brings the result below 11.
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_BEITRAG WHERE CHAR_LENGTH(BEZ) = 60 AND BEZ2 = '1' AND STA_BRANDENBURG_P "
                   "= 1 AND STA_ZEIT = 'G' AND STA_INTEGR = 'N'"),
              11);
    // The first number is 75 % of the kind's amount, the second the unreduced fee of its care
    // kind. U01: 75 % of 100.00 is 75.00 against 400.00; K11: 75 % of 85.00 is 63.75 against
    // 300.00. K09 and K11 share the 300.00 because both belong to care kind K.
    EXPECT_EQ(Text("SELECT LIST(TRIM(B.ART) || ' ' || T.BEITRAG || '/' || T.UNGEKUERZT, '|') FROM (SELECT * FROM "
                   "QJ_BEITAB ORDER BY ID) T JOIN QJ_BEITRAG B ON B.ID = T.BEITRAG_ID WHERE B.ART IN ('U01', 'H03', "
                   "'K09', 'K11')"),
              QStringLiteral("U01 75.00/400.00|H03 37.50/200.00|K09 67.50/300.00|K11 63.75/300.00"));
    // The period spans ten years either side of 2008, moved like the literal dates, so the
    // contracts from 01.08.2022 pay the table's fee.
    EXPECT_EQ(Text("SELECT CAST(VON AS DATE) || ' ' || CAST(BIS AS DATE) FROM QJ_BEIORT"),
              QStringLiteral("2014-01-01 2034-01-01"));
    // The contracts must carry the same fees as the table rows above. That works because their
    // start, 01.08.2022, lies inside the period from 2014 to 2034.
    EXPECT_EQ(Text("SELECT LIST(TRIM(B.ART) || ' ' || H.BEITRAG, '|') FROM (SELECT * FROM QJ_KINDHIS ORDER BY ID) H "
                   "JOIN QJ_BEITRAG B ON B.ID = H.NACHART WHERE B.ART IN ('U01', 'H03', 'K11')"),
              QStringLiteral("U01 75.00|H03 37.50|K11 63.75"));
    // The reduction is split into the shares of state, district and municipality.
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_BEITAB WHERE ANTEILLAND + ANTEILKREIS + ANTEILKOMMUNE = UNGEKUERZT - "
                   "BEITRAG AND ANTEILLAND > 0"),
              11);

    // Twelve staff members: roles written in table order, so later members win.
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_ADR WHERE ART = 'M' AND KITA_ID = 11205"), 12);
    // The employment rows are counted apart from the addresses, so a staff member without one, or
    // with two, is noticed.
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_MITHIS WHERE KITA_ID = 11205"), 12);
    // The name suffixes (L) and (S) must mark the same two people whom the facility names as head
    // and deputy in the role checks that follow.
    EXPECT_EQ(Text("SELECT LIST(VOR, '|') FROM (SELECT VOR FROM QJ_ADR WHERE ART = 'M' AND (NAM LIKE '% (L)' OR NAM "
                   "LIKE '% (S)') ORDER BY ID)"),
              QStringLiteral("Anke|Birgit"));
    // The role columns hold ids made during the run, so the staff are recognised by first name.
    EXPECT_EQ(Rolle(11205, QStringLiteral("MIT_LEITERIN")), QStringLiteral("Anke"));
    EXPECT_EQ(Rolle(11205, QStringLiteral("MIT_STELLV")), QStringLiteral("Birgit"));
    EXPECT_EQ(Rolle(11205, QStringLiteral("MIT_STELLV2")), QStringLiteral("Claudia"));
    EXPECT_EQ(Rolle(11205, QStringLiteral("MIT_SICHERHEIT")), QStringLiteral("Doreen"));
    EXPECT_EQ(Rolle(11205, QStringLiteral("MIT_HYGIENE")), QStringLiteral("Franziska"));
    EXPECT_EQ(Rolle(11205, QStringLiteral("MIT_ERSTHELFER")), QStringLiteral("Lore"));
    // Staff member 6: support hours, and by care kind only after-school integration hours.
    EXPECT_EQ(
        Text("SELECT IIF(COALESCE(H.STUNDEN_U, H.STUNDEN_K, H.STUNDEN_H, H.STUNDEN_KI) IS NULL, 'HI ', '?') || "
             "CAST(H.STUNDEN_HI AS INTEGER) || '/' || CAST(H.STUNDEN_FB_INTERN AS INTEGER) || '/' || "
             "CAST(H.STUNDEN_FB_EXTERN AS INTEGER) || '/' || CAST(H.STUNDEN_FK_INTERN AS INTEGER) FROM QJ_MITHIS H "
             "JOIN QJ_ADR A ON A.ID = H.MIT_ID WHERE A.VOR = 'Franziska'"),
        QStringLiteral("HI 7/10/11/12"));
    // The state's staff values: 400 for the head and deputy, 385 and 375 for the group leaders.
    EXPECT_EQ(Text("SELECT LIST(BEZ, '|') FROM (SELECT V.BEZ FROM QJ_ADR_V V WHERE V.ART_ID = 11506 ORDER BY "
                   "V.ADR_ID)"),
              QStringLiteral("400|400|385|375|375|375|375|375|375|375"));
    // Eight rows here against ten for 11506 above: not each of the twelve staff members has both
    // values. Sorting by address id keeps the list in a fixed order, so the single 02 has to come
    // first.
    EXPECT_EQ(Text("SELECT LIST(BEZ, '|') FROM (SELECT V.BEZ FROM QJ_ADR_V V WHERE V.ART_ID = 11309 ORDER BY "
                   "V.ADR_ID)"),
              QStringLiteral("02|03|03|03|03|03|03|03"));
    // Each entry is a letter of ART followed by its number of rows: F13 means thirteen rows of
    // kind F. Together they make 27 rows.
    EXPECT_EQ(Text("SELECT LIST(N, '|') FROM (SELECT ART || COUNT(*) AS N FROM QJ_MITX GROUP BY ART ORDER BY ART)"),
              QStringLiteral("E4|F13|J2|P4|S4"));
    // Staff meal money every month from August 2022 up to the working date's month, never later.
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_EGEINGABE WHERE QUELLE = 3"), 12 * 20);
    // Both end months count: five in 2022, twelve in 2023 and three in 2024 make the 20 months of
    // the count above, 240 rows for twelve people. The query has no filter on QUELLE, so meal
    // money of any other source would have to lie in the same span.
    EXPECT_EQ(Text("SELECT CAST(MIN(DATUM) AS DATE) || ' ' || CAST(MAX(DATUM) AS DATE) FROM QJ_EGEINGABE"),
              QStringLiteral("2022-08-01 2024-03-01"));

    // The facility's report values.
    EXPECT_EQ(Text("SELECT BEZ FROM QJ_KITA_V WHERE KITA_ID = 11205 AND ART_ID = 11099"),
              Text("SELECT MIT_LEITERIN FROM QJ_KITA WHERE ID = 11205"));
    // Value 11099 is left out because it holds a generated staff id, which the check above
    // compares with the facility's own column instead of a literal.
    EXPECT_EQ(Text("SELECT LIST(ART_ID || '=' || BEZ, '|') FROM (SELECT * FROM QJ_KITA_V WHERE KITA_ID = 11205 AND "
                   "ART_ID > 11099 ORDER BY ART_ID)"),
              QStringLiteral("11101=12345678|11102=123456|11103=01|11104=01|11105=N|11106=N|11107=N|11108=N|11109=N|"
                             "11110=88|11111=6|11112=N|11113=99|11501=J|11502=0645|11503=J|11504=1815"));

    // The eleven children, one household each, from 01.08.2006.
    EXPECT_EQ(Anzahl(QStringLiteral("QJ_ELTERN")), 11);
    // Together with the eleven households above this gives one child each, as the next checks
    // assume.
    EXPECT_EQ(Anzahl(QStringLiteral("QJ_KIND")), 11);
    // DISTINCT folds equal rows together, so one entry means that all contract rows share start
    // date, status and facility. The start is 01.08.2006 moved by 192 months, or 16 years.
    EXPECT_EQ(Text("SELECT LIST(DISTINCT CAST(DATUM AS DATE) || ' ' || STATUS || ' ' || NACHKITA) FROM QJ_KINDHIS"),
              QStringLiteral("2022-08-01 B 11205"));
    // The care kind decides the group: U goes to G01, K to G02 and H to G03. The inner joins drop
    // a child without a group, which would show as a gap in the list, and a second group would
    // show as a repeated code.
    EXPECT_EQ(Text("SELECT LIST(TRIM(B.ART) || ':' || G.GRUPPE, '|') FROM (SELECT * FROM QJ_KINDHIS ORDER BY ID) H "
                   "JOIN QJ_BEITRAG B ON B.ID = H.NACHART JOIN QJ_KINDGRUPPE KG ON KG.KIND_ID = H.KIND_ID JOIN "
                   "QJ_GRUPPE G ON G.ID = KG.GRUPPE_ID"),
              QStringLiteral("U01:G01|U02:G01|H03:G03|U04:G01|K05:G02|K06:G02|H07:G03|K08:G02|K09:G02|K10:G02|"
                             "K11:G02"));
    // No filter on the child: the whole set has these three rows and no others.
    EXPECT_EQ(Text("SELECT LIST(ART_ID || '=' || BEZ, '|') FROM (SELECT * FROM QJ_KINDV ORDER BY ART_ID)"),
              QStringLiteral("11212=Ja|11213=Ja|11214=Ja"));
    // The reminders fall on the last day of the day-care year. Their reason is a generated id, so
    // it is read from the module after the set has been made.
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_WIEDERV W JOIN QJ_KIND K ON K.ID = W.WVFUERWEN_ID WHERE W.WVART = 'K' "
                   "AND W.WVDATUM = '2024-07-31' AND W.WVGRUND = " + QString::number(demo->fWVBefristungJugendamt)),
              11);
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_KIND WHERE SPRACHE = " + QString::number(demo->fSpracheRu)), 1);
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_ADR WHERE ART = '2' AND HERKUNFT = " + QString::number(demo->fHerkunftRu)),
              2);
    // Each name is followed by its number of children; 1, 9 and 1 add up to the eleven, so no
    // child is without a municipality.
    EXPECT_EQ(Text("SELECT LIST(N, '|') FROM (SELECT G.KURZ || COUNT(*) AS N FROM QJ_KIND K JOIN QJ_ADR G ON G.ID = "
                   "K.BV_KOMMUNE GROUP BY G.KURZ ORDER BY G.KURZ)"),
              QStringLiteral("Bad Doberan1|Rostock9|Wismar1"));
    // Two parent addresses, ART 1 and 2, for each of the eleven households.
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_ADR WHERE ART IN ('1', '2') AND BVAKTENZ = ID"), 22);
    // The query counts file numbers that are filled and differ from the id. A child with no file
    // number passes it too.
    EXPECT_EQ(Zahl(MVAktenzFremd), 0);
}

// Set 16 differs from set 11 in its fee table, which has two income bands per kind, and in its
// dates: literals of 2007 move by 204 months, so the contracts start in 2023 instead of 2022.
TEST_F(DemoMV, AnnualReportFacilityHasNineKindsWithTwoIncomeBands)
{
    ASSERT_TRUE(Erzeugen(16));
    EXPECT_EQ(Text("SELECT LIST(ID) FROM QJ_KITA"), QStringLiteral("11204"));
    // The brackets make the padding visible: names are filled to 21 characters, the length of
    // "Kindergarten ganztags". The digits after them are BEZ2 and STA_BRANDENBURG_P, 1, 4 or 7 by
    // care kind, and the last number, 11001 to 11003, goes by the length of care.
    EXPECT_EQ(
        Text("SELECT LIST('[' || BEZ || ']' || BEZ2 || STA_BRANDENBURG_P || ' ' || MB_PLATZART, '|') FROM "
             "(SELECT * FROM QJ_BEITRAG ORDER BY ID)"),
        QStringLiteral("[Krippe ganztags      ]11 11001|[Kindergarten ganztags]44 11001|[Hort ganztags        ]77 "
                       "11001|[Krippe Teilzeit      ]11 11002|[Kindergarten Teilzeit]44 11002|[Hort Teilzeit        "
                       "]77 11002|[Krippe halbtags      ]11 11003|[Kindergarten halbtags]44 11003|[Hort halbtags   "
                       "     ]77 11003"));
    // Set 11 numbers its kinds in this column; here it has to stay null for all nine.
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_BEITRAG WHERE STA_MV_BZEIT IS NOT NULL"), 0);
    // Up to 19999.99 the fee is 75 % of the amount, from 20000.00 the whole amount.
    EXPECT_EQ(
        Text("SELECT LIST(T.EKVON || '-' || T.EKBIS || ' ' || T.BEITRAG, '|') FROM (SELECT * FROM QJ_BEITAB ORDER "
             "BY ID) T JOIN QJ_BEITRAG B ON B.ID = T.BEITRAG_ID WHERE B.ART IN ('KT', 'HH')"),
        QStringLiteral("0.00-19999.99 45.00|20000.00-999999.99 60.00|0.00-19999.99 22.50|20000.00-999999.99 "
                       "30.00"));
    // The period must enclose the contract start of 01.08.2023 and the price change of 01.08.2024.
    EXPECT_EQ(Text("SELECT CAST(VON AS DATE) || ' ' || CAST(BIS AS DATE) FROM QJ_BEIORT"),
              QStringLiteral("2017-01-01 2037-01-01"));

    // The carrier's signatories and the facility's values in their order.
    EXPECT_EQ(Text("SELECT T.UNTERSCHR || '|' || T.UNTERSCHR2 FROM QJ_KITA K JOIN QJ_ADR T ON T.ID = K.TRAEGER_ID"),
              QStringLiteral("Herr Lehmann|Ansprechpartner BE"));
    // The municipality's id is generated, so both sides are looked up and compared as text.
    EXPECT_EQ(Text("SELECT BV_KOMMUNE FROM QJ_KITA"),
              Text("SELECT ID FROM QJ_ADR WHERE ART = 'G' AND KURZ = 'Rostock'"));
    // The youth office under 104 is a generated id and is spliced into the expected string. A row
    // missing from the range or added to it changes the list, so the numbers not named here, such
    // as 102 and 103, must have no row.
    EXPECT_EQ(Text("SELECT LIST(ART_ID || '=' || BEZ, '|') FROM (SELECT * FROM QJ_KITA_V WHERE ART_ID BETWEEN 100 AND "
                   "123 ORDER BY ART_ID)"),
              QStringLiteral("100=500 - 11204|101=Herr Lehmann|104=") + QString::number(demo->fJugendamt)
                  + QStringLiteral("|111=16|112=0|113=64|114=10|115=30|116=0|121=07.00|122=17:00|123=in Sonderfällen "
                                   "bis 18:00 Uhr"));
    // Twelve of these rows are in the list above, so nine more lie outside the range 100 to 123.
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_KITA_V"), 21);
    EXPECT_EQ(Text("SELECT LIST(GRUPPE || '/' || ART500_ID, '|') FROM (SELECT * FROM QJ_GRUPPE ORDER BY ID)"),
              QStringLiteral("G01/131|G02/132|G03/133|G04/131|G05/132|G06/132|G07/132|G08/133|G09/135|G10/136|"
                             "G11/137"));
    // Children's and staff meal prices raised by 20 % from 01.08.2007.
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_PREISHIS WHERE VON = '2024-08-01'"), 4);

    // Six households of three children from 01.08.2006.
    EXPECT_EQ(Anzahl(QStringLiteral("QJ_ELTERN")), 6);
    // Six households with three children each.
    EXPECT_EQ(Anzahl(QStringLiteral("QJ_KIND")), 18);
    // The counts add up to 18, six for each first letter: U, K and H each have 1, 1 and 4.
    EXPECT_EQ(Text("SELECT LIST(N, '|') FROM (SELECT TRIM(B.ART) || COUNT(*) AS N FROM QJ_KINDHIS H JOIN QJ_BEITRAG B "
                   "ON B.ID = H.NACHART GROUP BY B.ART ORDER BY B.ART)"),
              QStringLiteral("HG1|HH1|HT4|KG1|KH1|KT4|UG1|UH1|UT4"));
    // 01.08.2006 moved by 204 months, 17 years.
    EXPECT_EQ(Text("SELECT LIST(DISTINCT CAST(DATUM AS DATE)) FROM QJ_KINDHIS"), QStringLiteral("2023-08-01"));
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_KIND WHERE HERKUNFT = " + QString::number(demo->fHerkunftRu)), 6);
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_KINDBEHIN WHERE BIS = '2024-12-31'"), 12);
    // Six reminders for 18 children: unlike in set 11, not each child gets one.
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_WIEDERV WHERE WVART = 'K' AND WVDATUM = '2024-07-31'"), 6);
    // Children's meal money from August 2023: the first price for an odd id, the second for an even one.
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_EGEINGABE WHERE QUELLE = 1"), 18 * 8);
    // August 2023 to March 2024 are eight months, so 18 children have 144 rows. Reaching the same
    // total with the price condition added proves that no row has the price of the other parity.
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_EGEINGABE WHERE QUELLE = 1 AND PREIS_ID = IIF(MOD(KIND_ID, 2) = 1, "
                   + QString::number(demo->fPreisEGKind1) + ", " + QString::number(demo->fPreisEGKind2) + ")"),
              18 * 8);
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_ADR WHERE ART = 'M'"), 12);
    EXPECT_EQ(Zahl(MVAktenzFremd), 0);
}

// Four sets share this test, with Neu between them. Sets 15, 17, 18 and 19 combine the facilities
// 11204 and 11205 in different ways, and the checks concentrate on what each one has or leaves
// out.
TEST_F(DemoMV, CentralOfficeAndMoveSetsBuildTheirFacilities)
{
    // Set 15: both report-form facilities, each with its own fee location.
    ASSERT_TRUE(Erzeugen(15, 2));
    // Location and carrier are read through the facility, so the list also proves that each
    // facility points to its own pair.
    EXPECT_EQ(
        Text("SELECT LIST(K.ID || ' ' || U.KURZ || ' ' || T.KURZ, '|') FROM (SELECT * FROM QJ_KITA ORDER BY ID) K "
             "JOIN QJ_UNIVERS U ON U.ID = K.BEITABORT JOIN QJ_ADR T ON T.ID = K.TRAEGER_ID"),
        QStringLiteral("11204 MV_1 Stadt Wismar|11205 MV_2 AWO Rostock"));
    // The sum repeats the sets above: 18 children as in set 16 and 11 as in set 11. The fee kinds
    // below add up likewise, 9 and 11.
    EXPECT_EQ(Anzahl(QStringLiteral("QJ_KIND")), 18 + 11);
    EXPECT_EQ(Anzahl(QStringLiteral("QJ_BEITRAG")), 9 + 11);
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_ADR WHERE ART = 'M'"), 24);

    // Set 19: the facility that takes the children in, without children or staff.
    Neu();
    ASSERT_TRUE(Erzeugen(19));
    EXPECT_EQ(Text("SELECT LIST(ID) FROM QJ_KITA"), QStringLiteral("11205"));
    EXPECT_EQ(Anzahl(QStringLiteral("QJ_KIND")), 0);
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_ADR WHERE ART = 'M'"), 0);
    // The query is not limited to one facility or number, so the long list of report values from
    // set 11 must be absent here.
    EXPECT_EQ(Text("SELECT LIST(ART_ID || '=' || BEZ, '|') FROM (SELECT * FROM QJ_KITA_V ORDER BY ART_ID)"),
              QStringLiteral("11101=13003000|11102=130030"));
    // The same eleven codes in the same order as in set 11, although no child uses them yet.
    EXPECT_EQ(Text("SELECT LIST(TRIM(ART), '|') FROM (SELECT * FROM QJ_BEITRAG ORDER BY ID)"),
              QStringLiteral("U01|U02|H03|U04|K05|K06|H07|K08|K09|K10|K11"));

    // Set 18: the facility the children leave, with their doctors and insurers from 01.08.2007.
    Neu();
    ASSERT_TRUE(Erzeugen(18));
    EXPECT_EQ(Text("SELECT LIST(ID) FROM QJ_KITA"), QStringLiteral("11204"));
    EXPECT_EQ(Anzahl(QStringLiteral("QJ_KIND")), 11);
    EXPECT_EQ(Text("SELECT LIST(DISTINCT CAST(DATUM AS DATE)) FROM QJ_KINDHIS"), QStringLiteral("2023-08-01"));
    // Read after Erzeugen, and from the module that Neu created: these ids belong to set 18 and
    // are lost with the next Neu.
    const QString a1 = QString::number(demo->fArzt1), a2 = QString::number(demo->fArzt2);
    const QString k1 = QString::number(demo->fKrankenkasse1), k2 = QString::number(demo->fKrankenkasse2);
    // The generated ids are translated into labels so that the expected string stays fixed. Any
    // other id, and also null, becomes a question mark. The first five children have doctor A1 and
    // the last six A2, while the insurers change independently of that.
    EXPECT_EQ(
        Text("SELECT LIST(IIF(ARZT_ID = " + a1 + ", 'A1', IIF(ARZT_ID = " + a2 + ", 'A2', '?')) || IIF(KRK_ID = " + k1 +
             ", 'K1', IIF(KRK_ID = " + k2 + ", 'K2', '?')), '|') FROM (SELECT * FROM QJ_KIND ORDER BY ID)"),
        QStringLiteral("A1K1|A1K2|A1K2|A1K1|A1K1|A2K2|A2K2|A2K2|A2K2|A2K1|A2K1"));
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_ADR WHERE ART = 'M' AND KITA_ID = 11204"), 12);

    // Set 17: the central office of the move with the import switches and a group for after-school care.
    Neu();
    ASSERT_TRUE(Erzeugen(17, 2));
    EXPECT_EQ(Text("SELECT LIST(ID) FROM (SELECT ID FROM QJ_KITA ORDER BY ID)"), QStringLiteral("11204,11205"));
    EXPECT_EQ(Anzahl(QStringLiteral("QJ_KIND")), 0);
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_ADR WHERE ART = 'M' AND KITA_ID = 11205"), 12);
    // Without a filter the list proves that the whole central office has this one group.
    EXPECT_EQ(Text("SELECT LIST(GRUPPE || ' ' || KURZ || ' ' || ART500_ID) FROM QJ_GRUPPE"),
              QStringLiteral("H Hort-Gruppe 133"));
    // Twelve names are listed and twelve rows expected, so a switch that is missing or has another
    // value lowers the count. A new switch has to be added to the names and to the number.
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_PAR WHERE WERT = 'Ja' AND NAME IN ('IMPORTKIND', 'IMPORTKINDHIS', "
                   "'IMPORTKINDZUS', 'IMPORTKINDANWESENHEIT', 'IMPORTMIT', 'IMPORTMITANWESENHEIT', 'IMPORTGRUPPEN', "
                   "'IMPORT_IGNORE_INAKTIV_ELTHAUS', 'ZENTRALEMITGRUPPEN', 'ZENTRALEMITMEDIZIN', 'IMPORTAERZTE', "
                   "'IMPORTKRK')"),
              12);
    // Both facilities carry the same municipality key; a fee location key used again keeps one entry.
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_KITA_V WHERE ART_ID = 11101 AND BEZ = '13003000'"), 2);

    // An unknown number is answered with false. No Neu is needed before it, since nothing is read
    // from the database afterwards.
    EXPECT_FALSE(Erzeugen(24));
}

// Calls the insert method directly, so that a care kind that occurs in no set can be tried as
// well. Set 19 serves as the base because it provides the fee location and the kind K05 without
// any children.
TEST_F(DemoMV, FeeRowsTakeTheUnreducedFeeOfTheirCareKind)
{
    ASSERT_TRUE(Erzeugen(19));
    // Set 19 has one facility and one fee location, so the query needs no condition to find the
    // right row.
    const int beiOrt = Zahl("SELECT ID FROM QJ_BEIORT");
    const int beitrag = Zahl("SELECT ID FROM QJ_BEITRAG WHERE ART = 'K05'");
    // The care kind in any case; another kind has no unreduced fee and so no shares.
    for (const auto &[betreuung, erwartet] : {std::pair{"k", "300.00 50.00/62.50/137.50"},
                                              std::pair{"H", "200.00 30.00/37.50/82.50"}, std::pair{"x", "0.00 //"}}) {
        // The three passes share one assertion; the trace names the care kind that failed.
        SCOPED_TRACE(betreuung);
        // K05 is passed each time, so the results can differ only through the last argument. For
        // "k" the unreduced 300.00 less 50.00 leaves 250.00, split 20, 25 and 55 % into 50.00,
        // 62.50 and 137.50. For "H" it is 150.00, split into 30.00, 37.50 and 82.50.
        const int id = demo->_InsBeiTabBetreuung(beiOrt, beitrag, Currency(), Currency::fromCents(100000),
                                                 Currency::fromCents(5000), 1.0, QStringLiteral("N"), Currency(),
                                                 QString(), QString::fromLatin1(betreuung));
        // A null operand would make the whole concatenation null. COALESCE turns null shares into
        // empty text, so the unknown kind gives "0.00 //" instead of no value at all.
        EXPECT_EQ(Text(QStringLiteral("SELECT UNGEKUERZT || ' ' || COALESCE(ANTEILLAND, '') || '/' || "
                                      "COALESCE(ANTEILKREIS, '') || '/' || COALESCE(ANTEILKOMMUNE, '') FROM QJ_BEITAB "
                                      "WHERE ID = %1")
                           .arg(id)),
                  QLatin1String(erwartet));
    }
}

// Sets 12, 13 and 14 form a group: two facilities of one carrier with children, then the central
// office that has both facilities but no children, groups or staff.
TEST_F(DemoMV, MailSetsGiveEachHouseholdTwoChildrenWithExtrasByTheirId)
{
    ASSERT_TRUE(Erzeugen(12));
    EXPECT_FALSE(demo->fMitBezahlen);
    EXPECT_EQ(Text("SELECT LIST(ID || ' ' || KURZ) FROM QJ_KITA"), QStringLiteral("11201 Kita Sonnenschein"));
    // Accepts a missing row, a null value and "0" alike: any of them means that no finance system
    // is chosen.
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_PAR WHERE NAME = 'ZBVFIBU' AND WERT IS NOT NULL AND WERT <> '0'"), 0);
    // STARTING WITH takes the underscore literally, where LIKE would treat it as a wildcard. Since
    // whole prefixes are selected, a further parameter with one of them would also change the
    // list.
    EXPECT_EQ(Text("SELECT LIST(NAME || '=' || WERT, '|') FROM (SELECT * FROM QJ_PAR WHERE NAME STARTING WITH "
                   "'POSTAUSGANG_' OR NAME STARTING WITH 'BV_ANZEIGE_' OR NAME = 'BVBEILISX_V' ORDER BY NAME)"),
              QStringLiteral("BVBEILISX_V=Ja|BV_ANZEIGE_EINKOMMEN=Nein|BV_ANZEIGE_ZAHLUNGSEINGANG=Nein|"
                             "POSTAUSGANG_ESSENGELD=Ja|POSTAUSGANG_SONSTKOST=Ja|POSTAUSGANG_ZUSBETR=Ja"));
    EXPECT_EQ(Text("SELECT LIST(ART_ID || '=' || BEZ, '|') FROM (SELECT * FROM QJ_KITA_V ORDER BY ART_ID)"),
              QStringLiteral("11101=13003000|11102=130030"));
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_ADR WHERE ART = 'M'"), 12);

    // Eleven households of two children born on the same day.
    EXPECT_EQ(Anzahl(QStringLiteral("QJ_ELTERN")), 11);
    EXPECT_EQ(Anzahl(QStringLiteral("QJ_KIND")), 22);
    // Both conditions are needed: one distinct birthday alone would also hold for a household with
    // a single child.
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_ELTERN E WHERE (SELECT COUNT(DISTINCT GEB) FROM QJ_KIND K WHERE K.ELT_ID = "
                   "E.ID) = 1 AND (SELECT COUNT(*) FROM QJ_KIND K WHERE K.ELT_ID = E.ID) = 2"),
              11);
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_KIND WHERE HERKUNFT = " + QString::number(demo->fHerkunftRu)), 4);
    // Each value occurs twice in the set, against once in set 11.
    EXPECT_EQ(
        Text("SELECT LIST(N, '|') FROM (SELECT ART_ID || '=' || COUNT(*) AS N FROM QJ_KINDV GROUP BY ART_ID ORDER BY "
             "ART_ID)"),
        QStringLiteral("11212=2|11213=2|11214=2"));
    EXPECT_EQ(Text("SELECT LIST(DISTINCT CAST(DATUM AS DATE)) FROM QJ_KINDHIS"), QStringLiteral("2023-08-01"));
    // Eight months from August 2023 to March 2024 for each of the 22 children.
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_EGEINGABE WHERE QUELLE = 1"), 22 * 8);

    // By the remainder of the id: 0 English, 1 the youth office for all, 2 for half, 3 dancing.
    const QString jugendamt = QString::number(demo->fZahlerJugendamt);
    // The expected number is counted from the ids because 22 children do not divide evenly by four
    // and the first id is generated. EXISTS counts a child once, and the join demands that the
    // extra also has its detail row.
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_KIND K WHERE MOD(K.ID, 4) = 0 AND EXISTS (SELECT * FROM QJ_KINDZUS Z JOIN "
                   "QJ_KINDZUSX X ON X.ZUS_ID = Z.ID WHERE Z.KIND_ID = K.ID AND Z.BEZ = 'Englisch' AND Z.VON = "
                   "'2024-09-01' AND Z.BIS = '2024-12-31')"),
              Zahl("SELECT COUNT(*) FROM QJ_KIND WHERE MOD(ID, 4) = 0"));
    // The same pattern for the remainder 3; the end date of this extra is not compared.
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_KIND K WHERE MOD(K.ID, 4) = 3 AND EXISTS (SELECT * FROM QJ_KINDZUS Z JOIN "
                   "QJ_KINDZUSX X ON X.ZUS_ID = Z.ID WHERE Z.KIND_ID = K.ID AND Z.BEZ = 'Tanzkurs' AND Z.VON = "
                   "'2024-10-01')"),
              Zahl("SELECT COUNT(*) FROM QJ_KIND WHERE MOD(ID, 4) = 3"));
    // Counted by payer rows, not by children, so a child with two such rows would break the
    // equality. Remainder 1 needs the amount 100 and remainder 2 the amount 50, both for the whole
    // of 2024.
    EXPECT_EQ(
        Zahl("SELECT COUNT(*) FROM QJ_BEIZAHL Z JOIN QJ_KIND K ON K.ID = Z.KIND_ID WHERE Z.ZAHLER_ID = " + jugendamt +
             " AND Z.VON = '2024-01-01' AND Z.BIS = '2024-12-31' AND Z.BETRAG = IIF(MOD(K.ID, 4) = 1, 100, 50) "
             "AND MOD(K.ID, 4) IN (1, 2)"),
        Zahl("SELECT COUNT(*) FROM QJ_KIND WHERE MOD(ID, 4) IN (1, 2)"));
    // The checks above find at least one row for each child; a total of 22 over both tables leaves
    // room for no second one.
    EXPECT_EQ(Anzahl(QStringLiteral("QJ_KINDZUS")) + Anzahl(QStringLiteral("QJ_BEIZAHL")), 22);
    EXPECT_EQ(Zahl(MVAktenzFremd), 0);

    // Set 13: the second facility of the same carrier.
    Neu();
    ASSERT_TRUE(Erzeugen(13));
    EXPECT_EQ(Text("SELECT LIST(K.ID || ' ' || K.KURZ || ' ' || T.KURZ) FROM QJ_KITA K JOIN QJ_ADR T ON T.ID = "
                   "K.TRAEGER_ID"),
              QStringLiteral("11202 Kita Regenbogen Volkssolidarität Rostock"));
    EXPECT_EQ(Anzahl(QStringLiteral("QJ_KIND")), 22);

    // Set 14: the central office that takes both facilities' data in.
    Neu();
    ASSERT_TRUE(Erzeugen(14, 2));
    EXPECT_FALSE(demo->fMitBezahlen);
    EXPECT_EQ(Text("SELECT LIST(ID || ' ' || KURZ, '|') FROM (SELECT * FROM QJ_KITA ORDER BY ID)"),
              QStringLiteral("11201 Kita Sonnenschein|11202 Kita Regenbogen"));
    EXPECT_EQ(Parameter(QStringLiteral("ZBVFIBU")), QStringLiteral("DTA"));
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_PAR WHERE WERT = 'Nein' AND NAME IN ('ZBVEINKOMMEN', 'ZBVVERPFLEG', "
                   "'ZBVZUSBETR', 'ZBVSONSTKOST', 'ZBVZAHLER', 'ZBVAKTENZ', 'ZBVBANK', 'ZBVAUSWAERTIG', "
                   "'BV_ANZEIGE_EINKOMMEN')"),
              9);
    // Neither count can be negative, so a sum of zero proves that both tables are empty.
    EXPECT_EQ(Anzahl(QStringLiteral("QJ_KIND")) + Anzahl(QStringLiteral("QJ_GRUPPE")), 0);
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_ADR WHERE ART = 'M'"), 0);
    EXPECT_EQ(Text("SELECT UNTERSCHR FROM QJ_ADR WHERE ART = 'T'"), QString());
}

// Set 20 gives six children six different attendance statuses, each tied to its own meal price.
// Set 21 repeats this for two facilities.
TEST_F(DemoMV, MealPriceSetsAttendWithSixCategories)
{
    ASSERT_TRUE(Erzeugen(20));
    EXPECT_EQ(Text("SELECT LIST(ART || '=' || INTWERT, '|') FROM (SELECT * FROM QJ_PARHIS WHERE ART IN (1, 2) ORDER BY "
                   "ART)"),
              QStringLiteral("1=2|2=5"));
    EXPECT_EQ(Parameter(QStringLiteral("ZUSATZSTUNDEN_AUS")), QStringLiteral("11"));
    // The price is reached through the status, which proves the link between them. The amounts
    // build on each other: 0.25 for drinks and fruit, 0.50 more for breakfast, 2.30 for lunch and
    // 0.40 for the afternoon snack, so status 3 comes to 3.45. The four digits at the end are the
    // STATKAT columns in order.
    EXPECT_EQ(Text("SELECT LIST(S.STATUS || ' ' || S.KURZ || ' ' || P.KURZ || ' ' || P.BEZ1 || ' ' || P.VPREIS || ' ' "
                   "|| P.STATKAT_1 || P.STATKAT_2 || P.STATKAT_3 || P.STATKAT_4, '|') FROM (SELECT * FROM QJ_KALSTA "
                   "WHERE ART = 'K' AND STATUS BETWEEN '1' AND '6' ORDER BY STATUS) S JOIN QJ_PREISE P ON P.ID = "
                   "S.EGPREIS_ID"),
              QStringLiteral("1 Getränke Frühstück 1 Getränke Obst Frühstück 0.75 1001|"
                             "2 Getränke Frühstück Mittag 2 Getränke Obst Frühstück Mittag 3.05 1101|"
                             "3 Getränke Frühstück Mittag Vesper 3 Getränke Obst Frühstück Mittag Vesper 3.45 1011|"
                             "4 Getränke Mittag 4 Getränke Mittag Obst 2.55 0101|"
                             "5 Getränke Mittag Vesper 5 Getränke Obst Mittag Vesper 2.95 0110|"
                             "6 Getränke und Obst 6 Getränke und Obst 0.25 0001"));
    EXPECT_EQ(Text("SELECT LIST(ID) FROM QJ_KITA"), QStringLiteral("11210"));
    EXPECT_EQ(Anzahl(QStringLiteral("QJ_KIND")), 6);
    // An underscore is a wildcard in LIKE, so it is escaped to match the literal one before the
    // number. The doubled backslashes reach the SQL as single ones.
    EXPECT_EQ(
        Zahl("SELECT COUNT(*) FROM QJ_ELTERN WHERE KURZ LIKE '%\\_1' ESCAPE '\\' OR KURZ LIKE '%\\_6' ESCAPE '\\'"), 2);
    // Each child attends with one status up to the working date; the BuT payer takes all but 1.00 a day.
    EXPECT_EQ(Zahl("SELECT COUNT(DISTINCT P.STATUS_ID) FROM QJ_PLANER P WHERE P.ART = 'K'"), 6);
    // Together with the count above: six children with one status each and six different statuses
    // in all mean that no two children share one.
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_KIND K WHERE (SELECT COUNT(DISTINCT STATUS_ID) FROM QJ_PLANER P WHERE "
                   "P.PERSON_ID = K.ID AND P.ART = 'K') = 1"),
              6);
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_PLANER WHERE DATUM > '2024-03-15'"), 0);
    // The join on H.DATUM = Z.VON ties the payer's start to the first day of the child's contract,
    // so a payer that begins on another day is not counted.
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_BEIZAHL Z JOIN QJ_KINDHIS H ON H.KIND_ID = Z.KIND_ID AND H.DATUM = Z.VON "
                   "WHERE Z.ZAHLER_ID = "
                   + QString::number(demo->fBuTZahler)
                   + " AND Z.UPOSART = 1 AND Z.WOFUER = 'V' AND Z.CALCMODUS = 'E' AND Z.BETRAG = 1"),
              6);
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_KINDHIS H JOIN QJ_BEITRAG B ON B.ID = H.NACHART WHERE B.ART = 'K08'"), 6);

    Neu();
    ASSERT_TRUE(Erzeugen(21, 2));
    EXPECT_EQ(Text("SELECT LIST(ID) FROM (SELECT ID FROM QJ_KITA ORDER BY ID)"), QStringLiteral("11210,11211"));
    EXPECT_EQ(Anzahl(QStringLiteral("QJ_KIND")), 12);
    // Still six with two facilities: the prices are shared, while the children double from six to
    // twelve.
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_PREISE WHERE STATKAT_1 + STATKAT_2 + STATKAT_3 + STATKAT_4 > 0"), 6);
}

// Set 22 gives each facility its own pair of relief payers, U3 and U7. The checks first settle
// payers and children and then prove that each payer row fits its child by facility, fee kind and
// start date.
TEST_F(DemoMV, CashRunReliefPayersCoverTheirOwnChildsCare)
{
    ASSERT_TRUE(Erzeugen(22, 2));
    EXPECT_EQ(Parameter(QStringLiteral("ZBVFIBU")), QStringLiteral("LumoCSV"));
    // The cost centre is the facility number followed by five zeros, and its short and long names
    // are the same: 41 becomes 4100000.
    EXPECT_EQ(Text("SELECT LIST(K.ID || ' ' || U.KURZ || ' ' || U.BEZ, '|') FROM (SELECT * FROM QJ_KITA ORDER BY ID) K "
                   "JOIN QJ_UNIVERS U ON U.ID = K.KOSTENST_ID"),
              QStringLiteral("41 4100000 4100000|46 4600000 4600000"));
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_KITA WHERE MICOSLAUF = " + QString::number(demo->fMicosLaufart)), 2);
    // The payers keep their file numbers and accounts, every other address loses its file number.
    EXPECT_EQ(Text("SELECT LIST(KURZ || ' ' || BVAKTENZ || ' ' || SACHKONTO, '|') FROM (SELECT * FROM QJ_ADR WHERE ART "
                   "= 'Z' AND KURZ LIKE '4_-U_ %' ORDER BY KURZ)"),
              QStringLiteral("41-U3 Elternentlastung D9600241 8152100|41-U7 Elternentlastung D9600141 8152200|"
                             "46-U3 Elternentlastung D9600246 8152100|46-U7 Elternentlastung D9600146 8152200"));
    // Stricter than MVAktenzFremd in the other tests: outside ART Z, no address may have a file
    // number at all, not even its own id.
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_ADR WHERE ART <> 'Z' AND BVAKTENZ IS NOT NULL"), 0);
    // Three households a facility of a crèche, a kindergarten and an after-school child; the
    // children's file numbers are their ids.
    EXPECT_EQ(Anzahl(QStringLiteral("QJ_ELTERN")), 6);
    EXPECT_EQ(Anzahl(QStringLiteral("QJ_KIND")), 18);
    // Unlike MVAktenzFremd, this comparison also fails for a child without a file number.
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_KIND WHERE BVAKTENZ = ID"), 18);
    // The last digit is the count: H076 means six contracts of H07. The filter on ESSENGELD makes
    // a contract with another meal amount drop out of its count.
    EXPECT_EQ(Text("SELECT LIST(N, '|') FROM (SELECT TRIM(B.ART) || COUNT(*) AS N FROM QJ_KINDHIS H JOIN QJ_BEITRAG B "
                   "ON B.ID = H.NACHART WHERE H.ESSENGELD = 50 GROUP BY B.ART ORDER BY B.ART)"),
              QStringLiteral("H076|K056|U016"));

    // Twelve relief payers for 50 %: the crèche child's U3 payer and the kindergarten child's
    // U7 payer, each from its own child's admission, never from a sibling's.
    EXPECT_EQ(Anzahl(QStringLiteral("QJ_BEIZAHL")), 12);
    // The payer's name is rebuilt from the child's own contract: a U01 child in facility 41 needs
    // a name beginning 41-U3, and a K05 child in 46 one beginning 46-U7. A payer of the other
    // facility or age group fails the join, and the total of twelve is six households times two
    // children.
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_BEIZAHL Z JOIN QJ_KINDHIS H ON H.KIND_ID = Z.KIND_ID AND H.DATUM = Z.VON "
                   "AND Z.BIS > Z.VON JOIN QJ_BEITRAG B ON B.ID = H.NACHART JOIN QJ_ADR A ON A.ID = Z.ZAHLER_ID WHERE "
                   "Z.BETRAG = 50 AND Z.CALCMODUS = '%' AND Z.WOFUER = 'B' AND Z.UPOSART = 0 AND A.KURZ STARTING WITH "
                   "H.NACHKITA || '-' || IIF(B.ART = 'U01', 'U3', 'U7')"),
              12);
    // The third child of each household, in after-school care, gets no relief.
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_BEIZAHL Z JOIN QJ_KINDHIS H ON H.KIND_ID = Z.KIND_ID JOIN QJ_BEITRAG B ON "
                   "B.ID = H.NACHART WHERE B.ART = 'H07'"),
              0);
    // No sibling may have a contract that starts on the payer's first day. A row that had taken
    // over a sibling's date would be found here.
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_BEIZAHL Z JOIN QJ_KINDHIS S ON S.ELT_ID = Z.ELT_ID AND S.KIND_ID <> "
                   "Z.KIND_ID AND S.DATUM = Z.VON"),
              0);
}

// Set 23 turns a fee table into households: one for each pairing of fee kind and income band. The
// last check joins income to band by T.EKBIS = I.EINKOMMEN, which picks one of the eleven bands of
// the child's fee kind; a household in the wrong band would be missing from the 99.
TEST_F(DemoMV, AfterSchoolFeeTableHasOneHouseholdPerIncomeBand)
{
    ASSERT_TRUE(Erzeugen(23, 2));
    // The two columns run together: J from EINKOMMEN and 15 from INFOMATAG.
    EXPECT_EQ(Text("SELECT LIST(EINKOMMEN || INFOMATAG) FROM QJ_BEIORT"), QStringLiteral("J15"));
    EXPECT_EQ(Text("SELECT LIST(K.ID || ' ' || U.KURZ || ' ' || U.BEZ) FROM QJ_KITA K JOIN QJ_UNIVERS U ON U.ID = "
                   "K.BEITABORT"),
              QStringLiteral("41 Schwerin Stadt Schwerin"));
    // Nine fee kinds with eleven bands: 99 households with one after-school child each.
    EXPECT_EQ(Anzahl(QStringLiteral("QJ_BEITAB")), 99);
    EXPECT_EQ(Anzahl(QStringLiteral("QJ_ELTERN")), 99);
    EXPECT_EQ(Anzahl(QStringLiteral("QJ_KIND")), 99);
    // The name is the fee code and the top of the band. The first three ids share the code H1-04
    // and rise from 700 to 1200, so the bands are the inner loop and the fee kinds the outer one.
    EXPECT_EQ(Text("SELECT LIST(KURZ, '|') FROM (SELECT FIRST 3 KURZ FROM QJ_ELTERN ORDER BY ID)"),
              QStringLiteral("H1-04-700|H1-04-950|H1-04-1200"));
    // The other end of that order: the last fee kind with its highest band.
    EXPECT_EQ(Text("SELECT KURZ FROM QJ_ELTERN ORDER BY ID DESC ROWS 1"), QStringLiteral("H3-60-999999"));
    // Each household earns the top of its band from 1 January of last year, open-ended, and
    // its child has that band's fee kind.
    EXPECT_EQ(
        Zahl("SELECT COUNT(*) FROM QJ_ELTERN E JOIN QJ_ELTHIS I ON I.ELT_ID = E.ID JOIN QJ_KINDHIS H ON H.ELT_ID = "
             "E.ID JOIN QJ_BEITRAG B ON B.ID = H.NACHART JOIN QJ_BEITAB T ON T.BEITRAG_ID = B.ID AND T.EKBIS = "
             "I.EINKOMMEN WHERE E.KURZ = TRIM(B.ART) || '-' || CAST(CAST(T.EKBIS AS INTEGER) AS VARCHAR(10)) AND "
             "I.VON = '2023-01-01' AND I.BIS IS NULL AND I.FREISTELL = 'N' AND H.NACHKITA = 41 AND H.STATUS = "
             "'B' AND B.BETREUUNG = 'H'"),
        99);
}

}  // namespace
