// A MICOS run over many booked items against its floor: the run's statement of debit lists with
// the booking procedure called in one EXECUTE BLOCK in isql-fb, plus the same file bytes written
// by the record builders alone, each as a whole process:
//
//   micos_lauf_bench prepare <folder> <items>   <folder>/prepared.fdb: an installed database
//                                               with facility 1 of run kind 7001 and one payer,
//                                               household and child per four items (January to
//                                               April, fee 50.00 each), every address new;
//                                               <folder>/floor.sql, the block that books them
//   micos_lauf_bench run <database>             TdmMicoslauf::Run up to 30.04.2024 with the
//                                               checks, its file BV2MICOS.TXT beside the database
//   micos_lauf_bench writer <folder> <items>    the same records built and written as
//                                               <folder>/writer.txt without the database
//   isql-fb -q -i <folder>/floor.sql <database> the floor's booking
//
// Time "run" on a fresh copy of prepared.fdb (no BV2MICOS.TXT left beside it) against
// "isql-fb" on another fresh copy followed by "writer". run and isql print the counts of
// QJ_DTAX and QJ_DTAY and the run's SUMME, which must agree; run and writer print the size of
// the file they wrote, which must agree too.

#include "BenchSupport.h"
#include "Clocks.h"
#include "Win1252.h"
#include "dm_Micoslauf.h"
#include "vz7_date.h"
#include "vz7_fib.h"

#include <QCoreApplication>
#include <QFileInfo>


namespace {

constexpr int MbErsterZahler = 100000;

QString MbName(int Zahler)
{
    return QStringLiteral("Zahler ") + QString::number(Zahler);
}

void MbZaehlen()
{
    FbQuery query(Datenbank().trMandant);
    query.setSql(QStringLiteral("SELECT (SELECT COUNT(*) FROM QJ_DTAX), (SELECT COUNT(*) FROM QJ_DTAY), "
                                "(SELECT MAX(SUMME) FROM QJ_DTA) FROM RDB$DATABASE"));
    query.execute();
    std::printf("DTAX %d DTAY %d SUMME %s\n", query.field(0).asInt(), query.field(1).asInt(),
                qPrintable(query.field(2).asText()));
    query.close();
    CommitIfActive(Datenbank().trMandant);
}

// The booking as the run does it: the header, the debit lists of the run kind with an open
// item up to the end date in the run's order through QJ_DTAX_MICOS, the addresses marked
// transferred, the run's total and count.
const char *MbFloorSQL = R"(SET TERM ^ ;
EXECUTE BLOCK AS
DECLARE VARIABLE D INTEGER;
DECLARE VARIABLE B INTEGER;
DECLARE VARIABLE T DATE;
DECLARE VARIABLE K VARCHAR(60);
DECLARE VARIABLE S NUMERIC(18,2);
DECLARE VARIABLE SUMME NUMERIC(18,2) = 0;
BEGIN
  D = GEN_ID(QJ_DTA, 1);
  INSERT INTO QJ_DTA (ID, DATUM, BEZ, BEZ2, ERSTELLTAM, STATUS, BIS, SUMKONTO, SUMBLZ, FIRMA, ABSTIMMKR, GEGENKONTO,
                      BELEGDAT, BELEGNUM, LAUFART_ID, MICOS_FUERKUNDE, FINANZWESEN)
  VALUES (:D, '2024-05-02', 'Bench', 'Micoslauf Nord', CURRENT_TIMESTAMP, 'A', '2024-04-30', 0, 0, '12', '3', '4711',
          '2024-05-02', '42', 7001, 0, 'MICOS');
  FOR SELECT B.ID, B.DATUM, C.KURZ FROM QJ_BEILIS B JOIN QJ_KITA K ON K.ID = B.KITA_ID
        LEFT JOIN QJ_KIND C ON C.ID = B.KIND_ID
       WHERE K.MICOSLAUF = 7001 AND B.DATUM <= '2024-04-30'
         AND EXISTS (SELECT 1 FROM QJ_BEILISX X WHERE X.BEILIS_ID = B.ID AND X.IST IS DISTINCT FROM X.SOLL)
       ORDER BY B.ELT_ID, B.KIND_ID, B.DATUM, B.ID
      INTO :B, :T, :K DO
  BEGIN
    SELECT ASUMME FROM QJ_DTAX_MICOS(:D, :B, :T, 'MICOS ' || :D, :K, 'L;', NULL, NULL, 1) INTO :S;
    SUMME = SUMME + S;
  END
  UPDATE QJ_ADR SET BVMELDUNG = 'A' WHERE ID IN (SELECT Y.ZAHLER_ID FROM QJ_DTAY Y WHERE Y.DTA_ID = :D);
  UPDATE QJ_DTA SET SUMME = :SUMME, CSATZANZ = (SELECT COUNT(*) FROM QJ_DTAX WHERE DTA_ID = :D) WHERE ID = :D;
END^
SET TERM ; ^
COMMIT;
SELECT (SELECT COUNT(*) FROM QJ_DTAX), (SELECT COUNT(*) FROM QJ_DTAY), (SELECT MAX(SUMME) FROM QJ_DTA)
FROM RDB$DATABASE;
)";

