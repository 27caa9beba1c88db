// The Brandenburg sample sets and the generic sample of a state without sets of its own, each
// made in one transaction on a copy of an installed database (working date 15.03.2024, so
// literals of 2007 move by 204 months and "01.08.2006" becomes 01.08.2023).

#include "DemoModulTest.h"
#include "DemoZufall.h"
#include "dm_DemoBRB.h"

#include <memory>

namespace {

// Makes sample sets through the module and checks the rows with SQL whose results are folded into
// one text or number. Erzeugen builds the set's record and hands it to the module, which works in
// the transaction tr(); Text and Zahl read in that same transaction and so see rows that were
// never committed. SetUp fixes the random seed before the module exists, which makes the drawn
// data repeatable, and TearDown rolls everything back. Many queries select from an ordered inner
// SELECT so that LIST joins its rows in a known order.
class DemoBRB : public DemoModulTest {
protected:
    void SetUp() override
    {
        InstalledDatabaseTest::SetUp();
        // The seed comes before any drawing; another seed would give other names and birthdays,
        // while the counts checked here are meant to be fixed by the set.
        DemoZufallStarten(63);
        demo = std::make_unique<TdmDemoBRB>(tr());
    }
    void TearDown() override
    {
        // The module was made with the transaction, so it goes first, then the rollback, then the
        // database of the base class.
        demo.reset();
        RollbackIfActive(tr());
        InstalledDatabaseTest::TearDown();
    }
    // The defaults describe a single facility (kind 1) in Brandenburg (state 4). The result is the
    // module's own, false when it refuses the set.
    bool Erzeugen(int Id, int Art = 1, int Land = 4)
    {
        // Kept in a member, so the text behind the record's title lives on after this call.
        name = QStringLiteral("Brandenburg %1").arg(Id);
        // The state is dereferenced without a check, so Land must be a known state number; Id and
        // Art must fit into eight bits.
        const TDemodaten_Record set{name, static_cast<std::uint8_t>(Art), *TLand::AusNr(Land),
                                    static_cast<std::uint8_t>(Id)};
        return demo->Erzeugen(set);
    }
    QString name;  // the running set's title
    // Staff meal money of one month (QUELLE 3): the working days the set's state counts.
    QString StaffMealDays(const QString &Monat)
    {
        // Monat is the first day of a month, as in 2023-10-01. DISTINCT folds equal counts into
        // one number, so "20" means that all staff rows agree; differing rows would give a list.
        return Text("SELECT LIST(DISTINCT ANZAHL) FROM QJ_EGEINGABE WHERE QUELLE = 3 AND DATUM = '" + Monat + "'");
    }
    std::unique_ptr<TdmDemoBRB> demo;
};

// Counts of one standard facility (29 children in five households).
struct BRBKitaZahlen {
    // The defaults are the expected values; a test makes an object only to read them.
    int Kinder = 29, Eltern = 5, Foerderungen = 15, Behinderungen = 4, Aki = 2, Klassen = 6;
};

TEST_F(DemoBRB, StandardSetIsOneFacilityWithTwelveFeeKindsAndTwentyNineChildren)
{
    ASSERT_TRUE(Erzeugen(1));
    EXPECT_EQ(demo->fBundesland, 4);
    EXPECT_EQ(Text("SELECT LIST(ID) FROM QJ_KITA"), QStringLiteral("101"));
    EXPECT_EQ(Text("SELECT WERT FROM QJ_PAR WHERE NAME = 'ZBVFIBU'"), QStringLiteral("SEPA"));
    // Compared in upper case, so a second row that spells the name differently would be counted
    // too.
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_PAR WHERE UPPER(NAME) = 'ZBVFIBU'"), 1);

    const BRBKitaZahlen z;
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_ELTERN"), z.Eltern);
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_KIND"), z.Kinder);
    // Equal to the number of children: one contract row of status B for each, all at facility 101.
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_KINDHIS WHERE NACHKITA = 101 AND STATUS = 'B'"), z.Kinder);
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_KINDFOERD"), z.Foerderungen);
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_KINDBEHIN"), z.Behinderungen);
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_KIND WHERE BRB_AKI = 'J'"), z.Aki);
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_KIND WHERE KLASSE_ID IS NOT NULL"), z.Klassen);
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_KINDGRUPPE"), z.Kinder);
    EXPECT_EQ(Text("SELECT LIST(GRUPPE || '/' || ART500_ID, '|') FROM (SELECT * FROM QJ_GRUPPE WHERE KITA_ID = 101 "
                   "ORDER BY ID)"),
              QStringLiteral("G01/131|G02/132|G03/133|GSP/132"));
    // Counts the children without a municipality, so 0 means that each has one.
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_KIND WHERE BV_KOMMUNE IS NULL"), 0);
    // Contracts from 01.08.2006, supports to 01.08.2007, both moved to the working year.
    EXPECT_EQ(Text("SELECT LIST(DISTINCT CAST(DATUM AS DATE)) FROM QJ_KINDHIS"), QStringLiteral("2023-08-01"));
    // 01.08.2007 plus 204 months, which is 17 years, gives 2024-08-01. A single date in the list
    // means that all supports end together.
    EXPECT_EQ(Text("SELECT LIST(DISTINCT CAST(BIS AS DATE)) FROM QJ_KINDFOERD"), QStringLiteral("2024-08-01"));

    // The twelve fee kinds, names with their blanks; only the pre-school kinds are free.
    EXPECT_EQ(Text("SELECT LIST(TRIM(ART) || '[' || BEZ || ']' || BETREUUNG || STA_BRANDENBURG_P || ' ' || "
                   "CAST(PERSONAL AS NUMERIC(6,4)) || ' ' || STUNDENKURZ, '|') FROM (SELECT * FROM QJ_BEITRAG ORDER "
                   "BY ID)"),
              QStringLiteral("U6[Krippe bis  6h      ]U1 0.1140 6 Stunden|U8[Krippe bis  8h      ]U2 0.1430 8 Stunden|"
                             "U9[Krippe über 8h      ]U3 0.1430 9 Stunden|K6[Kindergarten bis  6h]K4 0.0620 6 Stunden|"
                             "K8[Kindergarten bis  8h]K5 0.0770 8 Stunden|K9[Kindergarten über 8h]K6 0.0770 9 Stunden|"
                             "H4[Hort bis  4h        ]H7 0.0400 4 Stunden|H6[Hort bis  6h        ]H8 0.0530 6 Stunden|"
                             "H7[Hort über 6h        ]H9 0.0530 7 Stunden|KV6[Vorschulkind bis  6h]K4 0.0620 6 Stunden|"
                             "KV8[Vorschulkind bis  8h]K5 0.0770 8 Stunden|KV9[Vorschulkind über 8h]K6 0.0770 9 "
                             "Stunden"));
    EXPECT_EQ(Text("SELECT LIST(TRIM(ART), '|') FROM (SELECT ART FROM QJ_BEITRAG WHERE VSBFREI = 1 ORDER BY ID)"),
              QStringLiteral("KV6|KV8|KV9"));
    // Each entry reads BEITRAG/UNGEKUERZT; the join supplies the kind's short name, and the filter
    // keeps the three that begin with U.
    EXPECT_EQ(Text("SELECT LIST(TRIM(B.ART) || ' ' || T.BEITRAG || '/' || T.UNGEKUERZT, '|') FROM (SELECT * FROM QJ_BEITAB "
                   "ORDER BY ID) T JOIN QJ_BEITRAG B ON B.ID = T.BEITRAG_ID WHERE B.ART STARTING WITH 'U'"),
              QStringLiteral("U6 100.00/250.00|U8 120.00/300.00|U9 130.00/350.00"));

    // Six staff members with their posts; the meal money counts Brandenburg's working days
    // (Reformation Day in October) up to the working date's month.
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_MITHIS WHERE KITA_ID = 101"), 6);
    // Six people times eight months, August 2023 to March 2024.
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_EGEINGABE WHERE QUELLE = 3"), 6 * 8);
    // A date column read directly comes as day.month.year, while dates joined inside the database,
    // as in the lists above, come as year-month-day.
    EXPECT_EQ(Text("SELECT CAST(MAX(DATUM) AS DATE) FROM QJ_EGEINGABE WHERE QUELLE = 3"), QStringLiteral("01.03.2024"));
    // October 2023 has 22 weekdays; German Unity Day and Reformation Day both fall on a Tuesday,
    // which leaves 20.
    EXPECT_EQ(StaffMealDays(QStringLiteral("2023-10-01")), QStringLiteral("20"));
    // November 2023 has 22 weekdays, and Brandenburg has no holiday on any of them.
    EXPECT_EQ(StaffMealDays(QStringLiteral("2023-11-01")), QStringLiteral("22"));
    // Counts facilities with all five posts filled; a single empty one would make this 0.
    EXPECT_EQ(Text("SELECT COUNT(*) FROM QJ_KITA WHERE MIT_LEITERIN IS NOT NULL AND MIT_STELLV IS NOT NULL AND "
                   "MIT_HYGIENE IS NOT NULL AND MIT_SICHERHEIT IS NOT NULL AND MIT_ERSTHELFER IS NOT NULL"),
              QStringLiteral("1"));

    // Three districts with one municipality each.
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_ADR G JOIN QJ_ADR C ON C.ID = G.LANDKREIS_ID AND C.ART = 'C' WHERE "
                   "G.ART = 'G'"),
              3);
}

