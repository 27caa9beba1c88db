// The Saxon sample sets, each made in one transaction on a copy of an installed database
// (working date 15.03.2024, so literals of 2007 move by 204 months and "01.08.2006" becomes
// 01.08.2023, those of 2009 by 180 months and those of 2011 by 156 months).

#include "DemoModulTest.h"
#include "DemoZufall.h"
#include "dm_DemoSN.h"

#include <memory>

namespace {

// The counts of one Saxon facility with children: five households of three children, fifteen
// households of one, the customer-number household and two registered children.
struct SNKitaZahlen {
    // Children are 5 × 3 + 15 + 1 + 2 = 33, households 5 + 15 + 1 + 2 = 23. The two registered
    // children have no contract and the customer-number household has two, one after the other, so
    // contracts are 33 - 2 + 1 = 32. The 30 children of the first twenty households are in groups
    // and have one supplementary contract each; the customer-number household adds the 31st.
    int Kinder = 33, Eltern = 23, Vertraege = 32, Zusatzvertraege = 31, Gruppenkinder = 30;
};

// Each test makes one set with Erzeugen inside the transaction and compares what SQL reads back
// through it. Most checks fold several rows into one string with LIST, which has no ordering of
// its own: where order matters, the rows come from an inner SELECT with ORDER BY. Keep that inner
// SELECT when changing a query, or the expected text depends on the access path.
class DemoSN : public DemoModulTest {
protected:
    void SetUp() override
    {
        InstalledDatabaseTest::SetUp();
        // The start number is 29 for every test of this fixture, also for those that make sets 30
        // to 36, so a changed number can affect all of them.
        DemoZufallStarten(29);
        demo = std::make_unique<TdmDemoSN>(tr());
    }
    void TearDown() override
    {
        // The module was built on the transaction, so it goes first. The rollback then discards
        // the set, which lets the next test begin without its rows, and the base class closes down
        // last.
        demo.reset();
        RollbackIfActive(tr());
        InstalledDatabaseTest::TearDown();
    }
    // Art is 1 for the sets of a single facility or town and 2 for the two central-office sets, 34
    // and 35. The result is false for an id that the module does not serve, so tests assert it
    // before reading any table.
    bool Erzeugen(int Id, int Art = 1)
    {
        const TDemodaten_Record set{u"Sachsen", static_cast<std::uint8_t>(Art), TLand::SN,
                                    static_cast<std::uint8_t>(Id)};
        return demo->Erzeugen(set);
    }
    // Counts the whole table without a condition. An exact expectation therefore also shows that
    // no rows were there beforehand and that the set has added no others.
    int Anzahl(const QString &Tabelle) { return Zahl(QStringLiteral("SELECT COUNT(*) FROM ") + Tabelle); }
    // The parameter's rows as "NAME=WERT": one row each, whatever the letter case.
    QString Parameter(const QString &Name)
    {
        // Only the column is put in upper case, so Name has to be passed in upper case. A
        // parameter stored twice in different spelling would give two entries joined by a comma,
        // and the comparison with a single "NAME=WERT" fails.
        return Text("SELECT LIST(NAME || '=' || WERT) FROM QJ_PAR WHERE UPPER(NAME) = '" + Name + "'");
    }
    // The facility's staff, groups and variables and its households' children.
    void PruefeSNKita(int Kita);
    std::unique_ptr<TdmDemoSN> demo;
};

// Set 29 is the small one: one facility, one group and three children, so the test can spell out
// nearly every row instead of counting.
TEST_F(DemoSN, PlacePlanningSetHasEightFeeKindsOfTwoBandsAndTwoHouseholds)
{
    ASSERT_TRUE(Erzeugen(29));
    EXPECT_EQ(demo->fBundesland, 13);
    EXPECT_EQ(Parameter(QStringLiteral("ZBVFIBU")), QStringLiteral("ZBVFIBU=LumoCSV"));
    EXPECT_EQ(Parameter(QStringLiteral("KINDZUSX_MODUS")), QStringLiteral("KINDZUSX_MODUS=1"));
    EXPECT_EQ(Parameter(QStringLiteral("DTANURFUER1KITA")), QStringLiteral("DTANURFUER1KITA=Ja"));

    EXPECT_EQ(Text("SELECT LIST(ID || ' ' || KURZ || ' ' || WP_KITA_ID_EXTERN) FROM QJ_KITA"),
              QStringLiteral("202 Kita Dresden 159753"));
    EXPECT_EQ(Text("SELECT LIST(U.KURZ || ' ' || U.BEZ || ' ' || B.EINKOMMEN || B.PERSONEN || B.OHNEBEITRAG || "
                   "B.OHNEELTHIS || ' ' || CAST(B.VON AS DATE) || ' ' || CAST(B.BIS AS DATE)) FROM QJ_BEIORT B JOIN "
                   "QJ_UNIVERS U ON U.ID = B.ORT_ID"),
              QStringLiteral("DRESDEN_2 Dresden NNNN 2017-01-01 2037-01-01"));
    EXPECT_EQ(Text("SELECT LIST(GRUPPE || ' ' || KURZ) FROM QJ_GRUPPE"), QStringLiteral("G01 Gruppe 01"));

    // 3/4 of the base amount up to 19999.99, the whole above; unreduced twice the base.
    EXPECT_EQ(Text("SELECT LIST(TRIM(ART) || ' ' || BEZ || ' ' || BEZ2 || ' ' || STA_BRANDENBURG_P || ' ' || "
                   "STUNDENKURZ, '|') FROM (SELECT * FROM QJ_BEITRAG ORDER BY ID)"),
              QStringLiteral("U05 Krippe 1 1 5 Stunden|U06 Krippe 1 1 6 Stunden|U09 Krippe 1 1 9 Stunden|"
                             "U10 Krippe 1 1 10 Stunden|K05 Kindergarten 4 4 5 Stunden|K06 Kindergarten 4 4 6 "
                             "Stunden|K09 Kindergarten 4 4 9 Stunden|K10 Kindergarten 4 4 10 Stunden"));
    // One crèche kind and one kindergarten kind stand for the eight. U05 has the base amount
    // 105.00: 3/4 of it is 78.75 and twice it is 210.00. K10 has 80.00, which gives 60.00 and
    // 160.00. The bands meet without overlap, 19999.99 being followed by 20000.00.
    EXPECT_EQ(Text("SELECT LIST(T.EKVON || '-' || T.EKBIS || ' ' || T.BEITRAG || '/' || T.UNGEKUERZT, '|') FROM "
                   "(SELECT * FROM QJ_BEITAB ORDER BY ID) T JOIN QJ_BEITRAG B ON B.ID = T.BEITRAG_ID WHERE B.ART "
                   "IN ('U05', 'K10')"),
              QStringLiteral("0.00-19999.99 78.75/210.00|20000.00-999999.99 105.00/210.00|"
                             "0.00-19999.99 60.00/160.00|20000.00-999999.99 80.00/160.00"));

    EXPECT_EQ(Anzahl(QStringLiteral("QJ_ELTERN")), 2);
    // The first two contracts belong to the two children of household 1, the third to the only
    // child of household 2. The casts to DATE keep a time of day out of the text, and TRIM removes
    // the padding of the fee kind.
    EXPECT_EQ(Text("SELECT LIST(TRIM(B.ART) || ' ' || CAST(K.GEB AS DATE) || ' ' || CAST(H.DATUM AS DATE) || ' ' "
                   "|| H.STATUS || H.NACHKITA, '|') FROM (SELECT * FROM QJ_KINDHIS ORDER BY ID) H JOIN QJ_KIND K ON "
                   "K.ID = H.KIND_ID JOIN QJ_BEITRAG B ON B.ID = H.NACHART"),
              QStringLiteral("U10 2022-01-14 2023-08-01 B202|K10 2018-01-14 2023-08-01 B202|"
                             "K09 2018-01-14 2023-08-01 B202"));
    // Household 1: two supplementary contracts per child; household 2: the youth welfare office pays.
    EXPECT_EQ(Text("SELECT LIST(BEZ || ' ' || CAST(VON AS DATE) || ' ' || CAST(BIS AS DATE) || ' ' || SUMME, '|') "
                   "FROM (SELECT * FROM QJ_KINDZUS ORDER BY ID)"),
              QStringLiteral("Fördervertrag + Schulgeld 2024-01-01 2024-09-30 200.00|Fördervertrag 2024-10-01 "
                             "2024-12-31 50.00|Fördervertrag + Schulgeld 2024-01-01 2024-09-30 200.00|"
                             "Fördervertrag 2024-10-01 2024-12-31 50.00"));
    // Amount, calculation mode and purpose are printed without blanks between them, so
    // "100.0000%B" is 100.0000, "%" and "B". The inner join and the missing ORDER BY are enough
    // because a single payer is expected; a second one would lengthen the text.
    EXPECT_EQ(Text("SELECT LIST(A.KURZ || ' ' || Z.BETRAG || Z.CALCMODUS || Z.WOFUER || ' ' || CAST(Z.VON AS DATE) "
                   "|| ' ' || CAST(Z.BIS AS DATE)) FROM QJ_BEIZAHL Z JOIN QJ_ADR A ON A.ID = Z.ZAHLER_ID"),
              QStringLiteral("Zahler Jugendamt 100.0000%B 2024-01-01 2024-12-31"));
}

// Set 30 is a complete facility, as PruefeSNKita expects it, plus eight scenario households whose
// contracts begin, change or end within a month. The totals are therefore those of SNKitaZahlen
// with the scenarios' share added.
TEST_F(DemoSN, HalfMonthSetGivesTheScenarioHouseholdsTheirTownAndMidMonthContracts)
{
    ASSERT_TRUE(Erzeugen(30));
    EXPECT_EQ(Parameter(QStringLiteral("ZBVFIBU")), QStringLiteral("ZBVFIBU=DTA"));
    EXPECT_EQ(Parameter(QStringLiteral("BEHINDAUSHIS")), QStringLiteral("BEHINDAUSHIS=Ja"));
    EXPECT_EQ(Text("SELECT LIST(BV_MODUS) FROM QJ_BEIORT"), QStringLiteral("5"));
    EXPECT_EQ(Text("SELECT LIST(ID) FROM QJ_KITA"), QStringLiteral("601"));
    // Radebeul's municipality lies in the second district.
    EXPECT_EQ(Text("SELECT LIST(G.PLZ || ' ' || G.ORT || ' ' || C.KURZ) FROM QJ_ADR G JOIN QJ_ADR C ON C.ID = "
                   "G.LANDKREIS_ID WHERE G.ART = 'G' AND G.KURZ = 'Radebeul'"),
              QStringLiteral("01445 Radebeul Landkreis Meißen"));

    const SNKitaZahlen z;
    // 33 + 8 = 41 children, 23 + 8 = 31 households and 32 + 24 = 56 contract rows. Changes and
    // departures are rows of their own, which is why eight children bring 24 of them; the five
    // histories checked below account for 14.
    EXPECT_EQ(Anzahl(QStringLiteral("QJ_KIND")), z.Kinder + 8);
    EXPECT_EQ(Anzahl(QStringLiteral("QJ_ELTERN")), z.Eltern + 8);
    EXPECT_EQ(Anzahl(QStringLiteral("QJ_KINDHIS")), z.Vertraege + 24);
    PruefeSNKita(601);

    // The guardians of every scenario household live in the town of the facility.
    EXPECT_EQ(Text("SELECT COUNT(*) || ' ' || LIST(DISTINCT A.PLZ || ' ' || A.ORT) FROM QJ_ELTERN E JOIN QJ_ADR A "
                   "ON A.ID IN (E.EB1ID, E.EB2ID) WHERE E.KURZ IN ('Halbmond', 'HalbMitWeiteremZahler', 'HalbUHalbK', "
                   "'Vollmond', 'Abmeldung', 'Hort erster Monat ohne Beitrag', 'Kita letzter Monat beitragsfrei', "
                   "'Abmeldung zum 17.08.')"),
              QStringLiteral("16 01445 Radebeul"));
    // Lists one household's contract rows by date as status, day and fee kind. A departure row has
    // no fee kind: the LEFT JOIN keeps it, and COALESCE turns the NULL that the concatenation
    // yields into an empty text, as in "Z 2024-09-11". With an inner join the departures would
    // vanish from the history. The name goes into the SQL unescaped and as Latin-1, so it must
    // contain neither an apostrophe nor a letter beyond ASCII.
    const auto verlauf = [this](const char *Name) {
        return Text(QStringLiteral("SELECT LIST(H.STATUS || ' ' || CAST(H.DATUM AS DATE) || COALESCE(' ' || "
                                   "TRIM(B.ART), ''), '|') FROM (SELECT * FROM QJ_KINDHIS ORDER BY DATUM) H JOIN "
                                   "QJ_ELTERN E ON E.ID = H.ELT_ID LEFT JOIN QJ_BEITRAG B ON B.ID = H.NACHART WHERE "
                                   "E.KURZ = '%1'")
                        .arg(QLatin1String(Name)));
    };
    // The child starts on 15 April, changes on 15 August, leaves in September and starts again on
    // 15 November. The return is a new "B" row and not a "U", since no contract is running at that
    // time.
    EXPECT_EQ(verlauf("Halbmond"),
              QStringLiteral("B 2024-04-15 K6,0|U 2024-08-15 K6,0|Z 2024-09-11|B 2024-11-15 K6,0"));
    // Two changes in one contract: more hours within the crèche on 15 August, then the move from
    // crèche to kindergarten on 15 November, in the middle of a month.
    EXPECT_EQ(verlauf("HalbUHalbK"), QStringLiteral("B 2024-04-15 U4,5|U 2024-08-15 U6,0|U 2024-11-15 K6,0"));
    // The free kind covers only the rest of August, from the 22nd; the paying kind follows on the
    // first day of the next month.
    EXPECT_EQ(verlauf("Hort erster Monat ohne Beitrag"), QStringLiteral("B 2024-08-22 Hfrei|U 2024-09-01 H5,0"));
    EXPECT_EQ(verlauf("Kita letzter Monat beitragsfrei"),
              QStringLiteral("B 2024-04-15 K6,0|U 2024-08-01 Kfrei|Z 2024-08-13"));
    // A departure row carries the first day without care, not the last day with it: leaving on 17
    // August is stored as 18 August.
    EXPECT_EQ(verlauf("Abmeldung zum 17.08."), QStringLiteral("B 2024-04-15 K6,0|Z 2024-08-18"));
    // The youth welfare office pays half for exactly one year. The period starts on the first of
    // April although the contract of "HalbUHalbK" begins on the 15th, so payers run by whole
    // months even where contracts do not.
    EXPECT_EQ(Text("SELECT LIST(E.KURZ || ' ' || A.KURZ || ' ' || Z.BETRAG || Z.CALCMODUS || ' ' || CAST(Z.VON AS "
                   "DATE) || ' ' || CAST(Z.BIS AS DATE), '|') FROM (SELECT * FROM QJ_BEIZAHL ORDER BY ID) Z JOIN "
                   "QJ_ELTERN E ON E.ID = Z.ELT_ID JOIN QJ_ADR A ON A.ID = Z.ZAHLER_ID"),
              QStringLiteral("HalbMitWeiteremZahler Jugendamt 50.0000% 2024-04-01 2025-03-31|"
                             "HalbUHalbK Jugendamt 50.0000% 2024-04-01 2025-03-31"));

    // The children of the facility have monthly meal-money entries, no attendance.
    EXPECT_GT(Zahl("SELECT COUNT(*) FROM QJ_EGEINGABE WHERE QUELLE = 1"), 0);
    EXPECT_EQ(Anzahl(QStringLiteral("QJ_PLANER")), 0);
}

// Set 31 checks the Saxon fee table in detail; sets 32 to 35 only count it, as 22 kinds for each
// of three towns. It also makes a full facility, whose meal money is drawn from attendance.
TEST_F(DemoSN, TownFeeTableHasTheTwentyTwoSaxonFeeKinds)
{
    ASSERT_TRUE(Erzeugen(31));
    // As many fee rows as kinds: here a kind has a single income band, which the query below pins
    // to 0 up to 999999.99.
    EXPECT_EQ(Anzahl(QStringLiteral("QJ_BEITRAG")), 22);
    EXPECT_EQ(Anzahl(QStringLiteral("QJ_BEITAB")), 22);
    EXPECT_EQ(Text("SELECT LIST(U.KURZ || ' ' || B.EINKOMMEN || ' ' || B.INFOMATAG || ' ' || CAST(B.VON AS DATE) || "
                   "' ' || CAST(B.BIS AS DATE)) FROM QJ_BEIORT B JOIN QJ_UNIVERS U ON U.ID = B.ORT_ID"),
              QStringLiteral("Radebeul N 15 2017-01-01 2037-01-01"));
    struct Fall {
        const char *Art, *Erwartet;
    };
    // ART [BEZ] care kind, statistics group, hours, staff key | fee, unreduced, youth-office
    // fee, integration daily rate, shares of state, district and municipality.
    for (const Fall &f : {
             // Weekly hours are five times the daily ones: 4.5 × 5 = 22.5. The three shares split
             // the gap between unreduced fee and fee at 20, 25 and 55 %: for KK2A6 the gap is
             // 59.97 - 38.98 = 20.99, giving 4.20, 5.25 and 11.54. The youth-office fee is 75 % of
             // the fee, 38.98 giving 29.24; KK4A9 has no fee and shows 7.16, which is 5 % of
             // 143.20. Hfrei has no gap, and its shares are NULL.
             Fall{"U4,5", "[Krippe  4,5 Std.] U 10 4.500 4,5 Stunden 22.500 0.1140 | 100.00 200.00 75.00 - 20.00 "
                          "25.00 55.00"},
             Fall{"K7,5", "[Kiga    7,5 Std.] K 22 7.500 7,5 Stunden 37.500 0.0820 | 70.00 140.00 52.50 - 14.00 "
                          "17.50 38.50"},
             Fall{"Hfrei", "[Hort beitragsfrei] H 30 5.000 5 Stunden 25.000 0.0400 | 0.00 0.00 0.00 - - - -"},
             Fall{"KK4A9", "[Kinderkrippe 4. Kind alleinerziehend 9 Std.] U 13 9.000 9 Stunden 45.000 0.1140 | 0.00 "
                           "143.20 7.16 - 28.64 35.80 78.76"},
             Fall{"HI", "[Hort integriert] H 30 4.000 4 Stunden 20.000 0.0400 | 70.00 140.00 52.50 2.79 14.00 17.50 "
                        "38.50"},
             Fall{"KK2A6", "[Kindergarten 2. Kind alleinerziehend 6 Std.] K 21 6.000 6 Stunden 30.000 0.1140 | 38.98 "
                           "59.97 29.24 - 4.20 5.25 11.54"},
             Fall{"KG1A6/9", "[Kindergarten 6h/9h ] K 21 9.000 9 Stunden 45.000 0.1140 | 66.61 89.50 49.96 - 4.58 "
                             "5.72 12.59"},
         }) {
        // Adds the fee kind to a failure message, as all cases share the same EXPECT_EQ.
        SCOPED_TRACE(f.Art);
        // Concatenation with NULL makes the whole text NULL, so columns that may be empty are
        // replaced by "-". The casts fix the number of decimals. The conditions on band, mode and
        // factor are part of the check: a kind whose row differs in one of them yields no text and
        // fails.
        EXPECT_EQ(Text(QStringLiteral(
                           "SELECT '[' || B.BEZ || '] ' || B.BETREUUNG || ' ' || B.STA_SN_P_2011 || ' ' || "
                           "B.STUNDEN || ' ' || B.STUNDENKURZ || ' ' || B.MB_WSTUNDEN || ' ' || "
                           "CAST(B.PERSONAL AS NUMERIC(6,4)) || "
                           "' | ' || T.BEITRAG || ' ' || T.UNGEKUERZT || ' ' || CAST(T.JABEITRAG AS NUMERIC(9,2)) || "
                           "' ' || COALESCE(T.ZAT_INTEGR, '-') || ' ' || COALESCE(T.ANTEILLAND, '-') || ' ' || "
                           "COALESCE(T.ANTEILKREIS, '-') || ' ' || COALESCE(T.ANTEILKOMMUNE, '-') FROM QJ_BEITRAG B "
                           "JOIN QJ_BEITAB T ON T.BEITRAG_ID = B.ID WHERE B.ART = '%1' AND T.EKVON = 0 AND T.EKBIS = "
                           "999999.99 AND T.CALCMODUS = 'N' AND T.FAKTOR = 1")
                           .arg(QLatin1String(f.Art))),
                  QString::fromUtf8(f.Erwartet));
    }
    // The table holds 22 kinds, so a count of 22 means that each one has all of these flags. The
    // last condition ties BEZ2 to the statistics group of the same row instead of to a fixed
    // value.
    EXPECT_EQ(Text("SELECT COUNT(*) FROM QJ_BEITRAG WHERE STA_ZEIT = 'G' AND STA_FRUEH = 'J' AND STA_SPAET = 'J' AND "
                   "STA_ESSEN = 'J' AND STA_INTEGR = 'N' AND ERMGRUND = 'Nicht ermäßigt' AND BEZ2 = STA_SN_P_2011"),
              QStringLiteral("22"));

    // The annual application: the children's meal money comes from attendance, within the
    // contracts and the day-care year up to 31 December.
    EXPECT_EQ(Anzahl(QStringLiteral("QJ_KIND")), SNKitaZahlen().Kinder);
    PruefeSNKita(601);
    // Entries of source 1 are the ones that sets 30 and 32 have in place of attendance; a set has
    // to use one way or the other for its ordinary children.
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_EGEINGABE WHERE QUELLE = 1"), 0);
    EXPECT_EQ(Text("SELECT CAST(MIN(DATUM) AS DATE) || ' ' || CAST(MAX(DATUM) AS DATE) FROM QJ_PLANER"),
              QStringLiteral("2023-08-01 2024-12-31"));
    // Counts attendance days outside the child's contracts. An open contract has no end, so
    // COALESCE puts the day itself in as the upper bound and only the start date decides.
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_PLANER P WHERE NOT EXISTS (SELECT * FROM QJ_KINDHIS H WHERE H.KIND_ID = "
                   "P.PERSON_ID AND P.DATUM BETWEEN H.DATUM AND COALESCE(H.BIS, P.DATUM))"),
              0);
    // After-school children have lunch.
    EXPECT_EQ(Text("SELECT LIST(DISTINCT B.BETREUUNG || S.STATUS) FROM QJ_PLANER P JOIN QJ_KALSTA S ON S.ID = "
                   "P.STATUS_ID JOIN QJ_KINDHIS H ON H.KIND_ID = P.PERSON_ID JOIN QJ_BEITRAG B ON B.ID = H.NACHART"),
              QStringLiteral("HA,HM,KA,UA"));
}

