// The install of a new database and its initialisation, on a copy of the program's whole
// database opened as the program's connection.

#include "dm_Init.h"

#include "ScopedHeadless.h"
#include "dm_OT.h"
#include "support/ProgramDatabaseTest.h"
#include "vz7_fib.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The three state numbers count from one, while the answer to the question is an index from zero.
// The tests therefore queue NW - 1 = 9 and expect 10 back.
constexpr int NW = 10;
constexpr int MV = 8;
constexpr int BY = 2;

class Installation : public ProgramDatabaseTest {
protected:
    void SetUp() override
    {
        // The base class comes first, so the database is open before the current folder changes;
        // previousDir must be read before the switch, or the old folder would be lost.
        ProgramDatabaseTest::SetUp();
        // The data folders lie under the program's data folder, which this test leaves empty:
        // they are made in the current folder, a temporary one.
        previousDir = QDir::currentPath();
        QDir::setCurrent(workDir.path());
    }
    void TearDown() override
    {
        // Leaving the folder here matters because workDir is deleted only when the fixture is
        // destroyed, after TearDown. The process would otherwise still stand in the folder being
        // removed, and later tests would start from a path that no longer exists.
        QDir::setCurrent(previousDir);
        ProgramDatabaseTest::TearDown();
    }

    QString Text(const QString &SQL) { return Value(SQL).toString(); }
    // Reads any integer field, not just a COUNT(*). No number reads as 0, so an expected 0 is
    // always asked through COUNT(*), which yields a row even when nothing matches.
    int Count(const QString &SQL) { return Value(SQL).toInt(); }
    // Collects the first field of every row in the order the query delivers them. A query expected
    // to return several rows needs an ORDER BY before its result can be compared with a list.
    QStringList Column(const QString &SQL)
    {
        QStringList values;
        FbQuery query(tr());
        query.setSql(SQL);
        for (query.execute(); !query.eof(); query.next())
            values << query.field(0).asText();
        return values;
    }
    // Does not commit. Prepared rows are visible to the code under test because it works in the
    // same transaction; a test that needs them committed must do so itself.
    void Execute(const QString &SQL)
    {
        FbQuery query(tr());
        query.setSql(SQL);
        query.execute();
    }
    // A key without a row gives an empty text, so a missing row fails the comparison just as a
    // wrong text does.
    QString Univers(int TitelId, const QString &Kurz)
    {
        return Text(QStringLiteral("SELECT BEZ FROM QJ_UNIVERS WHERE TITEL_ID=%1 AND KURZ='%2'").arg(TitelId).arg(Kurz));
    }
    QString Status(int TitelId, const QString &Kurz)
    {
        return Text(QStringLiteral("SELECT BEZ FROM QJ_STATUS WHERE TITEL_ID=%1 AND STATUS='%2'").arg(TitelId).arg(Kurz));
    }
    QString Parameter(const QString &Name) { return Text(QStringLiteral("SELECT WERT FROM QJ_PAR WHERE NAME='%1'").arg(Name)); }
    // Every row of the code lists and parameters as "table id key text".
    QStringList Snapshot()
    {
        // COALESCE is needed because joining NULL with || makes the whole line NULL, which would
        // hide the id and key as well. The ids are included so that a row deleted and inserted
        // again shows as a difference; QJ_BEOB and QJ_KALSTA are compared by row count alone.
        return Column("SELECT 'S ' || ID || ' ' || TITEL_ID || ' ' || STATUS || ' ' || COALESCE(BEZ, '') FROM QJ_STATUS ORDER BY ID")
               + Column("SELECT 'U ' || ID || ' ' || TITEL_ID || ' ' || KURZ || ' ' || COALESCE(BEZ, '') FROM QJ_UNIVERS ORDER BY ID")
               + Column("SELECT 'P ' || ID || ' ' || NAME || ' ' || COALESCE(WERT, '') FROM QJ_PAR ORDER BY ID")
               + Column("SELECT 'R ' || ID || ' ' || KURZ FROM QJ_ROLLE ORDER BY ID")
               + Column("SELECT 'A ' || ID || ' ' || ART || ' ' || KURZ FROM QJ_ADR ORDER BY ID")
               + Column("SELECT 'B ' || COUNT(*) FROM QJ_BEOB") + Column("SELECT 'K ' || COUNT(*) FROM QJ_KALSTA");
    }
    // Installs with the state chosen in the question (index into the 16 states).
    bool InstallChoosing(int Index)
    {
        // The answer has to be queued before the call, since the question is asked and answered
        // inside InstallNewDatabase.
        ui->queueChoice(Index);
        int bundesland = -1;
        const bool installed = dmInit().InstallNewDatabase(tr(), bundesland);
        // Kept whatever the result, so a test can check the reported state number separately from
        // success. The -1 set above is no valid state and would show that none was written.
        chosen = bundesland;
        return installed;
    }

