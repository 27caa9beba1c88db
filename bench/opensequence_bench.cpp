// The program's start-up open sequence against a bare connect, each as a whole process:
//
//   opensequence_bench prepare <folder>   makes the program folder with an up-to-date database
//   opensequence_bench addresses <folder> <count>   adds <count> addresses (as a large office has)
//   opensequence_bench open <folder>      TDatenbank::OpenMandant on it (headless)
//   opensequence_bench bare <folder>      connect plus "select count(*) from RDB$RELATIONS"
//
// The open sequence should cost the same with 10,000 or 1,000,000 addresses: nothing it reads
// at start may grow with the address table.
//
// Time "open" against "bare" with a process timer (/usr/bin/time -v, hyperfine); the ratio
// is what the sequence adds to a connect. The folder holds the program file "Orgadesk", its
// connection file and database, and the home folder of the run (the data folder).

#include "BenchStart.h"
#include "FbConnection.h"
#include "FbQuery.h"
#include "FbTransaction.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstdio>

namespace {

int Usage()
{
    std::fprintf(stderr, "usage: opensequence_bench prepare|open|bare <folder> | addresses <folder> <count>\n");
    return 2;
}

int Open(const QString &Folder)
{
    return BenchProgrammStart(Folder + QStringLiteral("/Orgadesk")) ? 0 : 1;
}

int Prepare(const QString &Folder)
{
    QDir().mkpath(Folder + QStringLiteral("/home"));
    QFile(Folder + QStringLiteral("/Orgadesk")).open(QIODevice::WriteOnly);
    // A client library beside the program: the default connection file names no server.
    QFile(Folder + QStringLiteral("/libfbclient.so.2")).open(QIODevice::WriteOnly);
    // The first start creates the database, the second finds it up to date.
    return Open(Folder) || Open(Folder);
}

// Addresses of parents, the kind most of an office's addresses are, in one transaction.
int Addresses(const QString &Folder, int Count)
{
    FbConnectionParams params;
    params.database = Folder + QStringLiteral("/Orgadesk.fdb");
    FbConnection connection(params);
    connection.attach();
    FbTransaction transaction(connection);
    FbQuery query(transaction);
    // The count is a number of the command line, not text: it goes into the block as such.
    query.setSql(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < %1) DO BEGIN "
                                "INSERT INTO QJ_ADR (ID, ART, KURZ, NAM, ORT) VALUES (GEN_ID(QJ_ADR, 1), 'E', "
                                "'Adresse', 'Name', 'Ort'); I = I + 1; END END")
                     .arg(Count));
    query.execute();
    transaction.commit();
    return 0;
}

int Bare(const QString &Folder)
{
    FbConnectionParams params;
    params.database = Folder + QStringLiteral("/Orgadesk.fdb");
    FbConnection connection(params);
    connection.attach();
    FbTransaction transaction(connection);
    FbQuery query(transaction);
    query.setSql(QStringLiteral("select count(*) from RDB$RELATIONS"));
    query.execute();
    const bool ok = query.field(0).asInt() > 0;
    query.close();
    transaction.commit();
    return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char *argv[])
{
    if (argc != 3 && !(argc == 4 && qstrcmp(argv[1], "addresses") == 0))
        return Usage();
    const QString mode = QString::fromLocal8Bit(argv[1]);
    const QString folder = QDir(QString::fromLocal8Bit(argv[2])).absolutePath();
    qputenv("HOME", QFile::encodeName(folder + QStringLiteral("/home")));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder + QStringLiteral("/home/.config")));
    QCoreApplication app(argc, argv);
    try {
        if (mode == u"prepare")
            return Prepare(folder);
        if (mode == u"addresses")
            return Addresses(folder, QString::fromLocal8Bit(argv[3]).toInt());
        if (mode == u"open")
            return Open(folder);
        if (mode == u"bare")
            return Bare(folder);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return Usage();
}