// Checks shared by all sets with a complete facility: 601, 51, 52 and 53. Queries carry the
// placeholder %KITA, which the two lambdas replace; they take the SQL by value because replace
// changes the string in place. Conditions on the facility are needed, since set 35 has three
// facilities in the same tables. Expectations must hold for every one of these sets, so anything
// that differs between them belongs in the test itself.
void DemoSN::PruefeSNKita(int Kita)
{
    const QString kita = QString::number(Kita);
    const auto text = [&](QString SQL) { return Text(SQL.replace(QStringLiteral("%KITA"), kita)); };
    const auto zahl = [&](QString SQL) { return Zahl(SQL.replace(QStringLiteral("%KITA"), kita)); };
    const SNKitaZahlen z;

    EXPECT_EQ(text("SELECT LIST(GRUPPE || '/' || ART500_ID || '/' || (SELECT M.VOR FROM QJ_ADR M WHERE M.ID = "
                   "MIT1_ID), '|') FROM (SELECT * FROM QJ_GRUPPE WHERE KITA_ID = %KITA ORDER BY ID)"),
              QStringLiteral("G01/131/Kerstin|G02/132/Anja|G03/133/Peggy"));
    // Five staff contracts in the order they were made, all without an end date. TRIM guards
    // against blanks that pad "offen" to the length of "befristet".
    EXPECT_EQ(text("SELECT LIST(H.ALS || ' ' || U.KURZ || ' ' || TRIM(IIF(H.BISDAT IS NULL, 'offen', 'befristet')), "
                   "'|') FROM (SELECT * FROM QJ_MITHIS WHERE KITA_ID = %KITA ORDER BY ID) H JOIN QJ_UNIVERS U ON U.ID "
                   "= H.STELLENPLAN"),
              QStringLiteral("Leiterin 400 offen|Stellv. Leiterin 403 offen|Gruppenleiterin 408 offen|"
                             "Gruppenleiterin 408 offen|Hausmeister 370 offen"));
    // The five offices are read as one text of first names. If one of them pointed to nobody, the
    // NULL would blank the whole text, so a match proves that all five are filled, and by whom.
    EXPECT_EQ(text("SELECT (SELECT VOR FROM QJ_ADR WHERE ID = K.MIT_LEITERIN) || (SELECT VOR FROM QJ_ADR WHERE ID = "
                   "K.MIT_STELLV) || (SELECT VOR FROM QJ_ADR WHERE ID = K.MIT_HYGIENE) || (SELECT VOR FROM QJ_ADR "
                   "WHERE ID = K.MIT_SICHERHEIT) || (SELECT VOR FROM QJ_ADR WHERE ID = K.MIT_ERSTHELFER) FROM QJ_KITA "
                   "K WHERE K.ID = %KITA"),
              QStringLiteral("HeikeKerstinAnjaPeggyUwe"));
    // The person named as first staff member in a group must also have a row of their own in
    // QJ_MITGRUPPE for that group, one for each of the three groups. Rows for other staff are not
    // counted.
    EXPECT_EQ(zahl("SELECT COUNT(*) FROM QJ_MITGRUPPE G JOIN QJ_GRUPPE R ON R.ID = G.GRUPPE_ID AND R.MIT1_ID = "
                   "G.MIT_ID WHERE R.KITA_ID = %KITA"),
              3);
    // Three blocks of seven variables with the letters S, T and R, each followed by the facility's
    // number in five digits: 601 gives S00601 and 51 gives S00051. A single arg call is enough, as
    // it replaces every %1 in the text.
    EXPECT_EQ(text("SELECT LIST(ART_ID || '=' || BEZ, '|') FROM (SELECT * FROM QJ_KITA_V WHERE KITA_ID = %KITA AND "
                   "ART_ID BETWEEN 17111 AND 17137 ORDER BY ART_ID)"),
              QStringLiteral("17111=S%1|17112=S%1|17113=S%1|17114=S%1|17115=S%1|17116=S%1|17117=S%1|"
                             "17121=T%1|17122=T%1|17123=T%1|17124=T%1|17125=T%1|17126=T%1|17127=T%1|"
                             "17131=R%1|17132=R%1|17133=R%1|17134=R%1|17135=R%1|17136=R%1|17137=R%1")
                  .arg(Kita, 5, 10, QLatin1Char('0')));

    // The children of the facility: households, contracts, supplementary contracts and groups.
    const QString kinderDerKita = QStringLiteral("(SELECT KIND_ID FROM QJ_KINDHIS WHERE NACHKITA = %KITA)");
    // The two registered children: they belong to the facility through their own KITA_ID, not
    // through a contract, and their planned admission is a 1 August of whatever year.
    EXPECT_EQ(zahl("SELECT COUNT(*) FROM QJ_KIND WHERE STATUS = '0' AND KITA_ID = %KITA AND EXTRACT(DAY FROM "
                   "DATGEWAUFNAHME) = 1 AND EXTRACT(MONTH FROM DATGEWAUFNAHME) = 8"),
              2);
    // Leaves out the households that only set 30 or set 35 adds, so the same 32 is right for every
    // set. A new special household with a contract in a checked facility has to be added to this
    // list as well.
    EXPECT_EQ(zahl("SELECT COUNT(*) FROM QJ_KINDHIS WHERE NACHKITA = %KITA AND STATUS = 'B' AND NOT EXISTS (SELECT * "
                   "FROM QJ_ELTERN E WHERE E.ID = ELT_ID AND E.KURZ IN ('Halbmond', 'HalbMitWeiteremZahler', "
                   "'HalbUHalbK', 'Vollmond', 'Abmeldung', 'Hort erster Monat ohne Beitrag', 'Kita letzter Monat "
                   "beitragsfrei', 'Abmeldung zum 17.08.', 'MitWeiteremVertrag', 'MitBankgebühr'))"),
              z.Vertraege);
    // Children are found through their contracts, and kinderDerKita still holds %KITA when it is
    // joined in, so zahl replaces both places at once. The condition on QJ_KINDGRUPPE keeps out
    // the child of the customer number, who is in no group.
    EXPECT_EQ(zahl("SELECT COUNT(*) FROM QJ_KINDZUS WHERE BEZ = 'Fördervertrag' AND SUMME = 50 AND VON = "
                   "'2023-08-01' AND BIS = '2024-12-31' AND KIND_ID IN " + kinderDerKita + " AND KIND_ID IN (SELECT "
                   "KIND_ID FROM QJ_KINDGRUPPE)"),
              z.Gruppenkinder);
    EXPECT_EQ(zahl("SELECT COUNT(*) FROM QJ_KINDGRUPPE G JOIN QJ_GRUPPE R ON R.ID = G.GRUPPE_ID WHERE R.KITA_ID = "
                   "%KITA"),
              z.Gruppenkinder);
    // Integrated children only in households whose id leaves 1 when divided by 3, each with a
    // disability: BSHG in the crèche, KJHG in kindergarten and after-school care.
    EXPECT_EQ(zahl("SELECT COUNT(*) FROM QJ_KINDHIS H JOIN QJ_BEITRAG B ON B.ID = H.NACHART WHERE H.NACHKITA = %KITA "
                   "AND B.ART IN ('UI', 'KI', 'HI') AND (MOD(H.ELT_ID, 3) <> 1 OR NOT EXISTS (SELECT * FROM "
                   "QJ_KINDBEHIN D JOIN QJ_UNIVERS U ON U.ID = D.BEHINDERUNG_ID WHERE D.KIND_ID = H.KIND_ID AND "
                   "U.KURZ = IIF(B.ART = 'UI', 'B', 'K')))"),
              0);
    // Each of the two households has a crèche, a kindergarten and an after-school child, hence 6.
    // The expected kind is worked out from the household's id, because ids depend on what was made
    // before: id 7 leaves 1 and needs UI, KI and HI, id 8 leaves 2 and needs U6,0, K6,0 and H5,0.
    // The check before this one counts offenders and would also give 0 without integrated
    // children; this one requires the kinds themselves.
    EXPECT_EQ(zahl("SELECT COUNT(*) FROM QJ_KINDHIS H JOIN QJ_ELTERN E ON E.ID = H.ELT_ID JOIN QJ_BEITRAG B ON B.ID "
                   "= H.NACHART WHERE E.KURZ IN ('Vollplatz_A', 'Vollplatz_B') AND H.NACHKITA = %KITA AND TRIM(B.ART) "
                   "IN (IIF(MOD(E.ID, 3) = 1, 'UI', 'U6,0'), IIF(MOD(E.ID, 3) = 1, 'KI', 'K6,0'), IIF(MOD(E.ID, 3) = "
                   "1, 'HI', 'H5,0'))"),
              6);
    // The household of the customer number changes to 6/9 hours on 1 February.
    EXPECT_EQ(text("SELECT LIST(TRIM(B.ART) || ' ' || TRIM(IIF(H.DATUM = '2024-02-01', 'Februar', 'Beginn')), '|') "
                   "FROM "
                   "(SELECT * FROM QJ_KINDHIS ORDER BY DATUM) H JOIN QJ_ELTERN E ON E.ID = H.ELT_ID JOIN QJ_BEITRAG "
                   "B ON B.ID = H.NACHART WHERE E.KURZ = 'KDNR_SN_%KITA'"),
              QStringLiteral("KG1A9 Beginn|KG1A6/9 Februar"));
    // The supplement starts on the day the contract changes to 6/9 hours. The household's name
    // ends in the facility's number, for instance KDNR_SN_601, so in set 35 each facility has one
    // of its own.
    EXPECT_EQ(text("SELECT LIST(Z.BEZ || ' ' || CAST(Z.VON AS DATE) || ' ' || Z.SUMME) FROM QJ_KINDZUS Z JOIN "
                   "QJ_ELTERN E ON E.ID = Z.ELT_ID WHERE E.KURZ = 'KDNR_SN_%KITA'"),
              QStringLiteral("Zusatzbeitrag 2024-02-01 37.01"));
    // Employment and family status of the guardians.
    EXPECT_EQ(text("SELECT LIST(E.KURZ || ' ' || COALESCE(A1.BERUFSTAETIG, '-') || COALESCE(A2.BERUFSTAETIG, '-') || "
                   "' ' || IIF(A1.FAMST = A2.FAMST, F.KURZ, '?'), '|') FROM (SELECT * FROM QJ_ELTERN ORDER BY ID) E "
                   "JOIN QJ_ADR A1 ON A1.ID = E.EB1ID JOIN QJ_ADR A2 ON A2.ID = E.EB2ID LEFT JOIN QJ_UNIVERS F ON "
                   "F.ID = A1.FAMST WHERE E.KURZ IN ('Vollplatz_A', 'Vollplatz_B', 'X_9_Stunden')"),
              QStringLiteral("Vollplatz_B JJ V|Vollplatz_A NN A|X_9_Stunden JJ ?"));
}

