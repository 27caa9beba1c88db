/*
 * Runs the built program as a separate process, mostly against the private Firebird server, and
 * judges it by its exit code, its standard error, the files it leaves and the rows it wrote. SetUp
 * lays out the program folder and connection file, Start launches without waiting, Finish waits
 * and collects the error text, and Value queries the database over a connection of the test's own.
 * The error text is complete only after Finish. The server is shared by the tests, so those that
 * freeze or kill it bring it back before they go on.
 */
#include "FirebirdServer.h"

#include "FbError.h"
#include "FbQuery.h"
#include "FbTransaction.h"
#include "MissingComponent.h"
#include "Patience.h"
#include "TestDatabase.h"
#include "UnattendedRun.h"
#include "am_Backup_2.h"
#include "am_Restore.h"
#include "dm_Datenbank.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// The real program in a folder of its own whose connection file names a database on the
// private server, started unattended ("/HALT", offscreen) in a home of its own.
class ServerProgram : public ::testing::Test {
protected:
    void SetUp() override
    {
        server = FirebirdServer::instance();
        if (!server)
            SKIP_WITHOUT_COMPONENT() << FirebirdServer::unavailableReason().toStdString();
        QDir(root.path()).mkpath(QStringLiteral("prog"));
        QDir(root.path()).mkpath(QStringLiteral("home/config/Quarzlicht"));
        program = root.filePath(QStringLiteral("prog/orgadesk"));
        QFile::copy(QStringLiteral(ORGADESK_PROGRAM), program);
        // A developer machine, so that "/OHNEERSTESCHRITTE" skips the federal-state question.
        QFile(root.filePath(QStringLiteral("home/config/Quarzlicht/Entwicklerrechner.jqn"))).open(QIODevice::WriteOnly);
        // A folder of this test's own on the server, so that the tests' databases stay apart.
        static int folderNumber = 0;
        databaseFolder = server->databasePath(QStringLiteral("run%1").arg(++folderNumber));
        // The server runs on the same machine, so the test makes the folder itself and later
        // checks the files in it directly.
        QDir().mkpath(databaseFolder);
        database = databaseFolder + QStringLiteral("/orgadesk.fdb");
        WriteConnectionFile(QStringLiteral("127.0.0.1/%1").arg(server->port()));
    }

