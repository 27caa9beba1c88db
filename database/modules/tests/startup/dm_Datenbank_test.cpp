#include "dm_Datenbank.h"
#include "BundeslandAbfrage.h"
#include "dm_Korrektur.h"

#include "DatenbankKennung.h"
#include "DefinitionDatabase.h"
#include "ProgramExit.h"
#include "ScopedEnvironment.h"
#include "ScopedHeadless.h"
#include "ScopedProgramExit.h"
#include "SmallDisk.h"
#include "TestDatabase.h"
#include "TextFile.h"
#include "support/KurznamenFaelle.h"
#include "support/ScopedKorrekturRoutinen.h"
#include "support/StartupTest.h"
#include "vz7_fib.h"
#include "vz7_str_params.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <optional>
#include <utility>

#include <gtest/gtest.h>

namespace {

const QString CreatedCount = QStringLiteral("SELECT COUNT(*) FROM QJ_LOGBUCH WHERE KATEGORIE=1 AND MELDUNG='Datenbank erzeugt.'");

TEST_F(StartupTest, FirstStartCreatesTheDatabaseAndTheNextFindsNothingToDo)
{
    ASSERT_TRUE(Datenbank().OpenMandant(3));
    EXPECT_TRUE(QFile::exists(root.filePath("prog/Orgadesk.fdb")));
    EXPECT_TRUE(QFile::exists(root.filePath("prog/Orgadesk.IBConf")));
    EXPECT_EQ(Text(CreatedCount), "1");
    EXPECT_EQ(Text("SELECT WERT FROM QJ_PAR WHERE NAME='PROJEKTBUILD'"), "2539");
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
    EXPECT_TRUE(shown("Keine neue Programmversion 2539"));
}

// Every database gets an id of its own once, a new one at its install, an older one by its
// upgrade; a later start or upgrade keeps it.
TEST_F(StartupTest, EveryDatabaseGetsItsIdOnceAndKeepsIt)
{
    const QString kennung = QStringLiteral("SELECT WERT FROM QJ_PAR WHERE NAME='DATENBANKKENNUNG'");
    QStringList kennungen;
    for (const std::optional<int> build : {std::optional<int>(), std::optional<int>(2537)}) {
        SCOPED_TRACE(build.value_or(0));
        if (build)
            InstallDatabase(build);
        else
            database = root.filePath("prog/Orgadesk.fdb");  // made by the first start
        ASSERT_TRUE(Datenbank().OpenMandant(3));
        const QString erste = Text(kennung);
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9a-f]{32}$")).match(erste).hasMatch()) << erste.toStdString();
        kennungen << erste;

        ASSERT_TRUE(Start({}).OpenMandant(3));
        EXPECT_EQ(Text(kennung), erste);
        Start({});
        Prepare({QStringLiteral("UPDATE QJ_PAR SET WERT='2537' WHERE NAME='PROJEKTBUILD'")});
        ASSERT_TRUE(Datenbank().OpenMandant(3));
        EXPECT_EQ(Text(QStringLiteral("SELECT COUNT(*) FROM QJ_LOGBUCH WHERE KATEGORIE=2")), "2")
            << "upgraded again";
        EXPECT_EQ(Text(kennung), erste);
    }
    EXPECT_NE(kennungen.value(0), kennungen.value(1));
}

TEST_F(StartupTest, ADatabaseOfANewerBuildIsRefused)
{
    InstallDatabase(2540);
    EXPECT_FALSE(Datenbank().OpenMandant(3));
    ASSERT_FALSE(ui->messages.isEmpty());
    EXPECT_EQ(ui->messages.last().text,
              "Die Datenbank wurde bereits mit einer neueren Programmversion (2540) benutzt\r"
              "und darf deshalb mit diesem Programm (2539) nicht benutzt werden.");
    EXPECT_EQ(Text("SELECT WERT FROM QJ_PAR WHERE NAME='PROJEKTBUILD'"), "2540");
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
    const QString alle = Gemeldet();
    for (const char *gelistet : {"QJ_ELTERN (ID 1).EB1ID: Adresse 999 fehlt, Verweis geleert",
                                 "QJ_ELTERN (ID 2).EB1ID: 0 (niemand), Verweis geleert",
                                 "Adresse 998 fehlt: als \"Gelöschte Adresse 998\" (Adressart S) angelegt",
                                 "QJ_BEILISZ (BEILIS_ID 1).ZAHLER_ID: Adresse 998 fehlt, verweist nun auf \"Gelöschte Adresse 998\"",
                                 "Adressart Z, Nr. 71: \" müller,  anna\" heißt nun \"müller,  anna (3)\""})
        EXPECT_TRUE(alle.contains(QString::fromUtf8(gelistet))) << gelistet << "\n" << alle.toStdString();
}

// A database of an earlier program, from the oldest build on: its keys on addresses take the
// definition's rules (a payer's fee notice keeps its address, a facility's leader is emptied
// with hers), and the runs of one facility keep the facility apart from the submitter, which
// the engine then keeps: a facility id that is also an address's names no address, one that is
// not is neither emptied nor stood in for. A debit or transfer run keeps its submitter, also one
// with the number of the run's facility. Every run moved is listed.
TEST_F(StartupTest, UpgradeGivesTheAddressKeysTheirRulesAndKeepsTheFacilityOfARun)
{
    for (const int build : {1, 2536}) {
        SCOPED_TRACE(build);
        Start({});
        ui->messages.clear();
        QFile::remove(root.filePath("prog/Orgadesk.fdb"));
        InstallDatabase(build);
        Prepare({"UPDATE JQN$UPDATE SET SQL='alt'",
                 "ALTER TABLE QJ_XBESCHEID DROP CONSTRAINT FK_QJ_XBESCHEID_ZAHLER",
                 "ALTER TABLE QJ_XBESCHEID ADD CONSTRAINT FK_QJ_XBESCHEID_ZAHLER FOREIGN KEY (ZAHLER_ID) "
                 "REFERENCES QJ_ADR (ID) ON DELETE CASCADE",
                 "ALTER TABLE QJ_KITA DROP CONSTRAINT FK_QJ_KITA_LEITERIN",
                 "ALTER TABLE QJ_KITA ADD CONSTRAINT FK_QJ_KITA_LEITERIN FOREIGN KEY (MIT_LEITERIN) REFERENCES QJ_ADR (ID)",
                 "ALTER TABLE QJ_DTA DROP CONSTRAINT FK_QJ_DTA_EINREICHER", "ALTER TABLE QJ_DTA DROP EINREICHER_KITA",
                 "INSERT INTO QJ_ADR (ID, ART, KURZ) VALUES (1, 'T', 'Träger')",
                 "INSERT INTO QJ_ADR (ID, ART, KURZ) VALUES (2, 'Z', 'Zahlerin')",
                 "INSERT INTO QJ_ADR (ID, ART, KURZ) VALUES (7, 'T', 'Förderverein Mond')",
                 "SET GENERATOR QJ_ADR TO 50", "INSERT INTO QJ_KITA (ID, KURZ) VALUES (1, 'Sonne')",
                 "INSERT INTO QJ_KITA (ID, KURZ) VALUES (7, 'Mond')",
                 // A SEPA run of the carrier, a run of facility 1 (also an address's id), an
                 // AllForOne run of facility 5 (a debit run with its finance system), and an
                 // MPS run of every facility; a transfer and a debit run of facilities 7 and 1
                 // whose submitters have the facility's number, and a SEPA run of the payer for
                 // facility 1.
                 "INSERT INTO QJ_DTA (ID, DTAART, EINREICHER_ID) VALUES (10, 'L', 2)",
                 "INSERT INTO QJ_DTA (ID, EINREICHER_ID, BEZ) VALUES (11, 1, 'A4O 1')",
                 "INSERT INTO QJ_DTA (ID, DTAART, EINREICHER_ID, FINANZWESEN) VALUES (12, 'L', 5, 'A4O')",
                 "INSERT INTO QJ_DTA (ID, EINREICHER_ID, FINANZWESEN) VALUES (13, 0, 'MPS-BTSN')",
                 "INSERT INTO QJ_DTA (ID, DTAART, EINREICHER_ID, NURFUERKITA) VALUES (14, 'U', 7, 7)",
                 "INSERT INTO QJ_DTA (ID, DTAART, EINREICHER_ID, NURFUERKITA) VALUES (15, 'L', 1, 1)",
                 "INSERT INTO QJ_DTA (ID, DTAART, EINREICHER_ID, NURFUERKITA) VALUES (16, 'L', 2, 1)"});
        // A key of the same rule stays as it is (a key made anew gets an index of another name).
        const QString index = QStringLiteral("SELECT RDB$INDEX_NAME FROM RDB$RELATION_CONSTRAINTS "
                                             "WHERE RDB$CONSTRAINT_NAME='FK_QJ_ELTERN_ZAHLER'");
        QString vorher;
        {
            FbConnection connection(TestDatabase::embeddedParams(root.filePath("prog/Orgadesk.fdb")));
            connection.attach();
            FbTransaction lesen(connection);
            FbQuery query(lesen);
            query.setSql(index);
            query.execute();
            vorher = query.field(0).asText();
        }
        ASSERT_TRUE(Datenbank().OpenMandant(3));
        EXPECT_EQ(Text(index), vorher);

        EXPECT_EQ(Text("SELECT LIST(R, '|') FROM (SELECT TRIM(RDB$CONSTRAINT_NAME) || ' ' || TRIM(RDB$DELETE_RULE) R "
                       "FROM RDB$REF_CONSTRAINTS WHERE RDB$CONSTRAINT_NAME IN ('FK_QJ_XBESCHEID_ZAHLER', "
                       "'FK_QJ_KITA_LEITERIN', 'FK_QJ_DTA_EINREICHER') ORDER BY 1)"),
                  "FK_QJ_DTA_EINREICHER NO ACTION|FK_QJ_KITA_LEITERIN SET NULL|FK_QJ_XBESCHEID_ZAHLER NO ACTION");
        EXPECT_EQ(Text("SELECT LIST(R, '|') FROM (SELECT ID || ':' || COALESCE(EINREICHER_ID, '-') || ':' || "
                       "COALESCE(EINREICHER_KITA, '-') R FROM QJ_DTA ORDER BY ID)"),
                  "10:2:-|11:-:1|12:-:5|13:-:0|14:7:-|15:1:-|16:2:-");
        EXPECT_EQ(Text("SELECT COUNT(*) FROM QJ_ADR WHERE ID IN (0, 5)"), "0") << "no stand-in for a facility";
        QStringList gelistet;
        QRegularExpressionMatchIterator lauf = QRegularExpression(QStringLiteral("QJ_DTA \\(ID (\\d+)\\)")).globalMatch(Gemeldet());
        while (lauf.hasNext())
            gelistet << lauf.next().captured(1);
        EXPECT_EQ(gelistet.join(u','), "11,12,13");
        EXPECT_TRUE(Gemeldet().contains(QString::fromUtf8(
            "QJ_DTA (ID 11) \"A4O 1\": Einrichtung 1 stand als Einreicher (EINREICHER_ID), nun in EINREICHER_KITA")))
            << Gemeldet().toStdString();
        EXPECT_TRUE(Gemeldet().contains(QString::fromUtf8("QJ_DTA (ID 13) \"\": 0 (alle Einrichtungen) stand als Einreicher")));
        EXPECT_TRUE(QFile::exists(Documents("Quendel_Korrektur_Einreicher.txt")));
    }
}

