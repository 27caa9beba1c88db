// The build gate and the correction chain on copies of the program's whole database.

#include "dm_Korrektur.h"

#include "DefinitionDatabase.h"
#include "FbQuery.h"
#include "FbTransaction.h"
#include "dm_Datenbank.h"
#include "ScopedEnvironment.h"
#include "ScopedHeadless.h"
#include "ScopedProgramExit.h"
#include "TextFile.h"
#include "support/ScopedKorrekturRoutinen.h"
#include "vz7_fib.h"
#include "vz7_str.h"
#include "vz7_sys.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>

namespace {

// Fixture for tests of the correction chain: a test seeds rows through db, calls Run with a stored
// build number and then compares recorded, the KORREKTUR marks in QJ_PAR and the boxes collected
// in ui. HOME points into a temporary directory, so protocol files are read back from its
// Documents folder.
class Korrektur : public DefinitionTest {
protected:
    void SetUp() override
    {
        DefinitionTest::SetUp();
        // The corrections' protocols are read from here through Documents(), so the folder must
        // stand before a chain runs.
        QDir(home.path()).mkpath(QStringLiteral("Documents"));
        // The program that has every routine the corrections need, with a template folder.
        routines.emplace();
        QDir(home.path()).mkpath(QStringLiteral("Druckvorlagen"));
        // GEN_ID draws the next number from the table's generator, so the row's ID does not
        // collide with parameters already stored. The path is the folder whose import
        // FolderIsReleasedOnlyAfterItsTemplatesWereImported lets fail.
        db.execute(QStringLiteral("INSERT INTO QJ_PAR (ID,NAME,WERT) VALUES (GEN_ID(QJ_PAR,1),'DRUCKV_IMPORTPFAD','%1')")
                       .arg(home.filePath(QStringLiteral("Druckvorlagen"))));
        recorded.clear();
        // The hook is static and captures this fixture, so TearDown has to clear it. It records
        // the threshold before it throws, so a correction made to fail also appears in recorded.
        TdmKorrektur::AfterCorrection = [this](int Threshold) {
            recorded.push_back(Threshold);
            if (Threshold == failAt)
                throw std::runtime_error("Korrektur abgebrochen");
        };
    }
    void TearDown() override
    {
        // Cleared first: the hook writes into recorded of this object, which is gone once the test
        // ends.
        TdmKorrektur::AfterCorrection = nullptr;
        routines.reset();
        // The module was built on db.connection, so it goes before the base class takes its part
        // down.
        module.reset();
        DefinitionTest::TearDown();
    }

    // Built at the first call and then reused, so rows a test stores beforehand are in place when
    // the module is made. After module.reset() the next call builds a new one.
    TdmKorrektur &Module()
    {
        if (!module)
            module = std::make_unique<TdmKorrektur>(*db.connection);
        return *module;
    }
    // Inserts a row and does not replace one: a test that sets a second build must delete the
    // PROJEKTBUILD row first, as GatePassesCurrentAndUnknownBuilds does. The row stays uncommitted
    // until the test or Run commits.
    void SetBuild(const QString &Build)
    {
        db.execute(QStringLiteral("INSERT INTO QJ_PAR (ID,NAME,WERT) VALUES (GEN_ID(QJ_PAR,1),'PROJEKTBUILD','%1')").arg(Build));
    }
    // Runs the chain on the committed data; the test transaction starts again afterwards.
    void Run(int StoredBuild, TLand Land = TLand::Standard)
    {
        db.commit();
        // The stored build comes in as an argument, so a test of the thresholds needs no
        // PROJEKTBUILD row. The return value is dropped; a test that needs it calls the module
        // directly.
        Module().RunBuildCorrections(StoredBuild, Land);
    }
    // The database as it was before it kept marks.
    void ForgetMarks() { db.execute(QStringLiteral("DELETE FROM QJ_PAR WHERE NAME STARTING WITH 'KORREKTUR'")); }
    // True for exactly one row of that name, so a mark written twice counts as a failure too.
    bool Marked(const QString &Marke)
    {
        // Ends the test's transaction so that the count sees marks the chain committed meanwhile.
        // Pending changes of the test are committed along with it.
        db.commit();
        return db.value(QStringLiteral("SELECT COUNT(*) FROM QJ_PAR WHERE NAME='%1'").arg(Marke)).toInt() == 1;
    }
    QString Documents(const QString &Name) const { return home.filePath(QStringLiteral("Documents/") + Name); }

