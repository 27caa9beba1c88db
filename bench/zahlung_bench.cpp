// 10,000 payments booked through TdmBezahlung against the same receipts and allocations written
// by one EXECUTE BLOCK in isql-fb, each as a whole process:
//
//   zahlung_bench prepare <folder>   <folder>/prepared.fdb: an installed database with 10,000
//                                    households, each with one child and one payer, who owes
//                                    50.00 in January (20.00 paid) and 50.00 in February, and
//                                    <folder>/floor.sql, the block that books their payments
//   zahlung_bench run <database>     TdmBezahlung::BezahleBis up to February for every child
//                                    in one write action, committed
//   isql-fb -q -i <folder>/floor.sql <database>   the floor
//
// Time each on a fresh copy of prepared.fdb (cp prepared.fdb x.fdb && ...); both print the
// number of receipts and allocations, the sum received and the sum of IST they leave, which
// must agree (10000, 20000, 800000.00, 1000000.00).

#include "BenchSupport.h"
#include "SchreibAktion.h"
#include "dm_Bezahlung.h"
#include "vz7_fib.h"

#include <QCoreApplication>

namespace {

constexpr int Zahlungen = 10000;

void PrintZahlungen()
{
    FbQuery query(Datenbank().trMandant);
    query.setSql(QStringLiteral("SELECT (SELECT COUNT(*) FROM QJ_BEILISE), (SELECT COUNT(*) FROM QJ_BEILISEX), "
                                "(SELECT SUM(BETRAG) FROM QJ_BEILISE), (SELECT SUM(IST) FROM QJ_BEILISX) "
                                "FROM RDB$DATABASE"));
    query.execute();
    std::printf("BEILISE %d BEILISEX %d BETRAG %s IST %s\n", query.field(0).asInt(), query.field(1).asInt(),
                qPrintable(query.field(2).asText()), qPrintable(query.field(3).asText()));
}

// The booking as the program does it: the open lines of each payer and child up to February
// in the order DATUM, ID, one receipt of what they owe, each line paid in full with its month
// row and an allocation, the receipt's REST.
const char *FloorSQL = R"(SET TERM ^ ;
EXECUTE BLOCK AS
DECLARE VARIABLE K INTEGER;
DECLARE VARIABLE X INTEGER;
DECLARE VARIABLE L INTEGER;
DECLARE VARIABLE E INTEGER;
DECLARE VARIABLE OFFEN NUMERIC(12,2);
DECLARE VARIABLE SUMME NUMERIC(12,2);
DECLARE VARIABLE BEZAHLT NUMERIC(12,2);
BEGIN
  FOR SELECT ID FROM QJ_KIND WHERE ID >= 100000 ORDER BY ID INTO :K DO
  BEGIN
    SELECT SUM(COALESCE(SOLL, 0) - COALESCE(IST, 0)) FROM QJ_BEILISX
     WHERE ZAHLER_ID = :K AND ELT_ID = :K AND KIND_ID = :K AND DATUM + 0 <= '2024-02-29'
       AND COALESCE(SOLL, 0) > COALESCE(IST, 0)
      INTO :SUMME;
    IF (SUMME > 0) THEN
    BEGIN
      E = GEN_ID(QJ_BEILISE, 1);
      INSERT INTO QJ_BEILISE (ID, ELT_ID, KIND_ID, ZAHLER_ID, DATUM, BETRAG, BEZ, BELEG, ERFASSTAM)
      VALUES (:E, :K, :K, :K, '2024-03-15', :SUMME, 'Zahlung', 'Auszug 1', CURRENT_TIMESTAMP);
      FOR SELECT ID, BEILIS_ID, COALESCE(SOLL, 0) - COALESCE(IST, 0) FROM QJ_BEILISX
           WHERE ZAHLER_ID = :K AND ELT_ID = :K AND KIND_ID = :K AND DATUM + 0 <= '2024-02-29'
             AND COALESCE(SOLL, 0) > COALESCE(IST, 0)
           ORDER BY DATUM + 0, ID
          INTO :X, :L, :OFFEN DO
      BEGIN
        UPDATE QJ_BEILISX SET IST = SOLL, BEZ_AM = CURRENT_TIMESTAMP WHERE ID = :X;
        SELECT ABEZAHLT FROM QJ_BEILIS_ADD(:L, :OFFEN) INTO :BEZAHLT;
        INSERT INTO QJ_BEILISEX (ID, BEILISE_ID, BETRAG, POSART, BEILISX_ID, KIND_ID, ELT_ID)
        VALUES (GEN_ID(QJ_BEILISEX, 1), :E, :OFFEN, 'B', :X, :K, :K);
      END
      UPDATE QJ_BEILISE SET REST = 0 WHERE ID = :E;
    END
  END
END^
SET TERM ; ^
COMMIT;
SELECT (SELECT COUNT(*) FROM QJ_BEILISE), (SELECT COUNT(*) FROM QJ_BEILISEX), (SELECT SUM(BETRAG) FROM QJ_BEILISE),
       (SELECT SUM(IST) FROM QJ_BEILISX)
FROM RDB$DATABASE;
)";