    // Replaces the whole file, since opening for writing only truncates it; a test can therefore
    // point the program elsewhere between two starts. A failed assertion leaves just this helper,
    // and the caller goes on.
    void WriteConnectionFile(const QString &Server)
    {
        QFile file(root.filePath(QStringLiteral("prog/orgadesk.IBConf")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral("SERVER=%1\r\nDATABASE=%2\r\nUSER_NAME=SYSDBA\r\nPASSWORD=%3\r\nFirebird=JA\r\n")
                       .arg(Server, database, server->password())
                       .toUtf8());
    }

    // Returns as soon as the process is launched, so that several programs can run side by side.
    // The default switches make the program end by itself; a test that wants it to keep running
    // passes its own list without "/HALT".
    std::unique_ptr<QProcess> Start(const QStringList &Arguments = {QStringLiteral("/HALT"),
                                                                     QStringLiteral("/OHNEERSTESCHRITTE")})
    {
        auto process = std::make_unique<QProcess>();
        // The changes go into a copy of the environment, so the test process keeps its own home.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), root.filePath(QStringLiteral("home")));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), root.filePath(QStringLiteral("home/config")));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), root.filePath(QStringLiteral("home/local")));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        process->setProcessEnvironment(environment);
        process->setProcessChannelMode(QProcess::SeparateChannels);
        process->start(program, Arguments);
        return process;
    }

    // The exit code of the program once it has ended; -1 when it hangs (or crashed).
    int Finish(QProcess &Process)
    {
        if (!Process.waitForFinished(PatienceMs)) {
            Process.kill();
            // Collects the killed process, so that the QProcess is not destroyed while its program
            // still runs.
            Process.waitForFinished();
            ADD_FAILURE() << "orgadesk did not end within " << PatienceMs / 1000 << " s";
            return -1;
        }
        // Appended, not replaced: after two programs the text holds the output of both. Tests that
        // loop over cases clear it, or a message of one case would satisfy the next.
        errors += QString::fromLocal8Bit(Process.readAllStandardError());
        // After a crash exitCode means nothing, so a crash is reported as -1 like a hang.
        return Process.exitStatus() == QProcess::NormalExit ? Process.exitCode() : -1;
    }

    QVariant Value(const QString &SQL)
    {
        // Connects anew for each query and detaches on return, so the result is the committed
        // state of that moment. Without a row the result is an invalid QVariant, which reads as 0
        // or as an empty string.
        FbConnection connection(server->params(database));
        connection.attach();
        FbTransaction transaction(connection);
        FbQuery query(transaction);
        query.setSql(SQL);
        query.execute();
        return query.eof() ? QVariant() : query.field(0).asVariant();
    }

    FirebirdServer *server = nullptr;
    QTemporaryDir root;
    QString program;
    QString databaseFolder;
    QString database;
    QString errors;
};

TEST_F(ServerProgram, TwoFirstStartsAtOnceMakeOneDatabaseAndStoreTheBuildOnce)
{
    auto first = Start();
    // Started before the first one is waited for; otherwise the two would run one after the other
    // and never compete for creating the database.
    auto second = Start();
    EXPECT_EQ(Finish(*first), 0) << errors.toStdString();
    EXPECT_EQ(Finish(*second), 0) << errors.toStdString();
    EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM QJ_PAR WHERE NAME='PROJEKTBUILD'")).toInt(), 1);
    EXPECT_EQ(Value(QStringLiteral("SELECT WERT FROM QJ_PAR WHERE NAME='PROJEKTBUILD'")).toString(),
              QString::number(TDatenbank::ProgrammBuild));
    // Both programs end with 0, but just one of them may log that it made the database.
    EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM QJ_LOGBUCH WHERE MELDUNG='Datenbank erzeugt.'")).toInt(), 1);
    // Created through the server, with forced writes on once it is in place.
    EXPECT_EQ(Value(QStringLiteral("SELECT MON$FORCED_WRITES FROM MON$DATABASE")).toInt(), 1);
    // The exact list also proves that no working file such as orgadesk.neu.fdb is left over.
    EXPECT_EQ(QDir(databaseFolder).entryList(QDir::Files), QStringList{QStringLiteral("orgadesk.fdb")});
}

TEST_F(ServerProgram, AHalfMadeDatabaseOfAnEarlierStartIsReplacedNotTaken)
{
    {
        // What a start killed while it created the tables leaves behind.
        FbConnection halfMade(server->params(databaseFolder + QStringLiteral("/orgadesk.neu.fdb")));
        halfMade.create(4096, QStringLiteral("ISO8859_1"));
        // This table lacks the WERT column, so a start that took the half-made file as it is could
        // not store its build where the check below reads it.
        halfMade.executeImmediate(QStringLiteral("CREATE TABLE QJ_PAR (ID INTEGER NOT NULL, NAME VARCHAR(40))"));
    }
    auto start = Start();
    ASSERT_EQ(Finish(*start), 0) << errors.toStdString();
    EXPECT_EQ(Value(QStringLiteral("SELECT WERT FROM QJ_PAR WHERE NAME='PROJEKTBUILD'")).toString(),
              QString::number(TDatenbank::ProgrammBuild));
    EXPECT_FALSE(QFile::exists(databaseFolder + QStringLiteral("/orgadesk.neu.fdb")));
}

TEST_F(ServerProgram, UnattendedStartWithoutAnAnsweringServerGivesUpWithAnError)
{
    struct Case {
        const char *name;
        bool frozen;
    } cases[] = {{"nobody listens", false}, {"the server does not answer", true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.frozen) {
            // The case before left port 1 in the file, so the real port is written again before
            // the server is frozen.
            WriteConnectionFile(QStringLiteral("127.0.0.1/%1").arg(server->port()));
            server->freeze();
        } else {
            WriteConnectionFile(QStringLiteral("127.0.0.1/1"));
        }
        auto start = Start();
        const int code = Finish(*start);
        // Called in both cases and ahead of the checks, so the server answers again whatever they
        // find.
        server->resume();
        EXPECT_NE(code, 0);
        // A hang also gives a code other than 0, because Finish kills the program and returns -1.
        // Only both checks together show that it ended by itself with an error.
        EXPECT_NE(code, -1) << "the program gives up on its own";
        EXPECT_TRUE(errors.contains(QStringLiteral("Eine Verbindung zur Datenbank konnte nicht hergestellt werden")))
            << errors.toStdString();
        errors.clear();
    }
}

TEST_F(ServerProgram, TheProgramStartsOnTheRestoredCopyOfItsBackup)
{
    auto first = Start();
    ASSERT_EQ(Finish(*first), 0) << errors.toStdString();
    // Joins three counts into one text, such as 12/3/90 for parameters, log entries and relations,
    // so that a single comparison covers them. The DATENSICHERUNG_RESTORE parameter is left out
    // because the restored database may hold it where the original did not.
    const QString rows = QStringLiteral("SELECT (SELECT COUNT(*) FROM QJ_PAR WHERE NAME<>'DATENSICHERUNG_RESTORE') || '/' || (SELECT COUNT(*) FROM QJ_LOGBUCH) "
                                        "|| '/' || (SELECT COUNT(*) FROM RDB$RELATIONS) FROM RDB$DATABASE");
    const QString before = Value(rows).toString();
    const QString backup = RunBackup(server->params(database), {databaseFolder + QStringLiteral("/orgadesk.gbk")},
                                     [](const QString &) {});
    // Fatal, since the restore below needs the file name.
    ASSERT_FALSE(backup.isEmpty());
    RunRestore(server->params(database), backup, backup, [](const QString &) {});
    // Compared before the second start, so that nothing the program itself writes can hide a
    // difference.
    EXPECT_EQ(Value(rows).toString(), before);

    auto second = Start();
    EXPECT_EQ(Finish(*second), 0) << errors.toStdString();
    EXPECT_EQ(Value(QStringLiteral("SELECT WERT FROM QJ_PAR WHERE NAME='DATENSICHERUNG_RESTORE'")).toString(), backup);
    EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM QJ_LOGBUCH WHERE MELDUNG='Datenbank erzeugt.'")).toInt(), 1);
    EXPECT_TRUE(QFile::exists(databaseFolder + QStringLiteral("/orgadesk.alt.fdb")));
}

// The attachments of the process Pid on the server. The process id tells the program's
// attachments from the test's own, whatever the paths of the two programs hold.
QString AttachmentsOf(qint64 Pid)
{
    return QStringLiteral("SELECT COUNT(*) FROM MON$ATTACHMENTS WHERE MON$REMOTE_PID = %1").arg(Pid);
}

// Running once the attachment of the process Pid shows on the server.
bool WaitUntilRunning(const std::function<QVariant(const QString &)> &Value, const QString &Database, qint64 Pid)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < PatienceMs) {
        // The order matters: attaching to a file that does not exist yet would throw, and the
        // table is queried only once the process is attached. Each call of Value uses a new
        // transaction, which the poll needs because the monitoring tables keep their first
        // snapshot for the length of a transaction.
        if (QFile::exists(Database) && Value(AttachmentsOf(Pid)).toInt() > 0
            && Value(QStringLiteral("SELECT COUNT(*) FROM QJ_PAR WHERE NAME='PROJEKTBUILD'")).toInt() > 0)
            return true;
        QThread::msleep(200);
    }
    return false;
}

