// The program's start-up ends with the settings cache loaded.

#include "dm_Datenbank.h"
#include "BundeslandAbfrage.h"
#include "dm_Fast.h"

#include "DefinitionDatabase.h"
#include "ScopedEnvironment.h"
#include "ScopedHeadless.h"
#include "ScopedProgramExit.h"
#include "TestDatabase.h"
#include "vz7_str_params.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// While it lives, the federal-state question of a new database answers North Rhine-Westphalia.
struct NordrheinWestfalenAnswered {
    // Takes the place of the interactive question through exchange; the destructor hands back
    // null, so the fixed answer ends with the scope.
    struct Answer : BundeslandAbfrage {
        TLand Frage() override { return TLand::NW; }
    };
    NordrheinWestfalenAnswered() { BundeslandAbfrage::exchange(std::make_unique<Answer>()); }
    ~NordrheinWestfalenAnswered() { BundeslandAbfrage::exchange(nullptr); }
};

// Lays out a program folder in a temporary directory, opens the database through the normal
// sequence and then looks at the cache which that sequence left behind.
TEST(FastStart, TheOpenSequenceEndsByLoadingTheCache)
{
    QTemporaryDir root;
    // Both variables point into the temporary directory, which keeps the run away from the
    // settings of the real user. root is declared first and therefore destroyed last, after the
    // variables are restored.
    ScopedEnvironment home("HOME", QFile::encodeName(root.filePath("home")));
    ScopedEnvironment config("XDG_CONFIG_HOME", QFile::encodeName(root.filePath("home/.config")));
    ScopedHeadless ui;
    ScopedProgramExit exit;
    NordrheinWestfalenAnswered bundesland;
    QDir(root.path()).mkpath("prog");
    const QString program = root.filePath("prog/Orgadesk");
    QFile(program).open(QIODevice::WriteOnly);
    const QString database = root.filePath("prog/Orgadesk.fdb");
    ASSERT_TRUE(QFile::copy(DefinitionDatabase::templatePath(), database));
    // QFile::copy carries the permissions of the source over, so a read-only template would give a
    // database that cannot be written.
    QFile::setPermissions(database, QFile::ReadOwner | QFile::WriteOwner);
    {
        // The block ends this connection before OpenMandant opens the same file.
        FbConnection connection(TestDatabase::embeddedParams(database));
        connection.attach();
        connection.executeImmediate("INSERT INTO QJ_PAR (ID, NAME, WERT) VALUES (GEN_ID(QJ_PAR, 1), 'PROJEKTBUILD', '2536')");
        connection.executeImmediate("INSERT INTO QJ_PAR (ID, NAME, WERT) VALUES (GEN_ID(QJ_PAR, 1), 'ZBVFIBU', 'DATEV')");
    }
    QFile conf(root.filePath("prog/Orgadesk.ibconf"));
    ASSERT_TRUE(conf.open(QIODevice::WriteOnly));
    conf.write(("DATABASE=" + database + "\r\nUSER_NAME=SYSDBA\r\n").toUtf8());
    // Closing flushes the buffered text, which has to be on disk before the program reads it.
    conf.close();
    SetProgramArguments({program});

    TDatenbank &db = Datenbank();
    db.ProgrammDatei = program;
    ASSERT_TRUE(db.OpenMandant(3));
    // Asked before the first dmFast() of the test, so the instance found must come from the
    // opening.
    ASSERT_NE(SingleInstance<TdmFast>::find(), nullptr);
    EXPECT_EQ(dmFast().Finanzwesen(), 10);
    EXPECT_EQ(dmFast().GetBundesland(), 10);
    TStammRecord own;
    dmFast().GetEigeneAdresse(own);
    EXPECT_GT(own.ID, 0) << "the own address of the new database";
    QString payment;
    dmFast().GetStatusBez(11, "B", payment);
    EXPECT_EQ(payment, "Barzahlung");
    {
        // The inner scope ends the query before releaseAll takes down the objects it depends on.
        FbQuery query(db.trMandant);
        query.setSql("SELECT WERT FROM QJ_PAR WHERE NAME='VERTRAGSEINGABEMODUS'");
        query.execute();
        EXPECT_EQ(query.field(0).asText(), "9") << "the settings' defaults are stored";
    }
    // Done while the temporary directory and the scoped replacements still exist.
    SingleInstances::releaseAll();
    SetProgramArguments({});
}

}  // namespace