// The structure of an older program: another stored script, without the keys that guard
// addresses (among them the short-name key with its column and trigger).
QStringList OlderStructure(const QStringList &ForeignKeys)
{
    QStringList statements{QStringLiteral("UPDATE JQN$UPDATE SET SQL='alt'")};
    for (const QString &key : ForeignKeys)
        statements << QStringLiteral("ALTER TABLE %1 DROP CONSTRAINT %2").arg(key.section(u'/', 0, 0), key.section(u'/', 1));
    return statements << QStringLiteral("DROP INDEX IDX_QJ_ADR_KURZNORM") << QStringLiteral("DROP TRIGGER QJ_ADR_BIU")
                      << QStringLiteral("ALTER TABLE QJ_ADR DROP KURZNORM");
}

const QString AddressKeyCount = QStringLiteral(
    "SELECT (SELECT COUNT(*) FROM RDB$RELATION_CONSTRAINTS WHERE RDB$CONSTRAINT_NAME IN "
    "('FK_QJ_ELTERN_EB1', 'FK_QJ_KIND_BV_KOMMUNE', 'FK_QJ_KITA_BV_KOMMUNE')) "
    "+ (SELECT COUNT(*) FROM RDB$INDICES WHERE RDB$INDEX_NAME='IDX_QJ_ADR_KURZNORM') FROM RDB$DATABASE");

// An older database whose address columns the corrections still write: the structure of an
// older program; municipalities as ids of code list 46 (one also an address's id, one of no
// address); one short name twice in a kind; references to nobody (0) and to a missing address.
QStringList OlderAddressData()
{
    return OlderStructure({"QJ_ELTERN/FK_QJ_ELTERN_EB1", "QJ_KIND/FK_QJ_KIND_BV_KOMMUNE", "QJ_KITA/FK_QJ_KITA_BV_KOMMUNE"})
         + QStringList{"INSERT INTO QJ_ADR (ID, ART, KURZ) VALUES (70, 'Z', 'Müller, Anna')",
                       "INSERT INTO QJ_ADR (ID, ART, KURZ) VALUES (71, 'Z', ' müller,  anna')",
                       "INSERT INTO QJ_ADR (ID, ART, KURZ) VALUES (990002, 'L', 'Lieferant')",
                       "INSERT INTO QJ_UNIVERS (ID, TITEL_ID, KURZ, BEZ) VALUES (990002, 46, 'K1', 'Nordstadt')",
                       "INSERT INTO QJ_UNIVERS (ID, TITEL_ID, KURZ, BEZ) VALUES (990001, 46, 'K2', 'Südstadt')",
                       "INSERT INTO QJ_ELTERN (ID, KURZ, EB1ID) VALUES (1, 'Familie', 0)",
                       "INSERT INTO QJ_ELTERN (ID, KURZ, EB1ID) VALUES (2, 'Familie 2', 999)",
                       "INSERT INTO QJ_KIND (ID, KURZ, ELT_ID, BV_KOMMUNE) VALUES (1, 'Kind 1', 1, 990002)",
                       "INSERT INTO QJ_KIND (ID, KURZ, ELT_ID, BV_KOMMUNE) VALUES (2, 'Kind 2', 1, 990001)",
                       "INSERT INTO QJ_KITA (ID, KURZ, BV_KOMMUNE) VALUES (1, 'Kita', 990001)"};
}

// What builds from Build on added: their columns, and at 2503 the rule "on delete set null" of
// the key of an accident report's editor (before, the key had no rule on delete). A database of
// an earlier build lacks them.
QStringList ColumnsOfLaterBuildsDropped(int Build = 1024)
{
    const struct {
        int build;
        const char *column;
    } columns[] = {{1024, "QJ_KINDHIS.HPZ_ZUBRINGER"}, {1401, "QJ_BEITRAG.MB_WSTUNDEN"}, {1432, "QJ_KIND.EB1BERECHTIGT"},
                   {1794, "QJ_TERMIN.ICS_UID_LONG"},   {1967, "QJ_TERMIN.ERLEDIGT"},    {1975, "QJ_ADR_U.UNTERLAGENART"},
                   {1989, "QJ_BEITRAG.MB_IGNORE"},     {2358, "QJ_SQL.ENABLED"},        {2394, "QJ_KALSTA.ENABLED"}};
    QStringList statements;
    for (const auto &c : columns)
        if (c.build >= Build)
            statements << QStringLiteral("ALTER TABLE %1 DROP %2").arg(QString::fromLatin1(c.column).section(u'.', 0, 0),
                                                                      QString::fromLatin1(c.column).section(u'.', 1));
    return statements << QStringLiteral("ALTER TABLE QJ_UNFALL DROP CONSTRAINT FK_QJ_UNFALL_BEARBEITER")
                      << QStringLiteral("ALTER TABLE QJ_UNFALL ADD CONSTRAINT FK_QJ_UNFALL_BEARBEITER "
                                        "FOREIGN KEY (BEARBEITER_ID) REFERENCES QJ_ADR (ID)");
}

// A database as build 2536 left it, without its build: the structure of that build (no
// short-name key, keys on addresses missing), no done marks, a contact of kind "S", a
// reference to a missing address; a facility, a child and a fee place.
QStringList Data2536()
{
    return OlderStructure({"QJ_ELTERN/FK_QJ_ELTERN_EB1"})
         + QStringList{"INSERT INTO QJ_ADR (ID, ART, KURZ) VALUES (70, 'S', 'Kontakt')",
                       "INSERT INTO QJ_KITA (ID, KURZ) VALUES (1, 'Kita')",
                       "INSERT INTO QJ_ELTERN (ID, KURZ, EB1ID) VALUES (1, 'Familie', 999)",
                       "INSERT INTO QJ_KIND (ID, KURZ, ELT_ID, KITA_ID) VALUES (1, 'Kind 1', 1, 1)",
                       "INSERT INTO QJ_BEIORT (ID, OHNEBEITRAG) VALUES (1, 'J')"};
}

// A database of any older build, or of an unknown one, opens: the corrections that still write
// address columns run before the keys of those columns. Before 927 the municipalities of
// children and facilities are ids of code list 46 (one of them also an address's id) that
// become addresses, also in a database that does not name its build; a name held twice in a
// kind is renamed before the short-name key comes; 0 and ids of missing addresses are emptied
// and listed.
TEST_F(StartupTest, ADatabaseOfAnyBuildGetsItsAddressKeysAfterItsCorrections)
{
    const struct {
        std::optional<int> build;
        bool municipalitiesConverted;
    } cases[] = {{1, true}, {926, true}, {2536, false}, {std::nullopt, true}};
    for (const auto &c : cases) {
        const std::string name = c.build ? std::to_string(*c.build) : std::string("ohne Build");
        InstallDatabase(c.build);
        QFile::remove(Documents("Quendel_Korrektur_Adressverweise.txt"));
        ui->messages.clear();
        Prepare(OlderAddressData() + (c.build ? QStringList() : ColumnsOfLaterBuildsDropped()));
        ASSERT_TRUE(Start({}).OpenMandant(3)) << name;

        const QString kommune = QStringLiteral("SELECT COALESCE(A.ART || ' ' || A.KURZ, CAST(T.BV_KOMMUNE AS VARCHAR(12)), '-') FROM %1 T "
                                               "LEFT JOIN QJ_ADR A ON A.ID=T.BV_KOMMUNE WHERE T.ID=%2");
        if (c.municipalitiesConverted) {
            EXPECT_EQ(Text(kommune.arg("QJ_KIND").arg(1)), "G K1 - Nordstadt") << name;
            EXPECT_EQ(Text(kommune.arg("QJ_KIND").arg(2)), "G K2 - Südstadt") << name;
            EXPECT_EQ(Text(kommune.arg("QJ_KITA").arg(1)), "G K2 - Südstadt") << name;
            EXPECT_FALSE(Gemeldet().contains("BV_KOMMUNE")) << name << "\n" << Gemeldet().toStdString();
        } else {
            EXPECT_EQ(Text(kommune.arg("QJ_KIND").arg(1)), "L Lieferant") << name;
            EXPECT_EQ(Text(kommune.arg("QJ_KIND").arg(2)), "-") << name;
            EXPECT_EQ(Text(kommune.arg("QJ_KITA").arg(1)), "-") << name;
            for (const char *gelistet : {"QJ_KIND (ID 2).BV_KOMMUNE: Adresse 990001 fehlt, Verweis geleert",
                                         "QJ_KITA (ID 1).BV_KOMMUNE: Adresse 990001 fehlt, Verweis geleert"})
                EXPECT_TRUE(Gemeldet().contains(QString::fromUtf8(gelistet))) << name << ": " << gelistet;
        }
        EXPECT_EQ(Text("SELECT COUNT(*) FROM QJ_ELTERN WHERE EB1ID IS NOT NULL"), "0") << name;
        EXPECT_EQ(Text("SELECT COUNT(*) FROM QJ_ADR WHERE ID=0"), "0") << name;
        EXPECT_EQ(Text("SELECT COUNT(DISTINCT KURZNORM) FROM QJ_ADR WHERE ID IN (70, 71)"), "2") << name;
        EXPECT_EQ(Text(AddressKeyCount), "4") << name;
        EXPECT_EQ(Text("SELECT WERT FROM QJ_PAR WHERE NAME='PROJEKTBUILD'"), QString::number(TDatenbank::ProgrammBuild))
            << name;
        for (const char *gelistet : {"QJ_ELTERN (ID 1).EB1ID: 0 (niemand), Verweis geleert",
                                     "QJ_ELTERN (ID 2).EB1ID: Adresse 999 fehlt, Verweis geleert"})
            EXPECT_TRUE(Gemeldet().contains(QString::fromUtf8(gelistet))) << name << ": " << gelistet;
        EXPECT_EQ(Start({}).ConnectAndCheck(true), iboNone) << name << ": nothing left for the next start";
    }
}