// SIGTERM ends a running program within seconds, its connection detached. When the server was
// killed under its open connection, the close sequence meets the lost connection: the German
// message, and as nobody can answer it the unattended exit code (no crash, no hang).
TEST_F(ServerProgram, SigtermEndsARunningProgramInAnOrderlyWay)
{
    // The round with a running server comes first and leaves a finished database for the second.
    for (const bool serverKilled : {false, true}) {
        SCOPED_TRACE(serverKilled ? "server killed" : "server running");
        // Without "/HALT" the program stays open until it gets the signal.
        auto start = Start({QStringLiteral("/OHNEERSTESCHRITTE"), QStringLiteral("/BEARB_ID=1")});
        const qint64 pid = start->processId();
        // QProcess gives 0 when no process was started, and a query for that id would wait in
        // vain.
        ASSERT_GT(pid, 0);
        ASSERT_TRUE(WaitUntilRunning([this](const QString &Sql) { return Value(Sql); }, database, pid));
        QThread::msleep(500);
        if (serverKilled)
            server->kill();
        start->terminate();
        const int code = Finish(*start);
        if (serverKilled) {
            EXPECT_EQ(code, UnattendedExitCode);
            EXPECT_TRUE(errors.contains(FbError::connectionLostMessage())) << errors.toStdString();
            errors.clear();
            // Needed before the next test, which shares the server. The checks after the continue
            // are for the other round: they expect the signal's code and query the server.
            server->start();
            continue;
        }
        // 128 + 15 = 143 is the usual code for an end by SIGTERM, signal 15. The program has to
        // return it itself: if the signal simply killed it, Finish would give -1.
        EXPECT_EQ(code, 128 + 15) << errors.toStdString();
        // Value is itself attached while it counts, but under the test's process id, so 0 is
        // reachable.
        EXPECT_EQ(Value(AttachmentsOf(pid)).toInt(), 0);
    }
}