// Set 32 holds one facility of the federation, number 51, so whole-table counts equal the figures
// of SNKitaZahlen. Its fee kinds nevertheless cover all three towns.
TEST_F(DemoSN, FirstFederationFacilityTakesItsMealMoneyFromEntries)
{
    ASSERT_TRUE(Erzeugen(32));
    EXPECT_EQ(Parameter(QStringLiteral("ZBVFIBU")), QStringLiteral("ZBVFIBU=LumoCSV"));
    // The two results are joined without a separator, so the second name follows directly on the
    // value "A".
    EXPECT_EQ(Parameter(QStringLiteral("SAGE_STEUERART")) + Parameter(QStringLiteral("SAGE_STEUERCODE")),
              QStringLiteral("SAGE_STEUERART=ASAGE_STEUERCODE=C"));
    for (const char *name :
         {"DEMODATENENABLED", "POSTAUSGANG_ESSENGELD", "POSTAUSGANG_SONSTKOST", "POSTAUSGANG_ZUSBETR"})
        EXPECT_EQ(Parameter(QLatin1String(name)), QLatin1String(name) + QStringLiteral("=Ja"));
    EXPECT_EQ(Text("SELECT LIST(ART || ':' || INTWERT || ' ' || CAST(VON AS DATE), '|') FROM (SELECT * FROM QJ_PARHIS "
                   "ORDER BY ART, VON)"),
              QStringLiteral("1:4 1990-01-01|2:4 1990-01-01"));

    // Three towns with municipalities, two of them sharing a postcode in the first district.
    EXPECT_EQ(Text("SELECT LIST(G.KURZ || ' ' || G.PLZ || ' ' || C.KURZ, '|') FROM (SELECT * FROM QJ_ADR WHERE ART = "
                   "'G' AND LANDKREIS_ID IS NOT NULL ORDER BY ID) G JOIN QJ_ADR C ON C.ID = G.LANDKREIS_ID"),
              QStringLiteral("Altenberg 01773 Landkreis Sächsische Schweiz-Osterzgebirge|Geising 01773 Landkreis "
                             "Sächsische Schweiz-Osterzgebirge|Großenhain 01558 Landkreis Meißen"));
    EXPECT_EQ(Anzahl(QStringLiteral("QJ_BEITRAG")), 3 * 22);
    // Inner joins to address, municipality and carrier: if one of these links were empty, the
    // facility would drop out and the text would not match.
    EXPECT_EQ(Text("SELECT LIST(K.ID || ' ' || K.KURZ || ' ' || A.PLZ || ' ' || A.ORT || ' ' || G.KURZ || ' ' || "
                   "T.KURZ) FROM QJ_KITA K JOIN QJ_ADR A ON A.ID = K.ADR_ID JOIN QJ_ADR G ON G.ID = K.BV_KOMMUNE "
                   "JOIN QJ_ADR T ON T.ID = K.TRAEGER_ID"),
              QStringLiteral("51 Kita Bergblick 01773 Altenberg Altenberg Kita-Verbund Osterzgebirge"));

    const SNKitaZahlen z;
    EXPECT_EQ(Anzahl(QStringLiteral("QJ_KIND")), z.Kinder);
    EXPECT_EQ(Anzahl(QStringLiteral("QJ_ELTERN")), z.Eltern);
    EXPECT_EQ(Anzahl(QStringLiteral("QJ_KINDHIS")), z.Vertraege);
    EXPECT_EQ(Anzahl(QStringLiteral("QJ_KINDZUS")), z.Zusatzvertraege);
    PruefeSNKita(51);
    // The municipality is set on 30 of the 33 children, as many as are in groups.
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_KIND K JOIN QJ_ADR G ON G.ID = K.BV_KOMMUNE WHERE G.KURZ = 'Altenberg'"),
              z.Gruppenkinder);
    // Every address has its file number "D" and four digits.
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_ADR WHERE BVAKTENZ IS DISTINCT FROM 'D' || LPAD(ID, 4, '0')"), 0);

    // Meal money from the start of the day-care year up to the working month: odd children half
    // breakfast and half breakfast and lunch, even ones breakfast and lunch only.
    EXPECT_EQ(Text("SELECT CAST(MIN(DATUM) AS DATE) || ' ' || CAST(MAX(DATUM) AS DATE) FROM QJ_EGEINGABE WHERE "
                   "QUELLE = 1"),
              QStringLiteral("2023-08-01 2024-03-01"));
    // One month stands for all. Odd children have 10 and 11 meals, which add up to the 21 of the
    // even ones. DISTINCT leaves one entry per combination, so a single child with another number
    // would add an entry and fail the test.
    EXPECT_EQ(Text("SELECT LIST(DISTINCT MOD(E.KIND_ID, 2) || P.KURZ || ' ' || E.ANZAHL) FROM QJ_EGEINGABE E JOIN "
                   "QJ_PREISE P ON P.ID = E.PREIS_ID WHERE E.DATUM = '2023-11-01'"),
              QStringLiteral("0EGKM 21,1EGKF 10,1EGKM 11"));
    EXPECT_EQ(Anzahl(QStringLiteral("QJ_PLANER")), 0);
}