    // Must be declared before the two environment variables, whose initialisers ask it for its
    // path. Members are destroyed in reverse order, so the variables are restored before the
    // directory is removed.
    QTemporaryDir home;
    ScopedEnvironment homeVariable{"HOME", QFile::encodeName(home.path())};
    ScopedEnvironment configVariable{"XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral(".config")))};
    ScopedHeadless ui;
    std::unique_ptr<TdmKorrektur> module;
    // Optional, so that a test can reset it to stand for a program without the template import and
    // emplace it again for one that has it. Its calls list what was imported, and FailOnce names
    // an import that is to fail.
    std::optional<ScopedKorrekturRoutinen> routines;
    // Thresholds in the order the chain reported them; a test with several runs clears it in
    // between.
    std::vector<int> recorded;
    // Threshold after which the hook throws. 0 matches none, since the chain's first threshold is
    // 539.
    int failAt = 0;
};

// --- The chain's thresholds --------------------------------------------------------------

// A database without marks had every correction up to its build (for 2536 see below).
TEST_F(Korrektur, ChainRunsExactlyTheCorrectionsAboveTheStoredBuild)
{
    // The pairs 2475/2474 and 2503/2502 test both sides of a threshold: a stored build equal to it
    // leaves that correction out, one below runs it. Where no correction lies between two builds
    // the lists agree, as for 2502 and 2475.
    const struct {
        int stored;
        std::vector<int> expected;
    } cases[] = {
        {2539, {}},
        {2538, {2539}},
        {2537, {2538, 2539}},
        {2503, {2537, 2538, 2539}},
        {2502, {2503, 2537, 2538, 2539}},
        {2475, {2503, 2537, 2538, 2539}},
        {2474, {2475, 2503, 2537, 2538, 2539}},
        {2420, {2422, 2424, 2471, 2475, 2503, 2537, 2538, 2539}},
    };
    for (const auto &c : cases) {
        recorded.clear();
        // The run of the case before left marks, and a marked correction is not run again. Without
        // this the case for 2537 would miss 2539, which the case for 2538 had just done.
        ForgetMarks();
        Run(c.stored);
        EXPECT_EQ(recorded, c.expected) << "stored build " << c.stored;
    }
}

// Starts below the first threshold, so the chain has to go through the whole list, and then starts
// once more from the middle.
TEST_F(Korrektur, WholeChainFromAnOldBuildRunsOnTheCurrentDatabase)
{
    // Every statement of every correction must be valid against the program's database.
    Run(1);
    // Equal sizes show that no correction was left waiting, since SetUp supplied the routines. It
    // is an ASSERT because front() and back() need a filled list.
    ASSERT_EQ(recorded.size(), TdmKorrektur::Corrections().size());
    EXPECT_EQ(recorded.front(), 539);
    EXPECT_EQ(recorded.back(), 2539);
    for (const TKorrektur &korrektur : TdmKorrektur::Corrections())
        EXPECT_TRUE(Marked(korrektur.Marke())) << korrektur.Marke().toStdString();

    recorded.clear();
    ForgetMarks();
    // One below threshold 1041, which must therefore come first; the marks of the full run would
    // otherwise leave nothing to do.
    Run(1040);
    ASSERT_FALSE(recorded.empty());
    EXPECT_EQ(recorded.front(), 1041);
}

TEST_F(Korrektur, NewDatabaseRunsNothing)
{
    // Build 0 stands for a database without a stored build. The call succeeds and the hook is not
    // reached, although every threshold lies above 0.
    EXPECT_TRUE(Module().RunBuildCorrections(0, TLand::Standard));
    EXPECT_TRUE(recorded.empty());
}

// --- A failing correction ------------------------------------------------------------------

TEST_F(Korrektur, FailedCorrectionIsRolledBackAndRunsAgainNextTime)
{
    // The seeded rows give three neighbouring corrections something visible to change: 2330
    // empties WP_EXPORT_AM, 2358 fills ENABLED in QJ_SQL and 2394 fills ENABLED in QJ_KALSTA. From
    // their state one can read which correction was committed, rolled back or not reached.
    SetBuild(QStringLiteral("2329"));
    db.execute(QStringLiteral("INSERT INTO QJ_ELTERN (ID) VALUES (1)"));
    db.execute(QStringLiteral("INSERT INTO QJ_KIND (ID,ELT_ID,KURZ,WP_EXPORT_AM) VALUES (1,1,'Anna','2020-01-01')"));
    db.execute(QStringLiteral("INSERT INTO QJ_SQL (ID,WOFUER,KURZ,ENABLED) VALUES (1,1,'Abfrage',NULL)"));
    db.execute(QStringLiteral("INSERT INTO QJ_KALSTA (ID,KURZ,ENABLED) VALUES (1000,'Krank',NULL)"));
    // The hook is called after the correction's own statements, so 2358 has already changed QJ_SQL
    // when the exception comes and there is something to roll back.
    failAt = 2358;

    EXPECT_ANY_THROW(Run(2329));
    // A new transaction, so that the checks below see what the chain left committed.
    db.commit();
    EXPECT_FALSE(db.value(QStringLiteral("SELECT WP_EXPORT_AM FROM QJ_KIND WHERE ID=1")).isValid()) << "2330 committed";
    EXPECT_FALSE(db.value(QStringLiteral("SELECT ENABLED FROM QJ_SQL WHERE ID=1")).isValid()) << "2358 rolled back";
    EXPECT_FALSE(db.value(QStringLiteral("SELECT ENABLED FROM QJ_KALSTA WHERE ID=1000")).isValid()) << "2394 not run";
    // The stored build stays at the old value, so the next start enters the chain from 2329 again
    // and the marks decide what is still to do.
    EXPECT_EQ(db.value(QStringLiteral("SELECT WERT FROM QJ_PAR WHERE NAME='PROJEKTBUILD'")).toString(), "2329");
    EXPECT_FALSE(ui->messages.isEmpty()) << "the error is shown";
    EXPECT_TRUE(Marked(QStringLiteral("KORREKTUR_2330")));
    EXPECT_FALSE(Marked(QStringLiteral("KORREKTUR_2358")));

    failAt = 0;
    recorded.clear();
    // By its number alone 2330 would run again, as it lies above 2329; its mark keeps it out. 2358
    // rolled back together with its mark and so comes first.
    Run(2329);
    db.commit();
    EXPECT_EQ(recorded.front(), 2358) << "2330 is done and marked: it does not run twice";
    EXPECT_TRUE(Marked(QStringLiteral("KORREKTUR_2358")));
    EXPECT_EQ(db.value(QStringLiteral("SELECT ENABLED FROM QJ_SQL WHERE ID=1")).toInt(), 1);
    EXPECT_EQ(db.value(QStringLiteral("SELECT ENABLED FROM QJ_KALSTA WHERE ID=1000")).toInt(), 1);
}

// --- Done marks and corrections that wait for a routine ----------------------------------

const QString Waiting = QStringLiteral("Korrekturen, die erst eine spätere Programmversion ausführen kann: ");

// The corrections of the chain that need the print-template import: the re-imports, the
// planner templates (680), the accident-report templates (2388) and the released folders.
const std::vector<int> WithRoutine = {680,  1069, 1182, 1280, 1288, 1291, 1292, 1302, 1322, 1328, 1355, 1835,
                                      1909, 2109, 2116, 2121, 2147, 2388, 2420, 2422, 2424, 2471, 2475};

// Writes the list the way the waiting message does: 680 and 1069 become "680, 1069".
QString Joined(const std::vector<int> &Thresholds)
{
    QStringList texts;
    for (int threshold : Thresholds)
        texts << QString::number(threshold);
    return texts.join(QStringLiteral(", "));
}

// Earlier releases of this program wrote 2536 into every database they upgraded and ran the
// corrections with a routine they lacked as empty steps; the original program's 2535 had them.
TEST_F(Korrektur, DatabaseOf2536WithoutMarksGetsWhatEarlierReleasesLeftOut)
{
    SetBuild(QStringLiteral("2536"));
    // From here on the program lacks the template import, so the corrections in WithRoutine cannot
    // be carried out.
    routines.reset();
    Run(2536);
    // 2064 lies below the stored build and runs all the same: without marks, 2536 is not taken as
    // proof that this correction was done. It comes before the newer ones because the chain keeps
    // ascending order.
    EXPECT_EQ(recorded, (std::vector<int>{2064, 2537, 2538, 2539})) << "the municipality history needs no routine from elsewhere";
    ASSERT_EQ(ui->messages.size(), 1);
    EXPECT_EQ(ui->messages[0].text, Waiting + Joined(WithRoutine));
    // Notes the build at which the database began to keep marks.
    EXPECT_EQ(db.value(QStringLiteral("SELECT WERT FROM QJ_PAR WHERE NAME='KORREKTURMARKEN_AB'")).toString(), "2536");
    // 1069 waits for its routine and must stay unmarked, or it would not be made up for later.
    // 1061 did not run either, but counts as done by the earlier upgrade and is marked.
    EXPECT_FALSE(Marked(QStringLiteral("KORREKTUR_1069")));
    EXPECT_TRUE(Marked(QStringLiteral("KORREKTUR_1061")));

    routines.emplace();
    ui->messages.clear();
    recorded.clear();
    Run(2536);
    // Just the waiting corrections, in ascending order: 2064 and 2537 to 2539 were marked by the
    // run before.
    EXPECT_EQ(recorded, WithRoutine);
    EXPECT_TRUE(ui->messages.isEmpty());
    recorded.clear();
    Run(2536);
    EXPECT_TRUE(recorded.empty()) << "each runs once";

    // The prefix also covers KORREKTURMARKEN_AB, so the database looks as if it had not kept marks
    // before. With 2535 everything up to that build counts as done, 2064 and the template imports
    // included; only 2536 gets the special treatment.
    ForgetMarks();
    Run(2535);
    EXPECT_EQ(recorded, (std::vector<int>{2537, 2538, 2539}));
}

// 2064: every child with a municipality gets its municipality history from its first contract.
TEST_F(Korrektur, MunicipalityHistoryOfTheChildrenFromTheirFirstContract)
{
    // Child 50 belongs to municipality 70 and has two contract rows. QJ_KINDKOMMUNE is emptied
    // after the child is stored, so the history found at the end does not stem from that insert.
    for (const char *sql : {"INSERT INTO QJ_ADR (ID, ART, KURZ) VALUES (70, 'G', 'Bezirk')",
                            "INSERT INTO QJ_ELTERN (ID, KURZ) VALUES (40, 'Familie')",
                            "INSERT INTO QJ_KIND (ID, KURZ, ELT_ID, BV_KOMMUNE) VALUES (50, 'Anna', 40, 70)",
                            "DELETE FROM QJ_KINDKOMMUNE",
                            "INSERT INTO QJ_KINDHIS (ID, KIND_ID, DATUM, STATUS, BEITRAGSFREI) "
                            "VALUES (60, 50, '2023-09-01', 'B', 0)",
                            "INSERT INTO QJ_KINDHIS (ID, KIND_ID, DATUM, STATUS, BEITRAGSFREI) "
                            "VALUES (61, 50, '2024-02-01', 'U', 0)"})
        db.execute(QString::fromLatin1(sql));
    Run(2063);
    EXPECT_TRUE(Marked(QStringLiteral("KORREKTUR_2064")));
    // LIST would join several rows with commas, so the comparison also shows that there is a
    // single entry. Its date is that of row 60, 2023-09-01, not that of the later row 61.
    EXPECT_EQ(db.value(QStringLiteral("SELECT LIST(BV_KOMMUNE || ':' || VON) FROM QJ_KINDKOMMUNE WHERE KIND_ID=50"))
                  .toString(),
              "70:2023-09-01");
}

// Correction 1280 consists of two parts with a mark each: KORREKTUR_1280 for the database rows and
// KORREKTUR_1280_VORLAGEN for the templates. The first part is done and marked even while the
// second has to wait.
TEST_F(Korrektur, PartOfACorrectionThatCanRunDoesNotWaitForTheOther)
{
    routines.reset();
    Run(1279, TLand::MV);
    EXPECT_TRUE(db.value(QStringLiteral("SELECT ID FROM QJ_UNIVERS WHERE TITEL_ID=28 AND KURZ='A'")).isValid());
    EXPECT_TRUE(Marked(QStringLiteral("KORREKTUR_1280")));
    EXPECT_FALSE(Marked(QStringLiteral("KORREKTUR_1280_VORLAGEN")));

    routines.emplace();
    recorded.clear();
    Run(2536);
    ASSERT_FALSE(recorded.empty());
    // 1280 comes first and not 680 or 1069: the first run started at 1279 without marks, so the
    // template corrections up to there were counted as done.
    EXPECT_EQ(recorded.front(), 1280);
    ASSERT_FALSE(routines->calls.isEmpty());
    // The template part is made up for now, beginning with the folder of the state given in the
    // first run, although this run passes the standard one.
    EXPECT_EQ(routines->calls.first(), "Ordner Meldebogen_MV");
    EXPECT_TRUE(Marked(QStringLiteral("KORREKTUR_1280_VORLAGEN")));
}

TEST_F(Korrektur, FolderIsReleasedOnlyAfterItsTemplatesWereImported)
{
    // Two template rows in different folders, both not released. The row text fills the first
    // three columns and 'N' the fourth.
    for (const char *row : {"1,'MELDEBOGEN_TH','_A.VOR'", "2,'MELDEBOGEN_BRB','_B.VOR'"})
        db.execute(QStringLiteral("INSERT INTO QJ_DRUCKV (ID,PFAD,DATEINAME,FREIGEGEBEN) VALUES (%1,'N')")
                       .arg(QLatin1String(row)));
    // Makes the import of the template folder fail the first time it is called.
    routines->FailOnce = QStringLiteral("Baum ") + home.filePath(QStringLiteral("Druckvorlagen/"));
    EXPECT_ANY_THROW(Run(2421));
    // The release must not be ahead of the import: a folder marked J without its templates would
    // offer users forms that are not there.
    EXPECT_EQ(db.value(QStringLiteral("SELECT FREIGEGEBEN FROM QJ_DRUCKV WHERE ID=1")).toString(), "N");
    EXPECT_FALSE(Marked(QStringLiteral("KORREKTUR_2422")));

    // FailOnce is used up, so the same import succeeds now. As 2422 has no mark, the chain takes
    // it up again and releases both folders.
    Run(2421);
    db.commit();
    EXPECT_EQ(db.value(QStringLiteral("SELECT FREIGEGEBEN FROM QJ_DRUCKV WHERE ID=1")).toString(), "J");
    EXPECT_EQ(db.value(QStringLiteral("SELECT FREIGEGEBEN FROM QJ_DRUCKV WHERE ID=2")).toString(), "J");
    EXPECT_TRUE(Marked(QStringLiteral("KORREKTUR_2422")));
}

TEST_F(Korrektur, NewDatabaseHasEveryCorrectionMarked)
{
    // The marks are written in the caller's transaction and count once it is committed.
    TdmKorrektur::MarkNewDatabase(*db.transaction);
    db.commit();
    // Without marks the same build would run 2064 and the corrections of WithRoutine; here every
    // one is held back by its mark, so nothing is imported and no waiting message appears.
    Run(2536);
    EXPECT_TRUE(recorded.empty());
    EXPECT_TRUE(routines->calls.isEmpty());
    EXPECT_TRUE(ui->messages.isEmpty());
}

// --- Notes restructure -------------------------------------------------------------------

class Notizen : public Korrektur {
protected:
    // Stores three notes and keeps their titles in expected. The address comes first because the
    // notes refer to it in BEARB_ID.
    void FillNotes()
    {
        db.execute(QStringLiteral("INSERT INTO QJ_ADR (ID,ART,KURZ) VALUES (1,'B','Bearbeiter')"));
        // Titles with a single quote, double quotes and umlauts, so that a copy that goes through
        // SQL text or another character set would show.
        const char *titles[] = {"Elternabend", "O'Neil \"Zitat\"", "Ümläute ß"};
        // Quotes are doubled for the SQL literal: O'Neil is sent as 'O''Neil ...'. IDs run from 1
        // to 3, the order in which Titles() reads them back.
        for (int i = 0; i < 3; ++i)
            db.execute(QStringLiteral("INSERT INTO QJ_NOTIZ (ID,ART_ID,KURZ,BEARB_ID,ERFASST_AM,ERFASST_VON) "
                                      "VALUES (%1,1,%2,1,CURRENT_TIMESTAMP,1)")
                           .arg(i + 1)
                           .arg(QStringLiteral("'") + QString::fromUtf8(titles[i]).replace(u'\'', QStringLiteral("''")) + u'\''));
        expected = {QString::fromUtf8(titles[0]), QString::fromUtf8(titles[1]), QString::fromUtf8(titles[2])};
    }
    QStringList Titles()
    {
        FbQuery query(*db.transaction);
        query.setSql(QStringLiteral("SELECT KURZ FROM QJ_NOTIZ ORDER BY ID"));
        query.execute();
        QStringList titles;
        for (; !query.eof(); query.next())
            titles << query.field(0).asText();
        return titles;
    }
    // Asks through a new query in the test's transaction, so the caller commits beforehand to see
    // a changed structure.
    bool ColumnExists(const QString &Column)
    {
        FbQuery query(*db.transaction);
        return FieldExists(query, QStringLiteral("QJ_NOTIZ"), Column);
    }
    // Checks the finished state, which must be the same after a straight run and after a resumed
    // one: titles kept, helper column KURZX gone, KURZ present again with NOT NULL and its index.
    void ExpectRestructured()
    {
        db.commit();
        EXPECT_EQ(Titles(), expected);
        EXPECT_FALSE(ColumnExists(QStringLiteral("KURZX")));
        EXPECT_EQ(db.value(QStringLiteral("SELECT RDB$NULL_FLAG FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME='QJ_NOTIZ' "
                                          "AND RDB$FIELD_NAME='KURZ'"))
                      .toInt(),
                  1);
        // Made anew, the column stands last.
        EXPECT_EQ(db.value(QStringLiteral("SELECT MAX(RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME='QJ_NOTIZ' "
                                          "AND RDB$FIELD_POSITION=(SELECT MAX(RDB$FIELD_POSITION) FROM RDB$RELATION_FIELDS "
                                          "WHERE RDB$RELATION_NAME='QJ_NOTIZ')"))
                      .toString(),
                  "KURZ");
        // A column cannot be dropped while an index uses it, so the correction has to remove the
        // index and make it again.
        FbQuery query(*db.transaction);
        EXPECT_TRUE(IndexExists(query, QStringLiteral("IDX_QJ_NOTIZ_KURZ")));
    }

