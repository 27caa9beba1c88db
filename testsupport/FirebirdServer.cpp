/*
 * Runs a private Firebird server as a child process of the test program and hands out connection
 * parameters for it. The first call of instance() writes a configuration into a temporary folder,
 * has isql make the security database there, then forks the server on a probed port and polls
 * until that child listens. The file-level g_server and g_reason keep the outcome, a server or the
 * reason for its absence, for later calls. In the object, m_pid carries the state: above 0 there
 * is a child to signal and reap, and 0 means there is none. A GoogleTest environment deletes the
 * server after the last test.
 */
#include "FirebirdServer.h"

#include "Listener.h"

#include "Patience.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <csignal>
#include <netinet/in.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

namespace {

const QString kServerProgram = QStringLiteral("/usr/sbin/firebird");
const QString kIsql = QStringLiteral("/usr/bin/isql-fb");
// Debian's root folder of the engine: the libraries, character sets and messages.
const QString kEngineRoot = QStringLiteral("/usr/lib/x86_64-linux-gnu/firebird/3.0");

FirebirdServer *g_server = nullptr;
QString g_reason;

class ServerShutdown : public ::testing::Environment {
public:
    void TearDown() override { FirebirdServer::shutdown(); }
};

// Registered during static initialisation, since GoogleTest must know its environments before the
// tests run; it also takes ownership of the object.
const auto *const g_serverShutdown = ::testing::AddGlobalTestEnvironment(new ServerShutdown);

// Opening with WriteOnly truncates, so writing firebird.conf again for another port leaves nothing
// of the old text.
void writeFile(const QString &path, const QString &text)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0)
        throw std::runtime_error("FirebirdServer: cannot write " + path.toStdString());
}

}  // namespace

FirebirdServer *FirebirdServer::instance()
{
    // A failed start is remembered as well: with a reason set, later calls return nullptr at once
    // instead of trying again for each test.
    if (g_server || !g_reason.isEmpty())
        return g_server;
    if (!QFileInfo(kServerProgram).isExecutable() || !QFileInfo(kIsql).isExecutable()) {
        g_reason = QStringLiteral("the Firebird server (firebird3.0-server) is not installed");
        return nullptr;
    }
    try {
        g_server = new FirebirdServer;
    } catch (const std::exception &error) {
        g_reason = QString::fromStdString(error.what());
    }
    return g_server;
}

QString FirebirdServer::unavailableReason()
{
    return g_reason;
}

void FirebirdServer::shutdown()
{
    // Deleting a null pointer does nothing, so this also suits a run in which no test asked for
    // the server.
    delete g_server;
    g_server = nullptr;
}

FirebirdServer::FirebirdServer()
{
    if (!m_folder.isValid())
        throw std::runtime_error("FirebirdServer: no temporary folder");
    // In base 36 the number has at most 13 digits and lower-case letters, so it fits between the
    // quotes of the SQL statement without escaping.
    m_password = QString::number(QRandomGenerator::system()->generate64(), 36);
    // The order matters: isql reads the configuration written here when it makes the security
    // database. m_port is still 0 at this point; the loop below writes firebird.conf again with a
    // real port before each launch.
    writeConfiguration();
    createSecurityDatabase();
    // A port freed by its probe may be taken before the server binds it; another is tried.
    for (int attempt = 1;; ++attempt) {
        m_port = FreeLoopbackPort();
        writeServerConfiguration();
        launch();
        if (waitUntilListening())
            return;
        if (attempt == 5)
            throw std::runtime_error("FirebirdServer: the server ended at its start, or its port was taken");
    }
}

FirebirdServer::~FirebirdServer()
{
    if (isRunning())
        stop();
}

QString FirebirdServer::databasePath(const QString &fileName) const
{
    return m_folder.filePath(fileName);
}

QString FirebirdServer::connectString(const QString &path) const
{
    return QStringLiteral("127.0.0.1/%1:%2").arg(m_port).arg(path);
}

