/*
 * Prepares the process and each test for running the program's start-up on a database copy. The
 * global environment redirects the home folders once, and SetUp then builds a program folder
 * beside the copy, with the current build stored and a connection file naming the copy. Start
 * closes the copy's connection before the database module opens it, and TearDown undoes the
 * process-wide settings before the base class cleans up.
 */
#include "MainWindowTest.h"

#include "ProgrammHooks.h"
#include "SingleInstances.h"
#include "TestApplication.h"
#include "dm_Datenbank.h"
#include "vz7_str_params.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>

namespace {

class HomeEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        home = std::make_unique<QTemporaryDir>();
        ::setenv("HOME", QFile::encodeName(home->path()).constData(), 1);
        ::setenv("XDG_DATA_HOME", QFile::encodeName(home->filePath("local")).constData(), 1);
        ::setenv("XDG_CONFIG_HOME", QFile::encodeName(home->filePath("config")).constData(), 1);
        ::setenv("XDG_DOCUMENTS_DIR", QFile::encodeName(home->filePath("Dokumente")).constData(), 1);
        // Created after the variables are set, so that the application already sees the temporary
        // home.
        TestApplication::instance();
    }
    std::unique_ptr<QTemporaryDir> home;
};

// Registered during static initialisation, before the tests run; GoogleTest owns the object from
// then on.
const auto *const environment = ::testing::AddGlobalTestEnvironment(new HomeEnvironment);

}  // namespace

void MainWindowTest::SetUp()
{
    DefinitionTest::SetUp();
    InstallProgrammHooks();
    QDir().mkpath(ProgramFolder());
    db.execute(QStringLiteral("INSERT INTO QJ_PAR (ID, NAME, WERT) VALUES (GEN_ID(QJ_PAR, 1), 'PROJEKTBUILD', '%1')")
                   .arg(TDatenbank::ProgrammBuild));
    db.commit();
    QFile conf(ConnectionFile());
    conf.open(QIODevice::WriteOnly);
    conf.write(("DATABASE=" + db.path + "\r\nUSER_NAME=SYSDBA\r\n").toUtf8());
}

void MainWindowTest::TearDown()
{
    // Puts back what the exchange at construction returned, so the fixed answer does not reach
    // later tests.
    BundeslandAbfrage::exchange(std::move(FBundesland));
    SingleInstances::releaseAll();
    SetProgramArguments({});
    DefinitionTest::TearDown();
}

bool MainWindowTest::Start(const QStringList &Switches)
{
    if (db.connection && db.connection->isConnected())
        db.connection->detach();
    SetProgramArguments(QStringList{ProgramFolder() + QStringLiteral("Orgadesk")} + Switches);
    TDatenbank &database = Datenbank();
    database.ProgrammDatei = ProgramFolder() + QStringLiteral("Orgadesk");
    return database.OpenMandant(3);
}

QString MainWindowTest::ProgramFolder() const
{
    // A copy at /tmp/a/x.fdb gives /tmp/a/prog/.
    return QFileInfo(db.path).absolutePath() + QStringLiteral("/prog/");
}

QString MainWindowTest::ConnectionFile() const
{
    return ProgramFolder() + QStringLiteral("Orgadesk.ibconf");
}
