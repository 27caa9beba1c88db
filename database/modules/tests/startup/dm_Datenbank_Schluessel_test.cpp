// Key columns whose type is not their domain's: the upgrade gives them their domain with
// their keys made again, also when a start is killed in the middle of it.

#include "dm_Datenbank.h"

#include "DefinitionDatabase.h"
#include "FbConnection.h"
#include "FbQuery.h"
#include "FbTransaction.h"
#include "Patience.h"
#include "ScopedHeadless.h"
#include "ScopedProgramExit.h"
#include "SingleInstances.h"
#include "TestDatabase.h"
#include "jqnFIBDef.h"
#include "support/StartupTest.h"
#include "vz7_str_params.h"

#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Columns of keys whose type is their own and not their domain's, as older databases have them,
// each with the rows read back after the upgrade: a unique key on a VARCHAR(60), the same
// without character set (holding UTF-8), a foreign key on an INTEGER, and a primary key on an
// INTEGER that a foreign key of another table references; and a domain of a key column
// narrower than its definition, which the engine cannot change: it keeps its type, as does a
// column of a wider type of its own meant for it, and both are named.
struct OwnTypedKey {
    const char *Fall;
    QStringList Vorher;
    const char *Zeilen;  // a query of the case's rows
    const char *Gelesen;
    QStringList Genannt;  // in the protocol of the structure change
};