FbConnectionParams FirebirdServer::params(const QString &path, const QString &charset) const
{
    FbConnectionParams params;
    params.database = connectString(path);
    params.user = QStringLiteral("SYSDBA");
    params.password = m_password;
    params.charset = charset;
    return params;
}

// The engine reads its configuration and messages from the folder in FIREBIRD; libraries,
// character sets and plugins it takes from Debian's folders, linked in.
void FirebirdServer::writeConfiguration()
{
    const QDir folder(m_folder.path());
    for (const char *name : {"plugins", "lib", "UDF", "firebird.msg", "plugins.conf"})
        QFile::link(kEngineRoot + u'/' + QLatin1String(name), folder.filePath(QLatin1String(name)));
    // The character sets' module is only taken from a real file under the root (a link to
    // Debian's leaves every character set but the built-in ones "not installed").
    folder.mkpath(QStringLiteral("intl"));
    for (const char *name : {"libfbintl.so", "fbintl.conf"})
        QFile::copy(kEngineRoot + QStringLiteral("/intl/") + QLatin1String(name),
                    folder.filePath(QStringLiteral("intl/") + QLatin1String(name)));
    // These two folders are the ones createSecurityDatabase() and launch() name in FIREBIRD_LOCK
    // and FIREBIRD_TMP.
    folder.mkpath(QStringLiteral("lock"));
    folder.mkpath(QStringLiteral("tmp"));
    writeServerConfiguration();
    writeFile(folder.filePath(QStringLiteral("databases.conf")),
              QStringLiteral("security.db = %1\n{\n  RemoteAccess = false\n}\n")
                  .arg(folder.filePath(QStringLiteral("security3.fdb"))));
}

void FirebirdServer::writeServerConfiguration()
{
    const QDir folder(m_folder.path());
    writeFile(folder.filePath(QStringLiteral("firebird.conf")),
              QStringLiteral("RemoteBindAddress = 127.0.0.1\nRemoteServicePort = %1\nSecurityDatabase = %2\n"
                             "ServerMode = Super\nUdfAccess = None\n")
                  .arg(m_port)
                  .arg(folder.filePath(QStringLiteral("security3.fdb"))));
}

// isql in embedded mode under the server's configuration makes the security database and
// its SYSDBA, so the test process's own engine keeps its configuration.
void FirebirdServer::createSecurityDatabase()
{
    const QDir folder(m_folder.path());
    QProcess isql;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("FIREBIRD"), folder.path());
    environment.insert(QStringLiteral("FIREBIRD_LOCK"), folder.filePath(QStringLiteral("lock")));
    environment.insert(QStringLiteral("FIREBIRD_TMP"), folder.filePath(QStringLiteral("tmp")));
    isql.setProcessEnvironment(environment);
    // Error output joins the normal output, so the exception below can show both with one
    // readAll().
    isql.setProcessChannelMode(QProcess::MergedChannels);
    isql.start(kIsql, {QStringLiteral("-q"), QStringLiteral("-user"), QStringLiteral("SYSDBA")});
    // The password goes in through standard input and so does not show up among the program's
    // arguments.
    isql.write(QStringLiteral("create database '%1';\ncreate user SYSDBA password '%2';\ncommit;\nquit;\n")
                   .arg(folder.filePath(QStringLiteral("security3.fdb")), m_password)
                   .toUtf8());
    isql.closeWriteChannel();
    if (!isql.waitForFinished(PatienceMs) || isql.exitCode() != 0)
        throw std::runtime_error("FirebirdServer: security database not made: " + isql.readAll().toStdString());
}

// Unlike the constructor this makes one attempt on the old port, because connection strings
// already handed out contain it.
void FirebirdServer::start()
{
    if (isRunning())
        return;
    launch();
    if (!waitUntilListening())
        throw std::runtime_error("FirebirdServer: the server ended at its start, or its port was taken");
}