    QTemporaryDir workDir;
    QString previousDir;
    // Supplies the queued answers and records the prompts and messages, which lets tests count how
    // often the user was asked or told something.
    ScopedHeadless ui;
    int chosen = 0;
};

TEST_F(Installation, NewDatabaseOfNorthRhineWestphaliaGetsTheDefaultRows)
{
    ASSERT_TRUE(InstallChoosing(NW - 1));
    EXPECT_EQ(chosen, NW);
    EXPECT_EQ(ui->prompts, QStringList{"Bitte wählen Sie Ihre Region aus:"});
    EXPECT_TRUE(ui->messages.isEmpty());

    // Each entry names a table, a TITEL_ID within it and the number of rows a fresh installation
    // must leave there. A row added to one of these lists in the program needs its count raised
    // here.
    const struct {
        const char *table;
        int list;
        int rows;
    } lists[] = {
        {"QJ_STATUS", 14, 21}, {"QJ_STATUS", 22, 21}, {"QJ_STATUS", 23, 8},   {"QJ_STATUS", 38, 10},
        {"QJ_STATUS", 63, 2},  {"QJ_UNIVERS", 4, 5},  {"QJ_UNIVERS", 25, 13}, {"QJ_UNIVERS", 29, 28},
        {"QJ_UNIVERS", 32, 12}, {"QJ_UNIVERS", 41, 22}, {"QJ_UNIVERS", 42, 23}, {"QJ_UNIVERS", 44, 13},
        {"QJ_UNIVERS", 48, 9}, {"QJ_UNIVERS", 49, 20}, {"QJ_UNIVERS", 56, 8},  {"QJ_UNIVERS", 65, 5},
        {"QJ_UNIVERS", 68, 28}, {"QJ_UNIVERS", 72, 1},
    };
    for (const auto &list : lists)
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE TITEL_ID=%2").arg(list.table).arg(list.list)), list.rows)
            << list.table << " " << list.list;

    // Texts are compared character for character, trailing blanks included: the one for UEBERGANG
    // below ends in a blank that must survive storage.
    EXPECT_EQ(Status(15, "A"), "Ameldung");
    EXPECT_EQ(Status(22, "C"), "Zusatzzstunden");
    EXPECT_EQ(Status(38, "A"), "A = Fixbetrag + Einkommen * Faktor / 100 gerundet auf Euro");
    EXPECT_EQ(Univers(41, "507"), "Gruppe (Schwerpunktgruppe) 3 - zum Beginn der Schulpfl. ");
    EXPECT_EQ(Univers(25, "UEBERGANG"), "Kind wechselt von U3 zu ");
    EXPECT_EQ(Univers(56, "000100"), "monatlich");
    EXPECT_EQ(Univers(56, "010000"), "jährlich");
    EXPECT_EQ(Count("SELECT COUNT(*) FROM QJ_UNIVERS WHERE TITEL_ID=21 AND KURZ STARTING WITH '0'"), 1);
    // Two keys share one text, so rows of this list can be told apart by KURZ but not by BEZ.
    EXPECT_EQ(Column("SELECT KURZ FROM QJ_UNIVERS WHERE TITEL_ID=48 AND BEZ='4-5 Stunden' ORDER BY ID"),
              (QStringList{"4", "9"}));
    EXPECT_EQ(Univers(64, "4"), "Bürgerkriegsflüchlinge");

    // These parameters hold row ids, which are handed out during installation, so the expected
    // value is built from the rows found. In the list form each id is followed by a semicolon, the
    // last too: ids 7, 8 and 9 would read "7;8;9;". KINDKONFESSION and PERSONALBEDARF_FF hold a
    // single id without one.
    const QString alleinstehend = Text("SELECT ID FROM QJ_UNIVERS WHERE TITEL_ID=4 AND KURZ='A'");
    EXPECT_EQ(Parameter("MB_ALLEINSTEHEND"), alleinstehend + ";");
    const QString p = Text("SELECT ID FROM QJ_UNIVERS WHERE TITEL_ID=28 AND KURZ='P'");
    const QString a = Text("SELECT ID FROM QJ_UNIVERS WHERE TITEL_ID=28 AND KURZ='A'");
    const QString z = Text("SELECT ID FROM QJ_UNIVERS WHERE TITEL_ID=28 AND KURZ='Z'");
    EXPECT_EQ(Parameter("MITKRAFTARTEN_P"), p + ";" + a + ";" + z + ";");
    EXPECT_EQ(Parameter("KINDKONFESSION"), Text("SELECT ID FROM QJ_UNIVERS WHERE TITEL_ID=5 AND KURZ='ohne'"));
    EXPECT_EQ(Parameter("PERSONALBEDARF_FF"), Text("SELECT ID FROM QJ_UNIVERS WHERE TITEL_ID=59 AND KURZ='F'"));
    EXPECT_EQ(Parameter("UEBERGANGMONATE"), "36");
    EXPECT_EQ(Parameter("BUNDESLAND"), "NW");
    EXPECT_EQ(Column("SELECT ART || '=' || INTWERT FROM QJ_PARHIS ORDER BY ART"), (QStringList{"1=3", "2=4"}));
    EXPECT_EQ(Parameter("TODODATENGRUNDVERZEICHNIS"), "ToDodaten/");
    // The folder is created relative to the current folder, which is why it appears in workDir.
    EXPECT_TRUE(QDir(workDir.filePath("Kinderdaten")).exists());

    EXPECT_EQ(Column("SELECT ID FROM QJ_ROLLE ORDER BY ID"), (QStringList{"1", "2", "3", "4", "5", "6"}));
    EXPECT_EQ(Text("SELECT KURZ FROM QJ_ROLLE WHERE ID=6"), "inaktiv (ohne Rechte)");
    EXPECT_EQ(Count("SELECT COUNT(*) FROM QJ_ROLLEX WHERE ROLLE_ID=1"), 67);
    // The same total as for role 1 alone proves that the other five roles receive no rows.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM QJ_ROLLEX"), 67);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM QJ_KALSTA"), 19);
    // The value is packed from three bytes with 58 lowest: 58 + 28160 + 10813440 = 10841658.
    EXPECT_EQ(Count("SELECT FARBE FROM QJ_KALSTA WHERE STATUS='AU'"), 58 + 256 * 110 + 65536 * 165);
    EXPECT_EQ(Text("SELECT WERT FROM QJ_PAR WHERE NAME='MITUFORMEL'"), "U;AU;UL;");
    EXPECT_EQ(Count("SELECT COUNT(*) FROM QJ_IMPFUNG"), 18);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM QJ_KRANKHEIT WHERE ATTESTNOTW='J'"), 7);
    EXPECT_EQ(Text("SELECT KURZ FROM QJ_BLOGK"), "Standardkategorie");
    EXPECT_EQ(Count("SELECT COUNT(*) FROM QJ_BLZ"), 1);
    EXPECT_EQ(Text("SELECT KURZ FROM QJ_ADR WHERE ART='0'"), "Eigene Adresse");
    // Joining the three columns checks them at once; a NULL in one of them would make the whole
    // result NULL and fail the comparison.
    EXPECT_EQ(Text("SELECT ZAHLART || MITAKTIV || WEITERGABE FROM QJ_ADR WHERE ART='B'"), "BJN");

    EXPECT_EQ(Count("SELECT COUNT(*) FROM QJ_BEOB WHERE BOGEN_ID=1"), 217);
    // Value is asked directly, as Text would turn NULL into an empty string and hide the
    // difference. The entry in ZEILE 0 has a STICHWORT but no SOLL_ALTER.
    EXPECT_TRUE(Value("SELECT SOLL_ALTER FROM QJ_BEOB WHERE ZEILE=0 AND SPALTE=3").isNull());
    EXPECT_EQ(Text("SELECT STICHWORT FROM QJ_BEOB WHERE ZEILE=0 AND SPALTE=3"), "C Körperkontrolle");
    EXPECT_EQ(Count("SELECT SOLL_ALTER FROM QJ_BEOB WHERE ZEILE=1 AND SPALTE=0"), 90);
    EXPECT_EQ(Count("SELECT SOLL_ALTER FROM QJ_BEOB WHERE ZEILE=30 AND SPALTE=6"), 6);
    EXPECT_EQ(Text("SELECT STICHWORT FROM QJ_BEOB WHERE ZEILE=8 AND SPALTE=6"), "Sagt \"Sie\" zu Erwachsenen");
    EXPECT_TRUE(Value("SELECT STICHWORT FROM QJ_BEOB WHERE ZEILE=7 AND SPALTE=6").isNull());
}