// Set 33 is the counterpart of set 32: the same facility structure in another town, but with
// attendance days and without entries of source 1. In QJ_PARHIS the two differ in the value for
// ART 1, here 5 and there 4.
TEST_F(DemoSN, SecondFederationFacilityTakesItsMealMoneyFromAttendance)
{
    ASSERT_TRUE(Erzeugen(33));
    EXPECT_EQ(Text("SELECT LIST(ART || ':' || INTWERT, '|') FROM (SELECT * FROM QJ_PARHIS ORDER BY ART, VON)"),
              QStringLiteral("1:5|2:4"));
    EXPECT_EQ(Text("SELECT LIST(K.ID || ' ' || A.ORT) FROM QJ_KITA K JOIN QJ_ADR A ON A.ID = K.ADR_ID"),
              QStringLiteral("52 Geising"));
    EXPECT_EQ(Anzahl(QStringLiteral("QJ_KIND")), SNKitaZahlen().Kinder);
    PruefeSNKita(52);
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_EGEINGABE WHERE QUELLE = 1"), 0);
    EXPECT_GT(Anzahl(QStringLiteral("QJ_PLANER")), 0);
}

// Set 34 has facilities and fee tables but no children or groups. The 3 × 22 kinds stand beside
// only two facilities, so the fee tables do not follow the number of facilities. Both facilities
// share the municipality "BV-Kommune", and none is made for the three towns.
TEST_F(DemoSN, FederationCentralOfficeWithoutChildrenHasTwoFacilities)
{
    ASSERT_TRUE(Erzeugen(34, 2));
    for (const char *name : {"IMPORTKIND", "IMPORTKINDHIS", "IMPORTKINDZUS", "IMPORTMIT", "IMPORTGRUPPEN"})
        EXPECT_EQ(Parameter(QLatin1String(name)), QLatin1String(name) + QStringLiteral("=Ja"));
    EXPECT_EQ(Parameter(QStringLiteral("ZBVAUSWAERTIG")), QStringLiteral("ZBVAUSWAERTIG=Nein"));
    EXPECT_EQ(Text("SELECT LIST(ID || ' ' || BV_KOMMUNE, '|') FROM (SELECT K.ID, A.KURZ AS BV_KOMMUNE FROM QJ_KITA K "
                   "JOIN QJ_ADR A ON A.ID = K.BV_KOMMUNE ORDER BY K.ID)"),
              QStringLiteral("51 BV-Kommune|52 BV-Kommune"));
    EXPECT_EQ(Anzahl(QStringLiteral("QJ_KIND")), 0);
    EXPECT_EQ(Anzahl(QStringLiteral("QJ_GRUPPE")), 0);
    EXPECT_EQ(Anzahl(QStringLiteral("QJ_BEITRAG")), 3 * 22);
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_ADR WHERE ART = 'G' AND KURZ IN ('Altenberg', 'Geising', 'Großenhain')"),
              0);
}

