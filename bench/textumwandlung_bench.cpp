// The program's start on a database whose addresses hold in FF_01, a column without character
// set, Windows-1252 texts that are also valid UTF-8 ("Groß–Gerau 17"), at two sizes ten times
// apart, each beside its floor:
//
//   textumwandlung_bench <folder> [rows] [rounds]
//
// makes four older databases of the program from its empty one (stored script changed, FF_01
// without character set): <rows> (10,000 unless given) and ten times as many addresses, each
// once with such a text in every row and once, the floor, with an ASCII text of the same length
// there. It then times the start (TDatenbank::OpenMandant: the structure change with the texts'
// conversion) on fresh copies of the four in turns, the order turned every round, so that a
// drift of the machine's speed meets all alike, and prints the medians. The conversion's cost
// at a size is its start less its floor's. Goal: ten times the rows cost the conversion at most
// 15 times as much, and the whole start at most 15 times as much.

#include "BenchStart.h"
#include "BenchSupport.h"
#include "FbConnection.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int Runden = 3;  // unless given

QString Programm(const QString &Folder)
{
    return Folder + QStringLiteral("/prog/Orgadesk");
}

QString Datenbankdatei(const QString &Folder)
{
    return Programm(Folder) + QStringLiteral(".fdb");
}

QString Vorbereitet(const QString &Folder, int Rows, bool Texte)
{
    return Folder + QStringLiteral("/%1-%2.fdb").arg(Texte ? QStringLiteral("texte") : QStringLiteral("boden")).arg(Rows);
}

// An older database of this build with Rows addresses: FF_01 without character set holding
// "Groß–Gerau <n>" in Windows-1252 (Texte) or "Gross-Gerau <n>".
void Vorbereiten(const QString &Folder, int Rows, bool Texte)
{
    const QString datei = CopyBenchDatabase(Folder, QFileInfo(Vorbereitet(Folder, Rows, Texte)).fileName());
    FbConnection connection(TestDatabase::embeddedParams(datei));
    connection.attach();
    const QString wert = Texte ? QStringLiteral("x'47726FDF964765726175'") : QStringLiteral("'Gross-Gerau'");
    for (const QString &sql :
         {QStringLiteral("INSERT INTO QJ_PAR (ID, NAME, WERT) VALUES (GEN_ID(QJ_PAR, 1), 'PROJEKTBUILD', '%1')")
              .arg(TDatenbank::ProgrammBuild),
          QStringLiteral("UPDATE JQN$UPDATE SET SQL='alt'"), QStringLiteral("ALTER TABLE QJ_ADR DROP FF_01"),
          QStringLiteral("ALTER TABLE QJ_ADR ADD FF_01 VARCHAR(60) CHARACTER SET NONE"),
          QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < %1) DO BEGIN "
                         "INSERT INTO QJ_ADR (ID, ART, KURZ, FF_01) VALUES (:I + 1000, 'Z', 'Adresse ' || :I, "
                         "%2 || ' ' || :I); I = I + 1; END END")
              .arg(Rows)
              .arg(wert),
          QStringLiteral("ALTER SEQUENCE QJ_ADR RESTART WITH %1").arg(Rows + 2000)})
        connection.executeImmediate(sql);
}

// Seconds of the program's start on a fresh copy of a prepared database.
double Start(const QString &Folder, const QString &Prepared)
{
    QFile::remove(Datenbankdatei(Folder));
    if (!QFile::copy(Prepared, Datenbankdatei(Folder)))
        throw Exception(QStringLiteral("Die Datenbank kann nicht kopiert werden."));
    QFile::setPermissions(Datenbankdatei(Folder), QFile::ReadOwner | QFile::WriteOwner);
    QElapsedTimer timer;
    timer.start();
    if (!BenchProgrammStart(Programm(Folder)))
        throw Exception(QStringLiteral("Die Datenbank %1 wurde nicht geöffnet.").arg(Prepared));
    return timer.nsecsElapsed() / 1e9;
}

double Median(std::vector<double> Werte)
{
    std::sort(Werte.begin(), Werte.end());
    const size_t mitte = Werte.size() / 2;
    return Werte.size() % 2 ? Werte[mitte] : (Werte[mitte - 1] + Werte[mitte]) / 2;
}

int Laufen(const QString &Folder, int Rows, int Rounds)
{
    QDir().mkpath(Folder + QStringLiteral("/prog"));
    QFile(Programm(Folder)).open(QIODevice::WriteOnly);
    // A client library beside the program: the default connection file names no server.
    QFile(Folder + QStringLiteral("/prog/libfbclient.so.2")).open(QIODevice::WriteOnly);
    QDir().mkpath(Folder + QStringLiteral("/home/Documents"));
    const int sizes[] = {Rows, 10 * Rows};
    for (const int rows : sizes)
        for (const bool texte : {false, true})
            Vorbereiten(Folder, rows, texte);
    InstallStilleBenchAnzeige();
    // Per size: starts with the texts and on the floor.
    std::vector<double> texte[2], boden[2], kosten[2];
    for (int runde = 0; runde < Rounds; ++runde) {
        for (int k = 0; k < 2; ++k) {
            const int i = runde % 2 ? 1 - k : k;
            const double b = Start(Folder, Vorbereitet(Folder, sizes[i], false));
            const double t = Start(Folder, Vorbereitet(Folder, sizes[i], true));
            boden[i].push_back(b);
            texte[i].push_back(t);
            kosten[i].push_back(t - b);
            std::printf("round %d, %d rows: start %.2f s, floor %.2f s, conversion %.2f s\n", runde + 1, sizes[i], t, b,
                        t - b);
        }
    }
    for (int i = 0; i < 2; ++i)
        std::printf("median %d rows: start %.2f s, floor %.2f s, conversion %.2f s\n", sizes[i], Median(texte[i]),
                    Median(boden[i]), Median(kosten[i]));
    std::printf("ten times the rows: start %.1f times, conversion %.1f times (goal <= 15)\n",
                Median(texte[1]) / Median(texte[0]), Median(kosten[1]) / std::max(Median(kosten[0]), 1e-3));
    return 0;
}

}  // namespace

int main(int argc, char *argv[])
{
    if (argc < 2 || argc > 4) {
        std::fprintf(stderr, "usage: textumwandlung_bench <folder> [rows] [rounds]\n");
        return 2;
    }
    const QString folder = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    const int rows = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 10000;
    const int rounds = argc > 3 ? QString::fromLocal8Bit(argv[3]).toInt() : Runden;
    QDir().mkpath(folder + QStringLiteral("/home"));
    qputenv("HOME", QFile::encodeName(folder + QStringLiteral("/home")));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder + QStringLiteral("/home/.config")));
    QCoreApplication app(argc, argv);
    return BenchModusLaufen([&] { return Laufen(folder, rows, rounds); });
}