    QStringList expected;
};

TEST_F(Notizen, RestructureOfBuild2013KeepsEveryTitle)
{
    FillNotes();
    // Stored build 2013 is what brings about the restructure; OtherBuildsLeaveTheNotesAlone shows
    // that a run from 2000 does without it.
    Run(2013);
    ExpectRestructured();
    EXPECT_TRUE(db.value(QStringLiteral("SELECT ID FROM QJ_UNIVERS WHERE TITEL_ID=72 AND KURZ='Notizen'")).isValid());
    EXPECT_TRUE(ui->messages.isEmpty());
}

TEST_F(Notizen, InterruptedRestructureIsTakenUpFromTheSavedTitles)
{
    FillNotes();
    // An earlier run ended after KURZ was dropped: the titles are in KURZX alone.
    db.commit();
    // The steps of the restructure by hand, in an order they need: the new column before the copy,
    // the copy committed before KURZ goes, and the index dropped before the column it covers.
    db.connection->executeImmediate(QStringLiteral("ALTER TABLE QJ_NOTIZ ADD KURZX QJ_KURZ"));
    db.execute(QStringLiteral("UPDATE QJ_NOTIZ SET KURZX=KURZ"));
    db.commit();
    db.connection->executeImmediate(QStringLiteral("DROP INDEX IDX_QJ_NOTIZ_KURZ"));
    db.connection->executeImmediate(QStringLiteral("ALTER TABLE QJ_NOTIZ DROP KURZ"));

    // KURZ no longer exists, so the correction cannot begin by copying it again. It must recognise
    // the filled KURZX and carry on from there, or the titles would be lost.
    Run(2013);
    ExpectRestructured();
}

TEST_F(Notizen, OtherBuildsLeaveTheNotesAlone)
{
    FillNotes();
    // The chain passes 2013 on its way up, yet the titles stay and the QJ_UNIVERS entry for 72 is
    // not made: the restructure does not follow from the threshold alone.
    Run(2000);
    db.commit();
    EXPECT_EQ(Titles(), expected);
    EXPECT_FALSE(db.value(QStringLiteral("SELECT ID FROM QJ_UNIVERS WHERE TITEL_ID=72")).isValid());
}

// --- Long appointment UIDs ----------------------------------------------------------------

class TerminUID : public Korrektur {
protected:
    // QJ_TERMIN as older builds left it: the UID in two parts under an index that allowed a UID
    // twice.
    void OldUids()
    {
        // Open work of the test transaction could stand in the way of the ALTER TABLE statements,
        // which go straight through the connection.
        db.commit();
        // Together the two parts hold up to 255 characters, 100 and 155. The index is deliberately
        // not unique, or the shared UIDs of these tests could not be stored.
        for (const char *sql : {"ALTER TABLE QJ_TERMIN ADD ICS_UID VARCHAR(100)",
                                "ALTER TABLE QJ_TERMIN ADD ICS_UID_2 VARCHAR(155)",
                                "CREATE INDEX IDX_QJ_TERMIN_ICS_UID ON QJ_TERMIN (ICS_UID)"})
            db.connection->executeImmediate(QString::fromLatin1(sql));
    }
    // The upgrade with every other correction done.
    void RunUidCorrection()
    {
        // Marks everything and then takes back the one mark, so that from build 1793 the chain has
        // just 1794 to do. Messages, protocol and row counts then belong to this correction.
        TdmKorrektur::MarkNewDatabase(*db.transaction);
        db.execute(QStringLiteral("DELETE FROM QJ_PAR WHERE NAME='KORREKTUR_1794'"));
        Run(1793);
        ASSERT_TRUE(Marked(QStringLiteral("KORREKTUR_1794")));
    }
    // The rows of QJ_TERMIN the connection has read since it attached, by scan or by key.
    qint64 RowsRead()
    {
        // Firebird freezes the monitoring tables for a transaction at its first look at them, so
        // each call needs a transaction of its own to get fresh figures.
        FbTransaction lesen(*db.connection, FbIsolation::ReadCommitted, FbLockWait::NoWait, FbAccess::ReadOnly);
        FbQuery query(lesen);
        // Adds rows read in table order and rows read through an index. The sum grows for as long
        // as the connection lives, so callers take the difference of two calls; COALESCE gives 0
        // while there are no figures for the table yet.
        query.setSql(QStringLiteral(
            "SELECT COALESCE(SUM(R.MON$RECORD_SEQ_READS + R.MON$RECORD_IDX_READS), 0) FROM MON$TABLE_STATS T "
            "JOIN MON$RECORD_STATS R ON R.MON$STAT_ID=T.MON$RECORD_STAT_ID "
            "JOIN MON$ATTACHMENTS A ON A.MON$STAT_ID=T.MON$STAT_ID "
            "WHERE A.MON$ATTACHMENT_ID=CURRENT_CONNECTION AND T.MON$TABLE_NAME='QJ_TERMIN'"));
        query.execute();
        return query.field(0).asInt64();
    }
};

// Of appointments whose UIDs, the two parts joined, are one to the unique long UID, the first
// keeps it; the others are stored without one and named in the protocol.
TEST_F(TerminUID, FirstOfASharedUidKeepsItTheOthersAreNamed)
{
    OldUids();
    // expected is the long UID after the correction, or nullptr where the appointment loses it. 7
    // and 8 both join to "uid-1@kalender" though they are split differently, while 12 differs by
    // its second part. 9 stands before 5 in the list so that the order of storing cannot pass for
    // the order of numbers.
    const struct {
        int id;
        const char *kurz;
        const char *von;
        const char *uid;
        const char *uid2;
        const char *expected;
    } rows[] = {
        {7, "Elternabend", "2024-09-03 19:00", "uid-1@", "kalender", "uid-1@kalender"},
        {8, "Elternabend", "2024-09-03 19:00", "uid-1@kal", "ender", nullptr},  // the same UID, split elsewhere
        {12, "Ausflug", nullptr, "uid-1@kalender", "-2", "uid-1@kalender-2"},
        {9, "Sommerfest", "2024-07-05", "uid-2@kalender", "", nullptr},
        {5, "Sommerfest", "2024-07-05", "uid-2@kalender", "", "uid-2@kalender"},  // the first by number
        {10, "Turnen", "2024-09-01 10:00", "uid-3", "", "uid-3"},
        {11, "Turnen 100%1", nullptr, "uid-3 ", "", nullptr},  // trailing blanks: the same to the key
        {13, "Eingetragen", nullptr, nullptr, nullptr, nullptr},
        {14, "Kurz", nullptr, "uid-4@kalender", nullptr, "uid-4@kalender"},  // no second part
        {15, "Nur hinten", nullptr, nullptr, "uid-5@kalender", "uid-5@kalender"},
    };
    for (const auto &r : rows) {
        // nullptr becomes SQL NULL and "" an empty string, so a missing second part and an empty
        // one are both tried.
        const auto text = [](const char *Value) {
            return Value ? QStringLiteral("'%1'").arg(QString::fromUtf8(Value)) : QStringLiteral("NULL");
        };
        // All values go into one arg() call, which replaces the places in a single pass. With
        // chained calls the "%1" in the title "Turnen 100%1" would itself be filled in.
        db.execute(QStringLiteral("INSERT INTO QJ_TERMIN (ID, KURZ, VON, ICS_UID, ICS_UID_2) VALUES (%1, %2, %3, %4, %5)")
                       .arg(QString::number(r.id), text(r.kurz), text(r.von), text(r.uid), text(r.uid2)));
    }
    RunUidCorrection();
    // A NULL reads as an empty text here, which is why a missing expectation is compared with "".
    for (const auto &r : rows)
        EXPECT_EQ(db.value(QStringLiteral("SELECT ICS_UID_LONG FROM QJ_TERMIN WHERE ID=%1").arg(r.id)).toString(),
                  QString::fromUtf8(r.expected ? r.expected : ""))
            << r.id;
    TextFile::Content protocol;
    ASSERT_TRUE(TextFile::read(Documents(QStringLiteral("Quendel_Korrektur_1794.txt")), protocol));
    const QStringList &lines = protocol.lines;
    // An ASSERT, because the lines below are taken by position: the heading at 3 and the entries
    // from 5 to 7.
    ASSERT_EQ(lines.size(), 9) << lines.join(u'\n').toStdString();
    EXPECT_EQ(lines[3], QStringLiteral("Diese Termine teilten ihre UID mit einem früheren Termin und sind nun ohne UID "
                                       "gespeichert:"));
    // The entries follow the number of the appointment that keeps the UID: 5, 7, 10. A date
    // without time is written as such, a missing one leaves out "vom", and the UID is quoted as
    // the losing appointment had it, hence the blank in "uid-3 ".
    EXPECT_EQ(lines.mid(5, 3),
              (QStringList{"Nr. 9 \"Sommerfest\" vom 05.07.2024 ist nun ohne UID; \"uid-2@kalender\" behält Nr. 5",
                           "Nr. 8 \"Elternabend\" vom 03.09.2024 19:00:00 ist nun ohne UID; \"uid-1@kalender\" behält Nr. 7",
                           "Nr. 11 \"Turnen 100%1\" ist nun ohne UID; \"uid-3 \" behält Nr. 10"}));
    FbQuery query(*db.transaction);
    EXPECT_FALSE(FieldExists(query, QStringLiteral("QJ_TERMIN"), QStringLiteral("ICS_UID")));
    EXPECT_FALSE(FieldExists(query, QStringLiteral("QJ_TERMIN"), QStringLiteral("ICS_UID_2")));
}

// The user is told in a few lines how many appointments lost their UID, what to check, the
// first of them and where the whole protocol lies: also at 20,000 appointments, whose protocol
// names 10,000.
TEST_F(TerminUID, TheUserIsToldInAFewLinesWhereTheWholeProtocolLies)
{
    // The counts are written with German thousands separators and the right singular. Of 10,000
    // appointments that lose their UID one is shown and 9,999 are counted; with a single one there
    // is no rest line, hence nullptr.
    const struct {
        int Termine;  // two of each UID
        const char *Anzahl;
        int Beispiele;       // lines of the protocol shown
        const char *Weitere;  // the rest, counted
    } faelle[] = {{20000, "für 10.000 Termine die Kalender-Kennung (UID) gelöscht", 1, "  … und 9.999 weitere"},
                  {2, "für 1 Termin die Kalender-Kennung (UID) gelöscht", 1, nullptr}};
    for (const auto &fall : faelle) {
        SCOPED_TRACE(fall.Termine);
        // The next case gets a new module, so it does not work with the object of the run before.
        module.reset();
        // Works in the second round too because the correction drops ICS_UID and ICS_UID_2, so
        // both can be added again.
        OldUids();
        db.connection->executeImmediate(QStringLiteral("DELETE FROM QJ_TERMIN"));
        // One block on the server instead of 20,000 single statements. :I / 2 is an integer
        // division, so numbers 0 and 1 get uid-0, 2 and 3 get uid-1: for 20,000 appointments
        // 10,000 UIDs, each shared by two.
        db.connection->executeImmediate(
            QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < %1) DO BEGIN "
                           "INSERT INTO QJ_TERMIN (ID, KURZ, ICS_UID, ICS_UID_2) "
                           "VALUES (:I + 1, 'Termin', 'uid-' || (:I / 2) || '@kalender', ''); I = I + 1; END END")
                .arg(fall.Termine));
        ui->messages.clear();
        RunUidCorrection();
        TextFile::Content protocol;
        const QString datei = Documents(QStringLiteral("Quendel_Korrektur_1794.txt"));
        ASSERT_TRUE(TextFile::read(datei, protocol));
        EXPECT_EQ(protocol.lines.filter(QStringLiteral(" ist nun ohne UID; ")).size(), fall.Termine / 2);
        ASSERT_EQ(ui->messages.size(), 1);
        // The box separates its lines with a carriage return, the protocol is split by TextFile.
        const QStringList zeilen = ui->messages[0].text.split(u'\r');
        EXPECT_TRUE(zeilen[0].contains(QString::fromUtf8(fall.Anzahl))) << zeilen[0].toStdString();
        EXPECT_EQ(zeilen.filter(QStringLiteral(" ist nun ohne UID; ")).size(), fall.Beispiele);
        EXPECT_EQ(zeilen.filter(QStringLiteral(" weitere")),
                  fall.Weitere ? QStringList{QString::fromUtf8(fall.Weitere)} : QStringList());
        EXPECT_EQ(zeilen.filter(QStringLiteral("Bitte prüfen Sie sie im Protokoll")).size(), 1);
        EXPECT_EQ(zeilen.mid(zeilen.size() - 2), (QStringList{"Das vollständige Protokoll steht in der Datei:", datei}));
        // The bounds hold for 2 and for 20,000 appointments alike, so the length of the message
        // must not depend on their number.
        EXPECT_LE(zeilen.size(), 7);
        EXPECT_LE(ui->messages[0].text.size(), 600);
    }
}

