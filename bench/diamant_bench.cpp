// The Diamant export of a run of many booked items against its floor: the export's two
// statements in isql-fb plus a copy of the same file bytes, each as a whole process:
//
//   diamant_bench prepare <folder> <items>   <folder>/prepared.fdb: an installed database with
//                                            facility 1 (its Diamant numbers and cost centres)
//                                            and run 1 of that many booked items, two per payer
//                                            and child (fee 50.00, meals 30.00), exported to
//                                            <folder>/out; <folder>/floor.sql with the
//                                            export's statements, and the files of the export
//                                            as <folder>/floor_D.csv and floor_B.csv
//   diamant_bench run <database>             TdmDiamantlauf::Export of run 1 into <folder>/out
//   isql-fb -q -i <folder>/floor.sql <database> and cp of floor_D.csv and floor_B.csv: the floor
//
// The export only reads: both sides can run on prepared.fdb itself.

#include "BenchSupport.h"
#include "dm_Diamantlauf.h"
#include "vz7_fib.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {

constexpr int DbErsterZahler = 100000;

int DbVorbereiten(const QString &Folder, int Posten)
{
    const int zahler = Posten / 2;
    if (zahler <= 0 || InstallBenchDatabase(Folder).isEmpty())
        return 1;
    for (const char *sql :
         {"INSERT INTO QJ_KITA (ID, KURZ) VALUES (1, 'Kita')",
          "INSERT INTO QJ_KITA_V (KITA_ID, ART_ID, BEZ) VALUES (1, 15140, '17')",
          "INSERT INTO QJ_KITA_V (KITA_ID, ART_ID, BEZ) VALUES (1, 15141, '18')",
          "INSERT INTO QJ_KITA_PK (ID, KITA_ID, POSART, KOSTENSTELLE) VALUES (1, 1, 'B', '4711')",
          "INSERT INTO QJ_KITA_PK (ID, KITA_ID, POSART, KOSTENSTELLE) VALUES (2, 1, 'V', '4712')",
          "INSERT INTO QJ_DTA (ID, DATUM, STATUS, BIS, BEZ) VALUES (1, '2024-03-15', 'A', '2024-03-31', 'Bench')"})
        ExecuteBench(QString::fromLatin1(sql));
    ExecuteBench(QStringLiteral(
        "EXECUTE BLOCK AS DECLARE VARIABLE K INTEGER = %1; BEGIN WHILE (K < %2) DO BEGIN "
        "INSERT INTO QJ_ADR (ID, ART, KURZ, VOR, NAM, STR, PLZ, ORT, ZAHLART, BVAKTENZ, IBAN, BIC) VALUES (:K, '1', "
        "'Zahler ' || :K, 'Vorname', 'Zahler ' || :K, 'Weg ' || :K, '12345', 'Köln', 'L', 'P' || :K, "
        "'DE02120300000000202051', 'BYLADEM1001'); "
        "INSERT INTO QJ_ELTERN (ID, KURZ, EB1ID) VALUES (:K, 'Familie ' || :K, :K); "
        "INSERT INTO QJ_KIND (ID, KURZ, ELT_ID, KITA_ID) VALUES (:K, 'Kind, ' || :K, :K, 1); "
        "INSERT INTO QJ_BEILIS (ID, ELT_ID, KIND_ID, KITA_ID, DATUM) VALUES (:K, :K, :K, 1, '2024-03-01'); "
        "INSERT INTO QJ_BEILISX (ID, BEILIS_ID, ZAHLER_ID, KIND_ID, ELT_ID, POSART, SOLL, IST, DATUM) "
        "VALUES (:K, :K, :K, :K, :K, 'B', 50, 50, '2024-03-01'); "
        "INSERT INTO QJ_BEILISX (ID, BEILIS_ID, ZAHLER_ID, KIND_ID, ELT_ID, POSART, SOLL, IST, DATUM) "
        "VALUES (:K + 1000000, :K, :K, :K, :K, 'V', 30, 30, '2024-03-01'); "
        "INSERT INTO QJ_DTAX (ID, DTA_ID, ZAHLER_ID, BEILISX_ID, BETRAG, DATUM, POSART, BEZ) "
        "VALUES (:K, 1, :K, :K, 50, '2024-03-01', 'B', 'Kind, ' || :K); "
        "INSERT INTO QJ_DTAX (ID, DTA_ID, ZAHLER_ID, BEILISX_ID, BETRAG, DATUM, POSART, BEZ) "
        "VALUES (:K + 1000000, 1, :K, :K + 1000000, 30, '2024-03-01', 'V', 'Kind, ' || :K); "
        "K = K + 1; END END")
                     .arg(DbErsterZahler)
                     .arg(DbErsterZahler + zahler));
    ExecuteBench(QStringLiteral("INSERT INTO QJ_PAR (ID, NAME, WERT) VALUES (GEN_ID(QJ_PAR, 1), 'FINANZLAUF_DIR', '%1')")
                     .arg(Folder + QStringLiteral("/out")));
    CommitIfActive(Datenbank().trMandant);

    if (!dmDiamantlauf().Export(1, false))
        return 1;
    const QString ordner = Folder + QStringLiteral("/out/2024_03_15/");
    for (const char *art : {"D", "B"}) {
        const QString ziel = Folder + QStringLiteral("/floor_") + QLatin1String(art) + QStringLiteral(".csv");
        QFile::remove(ziel);
        if (!QFile::rename(ordner + QStringLiteral("Lumo_Diamant_") + QLatin1String(art) + QStringLiteral("_2024_03_0001.csv"),
                           ziel))
            return 1;
    }
    TFinanzLaufRecord lauf;
    QString buchungen;
    dmDiamantlauf().GetBuchungenSQL(lauf, buchungen);
    const QByteArray floor =
        "SELECT * FROM QJ_ADR A WHERE EXISTS(SELECT * FROM QJ_DTAX X WHERE X.DTA_ID=1 AND (X.BETRAG<>0) AND "
        "(NOT X.BETRAG IS NULL) AND X.ZAHLER_ID=A.ID) ORDER BY A.KURZ,A.ID;\n" +
        buchungen.replace(QStringLiteral(":DTA_ID"), QStringLiteral("1")).toUtf8() + ";\n";
    return WriteBenchFloor(Folder, floor);
}

int DbLauf(const QString &Database)
{
    OpenBenchDatabase(Database);
    const bool ok = dmDiamantlauf().Export(1, false);
    TFinanzLaufRecord lauf;
    dmDiamantlauf().LoadLauf(1, lauf);
    QString name;
    dmDiamantlauf().GetDateiname(lauf, QStringLiteral("Lumo_Diamant_B"), name);
    std::printf("Datei %lld Bytes\n", static_cast<long long>(QFileInfo(name).size()));
    return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char *argv[])
{
    return BenchMainMitAnzahl<QCoreApplication>(argc, argv,
                                                 "usage: diamant_bench prepare <folder> <items> | run <database>", DbVorbereiten, DbLauf);
}
