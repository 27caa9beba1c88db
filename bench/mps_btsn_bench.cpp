// An MPS/BTSN run of many booked items against its floor: the run's booking and item
// statements in one script in isql-fb plus a copy of the same file bytes, each as a whole
// process:
//
//   mps_btsn_bench prepare <folder> <items>   <folder>/prepared.fdb: an installed database with
//                                             facility 1 and its MPS values and a child (with
//                                             its payer) per two open items (February's fee
//                                             50.00 and meals 30.00); <folder>/floor.sql, the
//                                             script that books them and reads the file's
//                                             items; <folder>/floor.txt, the file the run writes
//   mps_btsn_bench run <database>             TdmMPS_BTSN::Ausfuehren up to 31.03.2024, its file
//                                             written beside the database
//   isql-fb -q -i <folder>/floor.sql <database> and cp <folder>/floor.txt: the floor
//
// Time "run" on a fresh copy of prepared.fdb against "isql-fb" on another fresh copy followed
// by the copy of floor.txt; run and isql print the counts of QJ_DTAX, QJ_DTAY and QJ_BEILISE
// and the run's SUMME, which must agree, and the run's file must equal floor.txt.

#include "BenchSupport.h"
#include "Clocks.h"
#include "Win1252.h"
#include "dm_MPS_BTSN.h"
#include "vz7_date.h"
#include "vz7_fib.h"

#include <QCoreApplication>
#include <QFileInfo>


namespace {

constexpr int MbErstesKind = 100000;

// The booking as the run does it, then the file's items in the file's order.
const char *MbFloorSQL = R"(SET TERM ^ ;
EXECUTE BLOCK AS
DECLARE VARIABLE D INTEGER;
DECLARE VARIABLE X INTEGER;
DECLARE VARIABLE K VARCHAR(60);
DECLARE VARIABLE S NUMERIC(12,2);
DECLARE VARIABLE N INTEGER = 0;
DECLARE VARIABLE SUMME NUMERIC(12,2) = 0;
BEGIN
  D = GEN_ID(QJ_DTA, 1);
  INSERT INTO QJ_DTA (ID, EINREICHER_KITA, DATUM, FAELLIGAM, BEZ, ERSTELLTAM, ERSTELLTVON, STATUS, BIS, FINANZWESEN)
  VALUES (:D, 1, '2024-03-15', '2024-03-20', 'Bench', '2024-03-15', 0, 'A', '2024-03-31', 'MPS-BTSN');
  FOR SELECT X.ID, K.KURZ FROM QJ_BEILISX X JOIN QJ_BEILIS L ON L.ID=X.BEILIS_ID
        LEFT JOIN QJ_KIND K ON K.ID=COALESCE(L.KIND_ID, X.KIND_ID)
       WHERE (X.IST<>X.SOLL OR (X.IST IS NULL AND X.SOLL IS NOT NULL) OR (X.IST IS NOT NULL AND X.SOLL IS NULL))
         AND ((X.POSART='B' AND CAST(L.DATUM AS DATE)<='2024-03-31')
           OR (X.POSART<>'B' AND CAST(L.DATUM AS DATE)<='2024-02-29'))
         AND L.KITA_ID=1
       ORDER BY L.KITA_ID, COALESCE(L.KIND_ID, X.KIND_ID), L.DATUM, X.ID
      INTO :X, :K DO
  BEGIN
    SELECT ASUMME FROM QJ_DTAX_2009(:D, :X, 0, :K, :K, 'Bench', :D, 'Bench') INTO :S;
    SUMME = SUMME + S;
    N = N + 1;
  END
  UPDATE QJ_DTA SET SUMME=:SUMME, CSATZANZ=:N, BEZ2='Kita' WHERE ID=:D;
END^
SET TERM ; ^
COMMIT;
SELECT K.BVAKTENZ AS KONTO, K.EGAKTENZ AS KONTO2, A.KURZ, X.BETRAG, X.ZAHLER_ID, X.DATUM, X.POSART, X.BEZ,
       L.KITA_ID, D.FAELLIGAM
FROM QJ_DTAX X JOIN QJ_DTA D ON D.ID=X.DTA_ID LEFT JOIN QJ_ADR A ON A.ID=X.ZAHLER_ID
LEFT JOIN QJ_BEILISX BX ON BX.ID=X.BEILISX_ID LEFT JOIN QJ_BEILIS L ON L.ID=BX.BEILIS_ID
LEFT JOIN QJ_KIND K ON K.ID=COALESCE(L.KIND_ID, BX.KIND_ID)
WHERE X.DTA_ID=(SELECT MAX(ID) FROM QJ_DTA) AND X.BETRAG<>0 ORDER BY 1, X.DATUM, K.ID, X.POSART;
SELECT (SELECT COUNT(*) FROM QJ_DTAX), (SELECT COUNT(*) FROM QJ_DTAY), (SELECT COUNT(*) FROM QJ_BEILISE),
       (SELECT MAX(SUMME) FROM QJ_DTA)
FROM RDB$DATABASE;
)";