// The correction reads rows as the appointments grow, not as their pairs: ten times the
// appointments, two of each UID, read at most 15 times the rows (comparing each appointment with
// the ones before reads a hundred times).
TEST_F(TerminUID, RowsReadGrowAsTheAppointments)
{
    const int counts[] = {200, 2000};
    qint64 read[2] = {};
    for (int i = 0; i < 2; ++i) {
        OldUids();
        db.connection->executeImmediate(QStringLiteral("DELETE FROM QJ_TERMIN"));
        db.connection->executeImmediate(
            QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < %1) DO BEGIN "
                           "INSERT INTO QJ_TERMIN (ID, KURZ, ICS_UID, ICS_UID_2) "
                           "VALUES (:I + 1, 'Termin', 'uid-' || (:I / 2) || '@kalender', ''); I = I + 1; END END")
                .arg(counts[i]));
        // Taken after the rows were stored, so that filling the table does not count. The chain
        // runs on the same connection, which is the one RowsRead looks at.
        const qint64 before = RowsRead();
        RunUidCorrection();
        read[i] = RowsRead() - before;
        // COUNT of a column leaves out NULLs: of each pair one appointment keeps its UID, so 100
        // of 200 and 1000 of 2000.
        EXPECT_EQ(db.value(QStringLiteral("SELECT COUNT(ICS_UID_LONG) FROM QJ_TERMIN")).toInt(), counts[i] / 2);
    }
    // Without this the comparison below would also pass if no reads were measured at all.
    EXPECT_GT(read[0], 0);
    EXPECT_LE(read[1], 15 * read[0]) << read[0] << " rows read for " << counts[0] << ", " << read[1] << " for "
                                     << counts[1];
}