TEST_F(DemoBRB, GenericSampleKeepsItsOwnStateAndHolidays)
{
    // States without sets of their own: set 72 (single facility, kind 1) and 73 (central
    // office, kind 2). Staff meal money counts the state's working days: Bavaria works on
    // Reformation Day and rests on All Saints' Day, Hesse keeps neither.
    struct Fall {
        // Id, kind and state go to Erzeugen; the two texts are the expected working days of
        // October and November 2023.
        int Id, Art, Land;
        const char *Oktober, *November;
    };
    // Of 22 weekdays in October both states lose only German Unity Day, giving 21. In November
    // Bavaria loses Wednesday the 1st and has 21, Hesse keeps all 22.
    for (const Fall &fall : {Fall{72, 1, 2, "21", "21"}, Fall{73, 2, 7, "21", "22"}}) {
        SCOPED_TRACE(fall.Land);
        ASSERT_TRUE(Erzeugen(fall.Id, fall.Art, fall.Land));
        EXPECT_EQ(demo->fBundesland, fall.Land);
        // The index counts from zero: state 2 has index 1, state 7 has index 6.
        EXPECT_EQ(demo->_GetBundeslandIndex(), fall.Land - 1);
        EXPECT_EQ(Text("SELECT LIST(ID) FROM QJ_KITA"), QStringLiteral("101"));
        EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_KIND"), BRBKitaZahlen().Kinder);
        EXPECT_EQ(StaffMealDays(QStringLiteral("2023-10-01")), QLatin1String(fall.Oktober));
        EXPECT_EQ(StaffMealDays(QStringLiteral("2023-11-01")), QLatin1String(fall.November));
        // Removes the first state's rows, so that the second case again finds one facility and 29
        // children and not the sum of both.
        RollbackIfActive(tr());
        // A new module for the next case, so that nothing kept in the old object, such as its
        // state, carries over.
        demo = std::make_unique<TdmDemoBRB>(tr());
    }
    // Set 72 is asked for with kind 4 instead of 1 or 2, and the module must refuse it.
    EXPECT_FALSE(Erzeugen(72, 4, 2));
}

