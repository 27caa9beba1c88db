// The database component: settings from the connection file, the open log, the command-line
// file, and the service settings.

#include "jqnFIBDatabase.h"

#include "FbError.h"
#include "FbQuery.h"
#include "FbServices.h"
#include "FbTransaction.h"
#include "LogHome.h"
#include "QtPrinters.h"
#include "ScopedEnvironment.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <memory>

namespace {

// Joins the lines with CR LF, adds a final line end and replaces whatever the file held, since
// opening for writing alone truncates it. The file is closed when the helper returns, so the next
// reader finds the whole text. Characters outside Latin-1 would be lost in the conversion. A
// failed ASSERT_TRUE here leaves this helper but not the calling test, which goes on.
void writeLines(const QString &name, const QStringList &lines)
{
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(lines.join(QStringLiteral("\r\n")).toLatin1() + "\r\n");
}

}  // namespace

TEST(ConfigFileToService, LocalAndServerSettings)
{
    // The port 3051 appears nowhere in the connection values below, so the service name expected
    // later can have it from this firebird.conf alone. The file is written before FIREBIRD points
    // to its directory.
    QTemporaryDir root;
    writeLines(root.filePath(QStringLiteral("firebird.conf")), {QStringLiteral("RemoteServicePort=3051")});
    ScopedEnvironment firebird("FIREBIRD", QFile::encodeName(root.path()));

    FbConnectionParams service;
    service.database = QStringLiteral("oldhost:/daten/orga.fdb");
    service.user = QStringLiteral("preset");
    // An empty SERVER cuts the host from the preset path: "oldhost:/daten/orga.fdb" becomes
    // "/daten/orga.fdb". USER_NAME is ignored in this case, although cfoUseUser is set.
    ConfigFileToService(service, {QStringLiteral("SERVER="), QStringLiteral("USER_NAME=anna")},
                        TConfigFileOptions(cfoUseUser | cfoUsePassword));
    EXPECT_EQ(service.database, QStringLiteral("/daten/orga.fdb")) << "the local engine";
    EXPECT_EQ(service.user, QStringLiteral("preset")) << "nothing else is set";

    // The password goes in encoded and is expected back as plain text, so the conversion has to
    // decode it.
    const QStringList values{QStringLiteral("SERVER=dbhost"), QStringLiteral("Instance=DefaultInstance"),
                             QStringLiteral("USER_NAME=anna"),
                             QStringLiteral("PASSWORD=") + EncodeConfigPassword(QStringLiteral("geheim")),
                             QStringLiteral("isKey=JA")};
    // The object is used again as the first call left it, so the new host joins the bare path from
    // above. FbServices then splits the result back into service name and database path.
    ConfigFileToService(service, values, TConfigFileOptions(cfoUseUser | cfoUsePassword));
    EXPECT_EQ(FbServices(service).serviceName(), QStringLiteral("dbhost/3051:service_mgr"));
    EXPECT_EQ(FbServices(service).databasePath(), QStringLiteral("/daten/orga.fdb"));
    EXPECT_EQ(service.user, QStringLiteral("anna"));
    EXPECT_EQ(service.password, QStringLiteral("geheim"));

    // The same values with no options set: the user from the file must not replace the preset one,
    // so the login is taken over on request.
    FbConnectionParams withoutLogin;
    withoutLogin.database = QStringLiteral("/daten/orga.fdb");
    withoutLogin.user = QStringLiteral("preset");
    ConfigFileToService(withoutLogin, values, TConfigFileOptions());
    EXPECT_EQ(withoutLogin.user, QStringLiteral("preset"));
}