// --- Switches carried over into new parameters --------------------------------------------

// A stored switch is on for every yes-text the settings know ("J", "Ja", "True", "Wahr", "Yes",
// "1", any case) and off for any other text; a missing one is off.
TEST_F(Korrektur, SwitchesAreReadAsTheSettingsReadThem)
{
    // The first three columns are the stored switches, the others what the new parameters must
    // hold. BRENNPUNKTMODUS takes 1 or 0, the two attendance parameters Ja or Nein.
    const struct {
        QString brennpunkt, importKind, importMit;
        QString modus, kindAnwesenheit, mitAnwesenheit;
    } cases[] = {
        {"WAHR", "yes", "1", "1", "Ja", "Ja"},
        {"Ja", "J", "True", "1", "Ja", "Ja"},
        {"Nein", "0", "unklar", "0", "Nein", "Nein"},
    };
    for (const auto &c : cases) {
        ForgetMarks();
        // Removes the switches of the case before, since the inserts below would add a second row
        // of the same name. The new parameters are left standing, so the last case also shows that
        // the correction replaces an earlier "Ja" with "Nein".
        db.execute(QStringLiteral("DELETE FROM QJ_PAR WHERE NAME IN ('KINDBRENNPUNKTVISIBLE','IMPORTKIND','IMPORTMIT')"));
        // Names and values belong together by position.
        const QStringList names{"KINDBRENNPUNKTVISIBLE", "IMPORTKIND", "IMPORTMIT"};
        const QStringList values{c.brennpunkt, c.importKind, c.importMit};
        for (qsizetype i = 0; i < names.size(); ++i)
            db.execute(QStringLiteral("INSERT INTO QJ_PAR (ID,NAME,WERT) VALUES (GEN_ID(QJ_PAR,1),'%1','%2')")
                           .arg(names[i], values[i]));
        Run(1196);
        db.commit();
        const std::string stored = values.join(u'/').toStdString();
        EXPECT_EQ(db.value(QStringLiteral("SELECT WERT FROM QJ_PAR WHERE NAME='BRENNPUNKTMODUS'")).toString(), c.modus) << stored;
        EXPECT_EQ(db.value(QStringLiteral("SELECT WERT FROM QJ_PAR WHERE NAME='IMPORTKINDANWESENHEIT'")).toString(), c.kindAnwesenheit) << stored;
        EXPECT_EQ(db.value(QStringLiteral("SELECT WERT FROM QJ_PAR WHERE NAME='IMPORTMITANWESENHEIT'")).toString(), c.mitAnwesenheit) << stored;
    }
}