TEST_F(DemoBRB, InfomaSetHasTwoTownFacilitiesWithThreeChildHouseholds)
{
    ASSERT_TRUE(Erzeugen(3));
    EXPECT_EQ(Text("SELECT WERT FROM QJ_PAR WHERE NAME = 'ZBVFIBU'"), QStringLiteral("INFOMA_9200"));
    // The four columns B, V, S and Z are joined without a separator after the facility's id, so
    // the text checks their order as well.
    EXPECT_EQ(Text("SELECT LIST(ID || ':' || ABGABEART_B || ABGABEART_V || ABGABEART_S || ABGABEART_Z, '|') FROM "
                   "(SELECT * FROM QJ_KITA ORDER BY ID)"),
              QStringLiteral("103:48514848|104:48514848"));
    // The range runs from 15201 to 15224 inclusive, and the rows of both facilities are counted
    // together.
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_KITA_V WHERE ART_ID BETWEEN 15201 AND 15224"), 24);
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_ELTERN"), 12);
    // Twelve households with three children each.
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_KIND"), 36);
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_KINDHIS WHERE ESSENGELD = 25 AND STATUS = 'B'"), 36);
    EXPECT_EQ(Text("SELECT LIST(DISTINCT CAST(DATUM AS DATE)) FROM QJ_KINDHIS"), QStringLiteral("2023-08-01"));
    // File numbers of guardians and children are their ids as four digits.
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_KIND WHERE BVAKTENZ = LPAD(ID, 4, '0')"), 36);
    // Two guardians in each of the twelve households; an id of 7, for example, must give the file
    // number 0007.
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_ADR WHERE ART IN ('1', '2') AND BVAKTENZ = LPAD(ID, 4, '0')"), 24);
    // One school, at facility 103; the oldest child of every household attends it.
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_ADR WHERE ART = 'D'"), 1);
    // One pupil for each household, so 12 of the 36 children.
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_KIND WHERE KLASSE_ID IS NOT NULL"), 12);
    // Children are born on random days of 2005, 2004 and 2000, moved once to 2020, 2019, 2015.
    EXPECT_EQ(Text("SELECT LIST(DISTINCT EXTRACT(YEAR FROM GEB)) FROM QJ_KIND"), QStringLiteral("2015,2019,2020"));
    // The cast fixes four decimals, so the comparison does not depend on how the stored number is
    // printed.
    EXPECT_EQ(Text("SELECT LIST(TRIM(ART) || '[' || BEZ || ']' || CAST(PERSONAL AS NUMERIC(6,4)), '|') FROM (SELECT * FROM "
                   "QJ_BEITRAG WHERE BETREUUNG = 'H' ORDER BY ID)"),
              QStringLiteral("H6[Hort bis  4h        ]0.0400|H8[Hort bis  6h        ]0.0533|H9[Hort über 6h        "
                             "]0.0533"));
    // The uncut amount is twice the fee in each of the three rows, as in 70.00/140.00.
    EXPECT_EQ(Text("SELECT LIST(T.BEITRAG || '/' || T.UNGEKUERZT, '|') FROM (SELECT * FROM QJ_BEITAB ORDER BY ID) T "
                   "JOIN QJ_BEITRAG B ON B.ID = T.BEITRAG_ID WHERE B.BETREUUNG = 'H'"),
              QStringLiteral("70.00/140.00|80.00/160.00|90.00/180.00"));
}