// Runs a component against a real test database, with its connection file and log in a home
// directory of its own. SetUp configures the component but does not open it, so a test can still
// change options, hook or file before Open. Members are destroyed in reverse order, so db goes
// before home, and the directory is still there while the component shuts down.
class FibDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dbPath = TestDatabase::instance().path();
        confFile = home.filePath(QStringLiteral("orgadesk.ibconf"));
        // SERVER stays empty so that DATABASE is used as a bare path, without a host in front.
        writeLines(confFile, {QStringLiteral("SERVER="), QStringLiteral("DATABASE=") + dbPath,
                              QStringLiteral("USER_NAME=SYSDBA"), QStringLiteral("PASSWORD=masterkey")});
        db.ConfigFile().Options = TConfigFileOptions(cfoUseUser | cfoUsePassword);
        db.ConfigFile().ConfigFile = confFile;
        db.ConfigFile().SetCharSet(QStringLiteral("UTF8"));
    }

    // Reads the log anew at each call. The lines of all opens in a test add up, so expected counts
    // are totals.
    QStringList logLines() const { return home.logLines(QStringLiteral("datenbank.open.log")); }

    LogHome home;
    QString confFile;
    QString dbPath;
    TjqnFIBDatabase db;
};

TEST_F(FibDatabaseTest, OpenAppliesTheFileAndLogsOnlyWhenClosed)
{
    QStringList names;
    // The hook gets the name by a reference it could write to. This one just records it, which
    // shows both that it was called and with which path.
    db.OnChangeDatabaseName = [&](QObject *, QString &name) { names.append(name); };
    db.Open();
    EXPECT_TRUE(db.Connected());
    EXPECT_EQ(db.Connection().params().database, dbPath) << "an empty SERVER: the bare path";
    EXPECT_EQ(db.Connection().params().charset, QStringLiteral("UTF8"));
    EXPECT_EQ(db.Connection().params().dialect, 3);
    EXPECT_EQ(names, QStringList{dbPath});
    // Opening while connected writes nothing: the log still has the two lines of the first open.
    db.Open();
    EXPECT_EQ(logLines(), (QStringList{QStringLiteral("Open: ") + confFile, QStringLiteral("Datenbank geoeffnet")}));

    // The component has to be closed before the new file can matter, because Open does nothing
    // more while connected. The new file names a database in a directory that does not exist.
    db.Close();
    writeLines(confFile, {QStringLiteral("DATABASE=") + home.filePath(QStringLiteral("fehlt/nicht.fdb")),
                          QStringLiteral("USER_NAME=SYSDBA")});
    EXPECT_ANY_THROW(db.Open()) << "the file is read again at every open";
    // The "Open:" line is written before the attempt and the success line after it, so the failed
    // open adds one line: 2 + 1 = 3.
    EXPECT_EQ(logLines().size(), 3) << "no second line after a failed open";
}

TEST_F(FibDatabaseTest, CommandLineFileRemovesTheRenameHook)
{
    writeLines(home.filePath(QStringLiteral("andere.ibconf")),
               {QStringLiteral("DATABASE=") + dbPath, QStringLiteral("USER_NAME=SYSDBA")});
    // Adds the flag to the options from SetUp, which keeps the user and password settings in
    // force.
    db.ConfigFile().Options |= cfoCommandParameter;
    bool called = false;
    // The hook must be set before Loaded, since the test is about Loaded removing it.
    db.OnChangeDatabaseName = [&](QObject *, QString &) { called = true; };
    // The arguments are laid out as on a command line, program name first. The value after -ibConf
    // is a bare name, which Loaded turns into the full path of andere.ibconf in the home
    // directory.
    db.Loaded({QStringLiteral("orgadesk"), QStringLiteral("-ibConf"), QStringLiteral("andere")});
    EXPECT_FALSE(db.OnChangeDatabaseName);
    EXPECT_EQ(db.ConfigFile().ConfigFile, home.filePath(QStringLiteral("andere.ibconf")));
    db.Open();
    // Open would call a remaining hook, as the test above shows, so this confirms the removal by
    // its effect as well.
    EXPECT_FALSE(called);
    EXPECT_TRUE(db.Connected());
}