TEST_F(ServerProgram, AnUnusableConnectionFileIsNamedWithItsReason)
{
    const QString file = root.filePath(QStringLiteral("prog/orgadesk.IBConf"));
    // The garbage literal is split after \x7f because the E that follows is a hexadecimal digit
    // and would be read as part of the escape. The length is 1 + 3 + 3 = 7 bytes.
    const struct {
        const char *name;
        QByteArray bytes;
        const char *why;
    } cases[] = {{"empty", QByteArray(), "leer"},
                 {"no DATABASE", QByteArray("SERVER=127.0.0.1\r\n"), "keine Datenbank"},
                 {"garbage", QByteArray("\x7f" "ELF\x02\x01\x01", 7), "keine Einstellung"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(c.bytes);
        // Closed before the start, so that the bytes are written out when the program reads the
        // file.
        out.close();
        auto start = Start();
        // The message asks nothing; the start that cannot go on ends with 1.
        EXPECT_EQ(Finish(*start), 1);
        // The message has to give the full path, not just the file name, together with the reason
        // of the case.
        EXPECT_TRUE(errors.contains(file)) << errors.toStdString();
        EXPECT_TRUE(errors.contains(QString::fromUtf8(c.why))) << errors.toStdString();
        errors.clear();
    }
}

TEST_F(ServerProgram, ASecondProgramOnABusyEmbeddedDatabaseIsToldThatTheProgramRuns)
{
    // The connection file written below has no SERVER line, so this database is opened embedded.
    // Value is not used here, as it would go through the server.
    database = root.filePath(QStringLiteral("prog/eigen.fdb"));
    {
        QFile out(root.filePath(QStringLiteral("prog/orgadesk.IBConf")));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(QStringLiteral("DATABASE=%1\r\n").arg(database).toUtf8());
    }
    FbConnection running(TestDatabase::embeddedParams(database));
    // This connection plays the program that is already running. It must stay open until Finish
    // returns, or the started program would find the database free.
    running.create(8192, QStringLiteral("ISO8859_1"));
    auto start = Start();
    EXPECT_EQ(Finish(*start), UnattendedExitCode);
    EXPECT_TRUE(errors.contains(QStringLiteral("läuft wohl bereits"))) << errors.toStdString();
}

}  // namespace