void MbZaehlen()
{
    FbQuery query(Datenbank().trMandant);
    query.setSql(QStringLiteral("SELECT (SELECT COUNT(*) FROM QJ_DTAX), (SELECT COUNT(*) FROM QJ_DTAY), "
                                "(SELECT COUNT(*) FROM QJ_BEILISE), (SELECT MAX(SUMME) FROM QJ_DTA) FROM RDB$DATABASE"));
    query.execute();
    std::printf("DTAX %d DTAY %d BEILISE %d SUMME %s\n", query.field(0).asInt(), query.field(1).asInt(),
                query.field(2).asInt(), qPrintable(query.field(3).asText()));
    query.close();
    CommitIfActive(Datenbank().trMandant);
}

QString MbKonto(int Nummer)
{
    return QStringLiteral("KK%1").arg(Nummer, 8, 10, QLatin1Char('0'));
}

// The file the run writes: per child, by its fee account, the fee, then the meals on the
// meal account.
QByteArray MbDatei(int Kinder)
{
    QByteArray bytes;
    TMPS_BTSNPosten p;
    p.Gemeinde = QStringLiteral("07");
    p.FaelligAm = TDateTime::encodeDate(2024, 3, 20);
    p.Datum = TDateTime::encodeDate(2024, 2, 1);
    p.Kita = QStringLiteral("Kita");
    for (int k = MbErstesKind; k < MbErstesKind + Kinder; ++k) {
        p.Text = QStringLiteral("Kind, ") + QString::number(k);
        p.Konto = MbKonto(2 * k);
        p.Abgabeart = QStringLiteral("101");
        p.Betrag = Currency(50);
        p.Posart = QStringLiteral("Beiträge");
        bytes += Win1252::encode(MPS_BTSNSatz(p), "\r\n");
        p.Konto = MbKonto(2 * k + 1);
        p.Abgabeart = QStringLiteral("102");
        p.Betrag = Currency(30);
        p.Posart = QStringLiteral("Verpflegung");
        bytes += Win1252::encode(MPS_BTSNSatz(p), "\r\n");
    }
    return bytes;
}