void FirebirdServer::launch()
{
    const QDir folder(m_folder.path());
    // All strings are built before the fork: in the child of a program with several threads,
    // another thread may have held the allocator's lock, so nothing may allocate there before
    // execve.
    const QByteArray program = QFile::encodeName(kServerProgram);
    const QByteArray root = "FIREBIRD=" + QFile::encodeName(folder.path());
    const QByteArray lock = "FIREBIRD_LOCK=" + QFile::encodeName(folder.filePath(QStringLiteral("lock")));
    const QByteArray tmp = "FIREBIRD_TMP=" + QFile::encodeName(folder.filePath(QStringLiteral("tmp")));
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid < 0)
        throw std::runtime_error("FirebirdServer: fork failed");
    if (pid == 0) {
        // The server goes with the test program, even when that one crashes.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        // If the test program died between fork and prctl, no death signal would follow, so the
        // child checks its parent and leaves. The signal is tied to the thread that forked, which
        // therefore has to outlive the server.
        if (::getppid() != parent)
            ::_exit(1);
        ::setpgid(0, 0);
        char *const argv[] = {const_cast<char *>(program.constData()), nullptr};
        // The server gets just these four variables and inherits nothing from the test's
        // environment, such as a FIREBIRD set there.
        char *const envp[] = {const_cast<char *>(root.constData()), const_cast<char *>(lock.constData()),
                              const_cast<char *>(tmp.constData()), const_cast<char *>("PATH=/usr/sbin:/usr/bin:/bin"),
                              nullptr};
        ::execve(program.constData(), argv, envp);
        ::_exit(127);
    }
    // A failed execve is not noticed here: the child then exits with 127, and waitUntilListening()
    // finds it ended.
    m_pid = pid;
}

bool FirebirdServer::waitUntilListening()
{
    QElapsedTimer timer;
    timer.start();
    for (;;) {
        const PortListener listener = ListenerOf(m_pid, m_port);
        if (listener == PortListener::Process)
            return true;
        // Something else holds the port, so our server cannot get it. It is ended and reaped here,
        // which leaves m_pid at 0 for the next launch().
        if (listener == PortListener::Other) {
            kill();
            return false;
        }
        int status = 0;
        // WNOHANG makes this a mere look. Once the child is reaped its pid may be given to another
        // process, so m_pid is cleared and no later signal can hit a stranger.
        if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
            m_pid = 0;
            return false;
        }
        if (timer.elapsed() > PatienceMs)
            throw std::runtime_error("FirebirdServer: the server does not listen");
        QThread::msleep(20);
    }
}

// The server ends on SIGTERM once its attachments are gone; one that takes longer is killed.
void FirebirdServer::waitForExit()
{
    QElapsedTimer timer;
    timer.start();
    int status = 0;
    // waitpid returns 0 while the child still runs; its pid or an error ends the loop.
    while (::waitpid(m_pid, &status, WNOHANG) == 0) {
        // From 5 seconds on SIGKILL is sent in each round until the child is reaped. Repeating it
        // is harmless, as the pid stays reserved until then.
        if (timer.elapsed() > 5000)
            ::kill(m_pid, SIGKILL);
        QThread::msleep(10);
    }
    m_pid = 0;
}

// A frozen server is continued first, because a stopped process does not act on SIGTERM until it
// runs again.
void FirebirdServer::stop()
{
    if (!isRunning())
        return;
    ::kill(m_pid, SIGCONT);
    ::kill(m_pid, SIGTERM);
    waitForExit();
}

// SIGKILL also ends a stopped process, so a frozen server needs no SIGCONT here.
void FirebirdServer::kill()
{
    if (!isRunning())
        return;
    ::kill(m_pid, SIGKILL);
    waitForExit();
}

// m_pid stays set, so isRunning() remains true for a frozen server.
void FirebirdServer::freeze()
{
    if (isRunning())
        ::kill(m_pid, SIGSTOP);
}

void FirebirdServer::resume()
{
    if (isRunning())
        ::kill(m_pid, SIGCONT);
}
