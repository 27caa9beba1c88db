// A dunning run over 1,000 payers through TdmMahnlauf against the same selects and inserts run
// by one EXECUTE BLOCK in isql-fb in one transaction, each as a whole process:
//
//   mahnlauf_bench prepare <folder>   <folder>/prepared.fdb: an installed database with 1,000
//                                     payers, each with one child owing 30.00 in December
//                                     (level 2), January (level 1) and February (no level),
//                                     fees 1.00 / 2.00 / 3.00, and <folder>/floor.sql
//   mahnlauf_bench run <database>     TdmMahnlauf::Mahnlauf dated 15.03.2024, due up to
//                                     29.02.2024, one letter per payer, committed
//   isql-fb -q -i <folder>/floor.sql <database>   the floor
//
// Time each on a fresh copy of prepared.fdb (cp prepared.fdb x.fdb && ...); both print the
// number of letters, positions and fees, the sum reminded and the sum of the lines' levels,
// which must agree (1000, 4000, 1000, 93000.00, 6000).

#include "BenchSupport.h"
#include "dm_Mahnlauf.h"
#include "vz7_fib.h"

#include <QCoreApplication>

namespace {

constexpr int Zahler = 1000;

void PrintMahnungen()
{
    FbQuery query(Datenbank().trMandant);
    query.setSql(QStringLiteral("SELECT (SELECT COUNT(*) FROM QJ_MAHNK), (SELECT COUNT(*) FROM QJ_MAHNX), "
                                "(SELECT COUNT(*) FROM QJ_MAHNG), (SELECT SUM(BETRAG) FROM QJ_MAHNX), "
                                "(SELECT SUM(MAHNSTUFE) FROM QJ_BEILISX) FROM RDB$DATABASE"));
    query.execute();
    std::printf("MAHNK %d MAHNX %d MAHNG %d BETRAG %s MAHNSTUFE %s\n", query.field(0).asInt(), query.field(1).asInt(),
                query.field(2).asInt(), qPrintable(query.field(3).asText()), qPrintable(query.field(4).asText()));
}

// The run as the program does it, per payer in the order of KURZ: what is owed and received,
// the credit, the last letter, the open lines in the order DATUM, SOLL with a position each,
// the letter's level and the line's level, then the fee of the letter's level.
const char *FloorSQL = R"(SET TERM ^ ;
EXECUTE BLOCK AS
DECLARE VARIABLE Z INTEGER;
DECLARE VARIABLE KURZ VARCHAR(60);
DECLARE VARIABLE M INTEGER = 0;
DECLARE VARIABLE K INTEGER;
DECLARE VARIABLE X INTEGER;
DECLARE VARIABLE STUFE INTEGER;
DECLARE VARIABLE L INTEGER;
DECLARE VARIABLE G INTEGER;
DECLARE VARIABLE SOLL NUMERIC(12,2);
DECLARE VARIABLE IST NUMERIC(12,2);
DECLARE VARIABLE BETRAG NUMERIC(12,2);
DECLARE VARIABLE LETZTE DATE;
DECLARE VARIABLE KIND INTEGER;
DECLARE VARIABLE ELT INTEGER;
DECLARE VARIABLE DATUM DATE;
DECLARE VARIABLE POSART CHAR(1);
BEGIN
  FOR SELECT A.ID, A.KURZ FROM QJ_BEILISX X LEFT JOIN QJ_BEILIS B ON B.ID=X.BEILIS_ID
       LEFT JOIN QJ_ADR A ON A.ID=X.ZAHLER_ID
       WHERE ((X.SOLL<>X.IST) OR (X.SOLL<>0 AND X.IST IS NULL) OR (X.IST<>0 AND X.SOLL IS NULL))
         AND X.DATUM <= '2024-02-29'
       GROUP BY A.ID, A.KURZ, A.MAHNSTOP, A.MAHNSPERRE ORDER BY A.KURZ INTO :Z, :KURZ DO
  BEGIN
    SELECT SUM(SOLL) FROM QJ_BEILISX WHERE NOT SOLL IS NULL AND ZAHLER_ID=:Z
      AND CAST(DATUM AS DATE) <= '2024-02-29' INTO :BETRAG;
    SELECT SUM(BETRAG) FROM QJ_BEILISE WHERE NOT BETRAG IS NULL AND ZAHLER_ID=:Z
      AND CAST(DATUM AS DATE) <= CURRENT_DATE INTO :BETRAG;
    SELECT SUM(IST) FROM QJ_BEILISX WHERE NOT IST IS NULL AND ZAHLER_ID=:Z
      AND CAST(DATUM AS DATE) <= '2024-02-29' INTO :BETRAG;
    SELECT SUM(IST) FROM QJ_MAHNG WHERE NOT IST IS NULL AND ZAHLER_ID=:Z
      AND CAST(DATUM AS DATE) <= '2024-02-29' INTO :BETRAG;
    SELECT MAX(DATUM) FROM QJ_MAHNK WHERE ZAHLER_ID=:Z INTO :LETZTE;
    K = 0;
    L = 0;
    FOR SELECT X.ID, X.SOLL, X.IST, X.MAHNSTUFE, X.KIND_ID, X.ELT_ID, X.DATUM, X.POSART
         FROM QJ_BEILISX X LEFT JOIN QJ_BEILIS B ON B.ID=X.BEILIS_ID LEFT JOIN QJ_ADR A ON A.ID=X.ZAHLER_ID
         WHERE ((X.SOLL<>X.IST) OR (X.SOLL<>0 AND X.IST IS NULL) OR (X.IST<>0 AND X.SOLL IS NULL))
           AND X.DATUM <= '2024-02-29' AND X.ZAHLER_ID=:Z ORDER BY X.DATUM, X.SOLL, X.ID
         INTO :X, :SOLL, :IST, :STUFE, :KIND, :ELT, :DATUM, :POSART DO
    BEGIN
      STUFE = COALESCE(STUFE, 0) + 1;
      IF (STUFE > 3) THEN STUFE = 3;
      IF (STUFE > L) THEN L = STUFE;
      IF (M = 0) THEN
      BEGIN
        M = GEN_ID(QJ_MAHN, 1);
        INSERT INTO QJ_MAHN (ID, DATUM, KURZ) VALUES (:M, '2024-03-15', 'Mahnlauf vom 15.03.2024');
      END
      IF (K = 0) THEN
      BEGIN
        K = GEN_ID(QJ_MAHNK, 1);
        INSERT INTO QJ_MAHNK (ID, MAHN_ID, ZAHLER_ID, DATUM, KIND_ID, KITA_ID, MAHNUNGBIS)
        VALUES (:K, :M, :Z, '2024-03-15', NULL, NULL, '2024-02-29');
      END
      INSERT INTO QJ_MAHNX (ID, MAHNK_ID, BEILISX_ID, ZAHLER_ID, KIND_ID, ELT_ID, DATUM, BETRAG, MAHNSTUFE, WOFUER,
                            SOLL, IST)
      VALUES (GEN_ID(QJ_MAHNX, 1), :K, :X, :Z, :KIND, :ELT, :DATUM, :SOLL - COALESCE(:IST, 0), :STUFE, :POSART,
              :SOLL, COALESCE(:IST, 0));
      UPDATE QJ_MAHNK SET MAHNSTUFE = :STUFE, MAHNGEBUEHR = :STUFE WHERE ID = :K
        AND ((MAHNSTUFE IS NULL) OR (MAHNSTUFE < :STUFE));
      UPDATE QJ_BEILISX SET MAHNSTUFE = :STUFE, MAHNDATUM = '2024-03-15' WHERE ID = :X;
    END
    IF (K <> 0) THEN
    BEGIN
      G = GEN_ID(QJ_MAHNG, 1);
      INSERT INTO QJ_MAHNX (ID, MAHNK_ID, BEILISX_ID, ZAHLER_ID, DATUM, BETRAG, WOFUER, SOLL)
      VALUES (GEN_ID(QJ_MAHNX, 1), :K, :G, :Z, '2024-03-01', :L, 'M', :L);
      INSERT INTO QJ_MAHNG (ID, MAHNK_ID, ZAHLER_ID, DATUM, SOLL) VALUES (:G, :K, :Z, '2024-03-01', :L);
    END
  END
END^
SET TERM ; ^
COMMIT;
SELECT (SELECT COUNT(*) FROM QJ_MAHNK), (SELECT COUNT(*) FROM QJ_MAHNX), (SELECT COUNT(*) FROM QJ_MAHNG),
       (SELECT SUM(BETRAG) FROM QJ_MAHNX), (SELECT SUM(MAHNSTUFE) FROM QJ_BEILISX)
FROM RDB$DATABASE;
)";

