// Backup and restore of a database of 100,000 addresses through the program's routines against
// Firebird's gbak doing the same through the same private server.
//
//   backup_bench [--rows N]
//       all in one run: starts a private server (the tests' one), fills a database, then times,
//       each three times and taking the best, the program's backup (RunBackup) against
//       "gbak -b -se" and the program's restore (RunRestore: a new file beside the database,
//       checked, marked and put in place) against "gbak -c -se" into a new file, and prints
//       the times and the ratios.
//   backup_bench serve <info file> [--rows N]
//       starts the server, fills the database, writes a backup and puts into the info file the
//       server's port, its password, the database and the backup, one a line; serves until the
//       info file is deleted. Whole-process timers then compare the two modes below with gbak
//       ("gbak -b -se 127.0.0.1/<port>:service_mgr -user SYSDBA -pas <password> <database> <file>",
//       "gbak -rep -se ... <backup> <database>").
//   backup_bench backup <info file> <file>      one backup of the database through the program
//   backup_bench restore <info file>            one restore of the backup through the program

#include "FbConnection.h"
#include "FbQuery.h"
#include "FbTransaction.h"
#include "FirebirdServer.h"
#include "am_Backup_2.h"
#include "am_Restore.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

double Best(const std::function<void()> &run)
{
    double best = 1e30;
    for (int i = 0; i < 3; ++i) {
        QElapsedTimer timer;
        timer.start();
        run();
        best = std::min(best, timer.nsecsElapsed() / 1e9);
    }
    return best;
}

void Gbak(const FirebirdServer &server, const QStringList &arguments)
{
    QProcess gbak;
    gbak.setProcessChannelMode(QProcess::ForwardedChannels);
    gbak.start(QStringLiteral("gbak"), arguments + QStringList{QStringLiteral("-se"),
                                                               QStringLiteral("127.0.0.1/%1:service_mgr").arg(server.port()),
                                                               QStringLiteral("-user"), QStringLiteral("SYSDBA"),
                                                               QStringLiteral("-pas"), server.password()});
    if (!gbak.waitForFinished(-1) || gbak.exitCode() != 0)
        std::fprintf(stderr, "gbak failed\n");
}

// The database of the bench: QJ_PAR and Rows addresses with an index on the name.
void Fill(const FbConnectionParams &Params, int Rows)
{
    FbConnection connection(Params);
    connection.create(8192, QStringLiteral("ISO8859_1"));
    connection.executeImmediate(QStringLiteral("CREATE TABLE QJ_PAR (ID INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(60) "
                                               "NOT NULL UNIQUE, WERT VARCHAR(250))"));
    connection.executeImmediate(QStringLiteral("CREATE GENERATOR QJ_PAR"));
    connection.executeImmediate(QStringLiteral(
        "CREATE TABLE QJ_ADR (ID INTEGER NOT NULL PRIMARY KEY, KURZ VARCHAR(40), NAME VARCHAR(60), VORNAME "
        "VARCHAR(60), STRASSE VARCHAR(60), PLZ VARCHAR(10), ORT VARCHAR(60), TELEFON VARCHAR(30), EMAIL VARCHAR(80))"));
    connection.executeImmediate(QStringLiteral("CREATE INDEX QJ_ADR_NAME ON QJ_ADR (NAME)"));
    connection.executeImmediate(QStringLiteral(
        "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < %1) DO BEGIN I = I + 1; "
        "INSERT INTO QJ_ADR VALUES (:I, 'K' || :I, 'Name ' || :I, 'Vorname', 'Hauptstraße ' || MOD(:I, 200), "
        "LPAD(MOD(:I, 99999), 5, '0'), 'Musterstadt', '0221 ' || :I, 'a' || :I || '@example.org'); END END")
                                    .arg(Rows));
}

void Ignore(const QString &) {}

int RunInOne(FirebirdServer &Server, int Rows)
{
    const QString database = Server.databasePath(QStringLiteral("orga.fdb"));
    const FbConnectionParams params = Server.params(database);
    Fill(params, Rows);
    const QString programFile = Server.databasePath(QStringLiteral("programm.gbk"));
    const QString gbakFile = Server.databasePath(QStringLiteral("gbak.gbk"));
    const double programBackup = Best([&] { RunBackup(params, {programFile}, Ignore); });
    const double gbakBackup = Best([&] {
        QFile::remove(gbakFile);
        Gbak(Server, {QStringLiteral("-b"), database, gbakFile});
    });
    const double programRestore = Best([&] { RunRestore(params, programFile, programFile, Ignore); });
    const QString gbakTarget = Server.databasePath(QStringLiteral("gbak.fdb"));
    const double gbakRestore = Best([&] {
        QFile::remove(gbakTarget);
        Gbak(Server, {QStringLiteral("-c"), gbakFile, gbakTarget});
    });
    std::printf("rows %d\nbackup:  program %.3f s, gbak %.3f s, ratio %.2f\nrestore: program %.3f s, gbak %.3f s, ratio "
                "%.2f\n",
                Rows, programBackup, gbakBackup, programBackup / gbakBackup, programRestore, gbakRestore,
                programRestore / gbakRestore);
    return 0;
}

int Serve(FirebirdServer &Server, const QString &InfoFile, int Rows)
{
    const QString database = Server.databasePath(QStringLiteral("orga.fdb"));
    const QString backup = Server.databasePath(QStringLiteral("orga.gbk"));
    Fill(Server.params(database), Rows);
    RunBackup(Server.params(database), {backup}, Ignore);
    QFile info(InfoFile);
    if (!info.open(QIODevice::WriteOnly))
        return 1;
    info.write(QStringLiteral("%1\n%2\n%3\n%4\n").arg(Server.port()).arg(Server.password(), database, backup).toUtf8());
    info.close();
    while (QFile::exists(InfoFile))
        QThread::msleep(200);
    return 0;
}

}  // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QStringList arguments = app.arguments().mid(1);
    int rows = 100000;
    if (const qsizetype at = arguments.indexOf(QStringLiteral("--rows")); at >= 0 && at + 1 < arguments.size()) {
        rows = arguments.at(at + 1).toInt();
        arguments.remove(at, 2);
    }
    const QString mode = arguments.value(0);
    if (mode == u"backup" || mode == u"restore") {
        // port, password, database, backup
        QFile info(arguments.value(1));
        if (!info.open(QIODevice::ReadOnly))
            return 2;
        const QStringList server = QString::fromUtf8(info.readAll()).split(u'\n');
        FbConnectionParams params;
        params.database = QStringLiteral("127.0.0.1/%1:%2").arg(server.value(0), server.value(2));
        params.password = server.value(1);
        if (mode == u"backup")
            return RunBackup(params, {arguments.value(2)}, Ignore).isEmpty() ? 1 : 0;
        RunRestore(params, server.value(3), server.value(3), Ignore);
        return 0;
    }
    FirebirdServer *server = FirebirdServer::instance();
    if (!server) {
        std::fprintf(stderr, "no server: %s\n", qPrintable(FirebirdServer::unavailableReason()));
        return 1;
    }
    const int result = mode == u"serve" ? Serve(*server, arguments.value(1), rows) : RunInOne(*server, rows);
    FirebirdServer::shutdown();
    return result;
}