int MbVorbereiten(const QString &Folder, int Posten)
{
    const int kinder = Posten / 2;
    if (kinder <= 0 || InstallBenchDatabase(Folder).isEmpty())
        return 1;
    ExecuteBench(QStringLiteral("INSERT INTO QJ_KITA (ID, KURZ) VALUES (1, 'Kita')"));
    for (const auto &[art, wert] : {std::pair{15300, "07"}, {15301, "101"}, {15302, "102"}, {15303, "103"}, {15304, "104"}})
        ExecuteBench(QStringLiteral("INSERT INTO QJ_KITA_V (KITA_ID, ART_ID, BEZ) VALUES (1, %1, '%2')")
                         .arg(art)
                         .arg(QLatin1String(wert)));
    // Payer, household, child and the fee's month row and item share the id; the meals' have
    // the id + 1,000,000. The child's fee account is KK and 2 * id, its meal account 2 * id + 1.
    ExecuteBench(QStringLiteral(
        "EXECUTE BLOCK AS DECLARE VARIABLE K INTEGER = %1; BEGIN WHILE (K < %2) DO BEGIN "
        "INSERT INTO QJ_ADR (ID, ART, KURZ, ZAHLART) VALUES (:K, '1', 'Zahler ' || :K, 'U'); "
        "INSERT INTO QJ_ELTERN (ID, KURZ, EB1ID) VALUES (:K, 'Familie ' || :K, :K); "
        "INSERT INTO QJ_KIND (ID, KURZ, VOR, NAM, ELT_ID, KITA_ID, BVAKTENZ, EGAKTENZ) VALUES (:K, 'Kind, ' || :K, :K, "
        "'Kind', :K, 1, 'KK' || LPAD(2 * :K, 8, '0'), 'KK' || LPAD(2 * :K + 1, 8, '0')); "
        "INSERT INTO QJ_BEILIS (ID, ELT_ID, KIND_ID, KITA_ID, DATUM, GESAMT, BEZAHLT) "
        "VALUES (:K, :K, :K, 1, '2024-02-01', 50, 0); "
        "INSERT INTO QJ_BEILIS (ID, ELT_ID, KIND_ID, KITA_ID, DATUM, GESAMT, BEZAHLT) "
        "VALUES (:K + 1000000, :K, :K, 1, '2024-02-01', 30, 0); "
        "INSERT INTO QJ_BEILISX (ID, BEILIS_ID, ZAHLER_ID, KIND_ID, ELT_ID, POSART, SOLL, DATUM) "
        "VALUES (:K, :K, :K, :K, :K, 'B', 50, '2024-02-01'); "
        "INSERT INTO QJ_BEILISX (ID, BEILIS_ID, ZAHLER_ID, KIND_ID, ELT_ID, POSART, SOLL, DATUM) "
        "VALUES (:K + 1000000, :K + 1000000, :K, :K, :K, 'V', 30, '2024-02-01'); K = K + 1; END END")
                     .arg(MbErstesKind)
                     .arg(MbErstesKind + kinder));
    CommitIfActive(Datenbank().trMandant);
    QFile datei(Folder + QStringLiteral("/floor.txt"));
    if (!datei.open(QIODevice::WriteOnly) || datei.write(MbDatei(kinder)) < 0)
        return 1;
    return WriteBenchFloor(Folder, MbFloorSQL);
}


int MbLauf(const QString &Database)
{
    Clocks::setWorkingDate(TDateTime::encodeDate(2024, 3, 15));
    SystemdatumFestlegen();
    InstallStilleBenchAnzeige();
    OpenBenchDatabase(Database);
    TMPS_BTSNRecord rec;
    rec.Verzeichnis = QFileInfo(Database).absolutePath();
    rec.ErstelltAm = rec.Datum = TDateTime::encodeDate(2024, 3, 15);
    rec.Bis = TDateTime::encodeDate(2024, 3, 31);
    rec.FaelligAm = TDateTime::encodeDate(2024, 3, 20);
    rec.Testlauf = false;
    rec.Bez = QStringLiteral("Bench");
    rec.NurFuerKita = 1;
    const bool ok = dmMPS_BTSN().Ausfuehren(rec);
    MbZaehlen();
    std::printf("Datei %lld Bytes\n", static_cast<long long>(QFileInfo(TdmMPS_BTSN::Dateiname(rec)).size()));
    return ok && rec.DtaID > 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char *argv[])
{
    return BenchMainMitAnzahl<QCoreApplication>(argc, argv,
                                                 "usage: mps_btsn_bench prepare <folder> <items> | run <database>", MbVorbereiten, MbLauf);
}
