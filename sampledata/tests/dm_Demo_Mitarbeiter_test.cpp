// Sample staff members, their posts and records, and school classes on an installed database
// (working date 15.03.2024), written in the caller's transaction.

#include "DemoPersonalTest.h"

namespace {

// Calls the sample-data writers for staff directly and reads the stored rows back through SQL.
// Where a result depends on the next id, the demo date or a lookup id held in demo, the test sets
// that first, then makes a person and hangs posts, records, a group or a class on the returned id.
// In the queries || with a NULL operand makes the whole text NULL, so columns expected to be NULL
// go through COALESCE or CASE. LIST promises no order, so checks over several rows read from an
// ordered derived table.
TDateTime MitarbeiterTag(int Jahr, int Monat, int Tag) { return TDateTime::encodeDate(Jahr, Monat, Tag); }

using DemoMitarbeiter = DemoPersonalTest;

TEST_F(DemoMitarbeiter, StaffMemberGetsSalutationDocumentMessageColourAndBankData)
{
    struct Fall {
        const char *Geschl;
        const char *Erwartet;  // GESCHL/AN1/ANREDE
    };
    // X has no form of its own: it is stored as W and addressed as Frau.
    const Fall faelle[] = {{"M", "M/Herr/SGH Berger"}, {"W", "W/Frau/SGF Berger"}, {"X", "W/Frau/SGF Berger"}};
    int id = 40;
    for (const Fall &fall : faelle) {
        // The expected texts below contain the id, so it is fixed before the call. ASSERT ends the
        // test on any other id, since the later queries would then read the wrong row.
        NaechsteId("QJ_ADR", id);
        ASSERT_EQ(demo->_NeuerMitarbeiter(1, QStringLiteral("Berger"), QStringLiteral("Hans"),
                                          QLatin1String(fall.Geschl), MitarbeiterTag(1992, 2, 29),
                                          QStringLiteral("Q77"), 0, true, false),
                  id);
        const QString nr = QString::number(id);
        EXPECT_EQ(Text("SELECT GESCHL || '/' || AN1 || '/' || ANREDE FROM QJ_ADR WHERE ID=" + nr),
                  QLatin1String(fall.Erwartet));
        // One argument fills both places of %1: id 40 must give PERSONAL_40 and Mandat-00000040.
        // JN matches the flags true and false of the call, and a birth in 1992 gives 1 August 2012
        // as the start in the profession, twenty calendar years on.
        EXPECT_EQ(Text("SELECT A.ART || '|' || A.KURZ || '|' || A.AN2 || '|' || A.UNTERSCHR || '|' || "
                       "A.PERSONALNUMMER || '|' || CAST(A.BERUF_SEIT AS DATE) || '|' || A.MITAKTIV || "
                       "A.MITMELDEBOGEN || '|' || A.ZAHLART || '|' || A.MANDATSREFERENZ || '|' || A.KITA_ID || "
                       "'|' || Q.KURZ || ' ' || Q.BEZ FROM QJ_ADR A JOIN QJ_UNIVERS Q ON Q.ID=A.MITQUALIFIKATION "
                       "WHERE A.ID=" + nr),
                  QStringLiteral("M|Berger, Hans|Hans Berger|Hans Berger|PERSONAL_%1|2012-08-01|JN|L|"
                                 "Mandat-000000%1|1|Q77 Qualifikation Q77")
                      .arg(id));
        // The space before the number matters: without it a value ending in 140 would also pass
        // for id 40.
        EXPECT_TRUE(Text("SELECT TEL1 FROM QJ_ADR WHERE ID=" + nr).endsWith(u' ' + nr));
        EXPECT_TRUE(Text("SELECT STR FROM QJ_ADR WHERE ID=" + nr).endsWith(u' ' + nr));
        // The 18th birthday of someone born on 29 February.
        EXPECT_EQ(Text("SELECT LFDNR || ' ' || CAST(DATUM AS DATE) || ' ' || KURZ FROM QJ_ADR_U WHERE ADR_ID=" + nr),
                  QStringLiteral("1 2010-02-28 Fahrerlaubnis"));
        EXPECT_EQ(Text("SELECT CAST(DATUM AS DATE) || ' ' || BEZ FROM QJ_ADRMELDUNG WHERE ADR_ID=" + nr),
                  QStringLiteral("2024-03-15 braucht dringend Urlaub."));
        EXPECT_EQ(Text("SELECT COUNT(*) FROM QJ_ADR_V WHERE ART_ID=51 AND HGFARBE IS NOT NULL AND ADR_ID=" + nr),
                  QStringLiteral("1"));
        // The next case makes the same staff member again: short names are unique within their kind.
        Execute({QStringLiteral("UPDATE QJ_ADR SET KURZ=KURZ || ' ' || ID WHERE ID=") + nr});
        // The ids 40, 50 and 60 keep two digits, which the six zeros written out in the expected
        // mandate reference rely on.
        id += 10;
    }
}

TEST_F(DemoMitarbeiter, ReadyMadeStaffMembersAndTheirPosts)
{
    // Both statuses must exist before the staff member is made: her posts are expected to carry
    // them, and the inner join on ARBEITSSTATUS below would drop a post without one.
    demo->fArbStatusNormal = demo->_GetUnivers(43, QStringLiteral("N"), QStringLiteral("normal"));
    demo->fArbStatusErziehungsurlaub = demo->_GetUnivers(43, QStringLiteral("E"), QStringLiteral("Elternzeit"));
    // A demo date in the working year leaves the given years as they are: the 01.09.2023 passed
    // further down is read back as 2023-09-01.
    demo->_SetDemoDatum(QStringLiteral("01.01.2024"));
    const int mit24 = demo->_NeueMitarbeiterin24(1);
    EXPECT_EQ(Text("SELECT GESCHL || MITMELDEBOGEN || MITAKTIV FROM QJ_ADR WHERE ID=" + QString::number(mit24)),
              QStringLiteral("WJN"));
    // Joining the date to an empty text yields year-month-day, so the two comparisons below work
    // on strings and still follow the calendar.
    const QString geb = Text("SELECT '' || CAST(GEB AS DATE) FROM QJ_ADR WHERE ID=" + QString::number(mit24));
    // Seen from 15.03.2024 the window runs from exactly 25 years back, included, to exactly 24
    // years back, excluded. The day itself is not fixed, so only the bounds are checked.
    EXPECT_GE(geb, QStringLiteral("1999-03-15"));
    EXPECT_LT(geb, QStringLiteral("2000-03-15"));
    // Three posts without a gap: each ends the day before the next begins, and the last has no
    // end. The third hour value is a quarter of the first, 10 of 40 and 8 of 32, and all three are
    // zero during the leave.
    EXPECT_EQ(Text("SELECT LIST(P, '|') FROM (SELECT CAST(H.VONDAT AS DATE) || '..' || COALESCE(CAST(H.BISDAT AS "
                   "DATE), 'offen') || ' ' || H.ALS || ' ' || H.ARBSTUNDEN || '/' || H.PAEDSTUNDEN || '/' || "
                   "H.STUNDEN_MV_MB || ' ' || U.KURZ || ' ' || S.KURZ || ' ' || H.URLAUB AS P FROM QJ_MITHIS H "
                   "JOIN QJ_UNIVERS U ON U.ID=H.STELLENPLAN JOIN QJ_UNIVERS S ON S.ID=H.ARBEITSSTATUS WHERE "
                   "H.MIT_ID=" + QString::number(mit24) + " ORDER BY H.VONDAT)"),
              QStringLiteral("2021-03-01..2023-08-31 Gruppenleiterin 40.000/40.000/10.000 S N 26|"
                             "2023-09-01..2024-08-31 Erziehungsurlaub 0.000/0.000/0.000 S E 26|"
                             "2024-09-01..offen Gruppenleiterin 32.000/32.000/8.000 S N 26"));

    const int mit27 = demo->_NeueMitarbeiterin27(1);
    EXPECT_EQ(Text("SELECT MITMELDEBOGEN || MITAKTIV || '/' || (SELECT LIST(CAST(VONDAT AS DATE) || '..' || "
                   "CAST(BISDAT AS DATE)) FROM QJ_MITHIS WHERE MIT_ID=A.ID) FROM QJ_ADR A WHERE ID=" +
                   QString::number(mit27)),
              QStringLiteral("NN/2020-03-01..2022-08-31"));
    // Both women are made before the loop body first runs. JJ0302 reads as J, J, no posts,
    // qualification 302.
    for (int mit : {demo->_NeueMitarbeiterin31(1), demo->_NeueMitarbeiterin42(1)})
        EXPECT_EQ(Text("SELECT MITMELDEBOGEN || MITAKTIV || (SELECT COUNT(*) FROM QJ_MITHIS WHERE MIT_ID=A.ID) || "
                       "(SELECT KURZ FROM QJ_UNIVERS WHERE ID=A.MITQUALIFIKATION) FROM QJ_ADR A WHERE ID=" +
                       QString::number(mit)),
                  QStringLiteral("JJ0302"));

    // A post for the report form takes its way of working from its id.
    demo->fArbeitsweise1 = demo->_GetUnivers(44, QStringLiteral("1"), QStringLiteral("vor- und nachmittags"));
    demo->fArbeitsweise4 = demo->_GetUnivers(44, QStringLiteral("4"), QStringLiteral("andere"));
    // Setting the counter once serves both calls, which take 12 and 13. Without it the ids would
    // depend on how many posts were written above, and with them the way of working: 12 must give
    // "4" and 13 must give "1".
    NaechsteId("QJ_MITHIS", 12);
    for (int id : {12, 13})
        EXPECT_EQ(demo->_InsMitHisFkt(mit27, 1, QStringLiteral("01.09.2023"), QString(), QStringLiteral("L"),
                                      QStringLiteral("Leiterin"), Currency::fromCents(3900), 0),
                  id);
    // CASE turns the missing hours into a word, since a plain NULL would blank the entry and LIST
    // would skip it.
    EXPECT_EQ(Text("SELECT LIST(W, '|') FROM (SELECT H.ID || ' ' || U.KURZ || ' ' || CAST(H.FKTSEIT AS DATE) || ' ' "
                   "|| CASE WHEN H.STUNDEN_MV_MB IS NULL THEN 'ohne' ELSE 'mit' END AS W FROM QJ_MITHIS H JOIN QJ_UNIVERS U ON "
                   "U.ID=H.ARBEITSWEISE WHERE H.ID IN (12, 13) ORDER BY H.ID)"),
              QStringLiteral("12 4 2023-09-01 ohne|13 1 2023-09-01 ohne"));
}

TEST_F(DemoMitarbeiter, StaffRecordsGroupsAndClasses)
{
    const int mit = demo->_NeuerMitarbeiter(1, QStringLiteral("Roth"), QStringLiteral("Eva"), QStringLiteral("W"),
                                            MitarbeiterTag(1980, 5, 1), QStringLiteral("302"), 0, true, true);
    const TDateTime heute = MitarbeiterTag(2024, 3, 15);
    demo->_InsMitXF(mit, heute, heute + 3, QStringLiteral("Kindergartenrecht"));
    // An end equal to the start is not stored: a one-day course shows "-" as its end, while the
    // three-day span above keeps 2024-03-18.
    demo->_InsMitXF(mit, heute, heute, QStringLiteral("Erste Hilfe"));
    // The two numbers are months: 156 back from March 2024 is 2011-03-01, and a length of 24 ends
    // on 2013-02-28.
    demo->_InsMitXFMonate(mit, 156, 24, QStringLiteral("210"));
    // An end before the start is dropped as well, and a zero amount of hours is stored as NULL,
    // not as 0.
    demo->_InsMitXJ(mit, heute, heute - 1, QStringLiteral("Waldtage"), Currency());
    // The counterpart with both values set: 30 days on is 2024-04-14, and 250 hundredths come back
    // as 2.500 hours.
    demo->_InsMitXJ(mit, heute, heute + 30, QStringLiteral("Sprachförderung"), Currency::fromCents(250));
    demo->_InsMitXP(mit, heute, QStringLiteral("Erzieherin"), QStringLiteral("gut"), QStringLiteral("ja"),
                    QStringLiteral("Sachsen"), QStringLiteral("nein"));
    demo->_InsMitXE(mit, 2, QStringLiteral("Krippe"));
    demo->_InsMitXS(mit, 1, QStringLiteral("Musik"));
    // Ordering by ID gives the rows in the order of the calls above, so the expected list can be
    // read against them one by one. "-" stands for NULL.
    EXPECT_EQ(Text("SELECT LIST(R, '|') FROM (SELECT ART || ' ' || COALESCE(CAST(LFDNR AS VARCHAR(10)), '-') || ' ' || "
                   "COALESCE(CAST(DATUM AS DATE), '-') || ' ' || COALESCE(CAST(DATBIS AS DATE), '-') || ' ' || BEZ1 || "
                   "COALESCE(' ' || BEZ5, '') || ' ' || COALESCE(CAST(STUNDEN AS VARCHAR(20)), '-') AS R FROM QJ_MITX WHERE MIT_ID=" +
                   QString::number(mit) + " ORDER BY ID)"),
              QStringLiteral("F - 2024-03-15 2024-03-18 Kindergartenrecht -|F - 2024-03-15 - Erste Hilfe -|"
                             "F - 2011-03-01 2013-02-28 210 -|J - 2024-03-15 - Waldtage -|"
                             "J - 2024-03-15 2024-04-14 Sprachförderung 2.500|"
                             "P - 2024-03-15 - Erzieherin nein -|E 2 - - Krippe -|S 1 - - Musik -"));

    const int gruppe = demo->_NeueGruppeT(1, QStringLiteral("Spatzen"), QStringLiteral("SP"));
    EXPECT_EQ(Text("SELECT G.MBART || ' ' || U.KURZ FROM QJ_GRUPPE G JOIN QJ_UNIVERS U ON U.ID=G.ART500_ID WHERE "
                   "G.ID=" + QString::number(gruppe)),
              QStringLiteral("T 503"));
    // An empty TDateTime as the end means open: BIS must be NULL, not the zero date.
    demo->_InsMitGruppe(mit, heute, TDateTime(), gruppe);
    EXPECT_EQ(Text("SELECT CAST(VON AS DATE) || ' ' || COALESCE(CAST(BIS AS VARCHAR(30)), 'offen') || ' ' || CAST(ERFASSTAM AS DATE) || ' ' "
                   "|| ERFASSTVON FROM QJ_MITGRUPPE WHERE MIT_ID=" + QString::number(mit)),
              QStringLiteral("2024-03-15 offen 2024-03-15 %1").arg(demo->fBearbeiter));

    // The staff member made above serves as the teacher, so LEHRER must hold that id.
    const int klasse = demo->_InsKlasse(demo->fEigeneAdr, QStringLiteral("3b"), 3, mit);
    EXPECT_EQ(Text("SELECT KLASSE || '/' || BEZ || '/' || STUFE || '/' || LEHRER || '/' || ERFASSTVON FROM QJ_KLASSE "
                   "WHERE ID=" + QString::number(klasse)),
              QStringLiteral("3b/Klasse 3b/3/%1/%2").arg(mit).arg(demo->fBearbeiter));
}

}  // namespace
