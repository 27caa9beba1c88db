// A SEPA direct-debit run over many payers against its floor: the same booking procedures called
// in one EXECUTE BLOCK in isql-fb plus the SEPA writer alone on the same payments, each as a
// whole process:
//
//   sepa_lauf_bench prepare <folder> <payers> [<earlier runs>]
//                                               <folder>/prepared.fdb: an installed database
//                                               with facility 1, the submitter 900 and that many
//                                               payers, each with a household, a child, a
//                                               mandate and two open items (January's fee 50.00,
//                                               February's meals 30.00, 80.00 in all), and
//                                               <folder>/floor.sql, the block that books them.
//                                               With earlier runs: that many monthly runs before
//                                               2024 already booked, each with every payer's
//                                               items, line, receipt and a mandate of its own
//                                               date in QJ_DTAIBAN (the table grows by its payers
//                                               every month)
//   sepa_lauf_bench run <database> [<purpose>]  TdmSEPALauf::Lauf over January and February, its
//                                               file written beside the database; prints the
//                                               run's own elapsed and processor time, each
//                                               also per item. The purpose mask is "MM/JJ BEZ"
//                                               unless given ("MM/JJ NACHNAMEN" adds the pass
//                                               over every payer's children)
//   sepa_lauf_bench writer <folder> <payers>    TjqnSEPA alone: the same payments added and
//                                               saved as <folder>/writer.xml
//   isql-fb -q -i <folder>/floor.sql <database> the floor's booking
//
// Time "run" on a fresh copy of prepared.fdb against "isql-fb" on another fresh copy followed
// by "writer". run and isql print the counts of QJ_DTAX, QJ_DTAY, QJ_BEILISE, QJ_DTAIBAN and
// the run's SUMME, which must agree; run and writer print the size of the file they wrote. The
// peak memory of "run" on two payer counts shows whether the run holds more than its file.
// The cost of a run must not grow with the run or with the runs before it: the time per item
// of 100,000 payers against 10,000, and of a run after 60 earlier runs against the first.

#include "BenchSupport.h"
#include "Clocks.h"
#include "dm_SEPALauf.h"
#include "jqn_IBAN.h"
#include "jqn_SEPA.h"
#include "vz7_date.h"
#include "vz7_fib.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>

#include <ctime>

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
// Every statement goes through an index: the items by their date, the run's lines by the run,
// the mandates by IBAN and date (isql-fb's SET PLANONLY shows the plans).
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
         AND X.DATUM >= '2024-01-01' AND X.DATUM < '2024-03-01'
       ORDER BY X.ZAHLER_ID, L.DATUM, X.POSART, X.ID
      INTO :Z, :X, :K DO
  BEGIN
    SELECT ASUMME FROM QJ_DTAX_2009(:D, :X, 0, :K, '01/24-02/24 Bench', '', 'SEPA Lauf ' || :D,
                                     'SEPA Lauf vom 15.03.2024')
      INTO :S;
    SUMME = SUMME + S;
  END
  FOR SELECT Y.ZAHLER_ID FROM QJ_DTAY Y WHERE Y.DTA_ID = :D ORDER BY Y.ZAHLER_ID + 0 INTO :Z DO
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