TEST_F(DemoSN, FederationCentralOfficeWithFurtherContractsHasThreeFacilities)
{
    ASSERT_TRUE(Erzeugen(35, 2));
    EXPECT_EQ(Text("SELECT LIST(K.ID || ' ' || A.ORT, '|') FROM (SELECT * FROM QJ_KITA ORDER BY ID) K JOIN QJ_ADR A ON "
                   "A.ID = K.ADR_ID"),
              QStringLiteral("51 Altenberg|52 Geising|53 Großenhain"));
    const SNKitaZahlen z;
    // 3 × 33 + 2 = 101 children: each facility has its own, even where the household is shared.
    // The households below come to 23 - 7 + 21 + 2 = 39, since 16 are common to all three
    // facilities and 7 are made for each.
    EXPECT_EQ(Anzahl(QStringLiteral("QJ_KIND")), 3 * z.Kinder + 2);
    // Households of a fixed name are found again, so the three facilities share them: per
    // facility three of the next surnames, the single child on "KK4A9", the customer number and
    // two registered children.
    EXPECT_EQ(Anzahl(QStringLiteral("QJ_ELTERN")), z.Eltern - 7 + 3 * 7 + 2);
    // 3 × 31 + 1 = 94; the extra one belongs to "MitWeiteremVertrag", while "MitBankgebühr" has
    // none.
    EXPECT_EQ(Anzahl(QStringLiteral("QJ_KINDZUS")), 3 * z.Zusatzvertraege + 1);
    PruefeSNKita(53);

    // The two further households of facility 51.
    EXPECT_EQ(Text("SELECT LIST(E.KURZ || ' ' || TRIM(B.ART) || H.NACHKITA || ' ' || COALESCE((SELECT LIST(Z.BEZ || ' "
                   "' || Z.SUMME) FROM QJ_KINDZUS Z WHERE Z.KIND_ID = H.KIND_ID), '-'), '|') FROM (SELECT * FROM "
                   "QJ_KINDHIS ORDER BY ID) H JOIN QJ_ELTERN E ON E.ID = H.ELT_ID JOIN QJ_BEITRAG B ON B.ID = "
                   "H.NACHART WHERE E.KURZ STARTING WITH 'Mit'"),
              QStringLiteral("MitWeiteremVertrag KI51 Fördervertrag 50.00|MitBankgebühr KI51 -"));
    // Entries are separated by ";" because "|" already stands between name and amount, which makes
    // the trailing blank of "sonstiges " visible. The filter on source "H" keeps the household's
    // other postings out of the list.
    EXPECT_EQ(Text("SELECT LIST(Y.BEZ || '|' || Y.BETRAG || ' ' || Y.QUELLE || Y.POSART || ' ' || CAST(Y.DATUM AS "
                   "DATE), ';') FROM (SELECT * FROM QJ_BEILISY ORDER BY ID) Y JOIN QJ_ELTERN E ON E.ID = Y.ELT_ID "
                   "WHERE E.KURZ = 'MitBankgebühr' AND Y.QUELLE = 'H'"),
              QStringLiteral("Bankgebühr|3.50 HS 2024-03-01;sonstiges |10.00 HS 2024-03-01"));
    EXPECT_GT(Zahl("SELECT COUNT(*) FROM QJ_BEILIS L JOIN QJ_ELTERN E ON E.ID = L.ELT_ID WHERE E.KURZ = "
                   "'MitBankgebühr'"),
              0);
}