TEST_F(FibDatabaseTest, NotConfigFileKeepsTheDirectSettings)
{
    db.ConfigFile().Options |= cfoNotConfigFile;
    // The parameters are changed in a copy and handed back with setParams. The connection file
    // from SetUp still names dbPath, so if ApplyConfigFile read it, the direct path would be
    // replaced. No open is needed, and the path does not have to exist.
    FbConnectionParams params = db.Connection().params();
    params.database = QStringLiteral("/direkt/gesetzt.fdb");
    db.Connection().setParams(params);
    db.ApplyConfigFile();
    EXPECT_EQ(db.Connection().params().database, QStringLiteral("/direkt/gesetzt.fdb"));
}

TEST_F(FibDatabaseTest, FailedOpenSaysWhyInGerman)
{
    const QString missing = home.filePath(QStringLiteral("fehlt/nicht.fdb"));
    writeLines(confFile, {QStringLiteral("DATABASE=") + missing, QStringLiteral("USER_NAME=SYSDBA")});
    // The exception is caught by hand because its contents are checked. FAIL leaves the test when
    // Open returns normally, and an exception of another type is not caught here.
    try {
        db.Open();
        FAIL() << "no exception";
    } catch (const FbError &e) {
        EXPECT_TRUE(e.isIoError()) << "the engine's codes stay";
        // The German sentence with the path comes first and the server's own text follows under
        // its heading, separated by bare CR characters. The error codes are kept beside the text,
        // so isIoError still works.
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Die Datenbank „%1“ kann nicht geöffnet werden").arg(missing)))
            << e.what();
        EXPECT_TRUE(e.message().contains(QStringLiteral("\r\rMeldung des Datenbankservers:\r"))) << e.what();
    }
    EXPECT_FALSE(db.Connected());
}

// A server that has dropped the connection fails the detach; ending the program must not fail
// with it. The warning names the server's message.
TEST_F(FibDatabaseTest, DestroyingAComponentWhoseDetachFailsDoesNotThrow)
{
    // The message handler is a plain function pointer, so its lambda can capture nothing and needs
    // a static list. A static list outlives the test, hence the clear for a repeated run.
    static QStringList warnings;
    warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &text) {
        if (type == QtWarningMsg)
            warnings.append(text);
    });
    // Held by pointer so that the destruction happens at a chosen line and can be checked there.
    // The fixture's own db stays closed in this test.
    auto component = std::make_unique<TjqnFIBDatabase>();
    component->ConfigFile().Options = TConfigFileOptions(cfoUseUser | cfoUsePassword);
    component->ConfigFile().ConfigFile = confFile;
    component->Open();
    // Detaches for real and then throws, so the connection is gone although the call reports a
    // failure. The hook stays in place and acts on the Close below as well as on the destruction.
    component->DetachConnection = [](FbConnection &Connection) {
        Connection.detach();
        throw FbError(QStringLiteral("connection shutdown"), QStringLiteral("FbConnection::detach"), -902,
                      {335544856});
    };
    // A statement has been run in a transaction of this connection when Close is called, so the
    // failing detach is met with work still around it.
    FbTransaction open(component->Connection());
    FbQuery query(open);
    query.setSql(QStringLiteral("select count(*) from RDB$RELATIONS"));
    query.execute();

    EXPECT_THROW(component->Close(), FbError) << "Close reports the failure";
    EXPECT_FALSE(component->Connected());
    // Opened again so that the destructor has a connection to detach and runs into the same
    // failure.
    component->Open();
    EXPECT_NO_THROW(component.reset());
    // The old handler is put back before the assertions, because a failing ASSERT_EQ leaves the
    // test at once and would keep this one installed.
    qInstallMessageHandler(previous);
    // One warning in total: Close passes its failure on as an exception, while the destructor,
    // which must not throw, reports it as a warning.
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings[0].contains(QStringLiteral("connection shutdown"))) << warnings[0].toStdString();
}
