// A SEPA direct-debit run over many payers against its floor: the same booking procedures called
// in one EXECUTE BLOCK in isql-fb plus the SEPA writer alone on the same payments, each as a
// whole process:
//
//   sepa_lauf_bench prepare <folder> <payers>   <folder>/prepared.fdb: an installed database
//                                               with facility 1, the submitter 900 and that many
//                                               payers, each with a household, a child, a
//                                               mandate and two open items (January's fee 50.00,
//                                               February's meals 30.00, 80.00 in all), and
//                                               <folder>/floor.sql, the block that books them
//   sepa_lauf_bench run <database>              TdmSEPALauf::Lauf over January and February, its
//                                               file written beside the database
//   sepa_lauf_bench writer <folder> <payers>    TjqnSEPA alone: the same payments added and
//                                               saved as <folder>/writer.xml
//   isql-fb -q -i <folder>/floor.sql <database> the floor's booking
//
// Time "run" on a fresh copy of prepared.fdb against "isql-fb" on another fresh copy followed
// by "writer". run and isql print the counts of QJ_DTAX, QJ_DTAY, QJ_BEILISE, QJ_DTAIBAN and
// the run's SUMME, which must agree; run and writer print the size of the file they wrote. The
// peak memory of "run" on two payer counts shows whether the run holds more than its file.

#include "BenchSupport.h"
#include "Clocks.h"
#include "dm_SEPALauf.h"
#include "jqn_IBAN.h"
#include "jqn_SEPA.h"
#include "vz7_date.h"
#include "vz7_fib.h"

#include <QCoreApplication>
#include <QFileInfo>


namespace {

constexpr int SlErsterZahler = 100000;

QString SlIBAN(int Zahler)
{
    return IBANFromBLZKonto(QStringLiteral("37040044"), QString::number(Zahler));
}

QString SlMandat(int Zahler)
{
    return QStringLiteral("M-") + QString::number(Zahler);
}

void SlZaehlen()
{
    FbQuery query(Datenbank().trMandant);
    query.setSql(QStringLiteral("SELECT (SELECT COUNT(*) FROM QJ_DTAX), (SELECT COUNT(*) FROM QJ_DTAY), "
                                "(SELECT COUNT(*) FROM QJ_BEILISE), (SELECT COUNT(*) FROM QJ_DTAIBAN), "
                                "(SELECT MAX(SUMME) FROM QJ_DTA) FROM RDB$DATABASE"));
    query.execute();
    std::printf("DTAX %d DTAY %d BEILISE %d DTAIBAN %d SUMME %s\n", query.field(0).asInt(), query.field(1).asInt(),
                query.field(2).asInt(), query.field(3).asInt(), qPrintable(query.field(4).asText()));
    query.close();
    CommitIfActive(Datenbank().trMandant);
}

// The booking as the run does it: the header, each payer's open items in the order of the
// month and kind through QJ_DTAX_2009, the mandate snapshot of each payer and the run's total.
const char *SlFloorSQL = R"(SET TERM ^ ;
EXECUTE BLOCK AS
DECLARE VARIABLE D INTEGER;
DECLARE VARIABLE Z INTEGER;
DECLARE VARIABLE X INTEGER;
DECLARE VARIABLE K VARCHAR(60);
DECLARE VARIABLE S NUMERIC(12,2);
DECLARE VARIABLE SUMME NUMERIC(12,2) = 0;
DECLARE VARIABLE E INTEGER;
BEGIN
  D = GEN_ID(QJ_DTA, 1);
  INSERT INTO QJ_DTA (ID, DATUM, FAELLIGAM, SEPA_SEQTP, SEPA_OHNEBIC, EINREICHER_ID, BEZ, STATUS, DTAART, VON, BIS,
                      SEPA_FUERKUNDE, VZWECKMASKE)
  VALUES (:D, '2024-03-15', '2024-03-25', 0, 1, 900, 'Bench', 'A', 'L', '2024-01-01', '2024-02-29', 0, 'MM/JJ BEZ');
  FOR SELECT X.ZAHLER_ID, X.ID, C.KURZ FROM QJ_BEILISX X JOIN QJ_BEILIS L ON L.ID = X.BEILIS_ID
        JOIN QJ_ADR A ON A.ID = X.ZAHLER_ID LEFT JOIN QJ_KIND C ON C.ID = X.KIND_ID
       WHERE X.IST IS DISTINCT FROM X.SOLL AND A.ZAHLART = 'L'
         AND CAST(X.DATUM AS DATE) BETWEEN '2024-01-01' AND '2024-02-29'
       ORDER BY X.ZAHLER_ID, L.DATUM, X.POSART, X.ID
      INTO :Z, :X, :K DO
  BEGIN
    SELECT ASUMME FROM QJ_DTAX_2009(:D, :X, 0, :K, '01/24-02/24 Bench', '', 'SEPA Lauf ' || :D,
                                     'SEPA Lauf vom 15.03.2024')
      INTO :S;
    SUMME = SUMME + S;
  END
  FOR SELECT Y.ZAHLER_ID FROM QJ_DTAY Y WHERE Y.DTA_ID = :D ORDER BY Y.ZAHLER_ID INTO :Z DO
    INSERT INTO QJ_DTAIBAN (ID, DTA_ID, IBAN, MANDATDATUM, MANDATSREFERENZ, ZAHLER_ID)
    SELECT GEN_ID(QJ_DTAIBAN, 1), :D, A.IBAN, A.MANDATDATUM, A.MANDATSREFERENZ, A.ID FROM QJ_ADR A
     WHERE A.ID = :Z AND NOT EXISTS (SELECT 1 FROM QJ_DTAIBAN I WHERE I.IBAN = A.IBAN
       AND UPPER(I.MANDATSREFERENZ) = UPPER(A.MANDATSREFERENZ) AND I.MANDATDATUM = A.MANDATDATUM);
  UPDATE QJ_DTA SET SUMME = :SUMME, ERSTELLTAM = CURRENT_TIMESTAMP WHERE ID = :D;
END^
SET TERM ; ^
COMMIT;
SELECT (SELECT COUNT(*) FROM QJ_DTAX), (SELECT COUNT(*) FROM QJ_DTAY), (SELECT COUNT(*) FROM QJ_BEILISE),
       (SELECT COUNT(*) FROM QJ_DTAIBAN), (SELECT MAX(SUMME) FROM QJ_DTA)
FROM RDB$DATABASE;
)";

