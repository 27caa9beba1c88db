// The database check at start-up on real databases: a new file is created and listed, an
// up-to-date one is left alone, a structure change first passes the build check, and a
// database that cannot be opened ends the program. Then the table list.

#include "qj_admin.h"

#include "DefinitionDatabase.h"
#include "FirebirdServer.h"
#include "MissingComponent.h"
#include "ScopedHeadless.h"
#include "ScopedProgramExit.h"
#include "SingleInstances.h"
#include "TestDatabase.h"
#include "dm_Datenbank.h"
#include "dm_Korrektur.h"
#include "jqnFIBDatabase.h"
#include "vz7_sys_files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>

#include <gtest/gtest.h>

namespace {

// The program's connection, pointed at a file of the test's temporary folder.
class StartupCheck : public ::testing::Test {
protected:
    // Runs before the members are destroyed, so the program's connection is released while the
    // temporary folder with its database still exists.
    ~StartupCheck() override { SingleInstances::releaseAll(); }

    // Only sets the parameters and does not connect; opening or creating the file is left to the
    // check under test. The path may therefore name a file that does not exist.
    TjqnFIBDatabase &Database(const QString &Path)
    {
        TjqnFIBDatabase &database = Datenbank().dbMandant;
        database.ConfigFile().Options = cfoNotConfigFile;
        database.Connection().setParams(TestDatabase::embeddedParams(Path));
        return database;
    }

    // A copy of the program's database built from its definition, of the given build.
    QString InstallDatabase(int Build)
    {
        const QString path = folder.filePath(QStringLiteral("orgadesk.fdb"));
        EXPECT_TRUE(QFile::copy(DefinitionDatabase::templatePath(), path));
        // QFile::copy takes over the permissions of the template, which may be read-only, and the
        // next step writes to the copy.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        FbConnection connection(TestDatabase::embeddedParams(path));
        connection.attach();
        // The build number is the only thing in which the copy differs from the template. The
        // connection ends with this method, before the program opens the file.
        connection.executeImmediate(
            QStringLiteral("INSERT INTO QJ_PAR (ID, NAME, WERT) VALUES (GEN_ID(QJ_PAR, 1), 'PROJEKTBUILD', '%1')").arg(Build));
        return path;
    }

