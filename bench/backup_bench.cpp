// Backup and restore of a database of 100,000 addresses through the program's routines against
// Firebird's gbak doing the same through the same private server, in one run:
//
//   backup_bench [--rows N]
//
// Starts a private server (the tests' one), fills a database, then times, each three times and
// taking the best: the program's backup (RunBackup) against "gbak -b -se"; the program's restore
// (RunRestore: a new file beside the database, checked, marked and put in place) against
// "gbak -c -se" into a new file. Prints the times and the ratios.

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

}  // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    int rows = 100000;
    const QStringList arguments = app.arguments();
    if (const qsizetype at = arguments.indexOf(QStringLiteral("--rows")); at > 0 && at + 1 < arguments.size())
        rows = arguments.at(at + 1).toInt();
    FirebirdServer *server = FirebirdServer::instance();
    if (!server) {
        std::fprintf(stderr, "no server: %s\n", qPrintable(FirebirdServer::unavailableReason()));
        return 1;
    }
    const QString database = server->databasePath(QStringLiteral("orga.fdb"));
    const FbConnectionParams params = server->params(database);
    {
        FbConnection connection(params);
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
                                        .arg(rows));
    }
    const QString programFile = server->databasePath(QStringLiteral("programm.gbk"));
    const QString gbakFile = server->databasePath(QStringLiteral("gbak.gbk"));
    const double programBackup =
        Best([&] { RunBackup(params, {programFile}, [](const QString &) {}); });
    const double gbakBackup = Best([&] {
        QFile::remove(gbakFile);
        Gbak(*server, {QStringLiteral("-b"), database, gbakFile});
    });
    const double programRestore =
        Best([&] { RunRestore(params, programFile, programFile, [](const QString &) {}); });
    const QString gbakTarget = server->databasePath(QStringLiteral("gbak.fdb"));
    const double gbakRestore = Best([&] {
        QFile::remove(gbakTarget);
        Gbak(*server, {QStringLiteral("-c"), gbakFile, gbakTarget});
    });
    std::printf("rows %d\nbackup:  program %.3f s, gbak %.3f s, ratio %.2f\nrestore: program %.3f s, gbak %.3f s, ratio "
                "%.2f\n",
                rows, programBackup, gbakBackup, programBackup / gbakBackup, programRestore, gbakRestore,
                programRestore / gbakRestore);
    FirebirdServer::shutdown();
    return 0;
}