int Prepare(const QString &Folder)
{
    if (InstallBenchDatabase(Folder).isEmpty())
        return 1;
    // Payer, household, child and the month rows share the id, from 100000 on (February's
    // month row and line at id + 100000).
    ExecuteBench(QStringLiteral(
        "EXECUTE BLOCK AS DECLARE VARIABLE I INTEGER = 0; DECLARE VARIABLE K INTEGER; BEGIN "
        "WHILE (I < %1) DO BEGIN K = 100000 + I; "
        "INSERT INTO QJ_ADR (ID, ART, KURZ) VALUES (:K, '1', 'Zahler ' || :K); "
        "INSERT INTO QJ_ELTERN (ID, KURZ, EB1ID) VALUES (:K, 'Familie ' || :K, :K); "
        "INSERT INTO QJ_KIND (ID, KURZ, ELT_ID, GEB) VALUES (:K, 'Kind ' || :K, :K, '2021-05-01'); "
        "INSERT INTO QJ_BEILIS (ID, ELT_ID, KIND_ID, DATUM, GESAMT, BEZAHLT) VALUES (:K, :K, :K, '2024-01-01', 50, 20); "
        "INSERT INTO QJ_BEILIS (ID, ELT_ID, KIND_ID, DATUM, GESAMT, BEZAHLT) "
        "VALUES (:K + 100000, :K, :K, '2024-02-01', 50, 0); "
        "INSERT INTO QJ_BEILISX (ID, BEILIS_ID, ZAHLER_ID, KIND_ID, ELT_ID, POSART, SOLL, IST, DATUM) "
        "VALUES (:K, :K, :K, :K, :K, 'B', 50, 20, '2024-01-01'); "
        "INSERT INTO QJ_BEILISX (ID, BEILIS_ID, ZAHLER_ID, KIND_ID, ELT_ID, POSART, SOLL, DATUM) "
        "VALUES (:K + 100000, :K + 100000, :K, :K, :K, 'B', 50, '2024-02-01'); "
        "I = I + 1; END END")
                     .arg(Zahlungen));
    CommitIfActive(Datenbank().trMandant);
    return WriteBenchFloor(Folder, FloorSQL);
}

int Run(const QString &Database)
{
    OpenBenchDatabase(Database);
    TdmBezahlung &bezahlung = dmBezahlung();
    TSchreibAktion aktion(Datenbank().dbMandant.Connection());
    for (int k = 100000; k < 100000 + Zahlungen; ++k)
        bezahlung.BezahleBis(aktion.Transaktion(), k, QStringLiteral("Auszug 1"), QStringLiteral("Zahlung"), k, k,
                             TDateTime::encodeDate(2024, 3, 15), TDateTime::encodeDate(2024, 2, 29));
    aktion.Commit();
    PrintZahlungen();
    return 0;
}

}  // namespace

int main(int argc, char *argv[])
{
    return BenchMain<QCoreApplication>(argc, argv, "usage: zahlung_bench prepare <folder> | run <database>",
                                       Prepare, Run);
}
