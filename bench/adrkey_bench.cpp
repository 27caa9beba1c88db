// Saving and deleting addresses through the address service against bare INSERTs and DELETEs, in
// a database of a given number of addresses that also holds a year of fees and payment runs:
//
//   adrkey_bench prepare <folder> <addresses>     makes <folder>/adrkey.fdb
//   adrkey_bench run <folder>/adrkey.fdb
//
// "prepare" copies the program's database and fills it: <addresses> addresses of kind "1"
// (distinct short names), each a payer with a fee item in every month of one year (QJ_BEILISX),
// and twelve monthly runs (QJ_DTA, submitted and made by the first address) with each payer's
// total and item (QJ_DTAY, QJ_DTAX).
//
// "run" measures in pairs, each step an action of its own with its commit:
//   - a new address, made as the address input makes it (not timed), saved through the address
//     service (the short name normalised and kept unique by the key of kind and name) against
//     the data set's INSERT of the same columns and values, bare;
//   - an unused address deleted through the service's "Löschen" (every use found through its
//     key) against a bare DELETE of an unused address.
// Every round runs the service's step and its floor once, in turns first, so that a drift of the
// machine's speed meets both alike. It prints the medians of both and of the rounds' ratios. Run
// it at 1,000 and at 100,000 addresses: a rule the engine keeps costs the same at both. Goal for
// the delete: at most 1.5 times the bare DELETE.

#include "BenchSupport.h"
#include "Exceptions.h"
#include "FbDataSet.h"
#include "SchreibAktion.h"
#include "dm_Adr.h"
#include "dm_AdrService.h"

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <vector>