int MbVorbereiten(const QString &Folder, int Posten)
{
    if (Posten <= 0 || InstallBenchDatabase(Folder).isEmpty())
        return 1;
    ExecuteBench(QStringLiteral("INSERT INTO QJ_UNIVERS (ID, TITEL_ID, KURZ, BEZ) VALUES (7001, 9901, 'NORD', "
                                "'Micoslauf Nord')"));
    ExecuteBench(QStringLiteral("INSERT INTO QJ_UNIVERS (ID, TITEL_ID, KURZ, BEZ) VALUES (7002, 9902, '88', "
                                "'Kostenstelle 88')"));
    ExecuteBench(QStringLiteral("INSERT INTO QJ_KITA (ID, KURZ, MICOSLAUF, KOSTENST_ID) VALUES (1, 'Kita', 7001, 7002)"));
    ExecuteBench(QStringLiteral("UPDATE QJ_ADR SET KURZ='Eigene', BLZ='37040044', KONTO='532013000' WHERE ART='0'"));
    ExecuteBench(QStringLiteral("INSERT INTO QJ_ADR (ID, ART, KURZ, BLZ, KONTO) SELECT 800, '0', 'Eigene', '37040044', "
                                "'532013000' FROM RDB$DATABASE WHERE NOT EXISTS (SELECT 1 FROM QJ_ADR WHERE ART='0')"));
    // Payer, household and child share the id; the four month rows and items have the id +
    // 1,000,000 times the month - 1.
    ExecuteBench(QStringLiteral(
        "EXECUTE BLOCK AS DECLARE VARIABLE K INTEGER; DECLARE VARIABLE M INTEGER; BEGIN K = %1; "
        "WHILE (K < %1 + %2) DO BEGIN "
        "INSERT INTO QJ_ADR (ID, ART, KURZ, NAM, VOR, STR, PLZ, ORT, ZAHLART, BLZ, KONTO, BVAKTENZ, BVMELDUNG) "
        "VALUES (:K, '1', 'Zahler ' || :K, 'Zahler', :K, 'Weg 1', '50667', 'Köln', 'L', '37040044', :K, :K, 'N'); "
        "INSERT INTO QJ_ELTERN (ID, KURZ, EB1ID) VALUES (:K, 'Familie ' || :K, :K); "
        "INSERT INTO QJ_KIND (ID, KURZ, VOR, NAM, ELT_ID, KITA_ID) VALUES (:K, 'Kind, ' || :K, :K, 'Kind', :K, 1); "
        "M = 0; WHILE (M < 4) DO BEGIN "
        "INSERT INTO QJ_BEILIS (ID, ELT_ID, KIND_ID, KITA_ID, DATUM, GESAMT, BEZAHLT) "
        "VALUES (:K + 1000000 * :M, :K, :K, 1, DATEADD(:M MONTH TO DATE '2024-01-01'), 50, 0); "
        "INSERT INTO QJ_BEILISX (ID, BEILIS_ID, ZAHLER_ID, KIND_ID, ELT_ID, POSART, SOLL, IST, DATUM) "
        "VALUES (:K + 1000000 * :M, :K + 1000000 * :M, :K, :K, :K, 'B', 50, 0, "
        "DATEADD(:M MONTH TO DATE '2024-01-01')); M = M + 1; END K = K + 1; END END")
                     .arg(MbErsterZahler)
                     .arg((Posten + 3) / 4));
    CommitIfActive(Datenbank().trMandant);
    return WriteBenchFloor(Folder, MbFloorSQL);
}


