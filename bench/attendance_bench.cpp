// The attendance year view for 300 staff members: loading each person's year (the cells of
// every stored entry) and saving one changed cell per person, each save one action with its own
// commit as "Speichern" is, against isql-fb running the same selections and the same updates in
// one transaction:
//
//   attendance_bench prepare <folder>   <folder>/prepared.fdb: an installed database with 300
//                                       staff members, each with a history from 2020 and an
//                                       entry on every fourth working day of 2025 (3 March
//                                       included), and <folder>/floor.sql
//   attendance_bench run <database>     the year view opened for each staff member, 3 March
//                                       2025 changed to "K" and saved (one commit each);
//                                       prints the time of the loads and saves and the
//                                       statements of the first and of a later load (the same
//                                       few, however many days hold entries)
//   isql-fb -q -o /dev/null -i <folder>/floor.sql <database>   the floor
//
// Time each on a fresh copy of prepared.fdb; both leave 300 "K" entries.

#include "BenchSupport.h"
#include "FbQuery.h"
#include "FbStatement.h"
#include "SingleInstances.h"
#include "TLand.h"
#include "TestDatabase.h"
#include "am_AnwesenheitJahressicht.h"
#include "dm_Datenbank.h"
#include "dm_Fast.h"
#include "dm_Init.h"
#include "vz7_fib.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <cstdio>

namespace {

constexpr int Personen = 300;
constexpr int ErsteId = 500000;

int Prepare(const QString &Folder)
{
    if (InstallBenchDatabase(Folder).isEmpty())
        return 1;
    ExecuteBench(QStringLiteral("UPDATE OR INSERT INTO QJ_KITA (ID, KURZ) VALUES (1, 'Kita') MATCHING (ID)"));
    ExecuteBench(QStringLiteral(
        "EXECUTE BLOCK AS DECLARE VARIABLE I INTEGER = 0; DECLARE VARIABLE P INTEGER; DECLARE VARIABLE D DATE; "
        "DECLARE VARIABLE U INTEGER; DECLARE VARIABLE N INTEGER = 0; BEGIN "
        "SELECT ID FROM QJ_KALSTA WHERE STATUS='U' AND ART='M' INTO :U; "
        "WHILE (I < %1) DO BEGIN P = %2 + I; "
        "INSERT INTO QJ_ADR (ID, ART, KURZ, KITA_ID) VALUES (:P, 'M', 'Mitarbeiter ' || :P, 1); "
        "INSERT INTO QJ_MITHIS (ID, KITA_ID, MIT_ID, VONDAT, URLAUB) VALUES (:P, 1, :P, '2020-01-01', 30); "
        "D = '2025-01-01'; N = 0; "
        "WHILE (D <= '2025-12-31') DO BEGIN "
        "IF (EXTRACT(WEEKDAY FROM D) BETWEEN 1 AND 5) THEN BEGIN "
        "IF (MOD(N, 4) = 0 OR D = '2025-03-03') THEN "
        "INSERT INTO QJ_PLANER (ID, DATUM, STATUS_ID, PERSON_ID, ART) VALUES (GEN_ID(QJ_PLANER, 1), :D, :U, :P, 'M'); "
        "N = N + 1; END D = D + 1; END I = I + 1; END END")
                .arg(Personen)
                .arg(ErsteId));
    CommitIfActive(Datenbank().trMandant);
    // The settings the program and the view read are stored once, as after a first start, so
    // that the run reads them instead of inserting them.
    am_AnwesenheitJahressicht().Oeffnen(TvzkKalenderGridModus::kgmJahr, ErsteId, QStringLiteral("Mitarbeiter"),
                                        QStringLiteral("M"), TDateTime::encodeDate(2025, 6, 1));
    am_AnwesenheitJahressicht().Schliessen(false);
    QFile floor(Folder + QStringLiteral("/floor.sql"));
    if (!floor.open(QIODevice::WriteOnly))
        return 1;
    QByteArray sql = "SET TRANSACTION;\n";
    for (int p = ErsteId; p < ErsteId + Personen; ++p) {
        const QByteArray id = QByteArray::number(p);
        sql += "SELECT P.ID, P.PERSON_ID, P.DATUM, P.STATUS_ID, S.STATUS FROM QJ_PLANER P LEFT JOIN QJ_KALSTA S ON "
               "S.ID = P.STATUS_ID WHERE P.ART='X' AND P.PERSON_ID=1 ORDER BY P.DATUM, P.ID;\n";
        sql += "SELECT P.ID, P.PERSON_ID, P.DATUM, P.STATUS_ID, S.STATUS FROM QJ_PLANER P LEFT JOIN QJ_KALSTA S ON "
               "S.ID = P.STATUS_ID WHERE P.ART='M' AND P.PERSON_ID=" + id + " ORDER BY P.DATUM, P.ID;\n";
        sql += "UPDATE QJ_PLANER SET STATUS_ID=(SELECT ID FROM QJ_KALSTA WHERE STATUS='K' AND ART='M') WHERE PERSON_ID="
               + id + " AND DATUM='2025-03-03' AND ART='M';\n";
    }
    sql += "COMMIT;\n";
    floor.write(sql);
    return 0;
}

int Run(const QString &Database)
{
    OpenBenchDatabase(Database);
    dmFast();
    Tam_AnwesenheitJahressicht &view = am_AnwesenheitJahressicht();
    const TDateTime datum = TDateTime::encodeDate(2025, 6, 1);
    quint64 erste = 0, zweite = 0;
    QElapsedTimer uhr;
    uhr.start();
    for (int p = ErsteId; p < ErsteId + Personen; ++p) {
        const quint64 vorher = FbStatement::executions();
        view.Oeffnen(TvzkKalenderGridModus::kgmJahr, p, QStringLiteral("Mitarbeiter"), QStringLiteral("M"), datum);
        if (p == ErsteId)
            erste = FbStatement::executions() - vorher;
        else if (p == ErsteId + 1)
            zweite = FbStatement::executions() - vorher;
        view.gr->SelectRect(3, 3, 3, 3);
        view.SetzeStatus(QStringLiteral("K"));
        view.Speichern();
    }
    view.Schliessen(false);
    std::printf("300 loads and saves: %lld ms\n", static_cast<long long>(uhr.elapsed()));
    // The first load reads the settings once; every later one runs the same few statements,
    // whatever the number of days a person has entries on.
    std::printf("statements of the first load: %llu, of the second: %llu\n", static_cast<unsigned long long>(erste),
                static_cast<unsigned long long>(zweite));
    FbQuery query(Datenbank().trMandant);
    query.setSql(QStringLiteral("SELECT COUNT(*) FROM QJ_PLANER P JOIN QJ_KALSTA S ON S.ID=P.STATUS_ID "
                                "WHERE S.STATUS='K'"));
    query.execute();
    std::printf("K entries: %d\n", query.field(0).asInt());
    return 0;
}

}  // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return BenchMain<QApplication>(argc, argv, "usage: attendance_bench prepare <folder> | run <database>",
                                   Prepare, Run);
}