int SlVorbereiten(const QString &Folder, int Zahler)
{
    if (Zahler <= 0 || InstallBenchDatabase(Folder).isEmpty())
        return 1;
    ExecuteBench(QStringLiteral("INSERT INTO QJ_KITA (ID, KURZ) VALUES (1, 'Kita')"));
    ExecuteBench(QStringLiteral("INSERT INTO QJ_ADR (ID, ART, KURZ, KONTOINHABER, ZAHLART, IBAN, GLAEUBIGERID) "
                                "VALUES (900, 'T', 'Traeger', 'Kita Traeger e.V.', 'U', '%1', 'DE98ZZZ09999999999')")
                     .arg(SlIBAN(900)));
    // Payer, household, child and January's month row and item share the id; February's have
    // the id + 1,000,000. The payers come first (their IBANs are computed here).
    FbQuery query(Datenbank().trMandant);
    query.setSql(QStringLiteral(
        "INSERT INTO QJ_ADR (ID, ART, KURZ, KONTOINHABER, ZAHLART, IBAN, MANDATSREFERENZ, MANDATDATUM, BVAKTENZ) "
        "VALUES (:K, '1', :KURZ, :KURZ, 'L', :IBAN, :M, '2023-01-15', :PK)"));
    for (int k = SlErsterZahler; k < SlErsterZahler + Zahler; ++k) {
        query.param(QStringLiteral("K")).setInt(k);
        query.param(QStringLiteral("KURZ")).setText(QStringLiteral("Zahler ") + QString::number(k));
        query.param(QStringLiteral("IBAN")).setText(SlIBAN(k));
        query.param(QStringLiteral("M")).setText(SlMandat(k));
        query.param(QStringLiteral("PK")).setText(QStringLiteral("P") + QString::number(k));
        query.execute();
    }
    query.close();
    ExecuteBench(QStringLiteral(
        "EXECUTE BLOCK AS DECLARE VARIABLE K INTEGER; BEGIN "
        "FOR SELECT ID FROM QJ_ADR WHERE ID >= %1 INTO :K DO BEGIN "
        "INSERT INTO QJ_ELTERN (ID, KURZ, EB1ID) VALUES (:K, 'Familie ' || :K, :K); "
        "INSERT INTO QJ_KIND (ID, KURZ, VOR, NAM, ELT_ID, KITA_ID) VALUES (:K, 'Kind, ' || :K, :K, 'Kind', :K, 1); "
        "INSERT INTO QJ_BEILIS (ID, ELT_ID, KIND_ID, KITA_ID, DATUM, GESAMT, BEZAHLT) "
        "VALUES (:K, :K, :K, 1, '2024-01-01', 50, 0); "
        "INSERT INTO QJ_BEILIS (ID, ELT_ID, KIND_ID, KITA_ID, DATUM, GESAMT, BEZAHLT) "
        "VALUES (:K + 1000000, :K, :K, 1, '2024-02-01', 30, 0); "
        "INSERT INTO QJ_BEILISX (ID, BEILIS_ID, ZAHLER_ID, KIND_ID, ELT_ID, POSART, SOLL, DATUM) "
        "VALUES (:K, :K, :K, :K, :K, 'B', 50, '2024-01-01'); "
        "INSERT INTO QJ_BEILISX (ID, BEILIS_ID, ZAHLER_ID, KIND_ID, ELT_ID, POSART, SOLL, DATUM) "
        "VALUES (:K + 1000000, :K + 1000000, :K, :K, :K, 'V', 30, '2024-02-01'); END END")
                     .arg(SlErsterZahler));
    CommitIfActive(Datenbank().trMandant);
    return WriteBenchFloor(Folder, SlFloorSQL);
}


