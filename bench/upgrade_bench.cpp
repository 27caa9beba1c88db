// The program's start upgrading a database of build 2536 against one upgrading a database of
// build 2537, both with the same addresses:
//
//   upgrade_bench prepare <folder> <addresses>   makes <folder>/2536.fdb and <folder>/2537.fdb
//   upgrade_bench run <folder>                   upgrades copies of both in turns
//
// "prepare" lets a first start make a database and fills it with <addresses> addresses of kind
// "1" (distinct short names). The database of 2536 then has the structure of that build: another
// stored script, no short-name key (index, trigger and column), no done marks, every hundredth
// name a second time in other case. The database of 2537 has its stored script changed, the
// marks of that build and the keys of its addresses.
//
// "run" copies each prepared database beside the program (not timed) and times the program's
// start on it (TDatenbank::OpenMandant: the structure change, the corrections, the address keys),
// the two in turns, first one then the other, so that a drift of the machine's speed meets both
// alike. It prints the medians of both and of the rounds' ratios 2536/2537. Goal at 100,000
// addresses: at most 2.

#include "BenchStart.h"
#include "BenchSupport.h"
#include "FbConnection.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int Runden = 3;
constexpr int ErsteID = 1000;

QString Programm(const QString &Folder)
{
    return Folder + QStringLiteral("/prog/Orgadesk");
}

QString Datenbankdatei(const QString &Folder)
{
    return Programm(Folder) + QStringLiteral(".fdb");
}

void Ausfuehren(FbConnection &Connection, const QStringList &Statements)
{
    for (const QString &sql : Statements)
        Connection.executeImmediate(sql);
}

// Count addresses; with Zwillinge every hundredth name a second time in small letters.
QString Adressen(int Count, bool Zwillinge)
{
    return QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < %1) DO BEGIN "
                          "INSERT INTO QJ_ADR (ID, ART, KURZ, NAM, VOR) VALUES "
                          "(:I + %2, '1', 'Müller, Anna ' || :I, 'Müller', 'Anna'); %3 I = I + 1; END END")
        .arg(Count)
        .arg(ErsteID)
        .arg(Zwillinge ? QStringLiteral("IF (MOD(I, 100) = 0) THEN INSERT INTO QJ_ADR (ID, ART, KURZ) VALUES "
                                        "(:I + %1, '1', 'müller, anna ' || :I);")
                             .arg(ErsteID + Count)
                       : QString());
}

int Prepare(const QString &Folder, int Count)
{
    QDir().mkpath(Folder + QStringLiteral("/prog"));
    QFile(Programm(Folder)).open(QIODevice::WriteOnly);
    // A client library beside the program: the default connection file names no server.
    QFile(Folder + QStringLiteral("/prog/libfbclient.so.2")).open(QIODevice::WriteOnly);
    QFile::remove(Datenbankdatei(Folder));
    if (!BenchProgrammStart(Programm(Folder)))
        return 1;
    const QString gemeinsam = QStringLiteral("UPDATE JQN$UPDATE SET SQL='alt'");
    for (const int build : {2536, 2537}) {
        const QString ziel = Folder + QStringLiteral("/%1.fdb").arg(build);
        QFile::remove(ziel);
        if (!QFile::copy(Datenbankdatei(Folder), ziel))
            return 1;
        FbConnection connection(TestDatabase::embeddedParams(ziel));
        connection.attach();
        const QString setzeBuild = QStringLiteral("UPDATE QJ_PAR SET WERT='%1' WHERE NAME='PROJEKTBUILD'").arg(build);
        if (build == 2536)
            Ausfuehren(connection, {gemeinsam, setzeBuild, QStringLiteral("DELETE FROM QJ_PAR WHERE NAME STARTING WITH 'KORREKTUR'"),
                                    QStringLiteral("DROP INDEX IDX_QJ_ADR_KURZNORM"), QStringLiteral("DROP TRIGGER QJ_ADR_BIU"),
                                    QStringLiteral("ALTER TABLE QJ_ADR DROP KURZNORM"), Adressen(Count, true)});
        else
            Ausfuehren(connection, {gemeinsam, setzeBuild, QStringLiteral("DELETE FROM QJ_PAR WHERE NAME='KORREKTUR_2538'"),
                                    QStringLiteral("UPDATE QJ_PAR SET WERT='2537' WHERE NAME='KORREKTURMARKEN_AB'"),
                                    Adressen(Count, false)});
        Ausfuehren(connection, {QStringLiteral("ALTER SEQUENCE QJ_ADR RESTART WITH %1").arg(ErsteID + 2 * Count + 10)});
    }
    return 0;
}

// Seconds of the program's start on a fresh copy of <build>.fdb.
double Upgrade(const QString &Folder, int Build)
{
    QFile::remove(Datenbankdatei(Folder));
    if (!QFile::copy(Folder + QStringLiteral("/%1.fdb").arg(Build), Datenbankdatei(Folder)))
        throw Exception(QStringLiteral("Die Datenbank kann nicht kopiert werden."));
    QFile::setPermissions(Datenbankdatei(Folder), QFile::ReadOwner | QFile::WriteOwner);
    QElapsedTimer timer;
    timer.start();
    if (!BenchProgrammStart(Programm(Folder)))
        throw Exception(QStringLiteral("Die Datenbank %1 wurde nicht geöffnet.").arg(Build));
    return timer.nsecsElapsed() / 1e9;
}

double Median(std::vector<double> Werte)
{
    std::sort(Werte.begin(), Werte.end());
    const size_t mitte = Werte.size() / 2;
    return Werte.size() % 2 ? Werte[mitte] : (Werte[mitte - 1] + Werte[mitte]) / 2;
}

int Run(const QString &Folder)
{
    InstallStilleBenchAnzeige();
    std::vector<double> alt, neu, verhaeltnis;
    for (int runde = 0; runde < Runden; ++runde) {
        double a = 0, n = 0;
        if (runde % 2 == 0) {
            a = Upgrade(Folder, 2536);
            n = Upgrade(Folder, 2537);
        } else {
            n = Upgrade(Folder, 2537);
            a = Upgrade(Folder, 2536);
        }
        alt.push_back(a);
        neu.push_back(n);
        verhaeltnis.push_back(a / n);
        std::printf("round %d: 2536 %.2f s, 2537 %.2f s, ratio %.2f\n", runde + 1, a, n, a / n);
    }
    std::printf("median: upgrade from 2536 %.2f s, from 2537 %.2f s, ratio 2536/2537 %.2f (goal <= 2)\n", Median(alt),
                Median(neu), Median(verhaeltnis));
    return 0;
}

int Usage()
{
    std::fprintf(stderr, "usage: upgrade_bench prepare <folder> <addresses> | run <folder>\n");
    return 2;
}

}  // namespace

int main(int argc, char *argv[])
{
    const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (!((mode == u"prepare" && argc == 4) || (mode == u"run" && argc == 3)))
        return Usage();
    const QString folder = QDir(QString::fromLocal8Bit(argv[2])).absolutePath();
    QDir().mkpath(folder + QStringLiteral("/home"));
    qputenv("HOME", QFile::encodeName(folder + QStringLiteral("/home")));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder + QStringLiteral("/home/.config")));
    QCoreApplication app(argc, argv);
    return BenchModusLaufen([&] {
        return mode == u"prepare" ? Prepare(folder, QString::fromLocal8Bit(argv[3]).toInt()) : Run(folder);
    });
}