    QTemporaryDir folder;
    ScopedHeadless ui;
    ScopedProgramExit exit;
};

TEST_F(StartupCheck, MissingDatabaseIsCreatedAndItsTablesListed)
{
    const QString dump = QDir(GetProgTempDir()).filePath(QStringLiteral("update_sql.txt"));
    // A script left by an earlier run would otherwise satisfy the check for the file below.
    QFile::remove(dump);
    const QString path = folder.filePath(QStringLiteral("neu.fdb"));
    QStringList tables{QStringLiteral("vorher")};

    EXPECT_EQ(CheckDatabaseAtStartup(Database(path), true, &tables), iboNewFile);
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_TRUE(Datenbank().dbMandant.Connected());
    // One entry was there before, and the definition adds one line for each of its 168 tables, so
    // a new table changes this number. The assertion also guards the access to tables[1].
    ASSERT_EQ(tables.size(), 1 + 168) << "appended";
    EXPECT_EQ(tables[1], QStringLiteral("QJ_PAR;Globale Parameter;"));
    EXPECT_TRUE(QFile::exists(dump)) << "the developer's copy of the script";
    EXPECT_TRUE(ui->messages.isEmpty());
}

TEST_F(StartupCheck, UpToDateDatabaseIsLeftAloneWithoutTheBuildCheck)
{
    // A build check would refuse this database and end the program.
    TjqnFIBDatabase &database = Database(InstallDatabase(9999));
    // Build 9999 is newer than the program, as the next test shows by its refusal. Getting iboNone
    // without a message therefore means that the build was not compared. The list is optional,
    // hence nullptr.
    EXPECT_EQ(CheckDatabaseAtStartup(database, false, nullptr), iboNone);
    EXPECT_TRUE(database.Connected());
    EXPECT_TRUE(ui->messages.isEmpty());
}

TEST_F(StartupCheck, StructureChangeRunsTheBuildCheckFirst)
{
    const QString path = InstallDatabase(9999);
    {
        FbConnection connection(TestDatabase::embeddedParams(path));
        connection.attach();
        // The stored script no longer matches the program's definition, which makes the check see
        // a structure change although the tables are the same.
        connection.executeImmediate(QStringLiteral("UPDATE JQN$UPDATE SET SQL='alt'"));
    }
    try {
        // The program's end arrives here as an exception; a normal return would mean that the
        // refused database is used after all.
        CheckDatabaseAtStartup(Database(path), false, nullptr);
        FAIL() << "the program goes on";
    } catch (const EProgramEnded &e) {
        EXPECT_EQ(e.ExitCode, 1);
    }
    ASSERT_EQ(ui->messages.size(), 1);
    EXPECT_TRUE(ui->messages[0].text.startsWith(
        QStringLiteral("Die Datenbank wurde bereits mit einer neueren Programmversion (9999) benutzt")));
    // find() looks for the instance without creating one, so the question does not falsify its
    // answer.
    EXPECT_EQ(SingleInstance<TdmKorrektur>::find(), nullptr) << "released after the check";

    FbConnection connection(TestDatabase::embeddedParams(path));
    connection.attach();
    FbTransaction transaction(connection);
    FbQuery query(transaction);
    query.setSql(QStringLiteral("SELECT SQL FROM JQN$UPDATE"));
    query.execute();
    EXPECT_EQ(query.field(0).asText(), QStringLiteral("alt")) << "nothing stored";
}

// On a server the backup kept before the structure changes, and its put back after a step the
// server refuses, take long: each shows its progress table by table, and closes it.
TEST_F(StartupCheck, OnAServerTheBackupAndItsPutBackShowTheirProgress)
{
    FirebirdServer *server = FirebirdServer::instance();
    if (!server)
        SKIP_WITHOUT_COMPONENT() << FirebirdServer::unavailableReason().toStdString();
    const QString ordner = server->databasePath(QStringLiteral("fortschritt"));
    ASSERT_TRUE(QDir().mkpath(ordner));
    const QString path = ordner + QStringLiteral("/orgadesk.fdb");
    ASSERT_TRUE(QFile::copy(DefinitionDatabase::templatePath(), path));
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    {
        // An older build that lacks a key, which the server refuses to add.
        FbConnection connection(server->params(path));
        connection.attach();
        // The changed script and the lower build let the upgrade start, and the dropped key gives
        // it a constraint to add. The trigger refuses just that statement, so the failure comes
        // after the backup. The row in QJ_KITA makes this table one of those holding rows, which
        // the progress is expected to name. The exception has to exist before the trigger that
        // raises it.
        for (const char *sql :
             {"INSERT INTO QJ_PAR (ID, NAME, WERT) VALUES (GEN_ID(QJ_PAR, 1), 'PROJEKTBUILD', '2536')",
              "UPDATE JQN$UPDATE SET SQL='alt'", "INSERT INTO QJ_KITA (ID, KURZ) VALUES (1, 'Kita 1')",
              "ALTER TABLE QJ_KITA DROP CONSTRAINT UQ_QJ_KITA_WP_KITA_ID_EXTERN", "CREATE EXCEPTION E_ABGELEHNT 'abgelehnt'",
              "CREATE TRIGGER T_ABGELEHNT BEFORE ALTER TABLE AS BEGIN IF (RDB$GET_CONTEXT('DDL_TRIGGER', 'SQL_TEXT') "
              "CONTAINING 'ADD CONSTRAINT') THEN EXCEPTION E_ABGELEHNT; END"})
            connection.executeImmediate(QString::fromUtf8(sql));
    }
    TjqnFIBDatabase &database = Datenbank().dbMandant;
    database.ConfigFile().Options = cfoNotConfigFile;
    // The parameters of the server, not the embedded ones, lead the check to the backup on the
    // server.
    database.Connection().setParams(server->params(path));

    EXPECT_THROW(CheckDatabaseAtStartup(database, false, nullptr), EProgramEnded);
    // Runs of the text that went table by table through the tables holding rows, and ended.
    const auto tabellenweise = [&](const QString &Text) {
        // A run counts only if its text matches, it was ended and its steps name both tables. A
        // progress left open, or one that shows just a single table, is not counted.
        return std::count_if(ui->progress.cbegin(), ui->progress.cend(), [&](const HeadlessInteraction::Progress &Lauf) {
            return Lauf.text == Text && Lauf.ended && Lauf.stepTexts.contains(QStringLiteral("Tabelle QJ_PAR"))
                   && Lauf.stepTexts.contains(QStringLiteral("Tabelle QJ_KITA"));
        });
    };
    // Collected only for the failure output: every progress shown, with its steps.
    QStringList laeufe;
    for (const HeadlessInteraction::Progress &lauf : ui->progress)
        laeufe << lauf.text + u' ' + lauf.stepTexts.join(u'|');
    EXPECT_EQ(tabellenweise(QStringLiteral("Die Datenbank wird vor ihrer Anpassung auf dem Datenbankserver gesichert.")), 1)
        << laeufe.join(u'\n').toStdString();
    // The backup is expected exactly once, while putting the copy back may show more than one run.
    EXPECT_GE(tabellenweise(QStringLiteral("Die Datenbank wird aus ihrer Kopie zurückgeholt.")), 1)
        << laeufe.join(u'\n').toStdString();
    ASSERT_FALSE(ui->messages.isEmpty());
    EXPECT_TRUE(ui->messages.last().text.contains(QStringLiteral("Die Datenbank wurde nicht verändert")))
        << ui->messages.last().text.toStdString();
}

TEST_F(StartupCheck, DatabaseThatCannotBeOpenedEndsTheProgram)
{
    const QString path = folder.filePath(QStringLiteral("kaputt.fdb"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The file exists but holds no database, so the check must fail on opening it instead of
    // creating a new one as for a missing file.
    file.write(QByteArray(8192, 'x'));
    file.close();
    QStringList tables;

    try {
        CheckDatabaseAtStartup(Database(path), false, &tables);
        FAIL() << "the program goes on";
    } catch (const EProgramEnded &e) {
        EXPECT_EQ(e.ExitCode, 1);
    }
    ASSERT_EQ(ui->messages.size(), 1);
    EXPECT_EQ(ui->messages[0].kind, UserInteraction::Kind::Error);
    // Only the beginning is compared, as the text goes on after the last line break.
    EXPECT_TRUE(ui->messages[0].text.startsWith(QStringLiteral(
        "Eine Verbindung zur Datenbank konnte nicht hergestellt werden.\rDas Programm wird beendet.\r")))
        << ui->messages[0].text.toStdString();
    // The list stays untouched when the connection fails.
    EXPECT_TRUE(tables.isEmpty());
}

TEST(TableList, OneLinePerTableInDefinitionOrder)
{
    TJqnFIBDef def;
    // QJ_B is added before QJ_A so that a sorted list would fail the comparison.
    def.Table().Add()->SetName(QStringLiteral("QJ_B"));
    TTableItem *described = def.Table().Add();
    described->SetName(QStringLiteral("QJ_A"));
    described->SetDescription(QStringLiteral("Erste; zweite"));

    QStringList list{QStringLiteral("vorher")};
    AddTableList(&def.Table(), &list);
    // A missing description leaves its place empty, as in QJ_B;;. A semicolon inside a description
    // is kept as it is, so a line cannot simply be split at each semicolon.
    EXPECT_EQ(list, QStringList({QStringLiteral("vorher"), QStringLiteral("QJ_B;;"),
                                 QStringLiteral("QJ_A;Erste; zweite;")}));
    // Without a table definition or without a list the call does nothing, so the three entries
    // remain.
    AddTableList(nullptr, &list);
    AddTableList(&def.Table(), nullptr);
    EXPECT_EQ(list.size(), 3);
}

}  // namespace
