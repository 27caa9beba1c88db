// Making a sample set (Brandenburg's set 4 is the largest: two large households and 366 daily
// admissions with their contracts, debits and payments; Thuringia's central office, set 43,
// the largest of the other states, with its monthly MPS/BTSN runs), against
// restoring a backup of the finished sample database with gbak, the floor for writing the same
// rows, each as a whole process:
//
//   demo_bench prepare <folder> <set>  <folder>/prepared.fdb: an installed database marked for
//                                      sample data, to make the set with that number
//   demo_bench run <database>          the set made by CreateDemodaten (seed 1), committed;
//                                      prints the row counts of the main tables
//   gbak -b <made.fdb> <folder>/demo.fbk          once, from a database the run made
//   gbak -c -rep <folder>/demo.fbk <target.fdb>   the floor
//
// Time the run on a fresh copy of prepared.fdb (cp prepared.fdb x.fdb && demo_bench run x.fdb).

#include "BenchSupport.h"
#include "DemoZufall.h"
#include "dm_Delete.h"
#include "dm_Demo.h"
#include "dm_Fast.h"
#include "dm_OT.h"
#include "dm_PreiseOT.h"
#include "vz7_fib.h"

#include <QApplication>

namespace {

int Prepare(const QString &Folder, int Satz)
{
    if (InstallBenchDatabase(Folder).isEmpty())
        return 1;
    ExecuteBench(QStringLiteral("UPDATE OR INSERT INTO QJ_PAR (ID, NAME, WERT) VALUES (GEN_ID(QJ_PAR, 1), "
                                "'DEMODATENENABLED', 'Ja') MATCHING (NAME)"));
    // The run reads the set's number before its wipe takes the parameter.
    ExecuteBench(QStringLiteral("UPDATE OR INSERT INTO QJ_PAR (ID, NAME, WERT) VALUES (GEN_ID(QJ_PAR, 1), "
                                "'DEMOBENCHSATZ', '%1') MATCHING (NAME)")
                     .arg(Satz));
    CommitIfActive(Datenbank().trMandant);
    return 0;
}

int Run(const QString &Database)
{
    OpenBenchDatabase(Database);
    InstallStilleBenchAnzeige();
    // As the program's start: the annual debit's supplementary contracts, the settings cache,
    // protocol lists on the error channel.
    TdmPreiseOT::InstallJahressollRoutinen();
    TdmOT::ZeigeListe = [](const QStringList &Liste, const QString &Caption) {
        std::fprintf(stderr, "%s\n", qPrintable(Caption + u'\n' + Liste.join(u'\n')));
    };
    dmFast();
    TdmDelete::DeleteAllTables = [](FbQuery &Query) { Datenbank().DeleteAllTables(Query); };
    Datenbank().SetDemodatenFlag();
    int satz = 0;
    {
        FbQuery query(Datenbank().trMandant);
        satz = ExecSelectInteger(query, QStringLiteral("SELECT CAST(WERT AS INTEGER) FROM QJ_PAR WHERE NAME='DEMOBENCHSATZ'"));
    }
    CommitIfActive(Datenbank().trMandant);
    DemoZufallStarten(1);
    if (!CreateDemodaten(static_cast<std::uint8_t>(satz)))
        return 1;
    FbQuery query(Datenbank().trMandant);
    query.setSql(QStringLiteral("SELECT (SELECT COUNT(*) FROM QJ_ADR), (SELECT COUNT(*) FROM QJ_KIND), "
                                "(SELECT COUNT(*) FROM QJ_KINDHIS), (SELECT COUNT(*) FROM QJ_BEILIS), "
                                "(SELECT COUNT(*) FROM QJ_BEILISY), (SELECT COUNT(*) FROM QJ_NOTIZ) FROM RDB$DATABASE"));
    query.execute();
    std::printf("ADR %d KIND %d KINDHIS %d BEILIS %d BEILISY %d NOTIZ %d\n", query.field(0).asInt(),
                query.field(1).asInt(), query.field(2).asInt(), query.field(3).asInt(), query.field(4).asInt(),
                query.field(5).asInt());
    query.close();
    CommitIfActive(Datenbank().trMandant);
    return 0;
}

}  // namespace

int main(int argc, char *argv[])
{
    return BenchMainMitAnzahl<QApplication>(argc, argv, "usage: demo_bench prepare <folder> <set> | run <database>",
                                            Prepare, Run);
}