TEST_F(Installation, MecklenburgVorpommernHasItsOwnStaffLists)
{
    ASSERT_TRUE(InstallChoosing(MV - 1));
    EXPECT_EQ(Parameter("BUNDESLAND"), "MV");
    EXPECT_EQ(Count("SELECT COUNT(*) FROM QJ_UNIVERS WHERE TITEL_ID=29 AND KURZ='302'"), 0);
    // 26 rows against the 28 of North Rhine-Westphalia; key 302 is among those absent.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM QJ_UNIVERS WHERE TITEL_ID=29"), 23 + 3);
    EXPECT_EQ(Univers(29, "620"), "Verwaltungskräfte");
    EXPECT_EQ(Univers(29, "230"), "Facherzieher/in mit Schwerpunkt Musik, Bewegung…");
    EXPECT_EQ(Column("SELECT KURZ FROM QJ_UNIVERS WHERE TITEL_ID=42 ORDER BY ID"), (QStringList{"L", "S", "G"}));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM QJ_UNIVERS WHERE TITEL_ID IN (41, 65)"), 0);

    // The lists of North Rhine-Westphalia are upserted on every run for that state; the
    // guarded lists, filled already, stay as they are.
    dmInit().InitDatabase(tr(), TLand::NW);
    // Lists 41 and 65 were empty a moment ago and now have the same sizes as after a direct
    // installation for that state. List 29 still lacks 302, because it already had rows.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM QJ_UNIVERS WHERE TITEL_ID=41"), 22);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM QJ_UNIVERS WHERE TITEL_ID=65"), 5);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM QJ_UNIVERS WHERE TITEL_ID=29 AND KURZ='302'"), 0);
}