TEST_F(DemoBRB, AgendaSetWritesItsFinanceSystemOnce)
{
    ASSERT_TRUE(Erzeugen(2));
    // LIST shows each row whose name matches in any case, so a second entry would lengthen the
    // text instead of staying hidden.
    EXPECT_EQ(Text("SELECT LIST(NAME || '=' || WERT) FROM QJ_PAR WHERE UPPER(NAME) = 'ZBVFIBU'"),
              QStringLiteral("ZBVFIBU=Agenda"));
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_KIND"), 36);
}

TEST_F(DemoBRB, FactorSetAdmitsAChildEveryDayOfAYear)
{
    ASSERT_TRUE(Erzeugen(4));
    // This set switches the flag off; the income set, number 5, is expected to leave it on.
    EXPECT_FALSE(demo->fMitBezahlen);
    EXPECT_EQ(Text("SELECT WERT FROM QJ_PAR WHERE NAME = 'ZBVFIBU'"), QStringLiteral("INFOMA_9200"));
    // The mode and the income mark joined, from a single row: a second one would appear after a
    // comma.
    EXPECT_EQ(Text("SELECT LIST(BV_MODUS || EINKOMMEN) FROM QJ_BEIORT"), QStringLiteral("8J"));
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_BEITRAG"), 9);
    // The nine fee kinds share 63 rows, seven each on average, all with the same uncut amount.
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_BEITAB WHERE UNGEKUERZT = 1000"), 63);
    // The lower income limit of 1501 picks one row for each of the two kinds; the three factors
    // and the calculation mode are then compared with four fixed decimals.
    EXPECT_EQ(Text("SELECT LIST(CAST(FAKTOR AS NUMERIC(6,4)) || '*' || CAST(FAKTOR2 AS NUMERIC(6,4)) || '*' || "
                   "CAST(FAKTOR3 AS NUMERIC(6,4)) || ' ' || CALCMODUS, '|') FROM (SELECT T.* FROM QJ_BEITAB T JOIN "
                   "QJ_BEITRAG B ON B.ID = T.BEITRAG_ID WHERE B.ART IN ('U6', 'K6') AND T.EKVON = 1501 ORDER BY B.ID)"),
              QStringLiteral("0.0350*0.7000*0.7500 T|0.0300*0.7000*0.7500 T"));

    // Two large households and 366 daily households of one child each.
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_ELTERN"), 2 + 366);
    // The two large households have 18 children together. The daily ones add 366, because the year
    // from August 2023 to July 2024 contains 29 February.
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_KIND"), 18 + 366);
    // Counts only households with exactly one child, so a daily household with none or two would
    // lower the number.
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_ELTERN E WHERE E.KURZ STARTING WITH 'Aufnahme ' AND (SELECT COUNT(*) "
                   "FROM QJ_KIND K WHERE K.ELT_ID = E.ID) = 1"),
              366);
    // The date in the name is written year first, so the smallest and largest text are also the
    // earliest and latest day.
    EXPECT_EQ(Text("SELECT MIN(KURZ) || '|' || MAX(KURZ) FROM QJ_ELTERN WHERE KURZ STARTING WITH 'Aufnahme '"),
              QStringLiteral("Aufnahme 20230801|Aufnahme 20240731"));
    // Two history rows for each child, 768 in all.
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_KINDHIS"), 2 * 18 + 2 * 366);
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_KINDHIS WHERE STATUS = 'A'"), 366);
    // The leap day checks the date arithmetic: the contract row of status B lies 28 days after
    // 29.02.2024, on 28.03.2024.
    EXPECT_EQ(Text("SELECT CAST(DATUM AS DATE) FROM QJ_KINDHIS H JOIN QJ_ELTERN E ON E.ID = H.ELT_ID WHERE E.KURZ = "
                   "'Aufnahme 20240229' AND H.STATUS = 'B'"),
              QStringLiteral("28.03.2024"));
    // Every household has the income of 2500.00 from 01.01.2006 (moved to 2023).
    EXPECT_EQ(Text("SELECT COUNT(*) || ' ' || MIN(EINKOMMEN) || ' ' || MAX(EINKOMMEN) || ' ' || CAST(MIN(VON) AS "
                   "DATE) FROM QJ_ELTHIS"),
              QStringLiteral("368 2500.00 2500.00 2023-01-01"));
}