namespace {

constexpr int Runden = 300;
constexpr int Aufwaermen = 20;
constexpr int ErsteID = 1000;

void Fuellen(FbConnection &Connection, int Adressen)
{
    Connection.executeImmediate(QStringLiteral(
        "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < %1) DO BEGIN "
        "INSERT INTO QJ_ADR (ID, ART, KURZ, NAM, VOR, ZAHLART) VALUES "
        "(:I + %2, '1', 'Müller, Anna ' || :I, 'Müller', 'Anna', 'L'); I = I + 1; END END")
                                    .arg(Adressen)
                                    .arg(ErsteID));
    Connection.executeImmediate(QStringLiteral("ALTER SEQUENCE QJ_ADR RESTART WITH %1").arg(ErsteID + Adressen + 10));
    Connection.executeImmediate(QStringLiteral("INSERT INTO QJ_ELTERN (ID, KURZ) VALUES (1, 'Familie')"));
    Connection.executeImmediate(QStringLiteral("INSERT INTO QJ_KIND (ID, KURZ, ELT_ID) VALUES (1, 'Kind', 1)"));
    // One month's debit and run with every payer's item, total and run item: a transaction each.
    for (int monat = 1; monat <= 12; ++monat) {
        const QString tag = QStringLiteral("2024-%1-01").arg(monat, 2, 10, QLatin1Char('0'));
        Connection.executeImmediate(
            QStringLiteral("INSERT INTO QJ_BEILIS (ID, ELT_ID, KIND_ID, DATUM) VALUES (%1, 1, 1, '%2')").arg(monat).arg(tag));
        Connection.executeImmediate(QStringLiteral("INSERT INTO QJ_DTA (ID, DATUM, DTAART, VON, BIS, EINREICHER_ID, "
                                                   "ERSTELLTVON, BEZ) VALUES (%1, '%2', 'L', '%2', '%2', %3, %3, 'SEPA')")
                                        .arg(monat)
                                        .arg(tag)
                                        .arg(ErsteID));
        Connection.executeImmediate(
            QStringLiteral(
                "EXECUTE BLOCK AS DECLARE I INTEGER = 0; DECLARE X INTEGER; BEGIN WHILE (I < %1) DO BEGIN "
                "X = %3 * %1 + I; "
                "INSERT INTO QJ_BEILISX (ID, BEILIS_ID, ZAHLER_ID, KIND_ID, ELT_ID, POSART, SOLL, IST, DATUM) "
                "VALUES (:X, %3, :I + %2, 1, 1, 'B', 120, 120, '%4'); "
                "INSERT INTO QJ_DTAY (ID, DTA_ID, ZAHLER_ID, BETRAG) VALUES (:X, %3, :I + %2, 120); "
                "INSERT INTO QJ_DTAX (ID, DTA_ID, ZAHLER_ID, BEILISX_ID, BETRAG, DATUM, POSART, BEZ) "
                "VALUES (:X, %3, :I + %2, :X, 120, '%4', 'B', 'Beitrag'); I = I + 1; END END")
                .arg(Adressen)
                .arg(ErsteID)
                .arg(monat)
                .arg(tag));
    }
}

int Prepare(const QString &Folder, int Adressen)
{
    if (Adressen < 1)
        throw Exception(QStringLiteral("Bitte geben Sie die Zahl der Adressen an."));
    FbConnection connection(TestDatabase::embeddedParams(CopyBenchDatabase(Folder, QStringLiteral("adrkey.fdb"))));
    connection.attach();
    Fuellen(connection, Adressen);
    connection.detach();
    return 0;
}

void Roh(FbConnection &Connection, const QString &SQL)
{
    TSchreibAktion aktion(Connection);
    FbQuery query(aktion.Transaktion());
    query.setSql(SQL);
    query.execute();
    aktion.Commit();
}

// The milliseconds of Schritt().
template <class F>
double Dauer(F &&Schritt)
{
    QElapsedTimer uhr;
    uhr.start();
    Schritt();
    return uhr.nsecsElapsed() / 1e6;
}

// A new address named Kurz as the address input makes it (not timed, its id in Id), then written
// by Schreiben(action, data set) as one action with its commit; the milliseconds of the action.
template <class F>
double NeueAdresse(FbConnection &Connection, const QString &Kurz, int &Id, F &&Schreiben)
{
    FbTransaction lesen(Connection, FbIsolation::ReadCommitted, FbLockWait::Default, FbAccess::ReadOnly);
    FbDataSet adresse(lesen);
    TdmAdr::SetAdrStatements(adresse, TdmAdr::AdrSpalten());
    Id = TdmAdrService::NeueAdresse(adresse, QStringLiteral("1"), Kurz);
    return Dauer([&] {
        TSchreibAktion aktion(Connection);
        Schreiben(aktion, adresse);
        aktion.Commit();
    });
}

// The data set's new row written by its own INSERT statement, bare: the same columns and values
// the service writes, without the service.
void RohEinfuegen(TSchreibAktion &Aktion, FbDataSet &Adresse)
{
    FbQuery query(Aktion.Transaktion());
    query.setSql(Adresse.insertSql());
    for (const QString &spalte : TdmAdr::AdrSpalten())
        query.param(spalte).setValue(Adresse.field(spalte).value());
    query.execute();
}

double Median(std::vector<double> Werte)
{
    std::sort(Werte.begin(), Werte.end());
    return Werte.empty() ? 0 : Werte[Werte.size() / 2];
}

// Rounds of Programm(i) and Boden(i) for i < Runden, in turns first; each returns its
// milliseconds. The first Aufwaermen rounds are not counted. Prints the medians of both and of
// the rounds' ratios.
template <class P, class B>
void Gepaart(const char *Was, P &&Programm, B &&Boden)
{
    std::vector<double> programm, boden, verhaeltnis;
    for (int i = 0; i < Runden; ++i) {
        double p, b;
        if (i % 2 == 0) {
            p = Programm(i);
            b = Boden(i);
        } else {
            b = Boden(i);
            p = Programm(i);
        }
        if (i < Aufwaermen)
            continue;
        programm.push_back(p);
        boden.push_back(b);
        verhaeltnis.push_back(p / b);
    }
    std::printf("  %s: %.3f ms against %.3f ms, ratio %.2f (medians of %zu rounds)\n", Was, Median(programm),
                Median(boden), Median(verhaeltnis), verhaeltnis.size());
}

int Zaehlen(FbConnection &Connection, const QString &SQL)
{
    FbTransaction lesen(Connection, FbIsolation::ReadCommitted, FbLockWait::NoWait, FbAccess::ReadOnly);
    FbQuery query(lesen);
    query.setSql(SQL);
    query.execute();
    return query.field(0).asInt();
}

int Run(const QString &Database)
{
    InstallStilleBenchAnzeige();
    OpenBenchDatabase(Database);
    FbConnection &connection = Datenbank().dbMandant.Connection();
    const QString unsere = QStringLiteral("SELECT COUNT(*) FROM QJ_ADR WHERE ID>=%1").arg(ErsteID);
    const int adressen = Zaehlen(connection, unsere);
    std::printf("%d addresses, %d fee items, %d runs with %d items:\n", adressen,
                Zaehlen(connection, QStringLiteral("SELECT COUNT(*) FROM QJ_BEILISX")),
                Zaehlen(connection, QStringLiteral("SELECT COUNT(*) FROM QJ_DTA")),
                Zaehlen(connection, QStringLiteral("SELECT COUNT(*) FROM QJ_DTAX")));
    std::vector<int> gespeichert(Runden), roh(Runden);
    Gepaart(
        "save through the service against a bare INSERT",
        [&](int i) {
            return NeueAdresse(connection, QStringLiteral("Neu, Nina %1").arg(i), gespeichert[i],
                               [](TSchreibAktion &Aktion, FbDataSet &Adresse) {
                                   TdmAdrService::Speichern(Aktion, Adresse, std::nullopt);
                               });
        },
        [&](int i) { return NeueAdresse(connection, QStringLiteral("Roh, Rita %1").arg(i), roh[i], RohEinfuegen); });
    Gepaart(
        "delete of an unused address through the service against a bare DELETE",
        [&](int i) { return Dauer([&] { TdmAdrService::Loeschen(gespeichert[i]); }); },
        [&](int i) { return Dauer([&] { Roh(connection, QStringLiteral("DELETE FROM QJ_ADR WHERE ID=%1").arg(roh[i])); }); });
    const int uebrig = Zaehlen(connection, unsere);
    if (uebrig != adressen)
        throw Exception(QStringLiteral("%1 Adressen übrig statt %2").arg(uebrig).arg(adressen));
    return 0;
}

}  // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return BenchMainMitAnzahl<QApplication>(argc, argv,
                                            "usage: adrkey_bench prepare <folder> <addresses> | run <database>",
                                            Prepare, Run);
}