TEST_F(Installation, QuestionComesBackUntilAStateIsChosen)
{
    // Two questions left without a choice, then a valid index: three prompts in all, and index 1
    // becomes state 2.
    ui->queueChoice(std::nullopt);
    ui->queueChoice(std::nullopt);
    ASSERT_TRUE(InstallChoosing(BY - 1));
    EXPECT_EQ(chosen, BY);
    EXPECT_EQ(ui->prompts.size(), 3);
    EXPECT_EQ(Parameter("BUNDESLAND"), "BY");
}

TEST_F(Installation, UnknownStateNumberFallsBackToNorthRhineWestphalia)
{
    // 17 lies just past the 16 states. The number is passed in directly, so no question may
    // appear.
    ASSERT_TRUE(dmInit().InstallForBundesland(tr(), 17));
    EXPECT_TRUE(ui->prompts.isEmpty());
    EXPECT_EQ(dmInit().Land(), TLand::NW);
    EXPECT_EQ(Parameter("BUNDESLAND"), "NW");
    EXPECT_EQ(Count("SELECT COUNT(*) FROM QJ_UNIVERS WHERE TITEL_ID=41"), 22);
}

TEST_F(Installation, SecondRunAddsNothingAndKeepsIds)
{
    ASSERT_TRUE(InstallChoosing(NW - 1));
    const QStringList before = Snapshot();
    // Repeats the initialisation itself, while InstallNewDatabase further down must refuse because
    // the code lists are filled. Both ways have to leave ids and texts untouched.
    dmInit().InitDatabase(tr(), TLand::NW);
    EXPECT_EQ(Snapshot(), before);
    int bundesland = 0;
    EXPECT_FALSE(dmInit().InstallNewDatabase(tr(), bundesland));
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(Installation, UserTextsSurviveExceptTheFeeCalculationModes)
{
    ASSERT_TRUE(InstallChoosing(NW - 1));
    // The five updates cover the separate cases: a user's own text stays, an emptied one is
    // refilled, and list 38 alone is set back to the program's text when it really differs.
    Execute("UPDATE QJ_UNIVERS SET BEZ='Mein Lauf' WHERE TITEL_ID=10 AND KURZ='1'");
    Execute("UPDATE QJ_UNIVERS SET BEZ='' WHERE TITEL_ID=12 AND KURZ='1'");
    Execute("UPDATE QJ_STATUS SET BEZ='Ärztin' WHERE TITEL_ID=14 AND STATUS='A'");
    Execute("UPDATE QJ_STATUS SET BEZ='eigene Formel' WHERE TITEL_ID=38 AND STATUS='A'");
    Execute("UPDATE QJ_STATUS SET BEZ='  n = fixbetrag + beitrag ' WHERE TITEL_ID=38 AND STATUS='N'");
    dmInit().InitDatabase(tr(), TLand::NW);
    EXPECT_EQ(Univers(10, "1"), "Mein Lauf");
    EXPECT_EQ(Univers(12, "1"), "Standard-Kostenstelle") << "an emptied text gets the program's again";
    EXPECT_EQ(Status(14, "A"), "Ärztin");
    EXPECT_EQ(Status(38, "A"), "A = Fixbetrag + Einkommen * Faktor / 100 gerundet auf Euro");
    EXPECT_EQ(Status(38, "N"), "  n = fixbetrag + beitrag ") << "equal ignoring case and blanks: left alone";
}

TEST_F(Installation, KeyDifferingInCaseIsReusedAndRespelled)
{
    // Ids 500 and 600 are chosen by the test, so finding them afterwards proves that the existing
    // rows were changed in place. The key gets the program's spelling, the text stays the user's.
    Execute("INSERT INTO QJ_UNIVERS (ID, TITEL_ID, KURZ, BEZ) VALUES (500, 72, 'NOTIZEN', 'Meine Notizen')");
    Execute("INSERT INTO QJ_STATUS (ID, TITEL_ID, STATUS, BEZ) VALUES (600, 15, 'a', 'Anmeldung')");
    dmInit().InitDatabase(tr(), TLand::NW);
    EXPECT_EQ(Column("SELECT ID || ' ' || KURZ || ' ' || BEZ FROM QJ_UNIVERS WHERE TITEL_ID=72"),
              QStringList{"500 Notizen Meine Notizen"});
    // UPPER also catches a second row, had 'A' been inserted beside the existing 'a'.
    EXPECT_EQ(Column("SELECT ID || ' ' || STATUS || ' ' || BEZ FROM QJ_STATUS WHERE TITEL_ID=15 AND UPPER(STATUS)='A'"),
              QStringList{"600 A Anmeldung"});
}

TEST_F(Installation, GuardedListsAreFilledOnlyWhileEmptyOrShort)
{
    // A single row is enough for list 4 to count as filled, so none of the program's rows join it.
    Execute("INSERT INTO QJ_UNIVERS (ID, TITEL_ID, KURZ, BEZ) VALUES (500, 4, 'L', 'ledig')");
    // The two loops stand on either side of the limit: with 12 rows list 44 is still short and
    // gains the program's 13, giving 25, while list 45 with 13 rows is left alone.
    for (int i = 1; i <= 12; ++i)
        Execute(QStringLiteral("INSERT INTO QJ_UNIVERS (ID, TITEL_ID, KURZ, BEZ) VALUES (%1, 44, 'x%2', 'eigen')").arg(600 + i).arg(i));
    for (int i = 1; i <= 13; ++i)
        Execute(QStringLiteral("INSERT INTO QJ_UNIVERS (ID, TITEL_ID, KURZ, BEZ) VALUES (%1, 45, 'x%2', 'eigen')").arg(700 + i).arg(i));
    dmInit().InitDatabase(tr(), TLand::NW);
    EXPECT_EQ(Column("SELECT KURZ FROM QJ_UNIVERS WHERE TITEL_ID=4"), QStringList{"L"});
    EXPECT_TRUE(Parameter("MB_ALLEINSTEHEND").isEmpty()) << "written only with its list";
    EXPECT_EQ(Count("SELECT COUNT(*) FROM QJ_UNIVERS WHERE TITEL_ID=44"), 12 + 13);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM QJ_UNIVERS WHERE TITEL_ID=45"), 13);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM QJ_UNIVERS WHERE TITEL_ID=44 AND BEZ='Hort 5'"), 1);
}

