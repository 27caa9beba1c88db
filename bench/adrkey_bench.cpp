// The rules the engine keeps for addresses, at a given number of addresses:
//
//   adrkey_bench <folder> <addresses>
//
// The folder gets a fresh copy of the program's database with <addresses> addresses of kind
// "1" (distinct short names). Then, each as an action of its own with its commit:
//   - 200 new addresses saved through the address service (the short name normalised and
//     kept unique by the key of kind and name), against 200 bare INSERTs of the same columns;
//   - the same 200 addresses deleted through the service's "Löschen" (every use of an address
//     found through its key), against 200 bare DELETEs of addresses nothing uses.
// Prints the milliseconds per action and the ratios to the bare statements. Run it with 1,000
// and with 100,000: a rule the engine keeps costs the same at both.

#include "BenchSupport.h"
#include "Exceptions.h"
#include "FbDataSet.h"
#include "SchreibAktion.h"
#include "dm_Adr.h"
#include "dm_AdrService.h"

#include <QApplication>
#include <QElapsedTimer>

namespace {

constexpr int Aktionen = 200;
constexpr int ErsteID = 1000;

QString Vorbereiten(const QString &Folder, int Adressen)
{
    const QString datei = CopyBenchDatabase(Folder, QStringLiteral("adrkey.fdb"));
    FbConnection connection(TestDatabase::embeddedParams(datei));
    connection.attach();
    connection.executeImmediate(QStringLiteral(
        "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < %1) DO BEGIN "
        "INSERT INTO QJ_ADR (ID, ART, KURZ, NAM, VOR, ZAHLART) VALUES "
        "(:I + %2, '1', 'Müller, Anna ' || :I, 'Müller', 'Anna', 'B'); I = I + 1; END END")
                                    .arg(Adressen)
                                    .arg(ErsteID));
    connection.executeImmediate(QStringLiteral("ALTER SEQUENCE QJ_ADR RESTART WITH %1").arg(ErsteID + Adressen + 10));
    connection.detach();
    return datei;
}

// Milliseconds per action of Schritt(i) for i < Aktionen.
template <class F>
double ProAktion(F &&Schritt)
{
    QElapsedTimer uhr;
    uhr.start();
    for (int i = 0; i < Aktionen; ++i)
        Schritt(i);
    return uhr.nsecsElapsed() / 1e6 / Aktionen;
}

void Roh(FbConnection &Connection, const QString &SQL)
{
    TSchreibAktion aktion(Connection);
    FbQuery query(aktion.Transaktion());
    query.setSql(SQL);
    query.execute();
    aktion.Commit();
}

}  // namespace

int main(int argc, char *argv[])
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: adrkey_bench <folder> <addresses>\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    InstallStilleBenchAnzeige();
    try {
        const int adressen = QString::fromLocal8Bit(argv[2]).toInt();
        OpenBenchDatabase(Vorbereiten(QDir(QString::fromLocal8Bit(argv[1])).absolutePath(), adressen));
        FbConnection &connection = Datenbank().dbMandant.Connection();
        QList<int> gespeichert;
        const double speichern = ProAktion([&](int i) {
            FbTransaction lesen(connection, FbIsolation::ReadCommitted, FbLockWait::Default, FbAccess::ReadOnly);
            FbDataSet adresse(lesen);
            TdmAdr::SetAdrStatements(adresse, TdmAdr::AdrSpalten());
            gespeichert << TdmAdrService::NeueAdresse(adresse, QStringLiteral("1"), QStringLiteral("Neu, Nina %1").arg(i));
            TSchreibAktion aktion(connection);
            TdmAdrService::Speichern(aktion, adresse, std::nullopt);
            aktion.Commit();
        });
        const double einfuegen = ProAktion([&](int i) {
            Roh(connection, QStringLiteral("INSERT INTO QJ_ADR (ID, ART, KURZ, ZAHLART) VALUES (%1, '1', 'Roh, Rita %2', 'B')")
                                .arg(9000000 + i)
                                .arg(i));
        });
        const double loeschen = ProAktion([&](int i) { TdmAdrService::Loeschen(gespeichert[i]); });
        const double entfernen =
            ProAktion([&](int i) { Roh(connection, QStringLiteral("DELETE FROM QJ_ADR WHERE ID=%1").arg(9000000 + i)); });
        FbTransaction pruefen(connection);
        FbQuery rest(pruefen);
        rest.setSql(QStringLiteral("SELECT COUNT(*) FROM QJ_ADR WHERE ID>=%1").arg(ErsteID));
        rest.execute();
        if (rest.field(0).asInt() != adressen)
            throw Exception(QStringLiteral("%1 Adressen übrig statt %2").arg(rest.field(0).asInt()).arg(adressen));
        std::printf("%d addresses: save %.2f ms, bare insert %.2f ms (ratio %.2f); delete %.2f ms, bare delete %.2f ms "
                    "(ratio %.2f)\n",
                    adressen, speichern, einfuegen, speichern / einfuegen, loeschen, entfernen, loeschen / entfernen);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    SingleInstances::releaseAll();
    return 0;
}
