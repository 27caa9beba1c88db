// Saving 1,000 addresses one by one through the address service, each its own action with
// its own commit, against the same 1,000 updates in one isql-fb transaction:
//
//   adrsave_bench <folder>
//
// The folder gets a fresh copy of the program's database with 1,000 addresses. isql-fb runs a
// script of 1,000 updates (one new profession each) and one commit, timed as a whole process
// (start and attach included) and by its own statistics (SET STATS ON: the statements'
// elapsed times). The program then reads the addresses in a read-only transaction, as the
// address input does, and saves each with another profession through TdmAdrService::Speichern
// in a TSchreibAktion of its own. Target: at most 3 times isql's process time.

#include "BenchSupport.h"
#include "Exceptions.h"
#include "FbDataSet.h"
#include "SchreibAktion.h"
#include "dm_Adr.h"
#include "dm_AdrService.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>

namespace {

constexpr int Adressen = 1000;
constexpr int ErsteID = 100;

QString Vorbereiten(const QString &Folder)
{
    const QString datei = CopyBenchDatabase(Folder, QStringLiteral("adrsave.fdb"));
    FbConnection connection(TestDatabase::embeddedParams(datei));
    connection.attach();
    connection.executeImmediate(QStringLiteral(
        "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < %1) DO BEGIN "
        "INSERT INTO QJ_ADR (ID, ART, KURZ, NAM, VOR, STR, PLZ, ORT, TEL1, EMAIL, GESCHL, ZAHLART, BEM) VALUES "
        "(:I + %2, 'S', 'Müller, Anna ' || :I, 'Müller', 'Anna', 'Hauptstraße ' || :I, '50667', 'Köln', "
        "'0221 ' || :I, 'anna.' || :I || '@beispiel.de', 'W', 'B', 'Notiz ' || :I); I = I + 1; END END")
                                    .arg(Adressen)
                                    .arg(ErsteID));
    connection.executeImmediate(QStringLiteral("ALTER SEQUENCE QJ_ADR RESTART WITH %1").arg(ErsteID + Adressen));
    connection.detach();
    return datei;
}

struct IsqlZeit {
    double prozess = 0, statements = 0;
};

IsqlZeit Isql(const QString &Folder, const QString &Datei)
{
    QFile script(Folder + QStringLiteral("/adrsave.sql"));
    if (!script.open(QIODevice::WriteOnly))
        throw Exception(QStringLiteral("Das Skript kann nicht geschrieben werden."));
    script.write("SET NAMES UTF8;\nSET STATS ON;\n");
    for (int i = 0; i < Adressen; ++i)
        script.write(QStringLiteral("UPDATE QJ_ADR SET BERUF='Beruf %1' WHERE ID=%2;\n").arg(i).arg(ErsteID + i).toUtf8());
    script.write("COMMIT;\n");
    script.close();
    QElapsedTimer uhr;
    uhr.start();
    QProcess isql;
    isql.start(QStringLiteral("isql-fb"), {QStringLiteral("-q"), QStringLiteral("-i"), script.fileName(), Datei});
    isql.waitForFinished(-1);
    IsqlZeit zeit;
    zeit.prozess = uhr.nsecsElapsed() / 1e9;
    if (isql.exitCode() != 0)
        throw Exception(QStringLiteral("isql-fb: ") + QString::fromLocal8Bit(isql.readAllStandardError()));
    const QRegularExpression muster(QStringLiteral("Elapsed time= *([0-9.]+) sec"));
    for (const auto &treffer : muster.globalMatch(QString::fromUtf8(isql.readAllStandardOutput())))
        zeit.statements += treffer.captured(1).toDouble();
    return zeit;
}

double Dienst(const QString &Datei)
{
    OpenBenchDatabase(Datei);
    FbConnection &connection = Datenbank().dbMandant.Connection();
    FbTransaction lesen(connection, FbIsolation::ReadCommitted, FbLockWait::Default, FbAccess::ReadOnly);
    FbDataSet adressen(lesen);
    TdmAdr::SetAdrStatements(adressen, TdmAdr::AdrSpalten());
    adressen.setSelectSql(QStringLiteral("SELECT * FROM QJ_ADR WHERE ID>=%1 ORDER BY ID").arg(ErsteID));
    adressen.open();
    adressen.fetchAll();
    QElapsedTimer uhr;
    uhr.start();
    int gespeichert = 0;
    for (adressen.first(); !adressen.eof(); adressen.next()) {
        adressen.edit();
        adressen.field(QStringLiteral("BERUF")).setText(QStringLiteral("Dienst %1").arg(gespeichert));
        TSchreibAktion aktion(connection);
        TdmAdrService::Speichern(aktion, adressen, std::nullopt);
        aktion.Commit();
        ++gespeichert;
    }
    const double zeit = uhr.nsecsElapsed() / 1e9;
    if (gespeichert != Adressen || connection.activeWriteTransactions() != 0)
        throw Exception(QStringLiteral("%1 Adressen gespeichert, %2 Schreibvorgänge offen")
                            .arg(gespeichert)
                            .arg(connection.activeWriteTransactions()));
    return zeit;
}

}  // namespace

int main(int argc, char *argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: adrsave_bench <folder>\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    try {
        const QString folder = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
        const QString datei = Vorbereiten(folder);
        const IsqlZeit isql = Isql(folder, datei);
        const double dienst = Dienst(datei);
        std::printf("isql-fb, 1,000 updates in one transaction: %.3f s as a process, %.3f s of statements\n",
                    isql.prozess, isql.statements);
        std::printf("service, 1,000 saves, each its own action:   %.3f s\n", dienst);
        std::printf("ratio %.2f to isql's process (target <= 3), %.2f to its statements\n", dienst / isql.prozess,
                    isql.statements > 0 ? dienst / isql.statements : 0.0);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    SingleInstances::releaseAll();
    return 0;
}