TEST_F(Installation, RolesGetIdsOneToSixWhateverTheGeneratorHeld)
{
    // The next generated id would be 51, yet the roles must be numbered from 1.
    Execute("SET GENERATOR QJ_ROLLE TO 50");
    dmInit().InitDatabase(tr(), TLand::NW);
    EXPECT_EQ(Column("SELECT ID FROM QJ_ROLLE ORDER BY ID"), (QStringList{"1", "2", "3", "4", "5", "6"}));
    EXPECT_EQ(Text("SELECT KURZ FROM QJ_ROLLE WHERE ID=1"), "Superuser(in)");

    // With a role present none is created or changed.
    Execute("DELETE FROM QJ_ROLLE WHERE ID>1");
    // Both the missing roles and the changed name must survive, since one remaining role is enough
    // to skip the list.
    Execute("UPDATE QJ_ROLLE SET KURZ='Chefin' WHERE ID=1");
    dmInit().InitDatabase(tr(), TLand::NW);
    EXPECT_EQ(Column("SELECT ID || ' ' || KURZ FROM QJ_ROLLE"), QStringList{"1 Chefin"});
}

// A generator behind its table hands out an id that exists already: the next row collides.
TEST_F(Installation, EveryGeneratorStandsAtOrAboveTheGreatestIdOfItsTable)
{
    ASSERT_TRUE(InstallChoosing(NW - 1));
    tr().commit();
    // Picks the user generators that share their name with a table having an ID column. TRIM
    // removes the padding of the catalogue names, which would otherwise spoil the contains check.
    const QStringList tables = Column(
        "SELECT TRIM(G.RDB$GENERATOR_NAME) FROM RDB$GENERATORS G "
        "JOIN RDB$RELATION_FIELDS F ON F.RDB$RELATION_NAME=G.RDB$GENERATOR_NAME AND F.RDB$FIELD_NAME='ID' "
        "WHERE COALESCE(G.RDB$SYSTEM_FLAG, 0)=0");
    // Without this check an empty result would let the loop pass without testing anything.
    ASSERT_TRUE(tables.contains("QJ_ROLLE"));
    for (const QString &table : tables) {
        const qint64 greatest = Value(QStringLiteral("SELECT COALESCE(MAX(ID), 0) FROM %1").arg(table)).toLongLong();
        // GEN_ID with a step of 0 reads the generator without advancing it. An empty table counts
        // as 0 through the COALESCE above.
        const qint64 generator = Value(QStringLiteral("SELECT GEN_ID(%1, 0) FROM RDB$DATABASE").arg(table)).toLongLong();
        EXPECT_GE(generator, greatest) << table.toStdString();
    }
}

