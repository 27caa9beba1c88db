// The annual debit of 1,000 children with a contract over one year against the same debit rows
// written by one EXECUTE BLOCK in isql-fb, each as a whole process:
//
//   jahressoll_bench prepare <folder>   <folder>/prepared.fdb: an installed database with 1,000
//                                       children, each with a contract from 01.01.2024 at
//                                       310.00 fee and 50.00 meal money a month, and
//                                       <folder>/floor.sql, the block that writes their rows
//   jahressoll_bench run <database>     TdmOT::ErstelleJahressollKind for every child for 2024
//                                       in one transaction, committed
//   isql-fb -q -i <folder>/floor.sql <database>   the floor
//
// Time each on a fresh copy of prepared.fdb (cp prepared.fdb x.fdb && ...); both print the row
// counts of QJ_BEILIS, QJ_BEILISY and QJ_BEILISX they leave, which must agree.

#include "BenchSupport.h"
#include "FbDataSet.h"
#include "FbQuery.h"
#include "SingleInstances.h"
#include "TestDatabase.h"
#include "dm_Datenbank.h"
#include "dm_Fast.h"
#include "dm_Init.h"
#include "dm_OT.h"
#include "vz7_fib.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>

namespace {

constexpr int Kinder = 1000;

void PrintCounts()
{
    FbQuery query(Datenbank().trMandant);
    query.setSql(QStringLiteral("SELECT (SELECT COUNT(*) FROM QJ_BEILIS), (SELECT COUNT(*) FROM QJ_BEILISY), "
                                "(SELECT COUNT(*) FROM QJ_BEILISX) FROM RDB$DATABASE"));
    query.execute();
    std::printf("BEILIS %d BEILISY %d BEILISX %d\n", query.field(0).asInt(), query.field(1).asInt(),
                query.field(2).asInt());
}

// The rows the annual debit writes for every child and month: the debit row, the fee and the
// meal money, as QJ_BV_TAGGENAU writes them (the payer positions come from the table triggers).
const char *FloorSQL = R"(SET TERM ^ ;
EXECUTE BLOCK AS
DECLARE VARIABLE K INTEGER;
DECLARE VARIABLE M INTEGER;
DECLARE VARIABLE L INTEGER;
DECLARE VARIABLE T DATE;
BEGIN
  FOR SELECT ID FROM QJ_KIND WHERE ID >= 100000 ORDER BY ID INTO :K DO
  BEGIN
    M = 1;
    WHILE (M <= 12) DO
    BEGIN
      T = DATEADD(M - 1 MONTH TO DATE '2024-01-01');
      L = GEN_ID(QJ_BEILIS, 1);
      INSERT INTO QJ_BEILIS (ID, ELT_ID, KIND_ID, KITA_ID, DATUM, BEITRAG_ID, BEITAB_ID)
      VALUES (:L, :K, :K, 1, :T, 10, 30);
      INSERT INTO QJ_BEILISY (ID, BEILIS_ID, KIND_ID, ELT_ID, POSART, UPOSART, BETRAG, DATUM, BEZ, QUELLE, QUELLE_ID,
                              BEITAB_ID, FTAGGENAU)
      VALUES (GEN_ID(QJ_BEILISY, 1), :L, :K, :K, 'B', 0, 310, :T, 'Beitrag', 'V', :K, 30, 1);
      INSERT INTO QJ_BEILISY (ID, BEILIS_ID, KIND_ID, ELT_ID, POSART, UPOSART, BETRAG, DATUM, BEZ, QUELLE, QUELLE_ID,
                              FTAGGENAU)
      VALUES (GEN_ID(QJ_BEILISY, 1), :L, :K, :K, 'V', 0, 50, :T, 'Verpflegung', 'V', :K, 1);
      M = M + 1;
    END
  END
END^
SET TERM ; ^
COMMIT;
SELECT (SELECT COUNT(*) FROM QJ_BEILIS), (SELECT COUNT(*) FROM QJ_BEILISY), (SELECT COUNT(*) FROM QJ_BEILISX)
FROM RDB$DATABASE;
)";

int Prepare(const QString &Folder)
{
    if (InstallBenchDatabase(Folder).isEmpty())
        return 1;
    ExecuteBench(QStringLiteral("UPDATE OR INSERT INTO QJ_PAR (ID, NAME, WERT) VALUES (GEN_ID(QJ_PAR, 1), "
                           "'MITBEITRAEGEBERECHNEN', 'J') MATCHING (NAME)"));
    ExecuteBench(QStringLiteral("INSERT INTO QJ_KITA (ID, KURZ, BEITABORT) VALUES (1, 'Kita', 500)"));
    ExecuteBench(QStringLiteral("INSERT INTO QJ_BEITRAG (ID, ART, BEZ, ORT_ID, BETREUUNG) VALUES (10, 'GT', 'Ganztags', 500, "
                           "'K')"));
    ExecuteBench(QStringLiteral("INSERT INTO QJ_BEIORT (ID, ORT_ID, VON, BV_MODUS, PROGVERSION) VALUES (20, 500, "
                           "'2020-01-01', 2, 2536)"));
    ExecuteBench(QStringLiteral("INSERT INTO QJ_BEITAB (ID, BEIORT_ID, BEITRAG_ID, EKVON, EKBIS, BEITRAG, FAKTOR, CALCMODUS) "
                           "VALUES (30, 20, 10, 0, 1000000, 310, 1, 'N')"));
    // Child, household and contract share the id, from 100000 on.
    ExecuteBench(QStringLiteral("EXECUTE BLOCK AS DECLARE VARIABLE I INTEGER = 0; DECLARE VARIABLE K INTEGER; BEGIN "
                           "WHILE (I < %1) DO BEGIN K = 100000 + I; "
                           "INSERT INTO QJ_ELTERN (ID, KURZ) VALUES (:K, 'Familie ' || :K); "
                           "INSERT INTO QJ_KIND (ID, KURZ, ELT_ID, GEB) VALUES (:K, 'Kind ' || :K, :K, '2021-05-01'); "
                           "INSERT INTO QJ_KINDHIS (ID, KIND_ID, ELT_ID, DATUM, STATUS, NACHKITA, NACHART, BEITRAGSFREI, "
                           "ESSENGELD) VALUES (:K, :K, :K, '2024-01-01', 'B', 1, 10, 0, 50); I = I + 1; END END")
                .arg(Kinder));
    CommitIfActive(Datenbank().trMandant);
    return WriteBenchFloor(Folder, FloorSQL);
}

int Run(const QString &Database)
{
    OpenBenchDatabase(Database);
    dmFast();
    FbTransaction &tr = Datenbank().trMandant;
    FbDataSet dt(tr);
    FbQuery qu(tr);
    TdmOT &ot = dmOT();
    for (int kind = 100000; kind < 100000 + Kinder; ++kind)
        ot.ErstelleJahressollKind(dt, qu, kind, TDateTime::encodeDate(2024, 1, 1), TDateTime::encodeDate(2024, 12, 31),
                                  false, false);
    dt.close();
    qu.close();
    CommitIfActive(tr);
    PrintCounts();
    return 0;
}

}  // namespace

int main(int argc, char *argv[])
{
    return BenchMain<QCoreApplication>(argc, argv, "usage: jahressoll_bench prepare <folder> | run <database>",
                                       Prepare, Run);
}