const OwnTypedKey OwnTypedKeys[] = {
    {"eindeutig, VARCHAR(60)",
     {"ALTER TABLE QJ_KITA DROP CONSTRAINT UQ_QJ_KITA_WP_KITA_ID_EXTERN",
      "ALTER TABLE QJ_KITA ALTER WP_KITA_ID_EXTERN TYPE VARCHAR(60)",
      "ALTER TABLE QJ_KITA ADD CONSTRAINT UQ_QJ_KITA_WP_KITA_ID_EXTERN UNIQUE (WP_KITA_ID_EXTERN)",
      "INSERT INTO QJ_KITA (ID, KURZ, WP_KITA_ID_EXTERN) VALUES (1, 'Kita 1', 'W-7')",
      "INSERT INTO QJ_KITA (ID, KURZ, WP_KITA_ID_EXTERN) VALUES (2, 'Kita 2', 'W-8')"},
     "SELECT LIST(WP_KITA_ID_EXTERN, ' ') FROM (SELECT WP_KITA_ID_EXTERN FROM QJ_KITA ORDER BY ID)", "W-7 W-8", {}},
    {"eindeutig, VARCHAR(60) CHARACTER SET NONE",
     {"ALTER TABLE QJ_KIND DROP CONSTRAINT UQ_QJ_KIND_WP_KIND_ID_EXTERN",
      "ALTER TABLE QJ_KIND ALTER WP_KIND_ID_EXTERN TYPE VARCHAR(60) CHARACTER SET NONE",
      "ALTER TABLE QJ_KIND ADD CONSTRAINT UQ_QJ_KIND_WP_KIND_ID_EXTERN UNIQUE (WP_KIND_ID_EXTERN)",
      "INSERT INTO QJ_ELTERN (ID, KURZ) VALUES (1, 'Familie')",
      "INSERT INTO QJ_KIND (ID, KURZ, ELT_ID, WP_KIND_ID_EXTERN) VALUES (1, 'Kind', 1, x'4772C3BCC39F65')"},
     "SELECT WP_KIND_ID_EXTERN FROM QJ_KIND", "Grüße", {}},
    {"Fremdschlüssel, INTEGER",
     {"ALTER TABLE QJ_KITA_PK DROP CONSTRAINT FK_QJ_KITA_PK_KITA", "ALTER TABLE QJ_KITA_PK ALTER KITA_ID TYPE INTEGER",
      "ALTER TABLE QJ_KITA_PK ADD CONSTRAINT FK_QJ_KITA_PK_KITA FOREIGN KEY (KITA_ID) REFERENCES QJ_KITA (ID) "
      "ON DELETE CASCADE",
      "INSERT INTO QJ_KITA_PK (ID, KITA_ID, POSART) VALUES (1, 2, 'B')"},
     "SELECT KITA_ID || POSART FROM QJ_KITA_PK", "2B", {}},
    {"Primärschlüssel, INTEGER, von einem Fremdschlüssel genannt",
     {"ALTER TABLE QJ_KINDKRANKHEIT DROP CONSTRAINT FK_QJ_KINDKRANKHEIT_KRH",
      "ALTER TABLE QJ_KRANKHEIT DROP CONSTRAINT PK_QJ_KRANKHEIT", "ALTER TABLE QJ_KRANKHEIT ALTER ID TYPE INTEGER",
      "ALTER TABLE QJ_KRANKHEIT ADD CONSTRAINT PK_QJ_KRANKHEIT PRIMARY KEY (ID)",
      "ALTER TABLE QJ_KINDKRANKHEIT ADD CONSTRAINT FK_QJ_KINDKRANKHEIT_KRH FOREIGN KEY (KRH_ID) REFERENCES QJ_KRANKHEIT (ID)",
      "INSERT INTO QJ_KRANKHEIT (ID, KRANKHEIT) VALUES (5, 'Masern')",
      "INSERT INTO QJ_KINDKRANKHEIT (ID, KIND_ID, KRH_ID) VALUES (1, 1, 5)"},
     "SELECT K.KRANKHEIT FROM QJ_KINDKRANKHEIT KK JOIN QJ_KRANKHEIT K ON K.ID=KK.KRH_ID", "Masern", {}},
    {"Domäne eines eindeutigen Schlüssels, VARCHAR(8) statt VARCHAR(11)",
     {"ALTER TABLE QJ_ADR ALTER BIC TYPE VARCHAR(11)", "DROP INDEX IDX_QJ_BIC_BIC", "ALTER TABLE QJ_BIC DROP BIC",
      "DROP DOMAIN QJ_BIC", "CREATE DOMAIN QJ_BIC AS VARCHAR(8)", "ALTER TABLE QJ_BIC ADD BIC QJ_BIC NOT NULL",
      "ALTER TABLE QJ_BIC ADD CONSTRAINT UQ_QJ_BIC_BIC UNIQUE (BIC)", "CREATE INDEX IDX_QJ_BIC_BIC ON QJ_BIC (BIC)",
      "INSERT INTO QJ_BIC (ID, BIC, KURZ) VALUES (1, 'DEUTDEFF', 'Bank')"},
     "SELECT BIC FROM QJ_BIC", "DEUTDEFF", {"Domäne QJ_BIC: Typ VARCHAR(11)", "QJ_ADR.BIC: Domäne QJ_BIC ausgelassen"}},
};

// What the upgrade of the cases leaves off the structure of a new database: the domain kept
// and the column of a type of its own meant for it.
const QString KeptOffTheNewStructure = QStringLiteral(
    "- Domäne QJ_BIC 37/11/0\n- QJ_ADR.BIC QJ_BIC\n+ Domäne QJ_BIC 37/8/0\n+ QJ_ADR.BIC Typ 37/11");

// The triggers and procedures of a database, by name.
QStringList TriggersAndProcedures(const QString &Database)
{
    FbConnection connection(TestDatabase::embeddedParams(Database));
    connection.attach();
    FbTransaction transaction(connection);
    FbQuery query(transaction);
    query.setSql("SELECT 'Trigger ' || TRIM(RDB$TRIGGER_NAME) FROM RDB$TRIGGERS WHERE COALESCE(RDB$SYSTEM_FLAG, 0)=0 "
                 "AND RDB$TRIGGER_NAME NOT IN (SELECT RDB$TRIGGER_NAME FROM RDB$CHECK_CONSTRAINTS) UNION ALL "
                 "SELECT 'Prozedur ' || TRIM(RDB$PROCEDURE_NAME) FROM RDB$PROCEDURES WHERE COALESCE(RDB$SYSTEM_FLAG, 0)=0");
    QStringList names;
    for (query.execute(); !query.eof(); query.next())
        names << query.field(0).asText();
    names.sort();
    return names;
}

