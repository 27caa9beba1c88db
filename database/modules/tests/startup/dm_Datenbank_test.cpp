#include "dm_Datenbank.h"
#include "BundeslandAbfrage.h"
#include "dm_Korrektur.h"

#include "DefinitionDatabase.h"
#include "ProgramExit.h"
#include "ScopedEnvironment.h"
#include "ScopedHeadless.h"
#include "ScopedProgramExit.h"
#include "TestDatabase.h"
#include "TextFile.h"
#include "support/KurznamenFaelle.h"
#include "support/ScopedKorrekturRoutinen.h"
#include "vz7_fib.h"
#include "vz7_str_params.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <utility>

#include <gtest/gtest.h>

namespace {

// While it lives, the federal-state question of a new database answers North Rhine-Westphalia.
struct NordrheinWestfalenAnswered {
    struct Answer : BundeslandAbfrage {
        TLand Frage() override { return TLand::NW; }
    };
    NordrheinWestfalenAnswered() { BundeslandAbfrage::exchange(std::make_unique<Answer>()); }
    ~NordrheinWestfalenAnswered() { BundeslandAbfrage::exchange(nullptr); }
};

// A program installed in a temporary folder: program file, connection file and database
// beside it, the user's home (and with it the data folder) in the same temporary folder.
class StartupTest : public ::testing::Test {
protected:
    StartupTest()
        : home("HOME", QFile::encodeName(root.filePath("home"))),
          config("XDG_CONFIG_HOME", QFile::encodeName(root.filePath("home/.config")))
    {
        QDir(root.path()).mkpath("prog");
        programFile = root.filePath("prog/Orgadesk");
        QFile(programFile).open(QIODevice::WriteOnly);
        // A client library beside the program: the default connection file names no server.
        QFile(root.filePath("prog/libfbclient.so.2")).open(QIODevice::WriteOnly);
        Start({});
    }
    ~StartupTest() override
    {
        SingleInstances::releaseAll();
        SetProgramArguments({});
    }

    // A new program run with these switches.
    TDatenbank &Start(QStringList switches)
    {
        SingleInstances::releaseAll();
        switches.prepend(programFile);
        SetProgramArguments(switches);
        TDatenbank &db = Datenbank();
        db.ProgrammDatei = programFile;
        return db;
    }

    // The program's database copied from the built definition, marked with Build, and its
    // connection file (with further lines).
    void InstallDatabase(int Build, const QStringList &ExtraLines = {})
    {
        const QString database = root.filePath("prog/Orgadesk.fdb");
        ASSERT_TRUE(QFile::copy(DefinitionDatabase::templatePath(), database));
        QFile::setPermissions(database, QFile::ReadOwner | QFile::WriteOwner);
        {
            FbConnection connection(TestDatabase::embeddedParams(database));
            connection.attach();
            connection.executeImmediate(
                QStringLiteral("INSERT INTO QJ_PAR (ID, NAME, WERT) VALUES (GEN_ID(QJ_PAR, 1), 'PROJEKTBUILD', '%1')").arg(Build));
        }
        WriteConnectionFile(QStringList{"DATABASE=" + database, "USER_NAME=SYSDBA"} + ExtraLines);
    }

    // Statements run on the installed database before the program starts.
    void Prepare(const QStringList &Statements)
    {
        FbConnection connection(TestDatabase::embeddedParams(root.filePath("prog/Orgadesk.fdb")));
        connection.attach();
        for (const QString &sql : Statements)
            connection.executeImmediate(sql);
    }