// --- Federal-state corrections ----------------------------------------------------------

TEST_F(Korrektur, BerlinPlaceCostsOnlyForBerlin)
{
    // The validity runs from ten days ago to ten days ahead, so the row is in force on whatever
    // day the test runs.
    db.execute(QStringLiteral("INSERT INTO QJ_BEIORT (ID,VON,BIS,BV_MODUS) VALUES (7,CURRENT_DATE-10,CURRENT_DATE+10,0)"));
    Run(1107, TLand::NW);
    db.commit();
    EXPECT_EQ(db.value(QStringLiteral("SELECT COUNT(*) FROM QJ_BEIORTV")).toInt(), 0);

    // The run for the other state has been through the same corrections, so its marks must go
    // before Berlin's turn.
    ForgetMarks();
    Run(1107, TLand::BE);
    db.commit();
    EXPECT_EQ(db.value(QStringLiteral("SELECT COUNT(*) FROM QJ_BEIORTV WHERE BEIORT_ID=7")).toInt(), 33);
    EXPECT_EQ(db.value(QStringLiteral("SELECT BETRAG FROM QJ_BEIORTV WHERE ART_ID=16117")).toDouble(), 69.9);
}

// Only Saxony's after-school fee kinds ending in "VS" are freed; the kind is stored blank-padded.
TEST_F(Korrektur, SaxonAfterSchoolKindsEndingInVSAreFreedWhateverTheirLength)
{
    // Row 1 and row 2 end in VS at different lengths, so the padding blanks must not hide the
    // ending. Row 3 has VS in front, and row 4 ends in VS but has BETREUUNG 'H'; both stay
    // unfreed.
    db.execute(QStringLiteral("INSERT INTO QJ_BEITRAG (ID,BETREUUNG,ART) VALUES (1,'K','KitaVS')"));
    db.execute(QStringLiteral("INSERT INTO QJ_BEITRAG (ID,BETREUUNG,ART) VALUES (2,'K','KITAGANZVS')"));
    db.execute(QStringLiteral("INSERT INTO QJ_BEITRAG (ID,BETREUUNG,ART) VALUES (3,'K','VSKita')"));
    db.execute(QStringLiteral("INSERT INTO QJ_BEITRAG (ID,BETREUUNG,ART) VALUES (4,'H','HortVS')"));
    Run(1052, TLand::SN);
    db.commit();
    EXPECT_EQ(db.value(QStringLiteral("SELECT LIST(ID || '=' || COALESCE(VSBFREI, 0), ' ') FROM "
                                      "(SELECT ID, VSBFREI FROM QJ_BEITRAG ORDER BY ID)")).toString(),
              "1=1 2=1 3=0 4=0");
}