class OwnTypedKeyTest : public StartupTest {
protected:
    // A database in use of the program's build whose structure is older, with every case.
    void InstallOlderDatabase()
    {
        InstallDatabase(TDatenbank::ProgrammBuild);
        QStringList statements{"UPDATE JQN$UPDATE SET SQL='alt'",
                               "INSERT INTO QJ_UNIVERS (ID, TITEL_ID, KURZ, BEZ) VALUES (1, 1, 'DE', 'deutsch')"};
        for (const OwnTypedKey &c : OwnTypedKeys)
            statements += c.Vorher;
        Prepare(statements);
    }
    // Catalogue and rows of the installed database.
    QStringList State()
    {
        QStringList state = Structure(database) + TriggersAndProcedures(database);
        for (const OwnTypedKey &c : OwnTypedKeys)
            state << QString::fromUtf8(c.Fall) + ": " + Read(QString::fromUtf8(c.Zeilen));
        return state;
    }
};

// Every key column reaches its domain with its keys made again, also the foreign key of the
// other table; the database has every trigger, procedure and key of a new one, and its rows.
// Only the kept domain and its column are named.
TEST_F(OwnTypedKeyTest, AKeyColumnReachesItsDomainWithItsKeysMadeAgain)
{
    InstallOlderDatabase();
    ASSERT_TRUE(Datenbank().OpenMandant(3)) << Shown().toStdString();
    Start({});
    QStringList abweichung = StructureDifference(Structure(DefinitionDatabase::readablePath()), Structure(database)).split(u'\n');
    for (QString &zeile : abweichung)
        zeile = zeile.trimmed();
    EXPECT_EQ(abweichung.join(u'\n'), KeptOffTheNewStructure);
    EXPECT_EQ(TriggersAndProcedures(database), TriggersAndProcedures(DefinitionDatabase::readablePath()));
    int genannt = 0;
    for (const OwnTypedKey &c : OwnTypedKeys) {
        EXPECT_EQ(Read(QString::fromUtf8(c.Zeilen)), QString::fromUtf8(c.Gelesen)) << c.Fall;
        for (const QString &text : c.Genannt)
            EXPECT_TRUE(Gemeldet().contains(text)) << c.Fall << ": " << text.toStdString() << "\n" << Gemeldet().toStdString();
        genannt += static_cast<int>(c.Genannt.size());
    }
    EXPECT_EQ(Gemeldet().count("ausgelassen"), genannt) << Gemeldet().toStdString();
}

// The start of another process of this test program on the installed program, killed right
// after the statement of its structure change numbered by ORGA_START_ENDE (0: not killed). It
// writes every statement it runs as "ANWEISUNG <text>".
const char *const StartProgramm = "ORGA_START_PROGRAMM";
const char *const StartEnde = "ORGA_START_ENDE";

TEST(StartupInAnotherProcess, DISABLED_AStartEndedAfterAStatement)
{
    if (!qEnvironmentVariableIsSet(StartProgramm))
        return;
    const QString program = qEnvironmentVariable(StartProgramm);
    const int ende = qEnvironmentVariableIntValue(StartEnde);
    ScopedHeadless ui;
    ScopedProgramExit exit;
    SetProgramArguments({program});
    Datenbank().ProgrammDatei = program;
    int n = 0;
    TJqnFIBDef::StatementHook = [&](const QString &Statement, bool Done) {
        if (!Done)
            return;
        std::printf("ANWEISUNG %s\n", Statement.simplified().toUtf8().constData());
        std::fflush(stdout);
        if (++n == ende)
            std::raise(SIGKILL);
    };
    EXPECT_TRUE(Datenbank().OpenMandant(3));
    TJqnFIBDef::StatementHook = nullptr;
    SingleInstances::releaseAll();
}