TEST_F(Installation, DatabaseWithCodeListsIsNotInstalled)
{
    // One code list row marks the database as in use. The refusal must come before the question
    // and before anything is written.
    Execute("INSERT INTO QJ_UNIVERS (ID, TITEL_ID, KURZ, BEZ) VALUES (1, 72, 'X', 'eigen')");
    int bundesland = -1;
    EXPECT_FALSE(dmInit().InstallNewDatabase(tr(), bundesland));
    EXPECT_TRUE(ui->prompts.isEmpty());
    EXPECT_EQ(Count("SELECT COUNT(*) FROM QJ_STATUS"), 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM QJ_PAR WHERE NAME='BUNDESLAND'"), 0);
}

TEST_F(Installation, ParameterValuesWithQuotesAreStoredExactly)
{
    const QString value = QStringLiteral("/home/o'brien/\"Kita\" Daten/");
    dmInit().SetParameter(tr(), QStringLiteral("PFAD_A"), value);
    EXPECT_EQ(Parameter("PFAD_A"), value);
    // The second call meets an existing row and so checks the replacing of a value, where the
    // first checked its creation.
    dmInit().SetParameter(tr(), QStringLiteral("PFAD_A"), value + u'x');
    EXPECT_EQ(Parameter("PFAD_A"), value + u'x');
    FbQuery query(tr());
    // The name is given in lower case and must be found under its upper case form.
    dmOT().SetPar(query, QStringLiteral("pfad_b"), value);
    EXPECT_EQ(Parameter("PFAD_B"), value);
}

TEST_F(Installation, DataFolderThatCannotBeMadeIsReportedAndNotStored)
{
    // A plain file with the folder's name makes creating the folder fail on any platform.
    QFile blocker(workDir.filePath("Kinderdaten"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    ASSERT_TRUE(InstallChoosing(NW - 1));
    // Asserted rather than expected, because first() must not be called on an empty list. The
    // installation itself still succeeds, and the other folders are stored as usual.
    ASSERT_EQ(ui->messages.size(), 1);
    EXPECT_TRUE(ui->messages.first().text.contains("Kinderdaten"));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM QJ_PAR WHERE NAME='KINDERDATENGRUNDVERZEICHNIS'"), 0);
    EXPECT_EQ(Parameter("ADRESSDATENGRUNDVERZEICHNIS"), "Adressdaten/");
}

TEST_F(Installation, FailureIsShownOnceAndRaised)
{
    Execute("CREATE EXCEPTION E_INIT_TEST 'Blog gesperrt'");
    // The exception is committed before the trigger that names it, and the trigger before the run
    // that should hit it, since Firebird completes such definitions at commit.
    tr().commit();
    Execute("CREATE TRIGGER T_INIT_TEST FOR QJ_BLOGK BEFORE INSERT AS BEGIN EXCEPTION E_INIT_TEST; END");
    tr().commit();
    EXPECT_ANY_THROW(dmInit().InitDatabase(tr(), TLand::NW));
    ASSERT_EQ(ui->messages.size(), 1);
    EXPECT_TRUE(ui->messages.first().text.contains("Blog gesperrt"));
    // The failed run may leave its transaction open; it is ended here so that TearDown does not
    // meet it.
    RollbackIfActive(tr());
}

}  // namespace