    void WriteConnectionFile(const QStringList &Lines)
    {
        QFile file(root.filePath("prog/Orgadesk.ibconf"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(Lines.join("\r\n").toUtf8() + "\r\n");
    }

    QString Text(const QString &sql)
    {
        FbQuery query(Datenbank().trMandant);
        query.setSql(sql);
        query.execute();
        return query.eof() ? QString() : query.field(0).asText();
    }

    NordrheinWestfalenAnswered bundesland;
    QTemporaryDir root;
    ScopedEnvironment home;
    ScopedEnvironment config;
    ScopedHeadless ui;
    ScopedProgramExit exit;
    QString programFile;
};

const QString CreatedCount = QStringLiteral("SELECT COUNT(*) FROM QJ_LOGBUCH WHERE KATEGORIE=1 AND MELDUNG='Datenbank erzeugt.'");

TEST_F(StartupTest, FirstStartCreatesTheDatabaseAndTheNextFindsNothingToDo)
{
    ASSERT_TRUE(Datenbank().OpenMandant(3));
    EXPECT_TRUE(QFile::exists(root.filePath("prog/Orgadesk.fdb")));
    EXPECT_TRUE(QFile::exists(root.filePath("prog/Orgadesk.IBConf")));
    EXPECT_EQ(Text(CreatedCount), "1");
    EXPECT_EQ(Text("SELECT WERT FROM QJ_PAR WHERE NAME='PROJEKTBUILD'"), "2538");
    EXPECT_NE(Datenbank().BearbeiterID(), 0);
    const QString backupDate = Text("SELECT WERT FROM QJ_PAR WHERE NAME='DATENSICHERUNG_AM'");
    EXPECT_FALSE(backupDate.isEmpty()) << "a new database gets its backup date";
    EXPECT_TRUE(QDir(Datenbank().DatenPfad()).exists());
    EXPECT_TRUE(Datenbank().DatenPfad().startsWith(root.filePath("home")));
    const QString temp = Datenbank().TempPfad();
    EXPECT_FALSE(temp.isEmpty());
    EXPECT_NE(QDir(temp).absolutePath(), QDir(QDir::tempPath()).absolutePath());

    TDatenbank &second = Start({});
    EXPECT_FALSE(QDir(temp).exists()) << "the program removes its temporary folder";
    ASSERT_TRUE(second.OpenMandant(3));
    EXPECT_EQ(Text(CreatedCount), "1");
    EXPECT_EQ(Text("SELECT COUNT(*) FROM QJ_LOGBUCH WHERE KATEGORIE=1"), "1");
    EXPECT_EQ(Text("SELECT COUNT(*) FROM QJ_LOGBUCH WHERE KATEGORIE=2"), "1") << "no second upgrade";
    EXPECT_EQ(Text("SELECT WERT FROM QJ_PAR WHERE NAME='DATENSICHERUNG_AM'"), backupDate) << "not new any more";
    const auto shown = [&](const QString &text) {
        return std::any_of(ui->progress.begin(), ui->progress.end(), [&](const HeadlessInteraction::Progress &run) {
            return run.text == text || run.stepTexts.contains(text);
        });
    };
    EXPECT_TRUE(shown("Keine neue Programmversion 2538"));
}

TEST_F(StartupTest, ADatabaseOfANewerBuildIsRefused)
{
    InstallDatabase(2539);
    EXPECT_FALSE(Datenbank().OpenMandant(3));
    ASSERT_FALSE(ui->messages.isEmpty());
    EXPECT_EQ(ui->messages.last().text,
              "Die Datenbank wurde bereits mit einer neueren Programmversion (2539) benutzt\r"
              "und darf deshalb mit diesem Programm (2538) nicht benutzt werden.");
    EXPECT_EQ(Text("SELECT WERT FROM QJ_PAR WHERE NAME='PROJEKTBUILD'"), "2539");
}

TEST_F(StartupTest, BackgroundColourOfTheConnectionFile)
{
    InstallDatabase(TDatenbank::ProgrammBuild, {"HINTERGRUNDFARBE=#FF0000"});
    ASSERT_TRUE(Datenbank().OpenMandant(3));
    EXPECT_TRUE(Datenbank().HatHintergrundfarbe());
    EXPECT_EQ(Datenbank().Hintergrundfarbe(), 0x0000FF);
}

TEST_F(StartupTest, GenIDWithAMinimumReturnsTheValueDrawn)
{
    InstallDatabase(TDatenbank::ProgrammBuild);
    TDatenbank &db = Datenbank();
    db.ConnectAndCheck(false);
    ExecSQL(db.qu, "SET GENERATOR QJ_KITA TO 41");
    db.trMandant.commit();
    EXPECT_EQ(db.GenID("QJ_KITA", 100), 42);
    EXPECT_EQ(db.GenID("QJ_KITA"), 101);
}

TEST_F(StartupTest, LogbookRowIsCutTo128Characters)
{
    InstallDatabase(TDatenbank::ProgrammBuild);
    TDatenbank &db = Datenbank();
    db.ConnectAndCheck(false);
    db.SetBearbeiterID(7);
    const int id = db.Logbuch(db.qu, 5, TDateTime::encodeDate(2024, 3, 5), QString(200, u'x'));
    const QString row = QStringLiteral(" FROM QJ_LOGBUCH WHERE ID=%1").arg(id);
    EXPECT_EQ(Text("SELECT MELDUNG" + row), QString(128, u'x'));
    EXPECT_EQ(Text("SELECT KATEGORIE" + row), "5");
    EXPECT_EQ(Text("SELECT BEARBEITER_ID" + row), "7");
    EXPECT_EQ(TDatenbank::LogbuchKategorieText(5), "Beitragstabelle geändert");
}

TEST_F(StartupTest, DatabaseAndConnectionFileFromTheCommandLine)
{
    struct Case {
        QStringList switches;
        QString database;  // from DATABASE=/daten/Orgadesk.fdb
        QString connectionFile;
    };
    const QString prog = root.filePath("prog/");
    const QList<Case> cases = {
        {{}, "/daten/Orgadesk.fdb", prog + "Orgadesk.ibconf"},
        {{"/Kunde=Test"}, "/daten/Test.fdb", prog + "Orgadesk.ibconf"},
        {{"/Kunde=/andere/X.fdb"}, "/andere/X.fdb", prog + "Orgadesk.ibconf"},
        {{"/Datenbank=sub/Kita.ibconf"}, "/daten/Orgadesk.fdb", prog + "sub/Kita.ibconf"},
        {{"/Datenbank=/etc/orga/Kita.ibconf"}, "/daten/Orgadesk.fdb", "/etc/orga/Kita.ibconf"},
        {{"Datenbank=a.ibconf", "/Datenbank=b.ibconf"}, "/daten/Orgadesk.fdb", prog + "a.ibconf"},
    };
    for (const Case &c : cases) {
        TDatenbank &db = Start(c.switches);
        db.sl_IBConf = QStringList{"DATABASE=/daten/Orgadesk.fdb"};
        EXPECT_EQ(db.GetDatabaseFile(), c.database) << c.switches.join(' ').toStdString();
        EXPECT_EQ(db.GetIBConfFileName(), c.connectionFile) << c.switches.join(' ').toStdString();
    }
}

TEST_F(StartupTest, ConnectionFileExtensionInAnyCase)
{
    QFile(root.filePath("prog/Orgadesk.IBConf")).open(QIODevice::WriteOnly);
    EXPECT_EQ(Datenbank().GetIBConfFileName(), root.filePath("prog/Orgadesk.IBConf"));
}

TEST_F(StartupTest, ReorgComparesTheWholeStructure)
{
    InstallDatabase(TDatenbank::ProgrammBuild);
    // A structure change the stored script does not know of: a normal start leaves it.
    Prepare({"DROP INDEX IDX_QJ_STATUS_STATUS"});
    const QString indexCount = QStringLiteral("SELECT COUNT(*) FROM RDB$INDICES WHERE RDB$INDEX_NAME='IDX_QJ_STATUS_STATUS'");
    const QString updateRows = QStringLiteral("SELECT COUNT(*) FROM JQN$UPDATE");
    EXPECT_EQ(Datenbank().ConnectAndCheck(true), iboNone);
    EXPECT_EQ(Text(indexCount), "0");

    TDatenbank &db = Start({"/REORG"});
    EXPECT_EQ(db.ConnectAndCheck(true), iboChange);
    EXPECT_EQ(Text(indexCount), "1") << "the whole structure was compared";
    EXPECT_EQ(Text(updateRows), "1") << "the script store is there again, with the script";
}

// A database of an earlier program lacks the indexes through which a payment run finds a
// mandate of an earlier run, a payer's line and a payer's receipt (its stored script is
// another): the upgrade at the next start adds them.
TEST_F(StartupTest, UpgradeAddsThePaymentRunIndexes)
{
    const std::pair<const char *, const char *> indexe[] = {
        {"IDX_QJ_DTAIBAN_MANDAT", "IBAN,MANDATDATUM"},
        {"IDX_QJ_DTAY_DTA_ZAHLER", "DTA_ID,ZAHLER_ID"},
        {"IDX_QJ_BEILISE_DTA_ZAHLER", "DTA_ID,ZAHLER_ID"},
    };
    InstallDatabase(TDatenbank::ProgrammBuild);
    QStringList vorher{QStringLiteral("UPDATE JQN$UPDATE SET SQL='alt'")};
    for (const auto &[name, felder] : indexe)
        vorher << QStringLiteral("DROP INDEX ") + QLatin1String(name);
    Prepare(vorher);
    EXPECT_EQ(Datenbank().ConnectAndCheck(true), iboChange);
    for (const auto &[name, felder] : indexe)
        EXPECT_EQ(Text(QStringLiteral("SELECT LIST(F, ',') FROM (SELECT TRIM(RDB$FIELD_NAME) F FROM RDB$INDEX_SEGMENTS "
                                      "WHERE RDB$INDEX_NAME='%1' ORDER BY RDB$FIELD_POSITION)")
                           .arg(QLatin1String(name))),
                  QLatin1String(felder))
            << name;
}

// An older database gets the keys of the addresses. References to addresses that are gone (0
// among them) are emptied, a column that must name an address gets a stand-in address; short
// names of one kind that differ only in blanks or case get a number. Each is listed, and the
// upgrade does not fail on them.
TEST_F(StartupTest, UpgradeRepairsAddressesBeforeTheirKeys)
{
    InstallDatabase(2536);
    Prepare({"UPDATE JQN$UPDATE SET SQL='alt'", "ALTER TABLE QJ_ELTERN DROP CONSTRAINT FK_QJ_ELTERN_EB1",
             "ALTER TABLE QJ_BEILISZ DROP CONSTRAINT FK_QJ_BEILISZ_ZAHLER", "DROP INDEX IDX_QJ_ADR_KURZNORM",
             "DROP TRIGGER QJ_ADR_BIU", "ALTER TABLE QJ_ADR DROP KURZNORM",
             "INSERT INTO QJ_ADR (ID, ART, KURZ) VALUES (70, 'Z', 'Müller, Anna')",
             "INSERT INTO QJ_ADR (ID, ART, KURZ) VALUES (71, 'Z', ' müller,  anna')",
             "INSERT INTO QJ_ADR (ID, ART, KURZ) VALUES (72, 'Z', 'Müller, Anna (2)')",
             "INSERT INTO QJ_ADR (ID, ART, KURZ) VALUES (73, 'S', 'Müller, Anna')",
             "INSERT INTO QJ_ELTERN (ID, KURZ, EB1ID) VALUES (1, 'Familie', 999)",
             "INSERT INTO QJ_ELTERN (ID, KURZ, EB1ID) VALUES (2, 'Familie 2', 0)",
             "INSERT INTO QJ_ELTERN (ID, KURZ, EB1ID) VALUES (3, 'Familie 3', 70)",
             "INSERT INTO QJ_KIND (ID, KURZ, ELT_ID) VALUES (1, 'Kind', 1)",
             "INSERT INTO QJ_BEILIS (ID, KIND_ID, ELT_ID, DATUM) VALUES (1, 1, 1, '2024-01-01')",
             "INSERT INTO QJ_BEILISZ (BEILIS_ID, ZAHLER_ID, ELT_ID, KIND_ID, DATUM) VALUES (1, 998, 1, 1, '2024-01-01')"});
    ASSERT_TRUE(Datenbank().OpenMandant(3));

    EXPECT_EQ(Text("SELECT COUNT(*) FROM QJ_ELTERN WHERE EB1ID IS NULL"), "2");
    EXPECT_EQ(Text("SELECT EB1ID FROM QJ_ELTERN WHERE ID=3"), "70");
    EXPECT_EQ(Text("SELECT ART || ' ' || KURZ FROM QJ_ADR WHERE ID=998"), "S Gelöschte Adresse 998");
    EXPECT_EQ(Text("SELECT COUNT(*) FROM RDB$RELATION_CONSTRAINTS WHERE RDB$CONSTRAINT_NAME IN "
                   "('FK_QJ_ELTERN_EB1', 'FK_QJ_BEILISZ_ZAHLER')"),
              "2");
    EXPECT_EQ(Text("SELECT LIST(KURZ, '|') FROM (SELECT KURZ FROM QJ_ADR WHERE ID BETWEEN 70 AND 73 ORDER BY ID)"),
              "Müller, Anna|müller,  anna (3)|Müller, Anna (2)|Müller, Anna");
    EXPECT_EQ(Text("SELECT COUNT(*) FROM QJ_ADR WHERE KURZNORM IS NULL AND KURZ IS NOT NULL"), "0");
    QStringList texte;
    for (const UserInteraction::Message &m : ui->messages)
        texte << m.text;
    const QString alle = texte.join(u'\n');
    for (const char *gelistet : {"QJ_ELTERN.EB1ID: Adresse 999 fehlt (1 Zeilen): Verweis geleert",
                                 "QJ_ELTERN.EB1ID: Adresse 0 fehlt (1 Zeilen): Verweis geleert",
                                 "QJ_BEILISZ.ZAHLER_ID: Adresse 998 fehlt (1 Zeilen): als \"Gelöschte Adresse 998\" angelegt",
                                 "Adressart Z, Nr. 71: \" müller,  anna\" heißt nun \"müller,  anna (3)\""})
        EXPECT_TRUE(alle.contains(QString::fromUtf8(gelistet))) << gelistet << "\n" << alle.toStdString();
}

// Older data with one short name in two spellings of each case (plain INSERTs): the first as
// the address service stores it (id 2000 + 2n), the other (id 2001 + 2n).
class KurznamenUpgrade : public StartupTest {
protected:
    // The inserts; with Schluessel the rows have the keys an earlier release wrote: the name in
    // capitals with the character it did not know kept; none where it already took both for
    // one name (they could not both have a key) or failed on a letter outside the Basic
    // Multilingual Plane.
    static QStringList ZweiSchreibweisen(bool Schluessel)
    {
        const auto alterSchluessel = [](const QString &Kurz) {
            const bool ohne = Kurz.contains(QRegularExpression(QStringLiteral("[\\t\\n\\r\\x{A0}\\x{200B}\\x{AD}]|^ | $|  ")))
                           || std::any_of(Kurz.begin(), Kurz.end(), [](QChar c) { return c.isSurrogate(); });
            return ohne ? QStringLiteral("NULL") : QStringLiteral("'Z:%1'").arg(Kurz.toUpper());
        };
        const auto zeile = [&](qsizetype ID, const QString &Kurz) {
            return Schluessel ? QStringLiteral("INSERT INTO QJ_ADR (ID, ART, KURZ, KURZNORM) VALUES (%1, 'Z', '%2', %3)")
                                    .arg(QString::number(ID), Kurz, alterSchluessel(Kurz))
                              : QStringLiteral("INSERT INTO QJ_ADR (ID, ART, KURZ) VALUES (%1, 'Z', '%2')").arg(ID).arg(Kurz);
        };
        QStringList sql;
        const QList<TKurzFall> faelle = KurzFaelle();
        for (qsizetype n = 0; n < faelle.size(); ++n)
            sql << zeile(2000 + 2 * n, faelle[n].Gespeichert) << zeile(2001 + 2 * n, faelle[n].Anders);
        return sql;
    }

    // After the upgrade every address has its key in today's form and the second spelling of
    // each name is renamed. The protocol lists it; its file keeps letters of every plane.
    void ZweiteSchreibweiseUmbenannt()
    {
        QString protokoll, datei;
        for (const UserInteraction::Message &m : ui->messages) {
            QFile f(m.caption);
            if (m.text.contains(QStringLiteral("heißt nun")) && f.open(QIODevice::ReadOnly)) {
                protokoll += m.text;
                datei += TextFile::decode(f.readAll()).lines.join(u'\n');
            }
        }
        const QList<TKurzFall> faelle = KurzFaelle();
        for (qsizetype n = 0; n < faelle.size(); ++n) {
            const TKurzFall &fall = faelle[n];
            SCOPED_TRACE(fall.Anders.toStdString());
            const qsizetype erste = 2000 + 2 * n, zweite = erste + 1;
            EXPECT_EQ(Text(QStringLiteral("SELECT KURZ || '|' || KURZNORM FROM QJ_ADR WHERE ID=%1").arg(erste)),
                      fall.Gespeichert + QStringLiteral("|Z:") + fall.Schluessel);
            EXPECT_EQ(Text(QStringLiteral("SELECT KURZNORM FROM QJ_ADR WHERE ID=%1").arg(zweite)),
                      QStringLiteral("Z:") + fall.Schluessel + QStringLiteral(" (2)"));
            const QString zeile =
                QStringLiteral("Adressart Z, Nr. %1: \"%2\" heißt nun \"").arg(zweite).arg(fall.Anders);
            EXPECT_TRUE(protokoll.contains(zeile)) << protokoll.toStdString();
            if (std::any_of(fall.Anders.begin(), fall.Anders.end(), [](QChar c) { return c.isSurrogate(); })) {
                EXPECT_TRUE(datei.contains(zeile)) << datei.toStdString();
            }
        }
    }
};

// A database of build 2537 whose keys an earlier form of the name computed, or none.
TEST_F(KurznamenUpgrade, EveryAddressGetsItsKeyInTodaysForm)
{
    InstallDatabase(2537);
    Prepare(QStringList{"UPDATE JQN$UPDATE SET SQL='alt'", "ALTER TRIGGER QJ_ADR_BIU INACTIVE"}
            + ZweiSchreibweisen(true));
    ASSERT_TRUE(Datenbank().OpenMandant(3));
    ZweiteSchreibweiseUmbenannt();
}

// A database of build 2536, before the key: names outside the Basic Multilingual Plane do not
// stop its upgrade.
TEST_F(KurznamenUpgrade, NamesOfEveryPlaneDoNotStopTheUpgradeBeforeTheKey)
{
    InstallDatabase(2536);
    Prepare(QStringList{"UPDATE JQN$UPDATE SET SQL='alt'", "DROP INDEX IDX_QJ_ADR_KURZNORM", "DROP TRIGGER QJ_ADR_BIU",
                        "ALTER TABLE QJ_ADR DROP KURZNORM"}
            + ZweiSchreibweisen(false));
    ASSERT_TRUE(Datenbank().OpenMandant(3));
    ZweiteSchreibweiseUmbenannt();
}

TEST_F(StartupTest, UserOfTheCommandLine)
{
    InstallDatabase(TDatenbank::ProgrammBuild);
    Prepare({"INSERT INTO QJ_ADR (ID, ART, KURZ) VALUES (77, 'B', 'Tester')",
             "INSERT INTO QJ_ADR (ID, ART, KURZ) VALUES (78, 'E', 'Eltern')"});
    ASSERT_TRUE(Start({"/BEARB_ID=77"}).OpenMandant(3));
    EXPECT_EQ(Datenbank().BearbeiterID(), 77);
    EXPECT_TRUE(ui->messages.isEmpty()) << "no dialog";

    // Not a user: the default user stays current.
    ASSERT_TRUE(Start({}).OpenMandant(3));
    const int standard = Datenbank().BearbeiterID();
    ASSERT_TRUE(Start({"/BEARB_ID=78"}).OpenMandant(3));
    EXPECT_EQ(Datenbank().BearbeiterID(), standard);

    EXPECT_THROW(Start({"/BEARB_ID=7x"}).OpenMandant(3), EAbort);
    ASSERT_FALSE(ui->messages.isEmpty());
    EXPECT_EQ(ui->messages.last().text, "Falscher Startparameter \r/BEARB_ID=7x");
}

TEST_F(StartupTest, GeneratorsBehindTheirTablesAreRepairedAfterAnUpgrade)
{
    InstallDatabase(2535);
    const QStringList lagging = {"QJ_ROLLE", "QJ_RICHVIEW", "QJ_IMPFUNG", "QJ_KRANKHEIT",
                                 "QJ_CALCT", "QJ_KUBKST", "QJ_BLOG", "QJ_TAGEBUCH", "QJ_INVENTAR", "QJ_KITA"};
    QStringList statements;
    for (const QString &table : lagging) {
        statements << QStringLiteral("INSERT INTO %1 (ID) VALUES (500)").arg(table)
                   << QStringLiteral("SET GENERATOR %1 TO 10").arg(table);
    }
    Prepare(statements);
    ASSERT_TRUE(Datenbank().OpenMandant(3));

    for (const QString &table : lagging)
        EXPECT_EQ(Datenbank().GenID(table), 501) << table.toStdString();
    const auto box = std::find_if(ui->messages.begin(), ui->messages.end(), [](const UserInteraction::Message &m) {
        return m.text.startsWith("Folgende Generatoren wurden repariert:\r");
    });
    ASSERT_NE(box, ui->messages.end());
    // In the order of the definition, QJ_KITA repaired but not named; past 80 characters
    // every name goes on a line of its own.
    EXPECT_EQ(box->text, "Folgende Generatoren wurden repariert:\r"
                         "QJ_CALCT, QJ_IMPFUNG, QJ_KRANKHEIT, QJ_RICHVIEW, QJ_BLOG, QJ_INVENTAR, QJ_TAGEBUCH,\r"
                         "QJ_KUBKST,\rQJ_ROLLE");
}

// The settings' switch for sample data is on for every yes-text the settings know.
TEST_F(StartupTest, SampleDataSwitchOfTheSettings)
{
    InstallDatabase(TDatenbank::ProgrammBuild);
    ASSERT_TRUE(Datenbank().OpenMandant(3));
    EXPECT_FALSE(Datenbank().DemodatenErlaubt()) << "no parameter";
    const struct {
        const char *stored;
        bool allowed;
    } cases[] = {{"YES", true}, {"1", true}, {"Wahr", true}, {"J", true}, {"Nein", false}, {"", false}};
    for (const auto &c : cases) {
        Datenbank().WriteParDirect(QStringLiteral("DEMODATENENABLED"), QString::fromLatin1(c.stored));
        Datenbank().SetDemodatenFlag();
        EXPECT_EQ(Datenbank().DemodatenErlaubt(), c.allowed) << c.stored;
    }
}

// The initialisation of an upgrade fails half-way: none of its rows may remain in the start-up
// transaction, where the next logbook row (committed at once) would store them.
TEST_F(StartupTest, AFailedInitialisationOfAnUpgradeLeavesNoRowsBehind)
{
    InstallDatabase(2502);
    Prepare({"CREATE EXCEPTION E_INIT_TEST 'Blog gesperrt'",
             "CREATE TRIGGER T_INIT_TEST FOR QJ_BLOGK BEFORE INSERT AS BEGIN EXCEPTION E_INIT_TEST; END"});
    EXPECT_ANY_THROW(Datenbank().OpenMandant(3));

    Datenbank().Logbuch(Datenbank().qu, 1, TDateTime(), QStringLiteral("nach dem Fehler"));
    FbConnection other(TestDatabase::embeddedParams(root.filePath("prog/Orgadesk.fdb")));
    other.attach();
    FbTransaction transaction(other);
    FbQuery query(transaction);
    query.setSql(QStringLiteral("SELECT COUNT(*) FROM QJ_UNIVERS"));
    query.execute();
    EXPECT_EQ(query.field(0).asInt(), 0);
    query.setSql(QStringLiteral("SELECT WERT FROM QJ_PAR WHERE NAME='PROJEKTBUILD'"));
    query.execute();
    EXPECT_EQ(query.field(0).asText(), "2502");
}

TEST_F(StartupTest, AFailedCorrectionKeepsTheStoredBuildAndIsShownOnce)
{
    InstallDatabase(2502);
    TdmKorrektur::AfterCorrection = [](int Threshold) {
        if (Threshold == 2503)
            throw Exception(QStringLiteral("Korrektur 2503 gescheitert"));
    };
    EXPECT_ANY_THROW(Datenbank().OpenMandant(3));
    TdmKorrektur::AfterCorrection = nullptr;

    EXPECT_EQ(Text("SELECT WERT FROM QJ_PAR WHERE NAME='PROJEKTBUILD'"), "2502") << "the chain runs again next time";
    EXPECT_EQ(Text("SELECT COUNT(*) FROM QJ_PAR WHERE NAME='KORREKTUR_2503'"), "0");
    const auto shown = std::count_if(ui->messages.begin(), ui->messages.end(), [](const UserInteraction::Message &m) {
        return m.text.contains("Korrektur 2503 gescheitert");
    });
    EXPECT_EQ(shown, 1);
}

// Records the thresholds of the corrections that run, for the scope.
class RecordedCorrections {
public:
    RecordedCorrections()
    {
        TdmKorrektur::AfterCorrection = [this](int Threshold) { thresholds.push_back(Threshold); };
    }
    ~RecordedCorrections() { TdmKorrektur::AfterCorrection = nullptr; }
    std::vector<int> thresholds;
};

const QString WaitingText = QStringLiteral("Korrekturen, die erst eine spätere Programmversion ausführen kann: ");

// This program lacks the template import: the upgrade of a database of build 2100 leaves the
// template corrections unmarked and says so. A later program that has the import runs them,
// each once, when it meets the database at 2538.
TEST_F(StartupTest, CorrectionsThatWaitForARoutineRunOnceAProgramHasIt)
{
    InstallDatabase(2100);
    {
        RecordedCorrections first;
        ASSERT_TRUE(Datenbank().OpenMandant(3));
        EXPECT_EQ(first.thresholds, (std::vector<int>{2164, 2188, 2225, 2243, 2330, 2358, 2394, 2503, 2537, 2538}));
    }
    const auto waiting = std::find_if(ui->messages.begin(), ui->messages.end(), [](const UserInteraction::Message &m) {
        return m.text.startsWith(WaitingText);
    });
    ASSERT_NE(waiting, ui->messages.end());
    EXPECT_EQ(waiting->text, WaitingText + "2109, 2116, 2121, 2147, 2388, 2420, 2422, 2424, 2471, 2475");
    EXPECT_EQ(Text("SELECT WERT FROM QJ_PAR WHERE NAME='PROJEKTBUILD'"), "2538");
    EXPECT_EQ(Text("SELECT COUNT(*) FROM QJ_PAR WHERE NAME='KORREKTUR_2109'"), "0");
    EXPECT_EQ(Text("SELECT COUNT(*) FROM QJ_PAR WHERE NAME='KORREKTUR_2164'"), "1");

    ScopedKorrekturRoutinen routines;
    RecordedCorrections later;
    ui->messages.clear();
    ASSERT_TRUE(dmKorrektur().RunBuildCorrections(2538, TLand::Standard));
    EXPECT_EQ(later.thresholds, (std::vector<int>{2109, 2116, 2121, 2147, 2388, 2420, 2422, 2424, 2471, 2475}));
    EXPECT_TRUE(routines.calls.contains("Ordner KinderWochenListen"));
    EXPECT_EQ(Text("SELECT COUNT(*) FROM QJ_PAR WHERE NAME='KORREKTUR_2109'"), "1");
    EXPECT_TRUE(ui->messages.isEmpty());

    later.thresholds.clear();
    ASSERT_TRUE(dmKorrektur().RunBuildCorrections(2538, TLand::Standard));
    EXPECT_TRUE(later.thresholds.empty());
}

// A new database gets the shipped print templates of the template folder named by the
// switch, whose name keeps its letter case.
TEST_F(StartupTest, ANewDatabaseImportsTheShippedTemplates)
{
    const QString tree = root.filePath("Vorlagen/Druckvorlagen/");
    QDir().mkpath(tree + "AdressBlatt");
    QFile(tree + "rd_manu.dat").open(QIODevice::WriteOnly);
    QFile vor(tree + "AdressBlatt/Adressblatt.vor");
    ASSERT_TRUE(vor.open(QIODevice::WriteOnly));
    vor.write("Adressblatt.txt\r\n");
    vor.close();
    Start({QStringLiteral("/Reportpfad=") + tree});
    ASSERT_TRUE(Datenbank().OpenMandant(3));
    EXPECT_EQ(Text("SELECT ART || FREIGEGEBEN || READONLY FROM QJ_DRUCKV WHERE PFAD='ADRESSBLATT' AND "
                   "DATEINAME='ADRESSBLATT.VOR'"),
              "VJJ");
}

TEST_F(StartupTest, ANewDatabaseNeedsNoCorrection)
{
    ASSERT_TRUE(Datenbank().OpenMandant(3));
    EXPECT_EQ(Text("SELECT COUNT(*) FROM QJ_PAR WHERE NAME STARTING WITH 'KORREKTUR_'").toUInt(),
              TdmKorrektur::Corrections().size());
    EXPECT_EQ(Text("SELECT WERT FROM QJ_PAR WHERE NAME='KORREKTURMARKEN_AB'"), "2538");

    ScopedKorrekturRoutinen routines;
    RecordedCorrections later;
    ASSERT_TRUE(dmKorrektur().RunBuildCorrections(2538, TLand::Standard));
    EXPECT_TRUE(later.thresholds.empty());
    EXPECT_TRUE(routines.calls.isEmpty());
    EXPECT_FALSE(std::any_of(ui->messages.begin(), ui->messages.end(), [](const UserInteraction::Message &m) {
        return m.text.startsWith(WaitingText);
    }));
}

}  // namespace