int Prepare(const QString &Folder)
{
    if (InstallBenchDatabase(Folder).isEmpty())
        return 1;
    // Payer, household and child share the id, from 100000 on; the month rows and lines of
    // December, January and February at id, id + 100000 and id + 200000.
    ExecuteBench(QStringLiteral(
        "EXECUTE BLOCK AS DECLARE VARIABLE I INTEGER = 0; DECLARE VARIABLE K INTEGER; BEGIN "
        "WHILE (I < %1) DO BEGIN K = 100000 + I; "
        "INSERT INTO QJ_ADR (ID, ART, KURZ) VALUES (:K, '1', 'Zahler ' || :K); "
        "INSERT INTO QJ_ELTERN (ID, KURZ, EB1ID) VALUES (:K, 'Familie ' || :K, :K); "
        "INSERT INTO QJ_KIND (ID, KURZ, ELT_ID, GEB) VALUES (:K, 'Kind ' || :K, :K, '2021-05-01'); "
        "INSERT INTO QJ_BEILIS (ID, ELT_ID, KIND_ID, DATUM, GESAMT) VALUES (:K, :K, :K, '2023-12-01', 30); "
        "INSERT INTO QJ_BEILIS (ID, ELT_ID, KIND_ID, DATUM, GESAMT) VALUES (:K + 100000, :K, :K, '2024-01-01', 30); "
        "INSERT INTO QJ_BEILIS (ID, ELT_ID, KIND_ID, DATUM, GESAMT) VALUES (:K + 200000, :K, :K, '2024-02-01', 30); "
        "INSERT INTO QJ_BEILISX (ID, BEILIS_ID, ZAHLER_ID, KIND_ID, ELT_ID, POSART, SOLL, DATUM, MAHNSTUFE) "
        "VALUES (:K, :K, :K, :K, :K, 'B', 30, '2023-12-01', 2); "
        "INSERT INTO QJ_BEILISX (ID, BEILIS_ID, ZAHLER_ID, KIND_ID, ELT_ID, POSART, SOLL, DATUM, MAHNSTUFE) "
        "VALUES (:K + 100000, :K + 100000, :K, :K, :K, 'B', 30, '2024-01-01', 1); "
        "INSERT INTO QJ_BEILISX (ID, BEILIS_ID, ZAHLER_ID, KIND_ID, ELT_ID, POSART, SOLL, DATUM) "
        "VALUES (:K + 200000, :K + 200000, :K, :K, :K, 'B', 30, '2024-02-01'); "
        "I = I + 1; END END")
                     .arg(Zahler));
    for (int stufe = 1; stufe <= 3; ++stufe)
        ExecuteBench(QStringLiteral("INSERT INTO QJ_PAR (ID, NAME, WERT) VALUES (GEN_ID(QJ_PAR, 1), 'MAHN_GEBUEHR_%1', '%1')")
                         .arg(stufe));
    CommitIfActive(Datenbank().trMandant);
    return WriteBenchFloor(Folder, FloorSQL);
}

int Run(const QString &Database)
{
    OpenBenchDatabase(Database);
    Currency summe;
    int mahnID = 0;
    dmMahnlauf().Mahnlauf(0, 0, nullptr, false, 0, false, false, 3, 14, TDateTime::encodeDate(2024, 2, 29), Currency(10),
                          QString(), TDateTime::encodeDate(2024, 3, 15), summe, mahnID);
    PrintMahnungen();
    return 0;
}

}  // namespace

int main(int argc, char *argv[])
{
    return BenchMain<QCoreApplication>(argc, argv, "usage: mahnlauf_bench prepare <folder> | run <database>",
                                       Prepare, Run);
}