TMicosKopf MbKopf()
{
    TMicosKopf k;
    k.Firma = QStringLiteral("12");
    k.Abstimmkr = QStringLiteral("3");
    k.Gegenkonto = QStringLiteral("4711");
    k.Belegnum = QStringLiteral("42");
    k.Bez = QStringLiteral("Bench");
    k.Datum = TDateTime::encodeDate(2024, 5, 2);
    k.Belegdat = TDateTime::encodeDate(2024, 5, 2);
    return k;
}

int MbLauf(const QString &Database)
{
    Clocks::setWorkingDate(TDateTime::encodeDate(2024, 5, 2));
    SystemdatumFestlegen();
    InstallStilleBenchAnzeige();
    OpenBenchDatabase(Database);
    TMicosRecord rec;
    rec.ErstelltAm = TDateTime::encodeDate(2024, 5, 2);
    rec.LaufartID = 7001;
    rec.Datum = TDateTime::encodeDate(2024, 5, 2);
    rec.Firma = 12;
    rec.Abstimmkr = 3;
    rec.Gegenkonto = 4711;
    rec.Belegnum = 42;
    rec.Belegdat = TDateTime::encodeDate(2024, 5, 2);
    rec.Bez = QStringLiteral("Bench");
    rec.Bis = TDateTime::encodeDate(2024, 4, 30);
    rec.MitLastschrift = true;
    const QString ordner = QFileInfo(Database).absolutePath();
    Currency summe;
    int dtaID = -1;
    const bool ok = dmMicoslauf().Run(ordner, ordner + QStringLiteral("/micos-protokoll.txt"), summe, false, true,
                                      dtaID, rec);
    MbZaehlen();
    std::printf("Datei %lld Bytes\n",
                static_cast<long long>(QFileInfo(TdmMicoslauf::Dateiname(ordner)).size()));
    return ok && dtaID > 0 ? 0 : 1;
}

// The run's file without the database: per payer its new address and its booking of 200.00.
int MbSchreiber(const QString &Folder, int Posten)
{
    const TMicosKopf kopf = MbKopf();
    QFile datei(Folder + QStringLiteral("/writer.txt"));
    if (!datei.open(QIODevice::WriteOnly))
        return 1;
    datei.write(Win1252::encode(MicosSatz::Kopf(kopf), "\r\n"));
    for (int k = MbErsterZahler; k < MbErsterZahler + (Posten + 3) / 4; ++k) {
        const QString nr = QString::number(k);
        const TMicosAdresse a{MbName(k), QStringLiteral("Zahler"), nr, QStringLiteral("Weg 1"), QStringLiteral("50667"),
                              QStringLiteral("Köln"), QString(), QString(), QStringLiteral("L"),
                              QStringLiteral("37040044"), nr, QString(), QString(), nr};
        datei.write(Win1252::encode(MicosSatz::Adresse(kopf, a), "\r\n"));
        datei.write(Win1252::encode(MicosSatz::Buchung(kopf, a, {Currency(200), QStringLiteral("88"), QString()}),
                                    "\r\n"));
    }
    datei.close();
    std::printf("Datei %lld Bytes\n", static_cast<long long>(datei.size()));
    return 0;
}

}  // namespace

int main(int argc, char *argv[])
{
    return BenchMainMitAnzahl<QCoreApplication>(argc, argv,
                                                 "usage: micos_lauf_bench prepare <folder> <items> | run <database> | writer <folder> <items>", MbVorbereiten, MbLauf, MbSchreiber);
}