// An upgrade of a database of build 926 stopped after a correction that writes addresses (927)
// or after the short-name correction (2537), before their commit, is finished by the next start
// with the same data, keys and marks as an upgrade without a stop.
TEST_F(StartupTest, AnUpgradeStoppedInItsCorrectionsIsFinishedTheSameByTheNextStart)
{
    const QString stand = QStringLiteral(
        "SELECT (SELECT LIST(ART || ':' || KURZ || ':' || COALESCE(KURZNORM, '-'), '|') FROM "
        "(SELECT ART, KURZ, KURZNORM FROM QJ_ADR ORDER BY ART, KURZ)) || ' / ' || "
        "(SELECT LIST(T.ID || '=' || COALESCE(A.KURZ, '-'), '|') FROM (SELECT ID, BV_KOMMUNE FROM QJ_KIND ORDER BY ID) T "
        "LEFT JOIN QJ_ADR A ON A.ID=T.BV_KOMMUNE) || ' / ' || "
        "(SELECT COUNT(*) FROM QJ_ELTERN WHERE EB1ID IS NOT NULL) || ' / ' || "
        "(SELECT COUNT(*) FROM QJ_PAR WHERE NAME STARTING WITH 'KORREKTUR_') || ' / ' || "
        "(SELECT WERT FROM QJ_PAR WHERE NAME='PROJEKTBUILD') FROM RDB$DATABASE");
    QString ohneHalt;
    for (const int halt : {0, 927, 2537}) {
        InstallDatabase(926);
        Prepare(OlderAddressData());
        if (halt != 0) {
            TdmKorrektur::AfterCorrection = [halt](int Threshold) {
                if (Threshold == halt)
                    throw Exception(QStringLiteral("Halt"));
            };
            EXPECT_ANY_THROW(Start({}).OpenMandant(3)) << halt;
            TdmKorrektur::AfterCorrection = nullptr;
            // Put back from the copy, which the start closed.
            EXPECT_EQ(Read("SELECT WERT FROM QJ_PAR WHERE NAME='PROJEKTBUILD'"), "926") << halt;
        }
        ASSERT_TRUE(Start({}).OpenMandant(3)) << halt;
        EXPECT_EQ(Text(AddressKeyCount), "4") << halt;
        if (halt == 0) {
            ohneHalt = Text(stand);
            ASSERT_TRUE(ohneHalt.contains("K1 - Nordstadt")) << ohneHalt.toStdString();
        } else
            EXPECT_EQ(Text(stand), ohneHalt) << halt;
    }
}

// The columns that must hold a value, of every table: after an upgrade as in a new database.
const QString NotNullColumns = QStringLiteral(
    "SELECT LIST(C, ' ') FROM (SELECT TRIM(RDB$RELATION_NAME) || '.' || TRIM(RDB$FIELD_NAME) C FROM "
    "RDB$RELATION_FIELDS WHERE RDB$NULL_FLAG=1 AND COALESCE(RDB$SYSTEM_FLAG, 0)=0 ORDER BY 1)");

// One missing id has one outcome: a column that must name an address keeps its rows with a
// stand-in, and every other reference to that id names the stand-in too; 0 stays nobody where a
// column may be empty, and names a stand-in of its own where it must hold a value, which keeps
// its NOT NULL. Every row is listed, and the protocol is written before the repair is kept:
// when it cannot be written, nothing is repaired and the next start does it.
TEST_F(StartupTest, TheRepairOfAddressReferencesListsEveryRowBeforeItIsKept)
{
    InstallDatabase(2536);
    Prepare(OlderStructure({"QJ_ELTERN/FK_QJ_ELTERN_EB1", "QJ_BEILISZ/FK_QJ_BEILISZ_ZAHLER",
                            "QJ_BERLINPASS/FK_QJ_BERLINPASS_ERFASSTVON"})
            + QStringList{"INSERT INTO QJ_ELTERN (ID, KURZ, EB1ID) VALUES (1, 'Familie', 998)",
                          "INSERT INTO QJ_ELTERN (ID, KURZ, EB1ID) VALUES (2, 'Familie 2', 997)",
                          "INSERT INTO QJ_KIND (ID, KURZ, ELT_ID) VALUES (1, 'Kind', 1)",
                          "INSERT INTO QJ_BEILIS (ID, KIND_ID, ELT_ID, DATUM) VALUES (1, 1, 1, '2024-01-01')",
                          "INSERT INTO QJ_BEILISZ (BEILIS_ID, ZAHLER_ID, ELT_ID, KIND_ID, DATUM) "
                          "VALUES (1, 998, 1, 1, '2024-01-01')",
                          "INSERT INTO QJ_BERLINPASS (ID, KIND_ID, VON, BIS, VKP_BETRAG, ERFASSTAM, ERFASSTVON) "
                          "VALUES (1, 1, '2024-01-01', '2024-12-31', 0, '2024-01-01', 0)"});
    const QString protocol = Documents("Quendel_Korrektur_Adressverweise.txt");
    ASSERT_TRUE(QDir().mkpath(protocol)) << "a folder where the protocol belongs: it cannot be written";
    const QString notNull = Read(NotNullColumns, DefinitionDatabase::readablePath());
    EXPECT_ANY_THROW(Datenbank().OpenMandant(3));
    // Put back from the copy, which the start closed.
    EXPECT_EQ(Read("SELECT LIST(COALESCE(CAST(EB1ID AS VARCHAR(12)), '-'), ',') FROM (SELECT EB1ID FROM QJ_ELTERN ORDER BY ID)"), "998,997");
    EXPECT_EQ(Read("SELECT COUNT(*) FROM QJ_ADR WHERE ID=998"), "0");
    EXPECT_EQ(Read(NotNullColumns), notNull) << "the repair rolled back keeps every NOT NULL";

    ASSERT_TRUE(QDir().rmdir(protocol));
    ui->messages.clear();
    ASSERT_TRUE(Start({}).OpenMandant(3));
    EXPECT_EQ(Text("SELECT LIST(COALESCE(CAST(EB1ID AS VARCHAR(12)), '-'), ',') FROM (SELECT EB1ID FROM QJ_ELTERN ORDER BY ID)"), "998,-");
    EXPECT_EQ(Text("SELECT ZAHLER_ID FROM QJ_BEILISZ"), "998");
    EXPECT_EQ(Text("SELECT ART || ' ' || KURZ FROM QJ_ADR WHERE ID=998"), "S Gelöschte Adresse 998");
    EXPECT_EQ(Text("SELECT A.ART || ' ' || A.KURZ FROM QJ_BERLINPASS B JOIN QJ_ADR A ON A.ID=B.ERFASSTVON"),
              "S Gelöschte Adresse 0");
    EXPECT_EQ(Text("SELECT COUNT(*) FROM QJ_ADR WHERE ID=0"), "0");
    EXPECT_EQ(Text(NotNullColumns), notNull);
    EXPECT_EQ(Text("SELECT COUNT(*) FROM RDB$RELATION_CONSTRAINTS WHERE RDB$CONSTRAINT_NAME IN "
                   "('FK_QJ_ELTERN_EB1', 'FK_QJ_BEILISZ_ZAHLER', 'FK_QJ_BERLINPASS_ERFASSTVON')"),
              "3");
    QFile file(protocol);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString written = QString::fromLatin1(file.readAll());
    for (const char *gelistet :
         {"Adresse 998 fehlt: als \"Gelöschte Adresse 998\" (Adressart S) angelegt",
          "QJ_ELTERN (ID 1).EB1ID: Adresse 998 fehlt, verweist nun auf \"Gelöschte Adresse 998\"",
          "QJ_ELTERN (ID 2).EB1ID: Adresse 997 fehlt, Verweis geleert",
          "QJ_BEILISZ (BEILIS_ID 1).ZAHLER_ID: Adresse 998 fehlt, verweist nun auf \"Gelöschte Adresse 998\"",
          "0 (niemand): als \"Gelöschte Adresse 0\" (Adressart S, Nr. ",
          "QJ_BERLINPASS (ID 1).ERFASSTVON: 0 (niemand), verweist nun auf \"Gelöschte Adresse 0\""}) {
        EXPECT_TRUE(written.contains(QString::fromUtf8(gelistet))) << gelistet << "\n" << written.toStdString();
        EXPECT_TRUE(Gemeldet().contains(QString::fromUtf8(gelistet))) << gelistet;
    }
}

// A stand-in whose name a contact has already (blanks and case aside) is renamed as any twin:
// the first of the group by number keeps the name, the stand-in gets the first free number;
// the other contacts keep theirs.
TEST_F(StartupTest, AStandInNamedAsAContactGetsTheFirstFreeNumber)
{
    InstallDatabase(2536);
    Prepare(OlderStructure({"QJ_BEILISZ/FK_QJ_BEILISZ_ZAHLER"})
            + QStringList{"INSERT INTO QJ_ADR (ID, ART, KURZ) VALUES (60, 'S', 'Gelöschte  Adresse 998')",
                          "INSERT INTO QJ_ADR (ID, ART, KURZ) VALUES (61, 'S', 'gelöschte adresse 998 (2)')",
                          "INSERT INTO QJ_ADR (ID, ART, KURZ) VALUES (62, 'S', 'Gelöschte Adresse 9980')",
                          "INSERT INTO QJ_ELTERN (ID, KURZ) VALUES (1, 'Familie')",
                          "INSERT INTO QJ_KIND (ID, KURZ, ELT_ID) VALUES (1, 'Kind', 1)",
                          "INSERT INTO QJ_BEILIS (ID, KIND_ID, ELT_ID, DATUM) VALUES (1, 1, 1, '2024-01-01')",
                          "INSERT INTO QJ_BEILISZ (BEILIS_ID, ZAHLER_ID, ELT_ID, KIND_ID, DATUM) "
                          "VALUES (1, 998, 1, 1, '2024-01-01')"});
    ASSERT_TRUE(Datenbank().OpenMandant(3));

    EXPECT_EQ(Text("SELECT LIST(KURZ, '|') FROM (SELECT KURZ FROM QJ_ADR WHERE ID IN (60, 61, 62, 998) ORDER BY ID)"),
              "Gelöschte  Adresse 998|gelöschte adresse 998 (2)|Gelöschte Adresse 9980|Gelöschte Adresse 998 (3)");
    EXPECT_TRUE(Gemeldet().contains(QString::fromUtf8("Adressart S, Nr. 998: \"Gelöschte Adresse 998\" heißt nun "
                                                      "\"Gelöschte Adresse 998 (3)\"")))
        << Gemeldet().toStdString();
}