void SlArbeitsdatum()
{
    Clocks::setWorkingDate(TDateTime::encodeDate(2024, 3, 15));
    SystemdatumFestlegen();
}

int SlLauf(const QString &Database)
{
    SlArbeitsdatum();
    InstallStilleBenchAnzeige();
    OpenBenchDatabase(Database);
    TSEPARecord rec;
    rec.Verzeichnis = QFileInfo(Database).absolutePath();
    rec.Datum = TDateTime::encodeDate(2024, 3, 15);
    rec.FaelligAm = TDateTime::encodeDate(2024, 3, 25);
    rec.OhneBIC = true;
    rec.EinreicherID = 900;
    rec.Bez = QStringLiteral("Bench");
    rec.Testlauf = false;
    rec.Von = TDateTime::encodeDate(2024, 1, 1);
    rec.Bis = TDateTime::encodeDate(2024, 2, 29);
    rec.VZweck1 = QStringLiteral("MM/JJ BEZ");
    const bool ok = dmSEPALauf().Lauf(rec);
    SlZaehlen();
    std::printf("Datei %lld Bytes\n", static_cast<long long>(QFileInfo(rec.Dateiname).size()));
    return ok && rec.DtaID > 0 ? 0 : 1;
}

// The payments the run writes (every mandate new, so every debit a first debit), without the
// database.
int SlSchreiber(const QString &Folder, int Zahler)
{
    SlArbeitsdatum();
    TjqnSEPA sepa;
    sepa.SetName(QStringLiteral("Kita Traeger e.V."));
    sepa.SetIBAN(SlIBAN(900));
    sepa.SetGlaeubigerID(QStringLiteral("DE98ZZZ09999999999"));
    sepa.SetOhneBIC(true);
    sepa.SetDatum(TDateTime::encodeDate(2024, 3, 25));
    sepa.MsgId = 1;
    for (int k = SlErsterZahler; k < SlErsterZahler + Zahler; ++k)
        sepa.AddFirstDebit(QStringLiteral("Zahler ") + QString::number(k), QString(), QStringLiteral("EUR"),
                           QStringLiteral("01/24-02/24 Bench"), SlIBAN(k), Currency(80), SlMandat(k),
                           TDateTime::encodeDate(2023, 1, 15));
    const QString datei = Folder + QStringLiteral("/writer.xml");
    sepa.SaveToFile(datei);
    std::printf("Datei %lld Bytes\n", static_cast<long long>(QFileInfo(datei).size()));
    return 0;
}

}  // namespace

int main(int argc, char *argv[])
{
    return BenchMainMitAnzahl<QCoreApplication>(argc, argv,
                                                 "usage: sepa_lauf_bench prepare <folder> <payers> | run <database> | writer <folder> <payers>", SlVorbereiten, SlLauf, SlSchreiber);
}