TEST_F(DemoBRB, IncomeSetUsesTheHoursSchemeWithinItsPeriod)
{
    ASSERT_TRUE(Erzeugen(5));
    EXPECT_TRUE(demo->fMitBezahlen);
    EXPECT_EQ(Text("SELECT WERT FROM QJ_PAR WHERE NAME = 'ZBVFIBU'"), QStringLiteral("SEPA-2in1"));
    // One row only: the mode, then the first and last day on which the scheme applies.
    EXPECT_EQ(Text("SELECT LIST(BV_MODUS || ' ' || CAST(VON AS DATE) || ' ' || CAST(BIS AS DATE)) FROM QJ_BEIORT"),
              QStringLiteral("1 2014-01-01 2033-12-31"));
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_BEITRAG"), 18);
    EXPECT_EQ(Text("SELECT LIST(KURZ, '|') FROM (SELECT KURZ FROM QJ_ELTERN ORDER BY ID)"),
              QStringLiteral("DreiK_EK_0000|DreiK_EK_1600"));
    // Read in the order of the history ids: three fee kinds for the first household, then the same
    // three for the second.
    EXPECT_EQ(Text("SELECT LIST(TRIM(B.ART), '|') FROM (SELECT * FROM QJ_KINDHIS ORDER BY ID) H JOIN QJ_BEITRAG B ON B.ID "
                   "= H.NACHART"),
              QStringLiteral("U30_K3|K40_K3|U50_K3|U30_K3|K40_K3|U50_K3"));
    // Each child in its own group of the staff set from its admission on.
    EXPECT_EQ(Zahl("SELECT COUNT(DISTINCT G.GRUPPE_ID) FROM QJ_KINDGRUPPE G JOIN QJ_KINDHIS H ON H.KIND_ID = "
                   "G.KIND_ID AND H.DATUM = G.VON AND G.BIS IS NOT NULL"),
              3);
    // Six memberships fall on the three groups counted before, so the groups are shared across the
    // two households.
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_KINDGRUPPE"), 6);
    // Each contract ends on the day before the child's leaving entry, which is the group's end.
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_KINDHIS H JOIN QJ_KINDGRUPPE G ON G.KIND_ID = H.KIND_ID WHERE H.STATUS = "
                   "'B' AND H.BIS = G.BIS AND EXISTS (SELECT * FROM QJ_KINDHIS Z WHERE Z.KIND_ID = H.KIND_ID AND "
                   "Z.STATUS = 'Z' AND Z.DATUM = G.BIS + 1)"),
              6);
    // The income period starts on 1 January of the household's first contract.
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_ELTHIS T WHERE T.FREISTELL = 'N' AND T.VON = (SELECT DATEADD(1 - "
                   "EXTRACT(YEARDAY FROM MIN(H.DATUM)) - 1 DAY TO MIN(H.DATUM)) FROM QJ_KINDHIS H WHERE H.ELT_ID = "
                   "T.ELT_ID)"),
              2);
    // In the order of the households: the amounts match the endings 0000 and 1600 of their names.
    EXPECT_EQ(Text("SELECT LIST(EINKOMMEN, '|') FROM (SELECT EINKOMMEN FROM QJ_ELTHIS ORDER BY ID)"),
              QStringLiteral("0.00|1600.00"));
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_MITHIS WHERE KITA_ID = 107"), 10);
}