// The statements the start in another process ran.
QStringList StartInAnotherProcess(const QString &Program, int Ende)
{
    SingleInstances::releaseAll();
    QProcess prozess;
    QProcessEnvironment umgebung = QProcessEnvironment::systemEnvironment();
    // The other process runs its one test whatever part of the tests this one runs.
    for (const char *teilung : {"GTEST_TOTAL_SHARDS", "GTEST_SHARD_INDEX", "GTEST_SHARD_STATUS_FILE"})
        umgebung.remove(QLatin1String(teilung));
    umgebung.insert(QLatin1String(StartProgramm), Program);
    umgebung.insert(QLatin1String(StartEnde), QString::number(Ende));
    prozess.setProcessEnvironment(umgebung);
    prozess.start(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget(),
                  {QStringLiteral("--gtest_filter=StartupInAnotherProcess.DISABLED_AStartEndedAfterAStatement"),
                   QStringLiteral("--gtest_also_run_disabled_tests")});
    EXPECT_TRUE(prozess.waitForFinished(PatienceMs));
    const QString ausgabe = QString::fromUtf8(prozess.readAllStandardOutput());
    if (Ende > 0)
        EXPECT_EQ(prozess.exitStatus(), QProcess::CrashExit) << "not killed after " << Ende;
    else
        EXPECT_EQ(prozess.exitCode(), 0) << ausgabe.toStdString();
    QStringList anweisungen;
    for (const QString &zeile : ausgabe.split(u'\n'))
        if (zeile.startsWith(QStringLiteral("ANWEISUNG ")))
            anweisungen << zeile.mid(10);
    return anweisungen;
}

// A start killed after any statement that changes a key column, and after the commit that
// dropped the triggers and procedures, is finished by the next start: the database then
// equals one whose upgrade was never ended, in catalogue and rows. The kills are dealt to two
// parts (every second statement), each a test of its own.
class OwnTypedKeyKillTest : public OwnTypedKeyTest, public ::testing::WithParamInterface<int> {};

TEST_P(OwnTypedKeyKillTest, AStartKilledInTheKeyStepIsFinishedByTheNextStart)
{
    InstallOlderDatabase();
    const QStringList anweisungen = StartInAnotherProcess(programFile, 0);
    const QStringList ganz = State();
    ASSERT_TRUE(ganz.join(u'\n').contains("Masern")) << ganz.join(u'\n').toStdString();

    // From the first key dropped to the commit after the last made again.
    const auto erste = std::find_if(anweisungen.begin(), anweisungen.end(),
                                    [](const QString &a) { return a.contains("DROP CONSTRAINT"); });
    const auto letzte = std::find_if(anweisungen.rbegin(), anweisungen.rend(),
                                     [](const QString &a) { return a.contains("ADD CONSTRAINT"); });
    ASSERT_NE(erste, anweisungen.end());
    ASSERT_NE(letzte, anweisungen.rend());
    std::vector<int> enden{static_cast<int>(anweisungen.indexOf("commit")) + 1};
    for (qsizetype i = erste - anweisungen.begin(); i <= anweisungen.rend() - letzte; ++i)
        enden.push_back(static_cast<int>(i) + 1);
    for (size_t k = static_cast<size_t>(GetParam()); k < enden.size(); k += 2) {
        const int ende = enden[k];
        SCOPED_TRACE(anweisungen[ende - 1].toStdString());
        InstallOlderDatabase();
        StartInAnotherProcess(programFile, ende);
        ASSERT_TRUE(Start({}).OpenMandant(3)) << Shown().toStdString();
        Start({});
        EXPECT_EQ(StructureDifference(ganz, State()), QString());
    }
}

INSTANTIATE_TEST_SUITE_P(Teile, OwnTypedKeyKillTest, ::testing::Values(0, 1));

}  // namespace