// The IBAN follows the bank-code rule whatever blanks the stored numbers carry.
TEST_F(Korrektur, CashBookIBANsAreBuiltFromTheDigitsOfBankCodeAndAccount)
{
    // Blanks are taken out first. The bank code is then filled to eight digits and the account to
    // ten: 3704004 and 532013000 give DE85 03704004 0532013000. A bank code of nine digits is too
    // long and gives no IBAN.
    const struct {
        const char *blz;
        const char *konto;
        const char *iban;
    } cases[] = {
        {"37040044", "532013000", "DE89370400440532013000"},
        {"370 400 44", "0532 0130 00", "DE89370400440532013000"},
        {"3704004", "532013000", "DE85037040040532013000"},
        {"370400441", "532013000", ""},
    };
    int id = 0;
    // The first arg() fills both places of %1, the ID and the name; the second one fills bank code
    // and account.
    for (const auto &c : cases)
        db.execute(QStringLiteral("INSERT INTO QJ_KUB (ID,KURZ,ART,BLZ,BKONTO) VALUES (%1,'Konto %1','B','%2','%3')")
                       .arg(++id).arg(c.blz, c.konto));
    Run(2056);
    db.commit();
    id = 0;
    for (const auto &c : cases)
        EXPECT_EQ(db.value(QStringLiteral("SELECT COALESCE(IBAN, '') FROM QJ_KUB WHERE ID=%1").arg(++id)).toString(), c.iban)
            << c.blz << " " << c.konto;
}

// The mandate history holds the payer's mandate of a standard run and the child's of a run per child.
TEST_F(Korrektur, MandateHistoryTakesStandardRunsAndRunsPerChild)
{
    // The value carries blanks and small letters on purpose and must still be taken as SEPA.
    // MATCHING replaces a ZBVFIBU row that is already there.
    db.execute(QStringLiteral("UPDATE OR INSERT INTO QJ_PAR (ID,NAME,WERT) VALUES (GEN_ID(QJ_PAR,1),'ZBVFIBU',' sepa ') MATCHING (NAME)"));
    db.execute(QStringLiteral("INSERT INTO QJ_ADR (ID,ART,KURZ,IBAN,MANDATDATUM,MANDATSREFERENZ) "
                              "VALUES (900,'E','Zahler','DE89370400440532013000','2014-01-01','Z-1')"));
    // The two runs differ in SEPA_FUERKUNDE alone, 0 and NULL, and have the same payer.
    db.execute(QStringLiteral("INSERT INTO QJ_DTA (ID,DTAART,SEPA_FUERKUNDE) VALUES (1,'L',0)"));
    db.execute(QStringLiteral("INSERT INTO QJ_DTA (ID,DTAART,SEPA_FUERKUNDE) VALUES (2,'L',NULL)"));
    db.execute(QStringLiteral("INSERT INTO QJ_DTAX (ID,DTA_ID,ZAHLER_ID) VALUES (1,1,900)"));
    db.execute(QStringLiteral("INSERT INTO QJ_DTAX (ID,DTA_ID,ZAHLER_ID) VALUES (2,2,900)"));
    Run(1953);
    db.commit();
    // A single row comes out, for run 1 with payer 900 and no child. Run 2, whose SEPA_FUERKUNDE
    // is NULL, leaves no history.
    EXPECT_EQ(db.value(QStringLiteral("SELECT LIST(DTA_ID || ' ' || IBAN || ' ' || MANDATSREFERENZ || ' ' || ZAHLER_ID || ' ' "
                                      "|| COALESCE(KIND_ID, 0)) FROM QJ_DTAIBAN")).toString(),
              "1 DE89370400440532013000 Z-1 900 0");
}

// --- Build gate ------------------------------------------------------------------------

TEST_F(Korrektur, NewerDatabaseEndsTheProgramBeforeAnyChange)
{
    // One above the program's own build 2539, the smallest number that must be turned away.
    SetBuild(QStringLiteral("2540"));
    db.commit();
    // Turns the end of the program into the exception EProgramEnded, so the test goes on and can
    // look at the exit code and the box.
    ScopedProgramExit exit;
    try {
        Module().CheckBuildBeforeSchemaChange();
        FAIL() << "the program should have ended";
    } catch (const EProgramEnded &e) {
        EXPECT_EQ(e.ExitCode, 1);
    }
    ASSERT_EQ(ui->messages.size(), 1);
    EXPECT_EQ(ui->messages[0].text, "Die Datenbank wurde bereits mit einer neueren Programmversion (2540) benutzt\r"
                                    "und darf deshalb mit diesem Programm (2539) nicht benutzt werden.");
}

TEST_F(Korrektur, GatePassesCurrentAndUnknownBuilds)
{
    // The gate lets the program's own build pass, and also a text that is not a number, without a
    // message.
    for (const QString &build : {QStringLiteral("2539"), QStringLiteral("keine Zahl")}) {
        db.execute(QStringLiteral("DELETE FROM QJ_PAR WHERE NAME='PROJEKTBUILD'"));
        SetBuild(build);
        db.commit();
        EXPECT_TRUE(Module().CheckBuildBeforeSchemaChange()) << build.toStdString();
    }
    EXPECT_TRUE(ui->messages.isEmpty());
}