// The months of Frueher monthly runs before 2024, each booked in full for every payer: the
// run header, the month's two items paid, the payer line, the two booked items, the receipt
// with its two items and a mandate row with the month's own mandate date. Item ids lie above
// the current month's (100,000,000 + month * 1,000,000 + two per payer).
void SlFruehereLaeufe(int Frueher)
{
    for (int m = 0; m < Frueher; ++m) {
        const QDate monat = QDate(2024, 1, 1).addMonths(m - Frueher);
        const QString datum = monat.toString(Qt::ISODate);
        const QString mandat = QDate(2018, 1, 1).addMonths(m).toString(Qt::ISODate);
        ExecuteBench(QStringLiteral(
            "EXECUTE BLOCK AS DECLARE VARIABLE K INTEGER; DECLARE VARIABLE D INTEGER; DECLARE VARIABLE B INTEGER; "
            "DECLARE VARIABLE E INTEGER; BEGIN "
            "D = GEN_ID(QJ_DTA, 1); "
            "INSERT INTO QJ_DTA (ID, DATUM, FAELLIGAM, SEPA_SEQTP, SEPA_OHNEBIC, EINREICHER_ID, BEZ, STATUS, DTAART, VON, "
            "BIS, SEPA_FUERKUNDE, VZWECKMASKE, ERSTELLTAM) VALUES (:D, '%1', '%1', 0, 1, 900, 'Bench', 'A', 'L', '%1', "
            "'%1', 0, 'MM/JJ BEZ', '%1'); "
            "FOR SELECT ID FROM QJ_ADR WHERE ID >= %2 INTO :K DO BEGIN "
            "B = %3 + (:K - %2) * 2; "
            "INSERT INTO QJ_BEILIS (ID, ELT_ID, KIND_ID, KITA_ID, DATUM, GESAMT, BEZAHLT) VALUES (:B, :K, :K, 1, '%1', 80, 80); "
            "INSERT INTO QJ_BEILISX (ID, BEILIS_ID, ZAHLER_ID, KIND_ID, ELT_ID, POSART, SOLL, IST, DATUM) "
            "VALUES (:B, :B, :K, :K, :K, 'B', 50, 50, '%1'); "
            "INSERT INTO QJ_BEILISX (ID, BEILIS_ID, ZAHLER_ID, KIND_ID, ELT_ID, POSART, SOLL, IST, DATUM) "
            "VALUES (:B + 1, :B, :K, :K, :K, 'V', 30, 30, '%1'); "
            "INSERT INTO QJ_DTAY (ID, DTA_ID, ZAHLER_ID, BETRAG, KOSTENST_ID, VZWECK1) "
            "VALUES (GEN_ID(QJ_DTAY, 1), :D, :K, 80, 0, 'Bench'); "
            "INSERT INTO QJ_DTAX (ID, DTA_ID, ZAHLER_ID, BEILISX_ID, BETRAG, DATUM, POSART, BEZ) "
            "VALUES (GEN_ID(QJ_DTAX, 1), :D, :K, :B, 50, '%1', 'B', 'Kind'); "
            "INSERT INTO QJ_DTAX (ID, DTA_ID, ZAHLER_ID, BEILISX_ID, BETRAG, DATUM, POSART, BEZ) "
            "VALUES (GEN_ID(QJ_DTAX, 1), :D, :K, :B + 1, 30, '%1', 'V', 'Kind'); "
            "E = GEN_ID(QJ_BEILISE, 1); "
            "INSERT INTO QJ_BEILISE (ID, ELT_ID, KIND_ID, DTA_ID, ZAHLER_ID, DATUM, BETRAG, BEZ, BELEG) "
            "VALUES (:E, :K, :K, :D, :K, '%1', 80, 'SEPA Lauf', 'SEPA Lauf ' || :D); "
            "INSERT INTO QJ_BEILISEX (ID, BEILISE_ID, BETRAG, POSART, BEILISX_ID, KIND_ID, ELT_ID) "
            "VALUES (GEN_ID(QJ_BEILISEX, 1), :E, 50, 'B', :B, :K, :K); "
            "INSERT INTO QJ_BEILISEX (ID, BEILISE_ID, BETRAG, POSART, BEILISX_ID, KIND_ID, ELT_ID) "
            "VALUES (GEN_ID(QJ_BEILISEX, 1), :E, 30, 'V', :B + 1, :K, :K); "
            "INSERT INTO QJ_DTAIBAN (ID, DTA_ID, IBAN, MANDATDATUM, MANDATSREFERENZ, ZAHLER_ID) "
            "SELECT GEN_ID(QJ_DTAIBAN, 1), :D, IBAN, '%4', MANDATSREFERENZ, ID FROM QJ_ADR WHERE ID = :K; "
            "END END")
                         .arg(datum)
                         .arg(SlErsterZahler)
                         .arg(100000000 + m * 1000000)
                         .arg(mandat));
        CommitIfActive(Datenbank().trMandant);
    }
}

int SlVorbereiten(const QString &Folder, int Zahler, int Frueher)
{
    if (Zahler <= 0 || Frueher < 0 || InstallBenchDatabase(Folder).isEmpty())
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
    SlFruehereLaeufe(Frueher);
    return WriteBenchFloor(Folder, SlFloorSQL);
}


void SlArbeitsdatum()
{
    Clocks::setWorkingDate(TDateTime::encodeDate(2024, 3, 15));
    SystemdatumFestlegen();
}

int SlLauf(const QString &Database, const QString &Zweck)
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
    rec.VZweck1 = Zweck.isEmpty() ? QStringLiteral("MM/JJ BEZ") : Zweck;
    QElapsedTimer uhr;
    uhr.start();
    const std::clock_t cpuVorher = std::clock();
    const bool ok = dmSEPALauf().Lauf(rec);
    const double sekunden = double(uhr.nsecsElapsed()) / 1e9;
    // The process's processor time of the run (the embedded engine's threads included): on a
    // busy machine steadier than the elapsed time.
    const double cpu = double(std::clock() - cpuVorher) / CLOCKS_PER_SEC;
    FbQuery posten(Datenbank().trMandant);
    posten.setSql(QStringLiteral("SELECT COUNT(*) FROM QJ_DTAX WHERE DTA_ID=:ID"));
    posten.param(QStringLiteral("ID")).setInt(rec.DtaID);
    posten.execute();
    const int anzahl = posten.field(0).asInt();
    posten.close();
    std::printf("Lauf %.3f s, %d Posten, %.4f ms je Posten, CPU %.3f s, %.4f ms je Posten\n", sekunden, anzahl,
                anzahl > 0 ? sekunden * 1000 / anzahl : 0.0, cpu, anzahl > 0 ? cpu * 1000 / anzahl : 0.0);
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
    const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    const bool gueltig = (mode == u"prepare" && (argc == 4 || argc == 5)) || (mode == u"writer" && argc == 4) ||
                         (mode == u"run" && (argc == 3 || argc == 4));
    if (!gueltig) {
        std::fprintf(stderr, "usage: sepa_lauf_bench prepare <folder> <payers> [<earlier runs>] | run <database> [<purpose>] | "
                             "writer <folder> <payers>\n");
        return 2;
    }
    const QString path = QDir(QString::fromLocal8Bit(argv[2])).absolutePath();
    const int anzahl = argc > 3 ? QString::fromLocal8Bit(argv[3]).toInt() : 0;
    const int frueher = argc > 4 ? QString::fromLocal8Bit(argv[4]).toInt() : 0;
    QCoreApplication app(argc, argv);
    return BenchModusLaufen([&] {
        return mode == u"prepare" ? SlVorbereiten(path, anzahl, frueher)
               : mode == u"writer" ? SlSchreiber(path, anzahl)
                                   : SlLauf(path, argc > 3 ? QString::fromLocal8Bit(argv[3]) : QString());
    });
}