// A database an earlier release upgraded, whose repair emptied a column that must hold a value
// and dropped its NOT NULL: the next upgrade gives the column its NOT NULL back, its empty rows
// name the stand-in of nobody, and the protocol lists them.
TEST_F(StartupTest, AColumnThatMustHoldAValueGetsItsNotNullBack)
{
    InstallDatabase(2538);
    Prepare({"ALTER TABLE QJ_BERLINPASS ALTER ERFASSTVON DROP NOT NULL",
             "INSERT INTO QJ_ELTERN (ID, KURZ) VALUES (1, 'Familie')",
             "INSERT INTO QJ_KIND (ID, KURZ, ELT_ID) VALUES (1, 'Kind', 1)",
             "INSERT INTO QJ_BERLINPASS (ID, KIND_ID, VON, BIS, VKP_BETRAG, ERFASSTAM, ERFASSTVON) "
             "VALUES (1, 1, '2024-01-01', '2024-12-31', 0, '2024-01-01', NULL)"});
    const QString notNull = Read(NotNullColumns, DefinitionDatabase::readablePath());
    ASSERT_TRUE(Datenbank().OpenMandant(3));
    EXPECT_EQ(Text(NotNullColumns), notNull);
    EXPECT_EQ(Text("SELECT A.ART || ' ' || A.KURZ FROM QJ_BERLINPASS B JOIN QJ_ADR A ON A.ID=B.ERFASSTVON"),
              "S Gelöschte Adresse 0");
    QFile file(Documents("Quendel_Korrektur_Pflichtverweise.txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString written = QString::fromLatin1(file.readAll());
    EXPECT_TRUE(written.startsWith(QStringLiteral("Dieses Protokoll wurde gespeichert unter: "))) << written.toStdString();
    EXPECT_TRUE(written.contains(QStringLiteral("QJ_BERLINPASS (ID 1).ERFASSTVON: leer, verweist nun auf \"Gelöschte Adresse 0\"")));
}

// A database of the oldest build, and one without its build, upgraded, has the structure of a new
// database: a column that the upgrade adds has its unique key, the mail subjects widened before
// the structure change have their domain and NOT NULL again, as has every other column, key,
// check and index; every trigger and procedure is the new one's (the logbook's trigger of the
// parameters an older one), and nothing of the hold that kept the database to the upgrade is
// left: its trigger, exception and role go. The stamp of the calendar exchange is kept as in a
// new database: the first exchange writes it, a later one raises it, the logbook names neither.
TEST_F(StartupTest, AnUpgradedDatabaseHasTheStructureOfANewOne)
{
    const QStringList neu = Structure(DefinitionDatabase::readablePath()) + Objects(DefinitionDatabase::readablePath());
    for (const std::optional<int> build : {std::optional<int>(1), std::optional<int>()}) {
        SCOPED_TRACE(build ? std::to_string(*build) : std::string("ohne Build"));
        InstallDatabase(build);
        Prepare(OlderAddressData() + ColumnsOfLaterBuildsDropped()
                + QStringList{"ALTER TABLE QJ_TERMIN ADD ICS_UID VARCHAR(100)",
                              "CREATE INDEX IDX_QJ_TERMIN_ICS_UID ON QJ_TERMIN (ICS_UID)",
                              // The old UID was not unique: an appointment imported twice shares it.
                              "INSERT INTO QJ_TERMIN (ID, KURZ, ICS_UID) VALUES (7, 'Elternabend', 'uid-1@kalender')",
                              "INSERT INTO QJ_TERMIN (ID, KURZ, ICS_UID) VALUES (8, 'Elternabend', 'uid-1@kalender')",
                              "INSERT INTO QJ_TERMIN (ID, KURZ, ICS_UID) VALUES (9, 'Sommerfest', 'uid-2@kalender')",
                              "CREATE OR ALTER TRIGGER QJ_PAR_AU FOR QJ_PAR ACTIVE AFTER UPDATE POSITION 0 AS BEGIN "
                              "IF (NEW.WERT <> OLD.WERT) THEN INSERT INTO QJ_LOGBUCH (ID, KATEGORIE, ZEITPUNKT, MELDUNG, "
                              "ART_ID) VALUES (GEN_ID(QJ_LOGBUCH, 1), 12, CURRENT_TIMESTAMP, OLD.NAME, OLD.ID); END"});
        ASSERT_TRUE(Start({}).OpenMandant(3)) << Shown().toStdString();
        Start({});
        EXPECT_EQ(StructureDifference(neu, Structure(database) + Objects(database)), QString());
        const std::pair<int, const char *> uids[] = {{7, "uid-1@kalender"}, {8, "-"}, {9, "uid-2@kalender"}};
        for (const auto &[id, uid] : uids)
            EXPECT_EQ(Read(QStringLiteral("SELECT COALESCE(ICS_UID_LONG, '-') FROM QJ_TERMIN WHERE ID=%1").arg(id)),
                      QString::fromLatin1(uid))
                << id;
        FbConnection connection(TestDatabase::embeddedParams(database));
        connection.attach();
        for (const qint64 zeit : {1700000000000, 1700000000500}) {
            FbTransaction transaction(connection);
            AbgleichGesehenMerken(transaction, zeit);
            transaction.commit();
            EXPECT_EQ(AbgleichGesehen(transaction), zeit);
            transaction.commit();
        }
        EXPECT_EQ(Read("SELECT COUNT(*) FROM QJ_LOGBUCH WHERE MELDUNG STARTING WITH 'ICS_STEMPEL'"), "0");
    }
}

// Attendance of a child and of a staff member who are gone, in a database of the build before
// their correction: the rows stay as they were and the protocol of the upgrade names each by its
// day and status, beside what the structure change left out and the copy from before it; the
// user is told of it in one box.
TEST_F(StartupTest, AttendanceOfAPersonWhoIsGoneStaysAndIsNamed)
{
    InstallDatabase(1060);
    Prepare(OlderStructure({"QJ_BEILISE/FK_QJ_BEILISE_KIND"})
            + QStringList{"INSERT INTO QJ_KALSTA (ID, STATUS, ART, KURZ) VALUES (9100, 'A', 'K', 'anwesend')",
                          "INSERT INTO QJ_ELTERN (ID, KURZ) VALUES (1, 'Familie')",
                          "INSERT INTO QJ_KIND (ID, KURZ, ELT_ID) VALUES (5, 'Kind 5', 1)",
                          "INSERT INTO QJ_PLANER (ID, DATUM, STATUS_ID, PERSON_ID, ART) VALUES (9101, '2024-03-04', 9100, 99990, 'K')",
                          "INSERT INTO QJ_PLANER (ID, DATUM, STATUS_ID, PERSON_ID, ART) VALUES (9102, '2024-03-05', 9100, 99998, 'M')",
                          "INSERT INTO QJ_PLANER (ID, DATUM, STATUS_ID, PERSON_ID, ART) VALUES (9103, '2024-03-04', 9100, 5, 'K')",
                          "INSERT INTO QJ_BEILISE (ID, KIND_ID, DATUM, BETRAG) VALUES (9021, 99990, '2024-03-15', 30.00)"});
    ASSERT_TRUE(Datenbank().OpenMandant(3)) << Shown().toStdString();
    Start({});
    EXPECT_EQ(Read("SELECT LIST(ID || ' ' || PERSON_ID, ', ') FROM (SELECT ID, PERSON_ID FROM QJ_PLANER WHERE ID > 9100 ORDER BY ID)"),
              "9101 99990, 9102 99998, 9103 5");
    TextFile::Content protokoll;
    ASSERT_TRUE(TextFile::read(Documents("Quendel_Korrektur_Struktur.txt"), protokoll)) << Shown().toStdString();
    const QString kopie = root.filePath(QStringLiteral("prog/Orgadesk_Build1060_vor_Update_auf_%1.fdb").arg(TDatenbank::ProgrammBuild));
    for (const QString &zeile :
         {QStringLiteral("QJ_PLANER.PERSON_ID: 1 Zeile nennt keine Zeile von QJ_KIND (ID 9101, DATUM 04.03.2024, "
                         "STATUS_ID 9100: 99990), behalten"),
          QStringLiteral("QJ_PLANER.PERSON_ID: 1 Zeile nennt keine Zeile von QJ_ADR (ID 9102, DATUM 05.03.2024, "
                         "STATUS_ID 9100: 99998), behalten"),
          QStringLiteral("QJ_BEILISE.KIND_ID: 1 Zeile nennt keine Zeile von QJ_KIND (ID 9021, DATUM 15.03.2024, "
                         "BETRAG 30,00: 99990), Fremdschlüssel FK_QJ_BEILISE_KIND ausgelassen"),
          kopie})
        EXPECT_TRUE(protokoll.lines.contains(zeile)) << zeile.toStdString() << "\n" << protokoll.lines.join(u'\n').toStdString();
    EXPECT_TRUE(QFile::exists(kopie));
    // The structure change and the correction each added notes: one box tells of both, naming
    // the file once, after the corrections.
    QStringList boxen;
    for (const UserInteraction::Message &m : ui->messages)
        if (m.text.contains(QStringLiteral("Quendel_Korrektur_Struktur.txt")))
            boxen << m.text;
    ASSERT_EQ(boxen.size(), 1) << Shown().toStdString();
    EXPECT_EQ(boxen[0].count(QStringLiteral("Quendel_Korrektur_Struktur.txt")), 1) << boxen[0].toStdString();
    EXPECT_TRUE(boxen[0].contains(QStringLiteral("2 Datenfelder"))) << boxen[0].toStdString();
}

// Columns of an older database that the upgrade cannot simply give their definition: texts
// stored without a character set (as Windows-1252 by earlier programs, as UTF-8 by later ones),
// rows that break a NOT NULL or a unique key. Every text reads back as it was written, and
// what the upgrade converts or leaves as it is stands in its protocol.
TEST_F(StartupTest, AnUpgradeKeepsEveryTextReadableAndNamesWhatItLeavesOut)
{
    const struct {
        const char *spalte;  // of QJ_ADR
        int id;
        const char *bytes;  // as stored
        const char *text;   // read back; nullptr: the bytes stay as stored
    } cases[] = {
        {"FF_01", 70, "4DFC686C6520616D2042616368", "Mühle am Bach"},  // Windows-1252
        {"FF_01", 71, "C581C3B364C5BA", "Łódź"},                       // UTF-8 beside it
        {"BERUF", 70, "4772C3BCC39F65", "Grüße"},                      // UTF-8 alone
        {"BERUF", 71, "E282AC203520E2809320416273", "€ 5 – Abs"},
        {"FF_02", 70, "4D8D6C6C", nullptr},    // 0x8D: neither UTF-8 nor Windows-1252
        {"FF_03", 70, "4DFC686C65", nullptr},  // in a key, whose type the engine does not change
    };
    InstallDatabase(TDatenbank::ProgrammBuild);
    // Columns of character set NONE, as a database made without one has them.
    QStringList statements{"UPDATE JQN$UPDATE SET SQL='alt'",
                           "ALTER TABLE QJ_ADR DROP FF_01",
                           "ALTER TABLE QJ_ADR ADD FF_01 VARCHAR(60) CHARACTER SET NONE",
                           "ALTER TABLE QJ_ADR DROP FF_02",
                           "ALTER TABLE QJ_ADR ADD FF_02 VARCHAR(60) CHARACTER SET NONE",
                           "ALTER TABLE QJ_ADR DROP FF_03",
                           "ALTER TABLE QJ_ADR ADD FF_03 VARCHAR(60) CHARACTER SET NONE",
                           "ALTER TABLE QJ_ADR ADD CONSTRAINT UQ_QJ_ADR_FF_03 UNIQUE (FF_03)",
                           "ALTER TABLE QJ_ADR DROP BERUF",
                           "ALTER TABLE QJ_ADR ADD BERUF VARCHAR(128) CHARACTER SET NONE",
                           "INSERT INTO QJ_ADR (ID, ART, KURZ) VALUES (70, 'Z', 'Anna')",
                           "INSERT INTO QJ_ADR (ID, ART, KURZ) VALUES (71, 'Z', 'Berta')",
                           "ALTER TABLE QJ_PARHIS ALTER ART DROP NOT NULL",
                           "INSERT INTO QJ_PARHIS (ID, ART) VALUES (990001, NULL)",
                           "ALTER TABLE QJ_KITA DROP CONSTRAINT UQ_QJ_KITA_WP_KITA_ID_EXTERN",
                           "INSERT INTO QJ_KITA (ID, KURZ, WP_KITA_ID_EXTERN) VALUES (1, 'Kita 1', 'W-7')",
                           "INSERT INTO QJ_KITA (ID, KURZ, WP_KITA_ID_EXTERN) VALUES (2, 'Kita 2', 'W-7')"};
    for (const auto &c : cases)
        statements << QStringLiteral("UPDATE QJ_ADR SET %1=x'%2' WHERE ID=%3").arg(c.spalte, c.bytes).arg(c.id);
    Prepare(statements);
    ASSERT_TRUE(Datenbank().OpenMandant(3));

    for (const auto &c : cases) {
        const QString where = QStringLiteral(" FROM QJ_ADR WHERE ID=%1").arg(c.id);
        if (c.text)
            EXPECT_EQ(Read(QStringLiteral("SELECT ") + c.spalte + where), QString::fromUtf8(c.text)) << c.spalte << c.id;
        else
            EXPECT_EQ(Read(QStringLiteral("SELECT IIF(CAST(%1 AS VARCHAR(60) CHARACTER SET OCTETS)=x'%2', 'wie gespeichert', "
                                          "'verändert')").arg(c.spalte, c.bytes) + where),
                      "wie gespeichert")
                << c.spalte;
    }
    EXPECT_EQ(Read("SELECT LIST(TRIM(RDB$FIELD_NAME) || ' ' || TRIM(RDB$FIELD_SOURCE), ' ') FROM (SELECT * FROM "
                   "RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME='QJ_ADR' AND RDB$FIELD_NAME IN ('FF_01', 'BERUF') ORDER BY 1, 2)"),
              "BERUF QJ_BEZ FF_01 QJ_KURZ");
    EXPECT_EQ(Read("SELECT COUNT(*) FROM RDB$RELATION_FIELDS WHERE RDB$FIELD_NAME='QJ$TEXT'"), "0");

    QFile file(Documents("Quendel_Korrektur_Struktur.txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString written = QString::fromLatin1(file.readAll());
    for (const char *genannt : {"QJ_ADR.FF_01: 1 Text als Windows-1252 gelesen und in UNICODE_FSS umgewandelt",
                                "QJ_ADR.FF_02: Domäne QJ_KURZ ausgelassen", "QJ_ADR.FF_03: Domäne QJ_KURZ ausgelassen",
                                "QJ_PARHIS.ART: NOT NULL ausgelassen",
                                "QJ_KITA.WP_KITA_ID_EXTERN: eindeutiger Schlüssel ausgelassen, Werte mehrfach vorhanden"}) {
        EXPECT_TRUE(written.contains(QString::fromUtf8(genannt))) << genannt << "\n" << written.toStdString();
    }
    // The user reads what it means and where the whole protocol lies, not the database's words.
    const auto box = std::find_if(ui->messages.begin(), ui->messages.end(), [&](const UserInteraction::Message &m) {
        return m.text.endsWith("Das vollständige Protokoll steht in der Datei:\r" + file.fileName());
    });
    ASSERT_NE(box, ui->messages.end()) << Shown().toStdString();
    EXPECT_TRUE(box->text.contains("für 5 Datenfelder die Texte umgewandelt")) << box->text.toStdString();
    for (const char *wort : {"Domäne", "UNICODE_FSS", "NOT NULL", "QJ_"})
        EXPECT_FALSE(box->text.contains(QString::fromUtf8(wort))) << wort << "\n" << box->text.toStdString();
    EXPECT_FALSE(written.contains("QJ_ADR.BERUF")) << "a column of UTF-8 alone only changes its type";
}

// The stand-in of nobody gets an id that nothing names: not the next free one when a reference
// to a missing address (a child's doctor, emptied) or a user of the log book holds it, whether
// the repair of an older build, of the program's own, or the return of a NOT NULL makes it.
TEST_F(StartupTest, TheStandInOfNobodyTakesNoIdThatAReferenceHolds)
{
    const QStringList daten{"INSERT INTO QJ_ADR (ID, ART, KURZ) VALUES (5000, 'Z', 'Zahler')",
                            "SET GENERATOR QJ_ADR TO 4000",  // ids written past the generator
                            "INSERT INTO QJ_ELTERN (ID, KURZ) VALUES (1, 'Familie')",
                            "INSERT INTO QJ_LOGBUCH (ID, KATEGORIE, MELDUNG, BEARBEITER_ID) VALUES (900000, 3, 'alt', 5001)"};
    const QString fehlenderArzt = QStringLiteral("INSERT INTO QJ_KIND (ID, KURZ, ELT_ID, ARZT_ID) VALUES (1, 'Kind', 1, 5001)");
    const QString pass = QStringLiteral("INSERT INTO QJ_BERLINPASS (ID, KIND_ID, VON, BIS, VKP_BETRAG, ERFASSTAM, ERFASSTVON) "
                                        "VALUES (1, 1, '2024-01-01', '2024-12-31', 0, '2024-01-01', %1)");
    const QStringList ohneSchluessel =
        OlderStructure({"QJ_KIND/FK_QJ_KIND_ARZT", "QJ_BERLINPASS/FK_QJ_BERLINPASS_ERFASSTVON"}) + daten
        + QStringList{fehlenderArzt, pass.arg(0)};
    const struct {
        int Build;
        QStringList Vorher;
        const char *Protokoll;
    } faelle[] = {
        {2536, ohneSchluessel, "Quendel_Korrektur_Adressverweise.txt"},
        {TDatenbank::ProgrammBuild, ohneSchluessel, "Quendel_Korrektur_Adressverweise.txt"},
        {2538,
         QStringList{"ALTER TABLE QJ_BERLINPASS ALTER ERFASSTVON DROP NOT NULL"} + daten
             + QStringList{"INSERT INTO QJ_KIND (ID, KURZ, ELT_ID) VALUES (1, 'Kind', 1)", pass.arg(QStringLiteral("NULL"))},
         "Quendel_Korrektur_Pflichtverweise.txt"},
    };
    for (const auto &fall : faelle) {
        SCOPED_TRACE(fall.Build);
        QFile::remove(Documents(fall.Protokoll));
        InstallDatabase(fall.Build);
        Prepare(fall.Vorher);
        ASSERT_TRUE(Datenbank().OpenMandant(3));
        EXPECT_EQ(Text("SELECT A.ART || ' ' || A.KURZ FROM QJ_BERLINPASS B JOIN QJ_ADR A ON A.ID=B.ERFASSTVON"),
                  "S Gelöschte Adresse 0");
        EXPECT_EQ(Text("SELECT COUNT(*) FROM QJ_ADR WHERE ID=5001"), "0") << "the log book names nobody new";
        EXPECT_EQ(Text("SELECT COALESCE(ARZT_ID, 0) FROM QJ_KIND"), "0");
        EXPECT_EQ(Text("SELECT COUNT(*) FROM QJ_BERLINPASS B WHERE GEN_ID(QJ_ADR, 0) >= B.ERFASSTVON"), "1")
            << "a new address gets no id that a reference holds";
        QFile file(Documents(fall.Protokoll));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString geschrieben = QString::fromLatin1(file.readAll());
        EXPECT_EQ(geschrieben.contains(QStringLiteral("QJ_KIND (ID 1).ARZT_ID: Adresse 5001 fehlt, Verweis geleert")),
                  fall.Build != 2538)
            << geschrieben.toStdString();
    }
}

// A start that fails after the structure change (the protocol of the repair cannot be written)
// leaves a database of an older build without the address keys it lacked and the one whose rule
// changed: the message says that the update is not finished and what the next start does. A
// database of the program's build, whose repair precedes the structure change, keeps every key.
// The next start with a writable protocol finishes the upgrade with every key.
TEST_F(StartupTest, AStartThatFailsBeforeTheKeysAreBackSaysTheUpdateIsUnfinished)
{
    const QString foreignKeys = QStringLiteral(
        "SELECT LIST(N, ' ') FROM (SELECT TRIM(RDB$CONSTRAINT_NAME) N FROM RDB$RELATION_CONSTRAINTS "
        "WHERE RDB$CONSTRAINT_TYPE='FOREIGN KEY' ORDER BY 1)");
    const QString allKeys = Read(foreignKeys, DefinitionDatabase::readablePath());
    const QString protocol = Documents("Quendel_Korrektur_Adressverweise.txt");
    const struct {
        int build;
        bool keysKept;  // else told
    } cases[] = {{2536, false}, {TDatenbank::ProgrammBuild, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.build);
        InstallDatabase(c.build);
        Prepare({"UPDATE JQN$UPDATE SET SQL='alt'", "ALTER TABLE QJ_ELTERN DROP CONSTRAINT FK_QJ_ELTERN_EB1",
                 "ALTER TABLE QJ_XBESCHEID DROP CONSTRAINT FK_QJ_XBESCHEID_ZAHLER",
                 "ALTER TABLE QJ_XBESCHEID ADD CONSTRAINT FK_QJ_XBESCHEID_ZAHLER FOREIGN KEY (ZAHLER_ID) "
                 "REFERENCES QJ_ADR (ID) ON DELETE CASCADE",
                 "INSERT INTO QJ_ELTERN (ID, KURZ, EB1ID) VALUES (1, 'Familie', 999)"});
        const QString keysBefore = Read(foreignKeys);
        QFile::remove(protocol);
        ASSERT_TRUE(QDir().mkpath(protocol));
        ui->messages.clear();
        EXPECT_ANY_THROW(Start({}).OpenMandant(3));
        if (c.keysKept) {
            EXPECT_EQ(Read(foreignKeys), keysBefore);
        } else {
            const QString shown = Shown();
            EXPECT_TRUE(shown.contains(QStringLiteral("Das Update der Datenbank ist nicht abgeschlossen.\rGespeichert ist: "
                                                      "die Anpassung der Datenbankstruktur; die Korrekturen der Daten bis ")))
                << shown.toStdString();
            EXPECT_TRUE(shown.contains(QStringLiteral("Beim nächsten Start folgt: die Reparatur der Verweise auf fehlende "
                                                      "Adressen; die Schlüssel FK_QJ_ELTERN_EB1, FK_QJ_XBESCHEID_ZAHLER")))
                << shown.toStdString();
        }

        ASSERT_TRUE(QDir().rmdir(protocol));
        ASSERT_TRUE(Start({}).OpenMandant(3));
        EXPECT_EQ(Text(foreignKeys), allKeys);
        Start({});
    }
}

// A disk runs full during the upgrade: the database's, where the copy kept before the structure
// changes finds no room, or the documents', where the repair of the references writes its
// protocol after the corrections. The program says in German what it stored and what the next
// start does, with no engine text; the next start with room finishes the upgrade.
TEST_F(StartupTest, AFullDiskStopsTheUpgradeSayingWhatIsStoredAndWhatIsLeft)
{
    // Room for the database with its rows, its copy, and what the upgrade adds.
    const qint64 size = 2 * (QFileInfo(DefinitionDatabase::templatePath()).size() / 1024 + 8192);
    const struct {
        const char *name;
        bool databaseDisk;  // else the documents folder's
        const char *stored;
        const char *left;
    } cases[] = {
        {"Datenbank", true, "Vor der Anpassung der Datenbank an diese Programmversion",
         "konnte keine Kopie von ihr angelegt werden:\r%2\rAuf dem Datenträger ist kein Platz mehr frei\r"
         "Die Datenbank wurde nicht verändert."},
        {"Dokumente", false,
         "Auf dem Datenträger ist kein Platz mehr frei; das Update der Datenbank ist nicht abgeschlossen.\r"
         "Gespeichert ist: die Anpassung der Datenbankstruktur; die Korrekturen der Daten bis %1.",
         "Beim nächsten Start folgt: die Reparatur der Verweise auf fehlende Adressen; die Schlüssel "},
    };
    for (const auto &c : cases) {
        SmallDisk disk(c.databaseDisk ? root.filePath("voll") : Documents(QString()), QStringLiteral("%1k").arg(size));
        if (!disk.mounted())
            GTEST_SKIP() << disk.reason().toStdString();
        InstallDatabase(2536, {}, c.databaseDisk ? disk.path() : QString());
        // Rows enough that the index built again needs room of its own.
        Prepare(OlderStructure({"QJ_ELTERN/FK_QJ_ELTERN_EB1"})
                << "DROP INDEX IDX_QJ_ELTERN_KURZ"
                << "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 30000) DO BEGIN "
                   "INSERT INTO QJ_ELTERN (ID, KURZ) VALUES (:I + 10, LPAD(:I, 60, 'x')); I = I + 1; END END"
                << "INSERT INTO QJ_ELTERN (ID, KURZ, EB1ID) VALUES (1, 'Familie', 999)");
        ui->messages.clear();
        disk.fill();
        EXPECT_ANY_THROW(Start({}).OpenMandant(3)) << c.name;

        const QString shown = Shown();
        // The corrections stored are the whole chain, up to its last threshold.
        const QString stored = QString::fromUtf8(c.stored).replace(
            QStringLiteral("%1"), QString::number(TdmKorrektur::Corrections().back().Threshold));
        const QString left = QString::fromUtf8(c.left).replace(
            QStringLiteral("%2"),
            QStringLiteral("%1/Orgadesk_Build2536_vor_Update_auf_%2.fdb").arg(disk.path()).arg(TDatenbank::ProgrammBuild));
        EXPECT_TRUE(shown.contains(stored)) << c.name << "\n" << shown.toStdString();
        EXPECT_TRUE(shown.contains(left)) << c.name << "\n" << shown.toStdString();
        for (const char *falsch : {"Eine Verbindung zur Datenbank", "es wurde nichts gespeichert", "I/O error", "write"})
            EXPECT_FALSE(shown.contains(QString::fromUtf8(falsch))) << c.name << ": " << falsch << "\n" << shown.toStdString();

        ASSERT_TRUE(QFile::remove(disk.path() + "/fuellung"));
        ASSERT_TRUE(Start({}).OpenMandant(3)) << c.name;
        EXPECT_EQ(Text("SELECT COUNT(*) FROM RDB$RELATION_CONSTRAINTS WHERE RDB$CONSTRAINT_NAME='FK_QJ_ELTERN_EB1'"), "1");
        EXPECT_EQ(Text("SELECT COALESCE(CAST(EB1ID AS VARCHAR(12)), '-') FROM QJ_ELTERN WHERE ID=1"), "-");
        EXPECT_EQ(Text("SELECT WERT FROM QJ_PAR WHERE NAME='PROJEKTBUILD'"), QString::number(TDatenbank::ProgrammBuild));
        Start({});
    }
}

// Older data with one short name in two spellings of each case (plain INSERTs): the first as
// the address service stores it, or in capitals where that is the name as typed (id 2000 + 2n),
// the other as typed (id 2001 + 2n).
class KurznamenUpgrade : public StartupTest {
protected:
    static QString Erste(const TKurzFall &Fall) { return Fall.Gespeichert != Fall.Anders ? Fall.Gespeichert : Fall.Schluessel; }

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
            sql << zeile(2000 + 2 * n, Erste(faelle[n])) << zeile(2001 + 2 * n, faelle[n].Anders);
        return sql;
    }

    // After the upgrade every address has its key in today's form and the second spelling of
    // each name is renamed. The protocol the user is told of lists it; its file keeps letters of
    // every plane.
    void ZweiteSchreibweiseUmbenannt()
    {
        const QString protokoll = Gemeldet();
        const QList<TKurzFall> faelle = KurzFaelle();
        for (qsizetype n = 0; n < faelle.size(); ++n) {
            const TKurzFall &fall = faelle[n];
            SCOPED_TRACE(fall.Anders.toStdString());
            const qsizetype erste = 2000 + 2 * n, zweite = erste + 1;
            EXPECT_EQ(Text(QStringLiteral("SELECT KURZ || '|' || KURZNORM FROM QJ_ADR WHERE ID=%1").arg(erste)),
                      Erste(fall) + QStringLiteral("|Z:") + fall.Schluessel);
            EXPECT_EQ(Text(QStringLiteral("SELECT KURZNORM FROM QJ_ADR WHERE ID=%1").arg(zweite)),
                      QStringLiteral("Z:") + fall.Schluessel + QStringLiteral(" (2)"));
            // The file's lines break at a carriage return in a name, read back as a line feed.
            const QString zeile = QStringLiteral("Adressart Z, Nr. %1: \"%2\" heißt nun \"")
                                      .arg(zweite)
                                      .arg(QString(fall.Anders).replace(u'\r', u'\n'));
            EXPECT_TRUE(protokoll.contains(zeile)) << protokoll.toStdString();
        }
    }
};

// A database of build 2537 or 2538 whose keys an earlier form of the name computed, or none
// (2538: the form before every format character, filler and variation selector counted as
// nothing, so twins that differ only by those have keys of their own).
TEST_F(KurznamenUpgrade, EveryAddressGetsItsKeyInTodaysForm)
{
    for (const int build : {2537, 2538}) {
        SCOPED_TRACE(build);
        ui->messages.clear();
        InstallDatabase(build);
        Prepare(QStringList{"UPDATE JQN$UPDATE SET SQL='alt'", "ALTER TRIGGER QJ_ADR_BIU INACTIVE"}
                + ZweiSchreibweisen(true));
        ASSERT_TRUE(Datenbank().OpenMandant(3));
        ZweiteSchreibweiseUmbenannt();
    }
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

// A documents folder that cannot take the protocol of the renames: the protocol is written to the
// user's data folder, and the user is told where.
TEST_F(KurznamenUpgrade, TheProtocolOfTheRenamesIsWrittenWhereTheDocumentsCannotTakeIt)
{
    InstallDatabase(2536);
    Prepare(QStringList{"UPDATE JQN$UPDATE SET SQL='alt'", "DROP INDEX IDX_QJ_ADR_KURZNORM", "DROP TRIGGER QJ_ADR_BIU",
                        "ALTER TABLE QJ_ADR DROP KURZNORM"}
            + ZweiSchreibweisen(false));
    ASSERT_TRUE(QDir().mkpath(Documents("Quendel_Korrektur_2537.txt"))) << "a folder where the protocol belongs";
    ASSERT_TRUE(Datenbank().OpenMandant(3));
    ZweiteSchreibweiseUmbenannt();
    const QRegularExpression ersatz(QStringLiteral("Das Protokoll wurde stattdessen gespeichert unter: (.*)$"),
                                    QRegularExpression::MultilineOption);
    const QString datei = ersatz.match(Shown()).captured(1);
    EXPECT_TRUE(datei.endsWith(QStringLiteral("/Quendel_Korrektur_2537.txt"))) << Shown().toStdString();
    EXPECT_TRUE(QFileInfo(datei).isFile()) << datei.toStdString();
}

// A database that does not name its build gets exactly the corrections it lacks, told from what
// it holds, before its references are repaired: one of a build before 927 (without the columns of
// later builds; municipalities as ids of code list 46, one also the id of a supplier) and one the
// program of build 2537 made (its marks; two spellings of one name with the keys of that
// program). A database whose data tell nothing sure stops the start with nothing changed.
//
// One of build 2536, which wrote no marks, is told by what that build holds (the rule of a key a
// correction of 2503 gave) and gets the marks of that build; one of a build between 2394 and 2503
// cannot be told, and the message says what was found and what the user can do. A database
// with data but no code lists is no new one: it is told, not installed.
TEST_F(KurznamenUpgrade, ADatabaseWithoutItsBuildGetsExactlyTheCorrectionsItLacks)
{
    // 756 sets every fee place's OHNEBEITRAG to "N", 2243 an empty PROGVERSION to 1000.
    const QString beitragsort = QStringLiteral("SELECT OHNEBEITRAG || '/' || COALESCE(PROGVERSION, '-') FROM QJ_BEIORT WHERE ID=1");
    const QString codeliste = QStringLiteral("INSERT INTO QJ_UNIVERS (ID, TITEL_ID, KURZ, BEZ) VALUES (1, 25, 'POSTEING', 'Post')");
    // The stored script, the code lists of list 46 and of all, and the parameters.
    const QString stand = QStringLiteral("SELECT (SELECT SQL FROM JQN$UPDATE) || ' ' || (SELECT COUNT(*) FROM QJ_UNIVERS "
                                         "WHERE TITEL_ID=46) || ' ' || (SELECT COUNT(*) FROM QJ_UNIVERS) || ' ' || "
                                         "(SELECT COUNT(*) FROM QJ_PAR) FROM RDB$DATABASE");
    const struct {
        const char *name;
        QStringList data;
        bool marks2537;
        const char *stops;        // a text of the message that stops the start; nullptr: it opens
        const char *feeplace;     // after the start
        const char *marksSince;   // KORREKTURMARKEN_AB after the start; nullptr: not checked
    } cases[] = {
        {"vor 927",
         OlderAddressData() + ColumnsOfLaterBuildsDropped()
             << "INSERT INTO QJ_BEIORT (ID, OHNEBEITRAG) VALUES (1, 'J')",
         false, nullptr, "J/1000", nullptr},
        {"2537", QStringList{"UPDATE JQN$UPDATE SET SQL='alt'", "ALTER TRIGGER QJ_ADR_BIU INACTIVE"} + ZweiSchreibweisen(true),
         true, nullptr, nullptr, nullptr},
        {"2536", Data2536() << codeliste, false, nullptr, "J/-", "2536"},
        {"1974, ohne Codelisten", Data2536() + ColumnsOfLaterBuildsDropped(1975), false, nullptr, "J/1000", nullptr},
        {"nicht erkennbar", OlderAddressData(), false, "lässt sich nicht sicher erkennen, welche Korrekturen ihr fehlen",
         nullptr, nullptr},
        {"zwischen 2394 und 2503", Data2536() + ColumnsOfLaterBuildsDropped(2420) << codeliste, false,
         "Erkannt wurde: ausgeführt ist die Korrektur der Programmversion 2394, es fehlt die der Programmversion 2503",
         nullptr, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        InstallDatabase(std::nullopt);
        ui->messages.clear();
        NordrheinWestfalenAnswered::Asked = 0;
        Prepare(c.data);
        const QString vorher = Read(stand);
        if (c.marks2537) {
            FbConnection connection(TestDatabase::embeddedParams(database));
            connection.attach();
            FbTransaction transaction(connection);
            TdmKorrektur::MarkNewDatabase(transaction);
            FbQuery query(transaction);
            // Without the marks of the corrections after 2537.
            ExecSQL(query, QStringLiteral("DELETE FROM QJ_PAR WHERE NAME STARTING WITH 'KORREKTUR_' AND CASE WHEN "
                                          "SUBSTRING(NAME FROM 11) SIMILAR TO '[0-9]+' THEN "
                                          "CAST(SUBSTRING(NAME FROM 11) AS INTEGER) END > 2537"));
            ExecSQL(query, QStringLiteral("UPDATE QJ_PAR SET WERT='2537' WHERE NAME='KORREKTURMARKEN_AB'"));
            transaction.commit();
        }
        if (c.stops) {
            // Every start stops the same way, and none keeps a copy of a database it does not change.
            const auto kopien = [&] { return QFileInfo(database).dir().entryList({QStringLiteral("*_vor_Update_auf_*")}); };
            const QStringList kopienVorher = kopien();
            for (int start = 1; start <= 2; ++start) {
                SCOPED_TRACE(start);
                ui->messages.clear();
                EXPECT_ANY_THROW(Start({}).OpenMandant(3));
                // What the user can do, and what to give the support.
                for (const QString &text : {QString::fromUtf8(c.stops), QStringLiteral("Die Datenbank wurde nicht verändert."),
                                            QStringLiteral("Datensicherung"), QStringLiteral("PROJEKTBUILD"),
                                            QStringLiteral("Datenbankdatei (%1)").arg(database),
                                            QStringLiteral("dieses Programms (%1)").arg(TDatenbank::ProgrammBuild)})
                    EXPECT_TRUE(Shown().contains(text)) << text.toStdString() << "\n" << Shown().toStdString();
                EXPECT_EQ(Shown().count(QString::fromUtf8(c.stops)), 1) << "said once\n" << Shown().toStdString();
                EXPECT_EQ(kopien(), kopienVorher);
            }
            EXPECT_EQ(Read(stand), vorher);
            EXPECT_TRUE(vorher.startsWith(QStringLiteral("alt "))) << vorher.toStdString();
            EXPECT_TRUE(vorher.endsWith(QStringLiteral(" 0"))) << "no parameter: " << vorher.toStdString();
            Start({});
            continue;
        }
        ASSERT_TRUE(Start({}).OpenMandant(3));
        EXPECT_EQ(Text("SELECT WERT FROM QJ_PAR WHERE NAME='PROJEKTBUILD'"), QString::number(TDatenbank::ProgrammBuild));
        EXPECT_EQ(NordrheinWestfalenAnswered::Asked, 0) << "a database in use is not installed";
        EXPECT_NE(Text("SELECT COUNT(*) FROM QJ_UNIVERS"), "0");
        if (c.marks2537) {
            ZweiteSchreibweiseUmbenannt();
            EXPECT_NO_THROW(ExecSQL(Datenbank().qu, QStringLiteral("UPDATE QJ_ADR SET KURZ=KURZ WHERE ID >= 2000")))
                << "every address can be saved again";
        } else {
            EXPECT_EQ(Text(beitragsort), c.feeplace) << "exactly the corrections of later builds run";
            EXPECT_EQ(Text("SELECT COUNT(*) FROM QJ_ADR WHERE ID=70 AND KURZNORM IS NOT NULL"), "1") << "its key";
        }
        if (c.marksSince) {
            EXPECT_EQ(Text("SELECT WERT FROM QJ_PAR WHERE NAME='KORREKTURMARKEN_AB'"), c.marksSince);
        }
        if (QString::fromUtf8(c.name) == u"vor 927") {
            EXPECT_EQ(Text("SELECT LIST(K.ID || ':' || COALESCE(A.ART || ' ' || A.KURZ, '-'), '|') FROM "
                           "(SELECT ID, BV_KOMMUNE FROM QJ_KIND ORDER BY ID) K LEFT JOIN QJ_ADR A ON A.ID=K.BV_KOMMUNE"),
                      "1:G K1 - Nordstadt|2:G K2 - Südstadt");
        }
        Start({});
    }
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

// An upgrade raises every generator above the ids of its table and of every column that names
// its rows before it writes its first row: log-book rows written past their generator stop no
// start, and no new address gets an id that an old row names when no stand-in of nobody is made.
// The same for the columns that name rows without a key, by their kind where they have one: a
// new child, household, address or code-list entry gets no id that an old attendance,
// follow-up, fee item, invoice, bank-change row, letter or child names; nor a new log-book
// entry, group or facility one that an archived address, a deregistration or a registration
// names. A database that does not
// name its build, whose parameter rows lie past their generator, starts at the first try.
TEST_F(StartupTest, AnUpgradeRaisesEveryGeneratorAboveEveryIdThatNamesItsRows)
{
    const QStringList adresse{"SET GENERATOR QJ_ADR TO 99907",
                              "INSERT INTO QJ_ADR (ID, ART, KURZ) VALUES (99907, 'M', 'Mitarbeiterin')"};
    const QStringList kind = adresse + QStringList{"INSERT INTO QJ_ELTERN (ID, KURZ) VALUES (1, 'Familie')",
                                                   "INSERT INTO QJ_KIND (ID, KURZ, ELT_ID) VALUES (5, 'Kind', 1)"};
    const QStringList beitrag =
        kind + QStringList{"INSERT INTO QJ_BEILIS (ID, KIND_ID, ELT_ID, DATUM) VALUES (1, 5, 1, '2024-03-01')",
                           "INSERT INTO QJ_BEILISX (ID, BEILIS_ID, ZAHLER_ID, KIND_ID, ELT_ID, POSART, SOLL, IST) "
                           "VALUES (1, 1, 99907, 70220, 60310, 'B', 120, 120)"};
    const struct {
        const char *Fall;
        std::optional<int> Build;
        QStringList Vorher;
        const char *Generator;
        int Hoechste;  // the highest id that names a row of the generator's table
    } faelle[] = {
        {"Logbuch hinter seinem Generator, Struktur geändert",
         2536,
         {"UPDATE JQN$UPDATE SET SQL='alt'", "SET GENERATOR QJ_LOGBUCH TO 10",
          "INSERT INTO QJ_LOGBUCH (ID, KATEGORIE, MELDUNG) VALUES (11, 3, 'alt')",
          "INSERT INTO QJ_LOGBUCH (ID, KATEGORIE, MELDUNG) VALUES (12, 3, 'alt')"},
         "QJ_LOGBUCH", 12},
        {"Logbuch hinter seinem Generator",
         2536,
         {"SET GENERATOR QJ_LOGBUCH TO 10", "INSERT INTO QJ_LOGBUCH (ID, KATEGORIE, MELDUNG) VALUES (11, 3, 'alt')"},
         "QJ_LOGBUCH", 11},
        {"Benutzer im Logbuch",
         2536,
         adresse + QStringList{"SET GENERATOR QJ_LOGBUCH TO 1",
                               "INSERT INTO QJ_LOGBUCH (ID, KATEGORIE, MELDUNG, BEARBEITER_ID) VALUES (1, 3, 'alt', 99908)"},
         "QJ_ADR", 99908},
        {"Bankänderung im Logbuch",
         2536,
         adresse + QStringList{"SET GENERATOR QJ_LOGBUCH TO 1",
                               "INSERT INTO QJ_LOGBUCH (ID, KATEGORIE, MELDUNG, ART_ID) VALUES (1, 10, 'IBAN', 99976)"},
         "QJ_ADR", 99976},
        {"Planer einer Mitarbeiterin",
         2536,
         adresse + QStringList{"INSERT INTO QJ_PLANER (ID, ART, PERSON_ID, DATUM) VALUES (1, 'M', 99909, '2024-03-04')"},
         "QJ_ADR", 99909},
        {"Planer eines Kindes",
         2536,
         kind + QStringList{"INSERT INTO QJ_PLANER (ID, ART, PERSON_ID, DATUM) VALUES (1, 'K', 70202, '2024-03-04')"},
         "QJ_KIND", 70202},
        {"Planer einer Einrichtung",
         2536,
         {"INSERT INTO QJ_PLANER (ID, ART, PERSON_ID, DATUM) VALUES (1, 'X', 5000, '2024-03-04')"},
         "QJ_KITA", 5000},
        {"Wiedervorlage einer Adresse",
         2536,
         adresse + QStringList{"INSERT INTO QJ_WIEDERV (ID, WVART, WVFUERWEN_ID, ERSTELLTVON) VALUES (1, 'A', 99910, 99907)"},
         "QJ_ADR", 99910},
        {"Wiedervorlage eines Kindes",
         2536,
         kind + QStringList{"INSERT INTO QJ_WIEDERV (ID, WVART, WVFUERWEN_ID, ERSTELLTVON) VALUES (1, 'K', 70210, 99907)"},
         "QJ_KIND", 70210},
        {"Wiedervorlage eines Haushalts",
         2536,
         kind + QStringList{"INSERT INTO QJ_WIEDERV (ID, WVART, WVFUERWEN_ID, ERSTELLTVON) VALUES (1, 'E', 60300, 99907)"},
         "QJ_ELTERN", 60300},
        {"Beitragsposition eines Kindes", 2536, beitrag, "QJ_KIND", 70220},
        {"Beitragsposition eines Haushalts", 2536, beitrag, "QJ_ELTERN", 60310},
        {"Rechnung",
         2536,
         kind + QStringList{"INSERT INTO QJ_RECH (ID, ZAHLER_ID, DATUM, ELT_ID, KIND_ID) VALUES (1, 99907, '2024-03-01', 1, 70230)"},
         "QJ_KIND", 70230},
        {"Brief",
         2536,
         kind + QStringList{"INSERT INTO QJ_BRIEF (ID, KURZ) VALUES (1, 'Einladung')",
                            "INSERT INTO QJ_BRIEFADR (ID, BRIEF_ID, ADR_ID, QUELLE, BETRIFFT_ID) VALUES (1, 1, 99907, 3, 70240)"},
         "QJ_KIND", 70240},
        {"Bezirk eines Kindes",
         2536,
         kind + QStringList{"UPDATE QJ_KIND SET BEZIRK_ID=990500 WHERE ID=5"},
         "QJ_UNIVERS", 990500},
        {"Jugendamt", 2536, adresse + QStringList{"INSERT INTO QJ_JAADRNUM (ID, ADR_ID) VALUES (99907, 99911)"}, "QJ_ADR", 99911},
        {"Logbucheintrag einer archivierten Adresse",
         2536,
         adresse + QStringList{"SET GENERATOR QJ_LOGBUCH TO 191", "UPDATE QJ_ADR SET ARCHIVIERT_LBID=192 WHERE ID=99907"},
         "QJ_LOGBUCH", 192},
        {"frühere Gruppe einer Abmeldung",
         2536,
         kind + QStringList{"SET GENERATOR QJ_GRUPPE TO 4",
                            "INSERT INTO QJ_KINDHIS (ID, KIND_ID, STATUS, DATUM, GRUPPEALT) VALUES (1, 5, 'Z', '2024-03-01', 7)"},
         "QJ_GRUPPE", 7},
        {"gewünschte Einrichtung einer Anmeldung",
         2536,
         kind + QStringList{"SET GENERATOR QJ_KITA TO 101", "UPDATE QJ_KIND SET ANMELDKITA=103 WHERE ID=5"},
         "QJ_KITA", 103},
        {"Termine",
         2536,
         {"SET GENERATOR QJ_TERMIN TO 10", "INSERT INTO QJ_TERMIN (ID, KURZ) VALUES (500, 'Fest')"},
         "QJ_TERMIN", 500},
        {"Programmversion aus den Daten, Parameter hinter ihrem Generator",
         std::nullopt,
         Data2536() + QStringList{"INSERT INTO QJ_UNIVERS (ID, TITEL_ID, KURZ, BEZ) VALUES (1, 25, 'POSTEING', 'Post')",
                                  "INSERT INTO QJ_PAR (ID, NAME, WERT) VALUES (1, 'ALT_1', '1')",
                                  "INSERT INTO QJ_PAR (ID, NAME, WERT) VALUES (2, 'ALT_2', '2')",
                                  "SET GENERATOR QJ_PAR TO 0"},
         "QJ_PAR", 2},
    };
    for (const auto &fall : faelle) {
        SCOPED_TRACE(fall.Fall);
        InstallDatabase(fall.Build);
        Prepare(fall.Vorher);
        const QString bisHoechste =
            QStringLiteral("SELECT COUNT(*) FROM %1 WHERE ID <= %2").arg(fall.Generator).arg(fall.Hoechste);
        const QString vorher = Read(bisHoechste);
        ui->messages.clear();
        bool offen = false;
        EXPECT_NO_THROW(offen = Start({}).OpenMandant(3));
        EXPECT_TRUE(offen);
        EXPECT_FALSE(Shown().contains("PK_")) << Shown().toStdString();
        EXPECT_FALSE(Shown().contains("anderen Arbeitsplatz")) << Shown().toStdString();
        EXPECT_EQ(Read("SELECT WERT FROM QJ_PAR WHERE NAME='PROJEKTBUILD'"), QString::number(TDatenbank::ProgrammBuild));
        EXPECT_GE(Read(QStringLiteral("SELECT GEN_ID(%1, 0) FROM RDB$DATABASE").arg(fall.Generator)).toInt(), fall.Hoechste)
            << "a new row gets no id that an old one names";
        EXPECT_EQ(Read(bisHoechste), vorher) << "no row of the upgrade took one";
    }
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
// each once, when it meets the database at 2539.
TEST_F(StartupTest, CorrectionsThatWaitForARoutineRunOnceAProgramHasIt)
{
    InstallDatabase(2100);
    {
        RecordedCorrections first;
        ASSERT_TRUE(Datenbank().OpenMandant(3));
        EXPECT_EQ(first.thresholds, (std::vector<int>{2164, 2188, 2225, 2243, 2330, 2358, 2394, 2503, 2537, 2538, 2539}));
    }
    const auto waiting = std::find_if(ui->messages.begin(), ui->messages.end(), [](const UserInteraction::Message &m) {
        return m.text.startsWith(WaitingText);
    });
    ASSERT_NE(waiting, ui->messages.end());
    EXPECT_EQ(waiting->text, WaitingText + "2109, 2116, 2121, 2147, 2388, 2420, 2422, 2424, 2471, 2475");
    EXPECT_EQ(Text("SELECT WERT FROM QJ_PAR WHERE NAME='PROJEKTBUILD'"), "2539");
    EXPECT_EQ(Text("SELECT COUNT(*) FROM QJ_PAR WHERE NAME='KORREKTUR_2109'"), "0");
    EXPECT_EQ(Text("SELECT COUNT(*) FROM QJ_PAR WHERE NAME='KORREKTUR_2164'"), "1");

    ScopedKorrekturRoutinen routines;
    RecordedCorrections later;
    ui->messages.clear();
    ASSERT_TRUE(dmKorrektur().RunBuildCorrections(2539, TLand::Standard));
    EXPECT_EQ(later.thresholds, (std::vector<int>{2109, 2116, 2121, 2147, 2388, 2420, 2422, 2424, 2471, 2475}));
    EXPECT_TRUE(routines.calls.contains("Ordner KinderWochenListen"));
    EXPECT_EQ(Text("SELECT COUNT(*) FROM QJ_PAR WHERE NAME='KORREKTUR_2109'"), "1");
    EXPECT_TRUE(ui->messages.isEmpty());

    later.thresholds.clear();
    ASSERT_TRUE(dmKorrektur().RunBuildCorrections(2539, TLand::Standard));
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

// A start that ends at the region question of the install leaves the database as it was: no
// build, no marks; the next start installs it.
TEST_F(StartupTest, AStartEndedAtTheRegionQuestionLeavesTheDatabaseAsItWas)
{
    struct Ended : BundeslandAbfrage {
        TLand Frage() override
        {
            EndProgram(1);
            return TLand::NW;
        }
    };
    InstallDatabase(std::nullopt);
    BundeslandAbfrage::exchange(std::make_unique<Ended>());
    EXPECT_THROW(Start({}).OpenMandant(3), EProgramEnded);
    BundeslandAbfrage::exchange(std::make_unique<NordrheinWestfalenAnswered::Answer>());
    Start({});
    EXPECT_EQ(Read("SELECT (SELECT COUNT(*) FROM QJ_PAR) || ' ' || (SELECT COUNT(*) FROM QJ_UNIVERS) FROM RDB$DATABASE"),
              "0 0");

    ASSERT_TRUE(Start({}).OpenMandant(3));
    EXPECT_EQ(Text("SELECT WERT FROM QJ_PAR WHERE NAME='PROJEKTBUILD'"), QString::number(TDatenbank::ProgrammBuild));
    EXPECT_EQ(Text("SELECT WERT FROM QJ_PAR WHERE NAME='KORREKTURMARKEN_AB'"), QString::number(TDatenbank::ProgrammBuild));
    EXPECT_NE(Text("SELECT COUNT(*) FROM QJ_UNIVERS"), "0");
}

TEST_F(StartupTest, ANewDatabaseNeedsNoCorrection)
{
    ASSERT_TRUE(Datenbank().OpenMandant(3));
    EXPECT_EQ(Text("SELECT COUNT(*) FROM QJ_PAR WHERE NAME STARTING WITH 'KORREKTUR_'").toUInt(),
              TdmKorrektur::Corrections().size());
    EXPECT_EQ(Text("SELECT WERT FROM QJ_PAR WHERE NAME='KORREKTURMARKEN_AB'"), "2539");

    ScopedKorrekturRoutinen routines;
    RecordedCorrections later;
    ASSERT_TRUE(dmKorrektur().RunBuildCorrections(2539, TLand::Standard));
    EXPECT_TRUE(later.thresholds.empty());
    EXPECT_TRUE(routines.calls.isEmpty());
    EXPECT_FALSE(std::any_of(ui->messages.begin(), ui->messages.end(), [](const UserInteraction::Message &m) {
        return m.text.startsWith(WaitingText);
    }));
}

}  // namespace

// Attendance rows of one child and day that differ, in a database of a build before the unique
// index of attendance rows: the start keeps both, leaves the index out and starts again.
TEST_F(StartupTest, DifferingDuplicateAttendanceStaysThroughTheStart)
{
    InstallDatabase(1968);
    Prepare(OlderStructure({})
            + QStringList{"DROP INDEX IDX_QJ_PLANER_EINDEUTIG",
                          "INSERT INTO QJ_KALSTA (ID, STATUS, ART, KURZ) VALUES (9100, 'A', 'K', 'anwesend')",
                          "INSERT INTO QJ_ELTERN (ID, KURZ) VALUES (1, 'Familie')",
                          "INSERT INTO QJ_KIND (ID, KURZ, ELT_ID) VALUES (5, 'Kind 5', 1)",
                          "INSERT INTO QJ_PLANER (ID, DATUM, STATUS_ID, PERSON_ID, ART) VALUES (9101, '2024-03-04', NULL, 5, 'K')",
                          "INSERT INTO QJ_PLANER (ID, DATUM, STATUS_ID, PERSON_ID, ART) VALUES (9102, '2024-03-04', 9100, 5, 'K')"});
    for (int start = 0; start < 2; ++start) {
        Start({});
        ASSERT_TRUE(Datenbank().OpenMandant(3)) << start << Shown().toStdString();
        Datenbank().dbMandant.Close();
    }
    EXPECT_EQ(Read("SELECT LIST(ID, ',') FROM (SELECT ID FROM QJ_PLANER WHERE ID > 9100 ORDER BY ID)"), "9101,9102");
    EXPECT_EQ(Read("SELECT COUNT(*) FROM RDB$INDICES WHERE RDB$INDEX_NAME='IDX_QJ_PLANER_EINDEUTIG'"), "0");
    EXPECT_TRUE(Gemeldet().contains(QStringLiteral("QJ_PLANER.PERSON_ID: eindeutiger Index IDX_QJ_PLANER_EINDEUTIG "
                                                   "ausgelassen, Anwesenheiten mehrfach vorhanden")))
        << Gemeldet().toStdString();
}