// Set 36 has no groups, so PruefeSNKita is not used. Two of the four households have a meal card,
// the others the youth welfare office as further payer. A card number is the payer row's own id in
// twelve digits, id 7 giving 000000000007; the payer query below prints "Karte" for a match and
// the raw number otherwise.
TEST_F(DemoSN, MealMoneySetGivesNeedyChildrenAFurtherPayerForMeals)
{
    ASSERT_TRUE(Erzeugen(36));
    EXPECT_EQ(Parameter(QStringLiteral("ZBVFIBU")), QStringLiteral("ZBVFIBU=DTA"));
    EXPECT_EQ(Parameter(QStringLiteral("BEIZAHL_BEZ_FF_02")), QStringLiteral("BEIZAHL_BEZ_FF_02=Essenkartennummer"));
    EXPECT_EQ(Text("SELECT LIST(ART || ':' || INTWERT || ' ' || CAST(VON AS DATE), '|') FROM (SELECT * FROM QJ_PARHIS "
                   "WHERE ART = 1 ORDER BY VON)"),
              QStringLiteral("1:1 1990-01-01|1:3 2023-01-01|1:2 2024-01-01"));
    // The fee-calculation mode is on the town's period, which exists when it is set.
    EXPECT_EQ(Text("SELECT LIST(U.KURZ || ' ' || B.BV_MODUS) FROM QJ_BEIORT B JOIN QJ_UNIVERS U ON U.ID = B.ORT_ID"),
              QStringLiteral("Pirna 7"));
    EXPECT_EQ(Text("SELECT LIST(ID) FROM QJ_KITA"), QStringLiteral("601"));
    EXPECT_EQ(Anzahl(QStringLiteral("QJ_GRUPPE")), 0);

    EXPECT_EQ(Anzahl(QStringLiteral("QJ_ELTERN")), 4);
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_ELTERN WHERE KURZ STARTING WITH 'Essenkarte_'"), 2);
    // The join finds both guardians of a household, so four households give 8 rows; DISTINCT shows
    // that they all live in the same town.
    EXPECT_EQ(Text("SELECT COUNT(*) || ' ' || LIST(DISTINCT A.PLZ || ' ' || A.ORT) FROM QJ_ELTERN E JOIN QJ_ADR A ON "
                   "A.ID IN (E.EB1ID, E.EB2ID)"),
              QStringLiteral("8 01796 Pirna"));
    // The comma between the two entries comes from LIST, the one in "K6,0" belongs to the fee
    // kind. All six contracts share the meal fee, status and facility.
    EXPECT_EQ(Text("SELECT COUNT(*) || ' ' || LIST(DISTINCT TRIM(B.ART) || ' ' || H.ESSENGELD || ' ' || H.STATUS || "
                   "H.NACHKITA) FROM QJ_KINDHIS H JOIN QJ_BEITRAG B ON B.ID = H.NACHART"),
              QStringLiteral("6 K6,0 55.00 B601,U6,0 55.00 B601"));

    // Attendance up to the 13th, then the BuT lunch up to the end of the day-care year.
    EXPECT_EQ(Text("SELECT LIST(S.KURZ || ' ' || CAST(P.VON AS DATE) || ' ' || CAST(P.BIS AS DATE), '|') FROM "
                   "(SELECT STATUS_ID, MIN(DATUM) AS VON, MAX(DATUM) AS BIS FROM QJ_PLANER GROUP BY STATUS_ID ORDER "
                   "BY 2) P JOIN QJ_KALSTA S ON S.ID = P.STATUS_ID"),
              QStringLiteral("anwesend 2023-08-01 2024-03-13|BuT-Mittagessen 2024-03-14 2024-07-31"));
    EXPECT_EQ(Text("SELECT LIST(DISTINCT TRIM(IIF(E.KURZ STARTING WITH 'Essenkarte_', 'Karte', 'BuT')) || ' ' || P.KURZ) "
                   "FROM "
                   "QJ_EGEINGABE G JOIN QJ_PREISE P ON P.ID = G.PREIS_ID JOIN QJ_KIND K ON K.ID = G.KIND_ID JOIN "
                   "QJ_ELTERN E ON E.ID = K.ELT_ID"),
              QStringLiteral("BuT EGKBuT,Karte EGKM"));
    // Six children with one entry for each month from August 2023 to July 2024. Unlike sets 31 and
    // 33, this one has entries of source 1 as well as attendance.
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_EGEINGABE WHERE QUELLE = 1 AND DATUM BETWEEN '2023-08-01' AND "
                   "'2024-07-01'"),
              6 * 12);

    // The further payers for meals from the working month to the end of the day-care year.
    EXPECT_EQ(Text("SELECT LIST(DISTINCT A.KURZ || ' ' || Z.UPOSART || ' ' || Z.WOFUER || Z.CALCMODUS || ' ' || "
                   "Z.BETRAG || ' ' || CAST(Z.VON AS DATE) || ' ' || CAST(Z.BIS AS DATE) || ' ' || IIF(Z.FF_02 = "
                   "LPAD(Z.ID, 12, '0'), 'Karte', COALESCE(Z.FF_02, '-')), '|') FROM QJ_BEIZAHL Z JOIN QJ_ADR A ON "
                   "A.ID = Z.ZAHLER_ID"),
              QStringLiteral("Essenkarte 0 VE 1.0000 2024-03-01 2024-07-31 Karte|"
                             "Zahler Jugendamt 1 VE 1.0000 2024-03-01 2024-07-31 -"));
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_BEIZAHL Z JOIN QJ_ADR A ON A.ID = Z.ZAHLER_ID WHERE A.ART = 'Z' AND "
                   "A.KURZ = 'Zahler Jugendamt'"),
              4);
}

// The two ids directly outside the range 29 to 36 made above. The module has to refuse them by its
// return value, not by an exception.
TEST_F(DemoSN, OtherSetIdsAreNotSaxons)
{
    EXPECT_FALSE(Erzeugen(28));
    EXPECT_FALSE(Erzeugen(37));
}

}  // namespace