// Attendance of an older database: a duplicate equal to the kept row (the highest id) in every
// column holds nothing of its own and goes; one that differs and one without person stay, are
// named, and the unique index of the attendance rows is left out while they remain.
TEST_F(Korrektur, DuplicateAttendanceRepairDeletesOnlyTrueDuplicates)
{
    // One below 1969, the build that names the protocol of the attendance repair.
    SetBuild(QStringLiteral("1968"));
    db.commit();
    // The old database had no unique index on the attendance rows.
    db.connection->executeImmediate(QStringLiteral("DROP INDEX IDX_QJ_PLANER_EINDEUTIG"));
    // The two children, the staff member and their facility give the protocol its texts: facility
    // 2 appears there as 0002, followed by ART, date and name.
    db.execute(QStringLiteral("INSERT INTO QJ_KITA (ID,KURZ) VALUES (2,'Sonnenhof')"));
    db.execute(QStringLiteral("INSERT INTO QJ_KALSTA (ID,STATUS,ART,KURZ) VALUES (9100,'A','K','anwesend')"));
    db.execute(QStringLiteral("INSERT INTO QJ_ELTERN (ID) VALUES (1)"));
    db.execute(QStringLiteral("INSERT INTO QJ_KIND (ID,ELT_ID,KITA_ID,KURZ) VALUES (5,1,2,'Anna')"));
    db.execute(QStringLiteral("INSERT INTO QJ_KIND (ID,ELT_ID,KITA_ID,KURZ) VALUES (6,1,2,'Ben')"));
    // Has the number 5 like the child Anna. ART tells the two apart, so their attendance rows on
    // the same day are no duplicates of each other.
    db.execute(QStringLiteral("INSERT INTO QJ_ADR (ID,ART,KITA_ID,KURZ) VALUES (5,'M',2,'Erzieherin')"));
    const char *rows[] = {
        "1,'2019-03-05',5,'K',NULL", "2,'2019-03-05',5,'K',9100", "3,'2019-03-05',5,'K',9100",  // child 5: 1 differs
        "4,'2019-03-05',5,'M',NULL", "8,'2019-03-05',5,'M',NULL",                             // staff member 5: equal
        "5,'2019-03-06',5,'K',NULL",                                                          // another day
        "6,'2019-03-05',6,'K',NULL",                                                          // another child
        "7,'2019-03-05',NULL,'K',NULL",                                                       // no person
    };
    for (const char *row : rows)
        db.execute(QStringLiteral("INSERT INTO QJ_PLANER (ID,DATUM,PERSON_ID,ART,STATUS_ID) VALUES (%1)").arg(QLatin1String(row)));
    db.commit();

    EXPECT_TRUE(Module().CheckBuildBeforeSchemaChange());
    // Of child 5's rows 1, 2 and 3 the highest, 3, is kept; 2 equals it and goes, while 1 has no
    // STATUS_ID and stays. Of the staff member's rows 4 and 8 the equal 4 goes. 5, 6 and 7 have no
    // counterpart.
    EXPECT_EQ(db.value(QStringLiteral("SELECT LIST(ID, ',') FROM (SELECT ID FROM QJ_PLANER ORDER BY ID)")).toString(),
              "1,3,5,6,7,8");
    // The name begins with that of the running executable, here the test program, so it is worked
    // out and not written down.
    QFile protocol(Documents(QStringLiteral("%1_update_1969.txt").arg(ExtractFileNameOnly(GetExeFileName()))));
    ASSERT_TRUE(protocol.open(QIODevice::ReadOnly));
    const QString kept[] = {
        "Anwesenheit ohne Person behalten: ID 7, DATUM 05.03.2019, ART K, PERSON_ID leer, STATUS_ID leer",
        "Doppelte Anwesenheit behalten: ID 1, DATUM 05.03.2019, ART K, PERSON_ID 5, STATUS_ID leer",
        "Doppelte Anwesenheit behalten: ID 3, DATUM 05.03.2019, ART K, PERSON_ID 5, STATUS_ID 9100",
    };
    // The whole file is compared, so the order counts as well: deleted duplicates first, then the
    // row without a person, then the duplicates kept, by number.
    EXPECT_EQ(QString::fromLocal8Bit(protocol.readAll()),
              QStringList({"Doppelte Anwesenheit korrigiert: 0002 K 05.03.2019 Anna",
                           "Doppelte Anwesenheit korrigiert: 0002 M 05.03.2019 Erzieherin", kept[0], kept[1], kept[2]})
                      .join(u'\n')
                  + u'\n');
    // The upgrade's protocol names them too.
    TextFile::Content upgrade;
    ASSERT_TRUE(TextFile::read(Documents(QStringLiteral("Quendel_Korrektur_Struktur.txt")), upgrade));
    for (const QString &zeile : kept)
        EXPECT_TRUE(upgrade.lines.contains(QStringLiteral("QJ_PLANER.PERSON_ID: ") + zeile)) << zeile.toStdString();
    // Rows 1 and 3 still share day, person and ART, so the unique index could not be created and
    // has to be reported as left out.
    EXPECT_TRUE(Module().KeysLeftOutOfUpgrade().contains(QStringLiteral("IDX_QJ_PLANER_EINDEUTIG")));
    ASSERT_FALSE(ui->messages.isEmpty());
    // After the box of the generators raised before the repair's first write.
    EXPECT_TRUE(ui->messages.last().text.startsWith("Bitte kontrollieren Sie die Datei \r"));
}

}  // namespace

// What an unfinished upgrade says it leaves for the next start, in lines a user can read: many
// keys are counted (their names go to the log), few named; the NOT NULL that the next start
// gives back to columns that must name an address is said too.
TEST(UpdateStand, TheNextStartIsSaidInALineAUserCanRead)
{
    // Enough names to make a list unreadable: at 23 characters or more each, they would come to
    // nearly 2000.
    QStringList fuenfundachtzig;
    for (int n = 1; n <= 85; ++n)
        fuenfundachtzig << QStringLiteral("FK_QJ_TABELLE_%1_ADRESSE").arg(n);
    // Taken from the constant, so the expected texts follow when the program's build is raised.
    const QString build = QString::number(TDatenbank::ProgrammBuild);
    const struct {
        const char *name;
        QStringList offen;
        QStringList pflichtspalten;
        QString folgt;
    } cases[] = {
        {"85 keys", fuenfundachtzig, {},
         "Beim nächsten Start folgt: 85 Schlüssel der Adressen; der Eintrag der Programmversion " + build + "."},
        {"two keys", {"FK_QJ_ELTERN_EB1", "FK_QJ_XBESCHEID_ZAHLER"}, {},
         "Beim nächsten Start folgt: die Schlüssel FK_QJ_ELTERN_EB1, FK_QJ_XBESCHEID_ZAHLER; der Eintrag der "
         "Programmversion " + build + "."},
        {"NOT NULL of a column", {}, {"QJ_BERLINPASS.ERFASSTVON"},
         "Beim nächsten Start folgt: die Pflichtangabe der Spalten QJ_BERLINPASS.ERFASSTVON; der Eintrag der "
         "Programmversion " + build + "."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TUpdateStand stand;
        // Chain and references are set as done, so that keys, columns and the build entry are what
        // remains to be named.
        stand.KetteFertig = true;
        stand.VerweiseRepariert = true;
        stand.SchluesselOffen = c.offen;
        stand.PflichtspaltenOffen = c.pflichtspalten;
        const QString text = stand.Unfertig();
        // Compares the text from the third line on; section() drops the first two, which end in a
        // carriage return.
        EXPECT_EQ(text.section(u'\r', 2), c.folgt) << text.toStdString();
        // Holds for 85 keys as for two, which is possible because the many are counted and not
        // listed.
        EXPECT_LT(text.size(), 300) << text.toStdString();
    }
}
