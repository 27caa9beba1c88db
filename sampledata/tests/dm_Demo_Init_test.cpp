// The first and last step of a sample set, the note tree and the check of the supplementary
// contracts on an installed database (working date 15.03.2024), in the caller's transaction.

#include "DemoZufall.h"
#include "InstalledDatabaseTest.h"
#include "TLand.h"
#include "dm_Datenbank.h"
#include "dm_Demo.h"
#include "vz7_sys.h"

#include <QDir>
#include <QFileInfo>

#include <memory>

namespace {

// Runs the steps that frame a sample set: _DemoInit creates prices, statuses, parameters and a
// logbook entry and keeps their ids in the demo object, and _DemoAbschluss fills in what the set
// still lacks. Between the two, tests add households or a facility to steer what the finish does.
// Tests that skip _DemoInit set fBearbeiter themselves. Results are read in the same transaction,
// which is rolled back at the end.
class DemoInitAbschluss : public InstalledDatabaseTest {
protected:
    void SetUp() override
    {
        InstalledDatabaseTest::SetUp();
        DemoZufallStarten(5);
        demo = std::make_unique<TdmDemo>(tr());
        demo->fDemoName = QStringLiteral("Demodaten Test");
    }
    void TearDown() override
    {
        // Released before the rollback, as the object was built on this transaction.
        demo.reset();
        RollbackIfActive(tr());
        InstalledDatabaseTest::TearDown();
    }
    QString InitText(const QString &SQL)
    {
        FbQuery q(tr());
        ExecSQL(q, SQL);
        // A missing row yields a visible placeholder, so it is not mistaken for an empty value.
        const QString wert = q.eof() ? QStringLiteral("<keine Zeile>") : q.field(0).asText();
        q.close();
        return wert;
    }
    int InitZahl(const QString &SQL)
    {
        FbQuery q(tr());
        return ExecSelectInteger(q, SQL);
    }
    QString Essenspreise()
    {
        // The inner select sorts by id, so the list shows the prices in the order they were
        // created, each as KURZ, VPREIS and UPOSART.
        return InitText(QStringLiteral("SELECT LIST(KURZ || ' ' || VPREIS || ' ' || UPOSART, '|') FROM (SELECT * FROM "
                                       "QJ_PREISE WHERE WOFUER=1 AND EINHEIT='Tag' ORDER BY ID)"));
    }
    // A household of two guardians with Kinder children in a facility; the first child is
    // the reference child (status "X").
    int HaushaltMitKindern(const QString &Name, int Kinder, int KitaId)
    {
        // _NeueEltern fills in the ids of the two guardians; the first is passed on with each
        // child.
        int eb1 = 0, eb2 = 0;
        const int elt = demo->_NeueEltern(Name, eb1, eb2);
        for (int i = 0; i < Kinder; ++i) {
            // Siblings get different birthdays, 1 May 2020, 2 May 2020 and so on, which limits
            // Kinder to 31.
            const int kind =
                demo->_InsKind(elt, Name, TDateTime::encodeDate(2020, 5, 1 + i), eb1, false);
            demo->_SetKindInt(kind, QStringLiteral("KITA_ID"), KitaId);
            // Each child of the loop gets this status, not just the first.
            demo->_SetKindStr(kind, QStringLiteral("STATUS"), QStringLiteral("X"));
        }
        return elt;
    }
    std::unique_ptr<TdmDemo> demo;
};

TEST_F(DemoInitAbschluss, ThuringiaGetsFourChildrensMealPricesOthersThree)
{
    EXPECT_EQ(demo->_DemoInit(TLand::TH.Nr()), 1);
    EXPECT_EQ(Essenspreise(), QStringLiteral("F 2.20 0|M 2.50 0|B -0.50 0|G 0.30 0"));
    // Follows each status to its price through EGPREIS_ID. Sorting by STATUS gives A, B, M; the
    // fourth price, G, belongs to none of these three and is checked through fPreisEGGetraenke
    // below.
    EXPECT_EQ(InitText(QStringLiteral("SELECT LIST(S.STATUS || '=' || P.KURZ, '|') FROM (SELECT * FROM QJ_KALSTA "
                                      "WHERE ART='K' AND STATUS IN ('A', 'M', 'B') ORDER BY STATUS) S JOIN QJ_PREISE P "
                                      "ON P.ID=S.EGPREIS_ID")),
              QStringLiteral("A=F|B=B|M=M"));
    EXPECT_EQ(demo->fPreisEGGetraenke, InitZahl(QStringLiteral("SELECT ID FROM QJ_PREISE WHERE KURZ='G'")));
}

TEST_F(DemoInitAbschluss, InitWritesLogbookParametersStatusesAndPrices)
{
    EXPECT_EQ(demo->_DemoInit(TLand::BB.Nr()), 1);
    // EGKBuT costs the same 3.50 as EGKM and differs in UPOSART, 1 instead of 0.
    EXPECT_EQ(Essenspreise(), QStringLiteral("EGKF 1.50 0|EGKM 3.50 0|EGKBuT 3.50 1"));
    EXPECT_EQ(InitText(QStringLiteral("SELECT MELDUNG || '/' || KATEGORIE FROM QJ_LOGBUCH WHERE ID=%1")
                           .arg(demo->fLogbuchId)),
              QStringLiteral("Demodaten installiert./2"));
    // The rows are sorted by NAME, so the expected text is alphabetical and not in the order they
    // were written. PROJEKTBUILD is compared with the program's constant, so a new build needs no
    // change here.
    EXPECT_EQ(InitText(QStringLiteral("SELECT LIST(NAME || '=' || WERT, '|') FROM (SELECT * FROM QJ_PAR WHERE NAME IN "
                                      "('BEHINDAUSHIS', 'KITAANZEIGEMODUS', 'HPZ_ANWESENHEIT_BETREUUNG', "
                                      "'DPL_MINUTENBIS', 'PROJEKTBUILD') ORDER BY NAME)")),
              QStringLiteral("BEHINDAUSHIS=Ja|DPL_MINUTENBIS=1020|HPZ_ANWESENHEIT_BETREUUNG=A;Z;|KITAANZEIGEMODUS=4|"
                             "PROJEKTBUILD=")
                  + QString::number(TDatenbank::ProgrammBuild))
        << "a new database records the build of the program that made it";
    // The parameter holds the payer's id as text, which is read back as a number.
    EXPECT_EQ(InitZahl(QStringLiteral("SELECT WERT FROM QJ_PAR WHERE NAME='ZAHLERJUGENDAMT'")), demo->fZahlerJugendamt);
    // The first letter is ART and the second STATUS, so "MM" is status M of ART M. The numbers
    // cross over: the lunch status points to fPreisEGMitarbeiter2 and the breakfast status to
    // fPreisEGMitarbeiter1. COALESCE shows a missing price as 0.
    EXPECT_EQ(InitText(QStringLiteral("SELECT LIST(ART || STATUS || ' ' || KURZ || ' ' || COALESCE(EGPREIS_ID, 0), "
                                      "'|') FROM (SELECT * FROM QJ_KALSTA WHERE ID IN (%1, %2) ORDER BY ID)")
                           .arg(demo->fKalStaMitMittag)
                           .arg(demo->fKalStaMitFruehstueck)),
              QStringLiteral("MM anwesend mit Mittagessen %1|MN anwesend mit Frühstück %2")
                  .arg(demo->fPreisEGMitarbeiter2)
                  .arg(demo->fPreisEGMitarbeiter1));
    // LIST skips NULL entries, so without COALESCE the two prices that have no EINHEIT, Englisch
    // and Tanz, would vanish from the text unnoticed.
    EXPECT_EQ(InitText(QStringLiteral("SELECT LIST(KURZ || ' ' || COALESCE(EINHEIT, '-') || ' ' || WOFUER || ' ' || "
                                      "VPREIS, '|') FROM (SELECT * FROM QJ_PREISE WHERE WOFUER IN (2, 5, 6) ORDER BY ID)")),
              QStringLiteral("FB Monat 2 50.00|FB2 Monat 2 25.00|Diff6h9h Monat 2 37.01|SG Monat 5 150.00|"
                             "Englisch - 6 15.00|Tanz - 6 17.00"));
    EXPECT_EQ(InitText(QStringLiteral("SELECT ERLASSZAHLER || ART FROM QJ_ADR WHERE ID=%1").arg(demo->fBuTZahler)),
              QStringLiteral("JZ"));

    // A second set in the same database finds the prices again.
    const int egkf = demo->fPreisEGKind1;
    EXPECT_EQ(demo->_DemoInit(TLand::BB.Nr()), 1);
    // The same id and an unchanged list of three show that the second run reuses the price rows
    // instead of adding new ones.
    EXPECT_EQ(demo->fPreisEGKind1, egkf);
    EXPECT_EQ(Essenspreise(), QStringLiteral("EGKF 1.50 0|EGKM 3.50 0|EGKBuT 3.50 1"));
}

TEST_F(DemoInitAbschluss, NoteTreeHas280NotesInThreeLevels)
{
    // _DemoInit is not called here, so the user the notes are made for has to be set by hand.
    demo->fBearbeiter = demo->_GetDemoBearbeiter();
    EXPECT_EQ(demo->_InsNotizBaum(demo->fBearbeiter), 1);
    // COUNT(VATER_ID) leaves out NULLs, so 280 - 275 = 5 notes are roots. With the 250 third-level
    // notes counted below, 25 remain for the middle level: 5 + 25 + 250 = 280.
    EXPECT_EQ(InitText(QStringLiteral("SELECT COUNT(*) || '/' || COUNT(VATER_ID) FROM QJ_NOTIZ")),
              QStringLiteral("280/275"));
    // The first three ids run straight down one branch: top category, its first category, that
    // category's first note.
    EXPECT_EQ(InitText(QStringLiteral("SELECT LIST(KURZ, '|') FROM (SELECT FIRST 3 KURZ FROM QJ_NOTIZ ORDER BY ID)")),
              QStringLiteral("01. Oberkategorie|01.01 Kategorie|01.01.01 Notiz"));
    // The parent must have a parent of its own, which places the counted notes on the third level.
    EXPECT_EQ(InitZahl(QStringLiteral("SELECT COUNT(*) FROM QJ_NOTIZ N JOIN QJ_NOTIZ V ON V.ID=N.VATER_ID "
                                      "WHERE N.KURZ LIKE '%Notiz' AND V.KURZ LIKE '%Kategorie' AND V.VATER_ID IS NOT NULL")),
              250);
    // Running _Notizen after the tree exists succeeds and adds nothing; the count stays at 280.
    EXPECT_EQ(demo->_Notizen(), 1);
    EXPECT_EQ(InitZahl(QStringLiteral("SELECT COUNT(*) FROM QJ_NOTIZ")), 280);
}

TEST_F(DemoInitAbschluss, SupplementaryContractWithoutPositionsIsReported)
{
    demo->fBearbeiter = demo->_GetDemoBearbeiter();
    // With no contracts at all the check succeeds and shows no message.
    EXPECT_TRUE(demo->_CheckKindZus());
    EXPECT_TRUE(ui->messages.isEmpty());
    const int elt = HaushaltMitKindern(QStringLiteral("Zus"), 1, 0);
    const int kind = InitZahl(QStringLiteral("SELECT ID FROM QJ_KIND WHERE ELT_ID=%1").arg(elt));
    // This creates the contract row only, without a position, which is the state the check has to
    // report.
    demo->_InsKindZus(elt, kind, TDateTime::encodeDate(2024, 1, 1), TDateTime(), QStringLiteral("ohne Position"));
    EXPECT_FALSE(demo->_CheckKindZus());
    ASSERT_EQ(ui->messages.size(), 1);
    EXPECT_EQ(ui->messages.first().text,
              QStringLiteral("Es gibt 1 Zusatzverträge zum Kind (KindZus) ohne Zusatzpositionen (KindZusX)"));
}

TEST_F(DemoInitAbschluss, FinishOnAnEmptySetMakesOneAddressOfEveryMissingKindAndNoDeveloperUser)
{
    // On the developer machine as well: no user with a password.
    QDir().mkpath(QFileInfo(DeveloperMarkerFileName()).path());
    QFile marker(DeveloperMarkerFileName());
    ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    marker.close();
    // The state is worked out again from the marker file, so the call is needed after creating the
    // file and once more after removing it; otherwise later tests in this process would still
    // count as running on a developer machine.
    InitSysUnit();
    ASSERT_TRUE(IsDeveloperMachine());

    demo->_DemoInit(TLand::NW.Nr());
    QMap<QString, int> vorher;
    FbQuery q(tr());
    // The counts are taken after _DemoInit and before the finish. Keys are trimmed so that the
    // one-letter codes below find them even if the column is padded.
    for (ExecSQL(q, QStringLiteral("SELECT ART, COUNT(*) FROM QJ_ADR GROUP BY ART")); !q.eof(); q.next())
        vorher[q.field(0).asText().trimmed()] = q.field(1).asInt();
    q.close();
    demo->_DemoAbschluss();
    marker.remove();
    InitSysUnit();

    for (const char *art : {"0", "1", "2", "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "Q",
                            "S", "T", "V", "U", "W", "Y", "Z"}) {
        // A kind with no address before must have exactly one afterwards; a kind that already had
        // some keeps its number, so 0 becomes 1 and 3 stays 3. value() returns 0 for kinds the map
        // does not contain.
        const int erwartet = vorher.value(QLatin1String(art)) == 0 ? 1 : vorher.value(QLatin1String(art));
        EXPECT_EQ(InitZahl(QStringLiteral("SELECT COUNT(*) FROM QJ_ADR WHERE ART='%1'").arg(QLatin1String(art))),
                  erwartet)
            << art;
    }
    // A NULL password counts as none, hence the COALESCE.
    EXPECT_EQ(InitZahl(QStringLiteral("SELECT COUNT(*) FROM QJ_ADR WHERE ART='B' AND (KURZ='vzk' OR "
                                      "COALESCE(PASSWORT, 0) <> 0)")),
              0);
    EXPECT_EQ(InitText(QStringLiteral("SELECT LIST(KURZ || ' ' || BETRIFFT, '|') FROM (SELECT * FROM QJ_BRIEF ORDER BY ID)")),
              QStringLiteral("Demobrief E Einladung|Demobrief A Dienstversammlung"));
    EXPECT_EQ(InitText(QStringLiteral("SELECT LIST(KURZ || ' ' || ART || ' ' || PRIVAT, '|') FROM (SELECT * FROM "
                                      "QJ_TERMIN WHERE PRIVAT=0 ORDER BY ID)")),
              QStringLiteral("Testen Lumo Z 0|Einführen Lumo Z 0|Quendel J 0"));
    EXPECT_EQ(InitText(QStringLiteral("SELECT KURZ || ' ' || PRIO || ' ' || ERLEDIGT FROM QJ_TODO")),
              QStringLiteral("Passwort ändern 1 N"));
    EXPECT_EQ(InitZahl(QStringLiteral("SELECT COUNT(*) FROM QJ_NOTIZ")), 280);
    EXPECT_EQ(InitText(QStringLiteral("SELECT KURZ || '/' || ZEITPUNKT || '/' || EINHEIT FROM QJ_WVUSER")),
              QStringLiteral("60 Monate/60/2"));
    // There is no child in this set; the test for set 66, with a child in a facility, gets one
    // report.
    EXPECT_EQ(InitZahl(QStringLiteral("SELECT COUNT(*) FROM QJ_UNFALL")), 0);
}

TEST_F(DemoInitAbschluss, GrandparentsOnlyForHouseholdsWithoutFurtherGuardian)
{
    demo->_DemoInit(TLand::NW.Nr());
    const int zwei = HaushaltMitKindern(QStringLiteral("Zweikind"), 2, 0);
    const int mitW = HaushaltMitKindern(QStringLiteral("Mitoma"), 1, 0);
    // This further guardian exists before the finish and is what keeps grandparents away from the
    // household.
    const int weitere = demo->_GetAdrW(QStringLiteral("Tante Mitoma"), mitW);
    demo->_DemoAbschluss();

    EXPECT_EQ(InitText(QStringLiteral("SELECT LIST(KURZ, '|') FROM (SELECT KURZ FROM QJ_ADR WHERE ART='W' AND "
                                      "ELT_ID=%1 ORDER BY ID)")
                           .arg(zwei)),
              QStringLiteral("Oma Zweikind|Opa Zweikind"));
    // Two children times two grandparents make four links.
    EXPECT_EQ(InitZahl(QStringLiteral("SELECT COUNT(*) FROM QJ_KIND_W W JOIN QJ_KIND K ON K.ID=W.KIND_ID WHERE "
                                      "K.ELT_ID=%1")
                           .arg(zwei)),
              4);
    // Grandparents take priorities 1 and 2, the parents 3 and 4, and the whole block repeats for
    // the second child because the rows are sorted by child first.
    EXPECT_EQ(InitText(QStringLiteral("SELECT LIST(N.PRIO || ' ' || A.KURZ, '|') FROM (SELECT N.* FROM QJ_KINDNOTFALL N "
                                      "JOIN QJ_KIND K ON K.ID=N.KIND_ID WHERE K.ELT_ID=%1 ORDER BY N.KIND_ID, N.PRIO) N "
                                      "JOIN QJ_ADR A ON A.ID=N.ADR_ID")
                           .arg(zwei)),
              QStringLiteral("1 Opa Zweikind|2 Oma Zweikind|3 Zweikind, Thomas|4 Zweikind, Anna|"
                             "1 Opa Zweikind|2 Oma Zweikind|3 Zweikind, Thomas|4 Zweikind, Anna"));
    // Only the id created above is listed, so no grandparent was added.
    EXPECT_EQ(InitText(QStringLiteral("SELECT LIST(ID) FROM QJ_ADR WHERE ART='W' AND ELT_ID=%1").arg(mitW)),
              QString::number(weitere));
    // The household gets no emergency contacts at all, not even its parents.
    EXPECT_EQ(InitZahl(QStringLiteral("SELECT COUNT(*) FROM QJ_KINDNOTFALL N JOIN QJ_KIND K ON K.ID=N.KIND_ID WHERE "
                                      "K.ELT_ID=%1")
                           .arg(mitW)),
              0);
}

TEST_F(DemoInitAbschluss, Set66GetsNoSupplementaryContractsOthersTwo)
{
    demo->_DemoInit(TLand::NW.Nr());
    Datenbank().SetBearbeiterID(demo->fBearbeiter);  // the program's signed-in user
    // The facility is created before the child that refers to it by the number 7.
    demo->_NeueKita(7, QStringLiteral("Kita Sieben"), 0, 0, 0, 0, 0, 0, QString(), QString());
    HaushaltMitKindern(QStringLiteral("Referenz"), 1, 7);
    // The set number is what the finish looks at here: 66 leaves out the supplementary contracts,
    // and 1 further down adds them to the same data.
    demo->fDemodaten.Nr = 66;
    demo->_DemoAbschluss();
    EXPECT_EQ(InitZahl(QStringLiteral("SELECT COUNT(*) FROM QJ_KINDZUS")), 0);
    // 12 March is three days before the working date.
    EXPECT_EQ(InitZahl(QStringLiteral("SELECT COUNT(*) FROM QJ_UNFALL WHERE DATUM='2024-03-12'")), 1);
    // The sample staff member; the follow-up of the last staff member dated today is open.
    const int mit = InitZahl(QStringLiteral("SELECT MAX(MIT_ID) FROM QJ_MITHIS"));
    // The post begins on the first of the working month, and the birth date makes the staff member
    // exactly 20 on the working date.
    EXPECT_EQ(InitText(QStringLiteral("SELECT H.ALS || ' ' || CAST(H.VONDAT AS DATE) || ' ' || A.GESCHL || ' ' || "
                                      "CAST(A.GEB AS DATE) FROM QJ_MITHIS H JOIN QJ_ADR A ON A.ID=H.MIT_ID")),
              QStringLiteral("Gruppenleiterin 2024-03-01 W 2004-03-15"));
    EXPECT_EQ(InitText(QStringLiteral("SELECT WVERLEDIGT FROM QJ_WIEDERV WHERE WVART='A' AND WVDATUM='2024-03-15' AND "
                                      "WVFUERWEN_ID=(SELECT MAX(ID) FROM QJ_ADR WHERE ART='M')")),
              QStringLiteral("N"));
    EXPECT_EQ(InitZahl(QStringLiteral("SELECT MIT_ID FROM QJ_BEOBHIS")), mit);

    // A second finish of another set adds the contracts and no second accident report.
    demo->fDemodaten.Nr = 1;
    // The finish runs again on the data of the first one, so it must cope with rows that already
    // exist.
    demo->_DemoAbschluss();
    // The two contracts follow each other without gap or overlap, from 1 August 2023 to 31 July
    // 2024. The trailing number counts the positions: two while school fees are included, then
    // one.
    EXPECT_EQ(InitText(QStringLiteral("SELECT LIST(Z.BEZ || ' ' || CAST(Z.VON AS DATE) || ' ' || CAST(Z.BIS AS DATE) || "
                                      "' ' || (SELECT COUNT(*) FROM QJ_KINDZUSX X WHERE X.ZUS_ID=Z.ID), '|') FROM "
                                      "(SELECT * FROM QJ_KINDZUS ORDER BY ID) Z")),
              QStringLiteral("Fördervertrag + Schulgeld 2023-08-01 2023-10-31 2|Fördervertrag 2023-11-01 2024-07-31 1"));
    EXPECT_EQ(InitZahl(QStringLiteral("SELECT COUNT(*) FROM QJ_UNFALL")), 1);
    // Both contracts have at least one position, so the check passes.
    EXPECT_TRUE(demo->_CheckKindZus());
}

}  // namespace