TEST_F(DemoBRB, DatevSetNumbersTheChildrenOfEachFacility)
{
    ASSERT_TRUE(Erzeugen(6));
    EXPECT_EQ(Text("SELECT WERT FROM QJ_PAR WHERE NAME = 'ZBVFIBU'"), QStringLiteral("DATEV"));
    // The inner join drops a facility without a cost centre, so three entries also show that each
    // has one.
    EXPECT_EQ(Text("SELECT LIST(K.ID || ' ' || K.KURZ || ' ' || U.KURZ || ' ' || U.BEZ, '|') FROM (SELECT * FROM "
                   "QJ_KITA ORDER BY ID) K JOIN QJ_UNIVERS U ON U.ID = K.KOSTENST_ID"),
              QStringLiteral("11 KT 1100 Kostenstelle 1100|12 ST 1200 Kostenstelle 1200|13 WE 1300 Kostenstelle 1300"));
    // Three facilities with 29 children each, 87 in all.
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_KIND"), 3 * 29);
    // The file number is the child's id plus an offset for its facility: id 5 at facility 12 would
    // give 50005. The subquery ties the child to the facility through its history.
    for (const auto &[kita, versatz] : {std::pair{11, 40000}, std::pair{12, 50000}, std::pair{13, 60000}})
        EXPECT_EQ(Zahl(QStringLiteral("SELECT COUNT(*) FROM QJ_KIND K WHERE K.BVAKTENZ = K.ID + %1 AND EXISTS (SELECT "
                                      "* FROM QJ_KINDHIS H WHERE H.KIND_ID = K.ID AND H.NACHKITA = %2)")
                           .arg(versatz)
                           .arg(kita)),
                  29)
            << kita;
    // Facility, position kind and cost centre without separators: 11V5011 is facility 11, kind V,
    // centre 5011. Kind B has 4660 everywhere, while V ends in the facility's id.
    EXPECT_EQ(Text("SELECT LIST(KITA_ID || POSART || KOSTENSTELLE, '|') FROM (SELECT * FROM QJ_KITA_PK ORDER BY "
                   "KITA_ID, POSART)"),
              QStringLiteral("11B4660|11V5011|12B4660|12V5012|13B4660|13V5013"));
}

TEST_F(DemoBRB, CentralOfficeSetHasFiveFacilitiesOfTwoCarriers)
{
    // The central office sets are made with kind 2, so the default kind does not fit here.
    ASSERT_TRUE(Erzeugen(7, 2));
    EXPECT_EQ(Text("SELECT WERT FROM QJ_PAR WHERE NAME = 'ZBVFIBU'"), QStringLiteral("SEPA"));
    // The facilities come in id order, each with the short name of its carrier, which shows the
    // split of two and three.
    EXPECT_EQ(Text("SELECT LIST(K.ID || ' ' || T.KURZ, '|') FROM (SELECT * FROM QJ_KITA ORDER BY ID) K JOIN QJ_ADR T "
                   "ON T.ID = K.TRAEGER_ID"),
              QStringLiteral("101 AWO|102 AWO|103 Volkssolidarität|104 Volkssolidarität|105 Volkssolidarität"));
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_KIND"), 5 * 29);
    // Each facility brings twelve fee kinds of its own; if they were shared, there would be 12 and
    // not 60.
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_BEITRAG"), 5 * 12);
}

}  // namespace
