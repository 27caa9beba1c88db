// The annual debit run over all children (one write action and commit per child, progress and
// error list) against the annual debit of the same children called one after the other in
// one transaction, each as a whole process:
//
//   beitrag_bench prepare <folder> <children>   <folder>/prepared.fdb: an installed database
//                                               with that many children, each with a contract
//                                               from 01.01.2024 at 310.00 fee and 50.00 meal
//                                               money a month and two further payers, 20 % of
//                                               the fee and 10.00 of the meal money
//   beitrag_bench lauf <database>               TdmBeitrag::ErstelleJahressoll up to 31.12.2024
//   beitrag_bench einzeln <database>            TdmOT::ErstelleJahressollKind for every child
//                                               for 2024 in one transaction, committed
//
// Time each on a fresh copy of prepared.fdb; both print the row counts of QJ_BEILIS,
// QJ_BEILISY and QJ_BEILISX they leave, which must agree. The peak memory of "lauf" on 1,000
// and on 3,000 children shows whether the run holds more than one child at a time.

#include "BenchSupport.h"
#include "Clocks.h"
#include "FbDataSet.h"
#include "dm_Beitrag.h"
#include "dm_Fast.h"
#include "dm_OT.h"
#include "vz7_date.h"
#include "vz7_fib.h"

#include <QCoreApplication>

namespace {

void BeitragZaehlen()
{
    FbQuery query(Datenbank().trMandant);
    query.setSql(QStringLiteral("SELECT (SELECT COUNT(*) FROM QJ_BEILIS), (SELECT COUNT(*) FROM QJ_BEILISY), "
                                "(SELECT COUNT(*) FROM QJ_BEILISX) FROM RDB$DATABASE"));
    query.execute();
    std::printf("BEILIS %d BEILISY %d BEILISX %d\n", query.field(0).asInt(), query.field(1).asInt(),
                query.field(2).asInt());
    query.close();
    CommitIfActive(Datenbank().trMandant);
}

int BeitragVorbereiten(const QString &Folder, int Kinder)
{
    if (InstallBenchDatabase(Folder).isEmpty())
        return 1;
    for (const char *sql :
         {"UPDATE OR INSERT INTO QJ_PAR (ID, NAME, WERT) VALUES (GEN_ID(QJ_PAR, 1), 'MITBEITRAEGEBERECHNEN', 'J') "
          "MATCHING (NAME)",
          "INSERT INTO QJ_KITA (ID, KURZ, BEITABORT) VALUES (1, 'Kita', 500)",
          "INSERT INTO QJ_BEITRAG (ID, ART, BEZ, ORT_ID, BETREUUNG) VALUES (10, 'GT', 'Ganztags', 500, 'K')",
          "INSERT INTO QJ_BEIORT (ID, ORT_ID, VON, BV_MODUS, PROGVERSION) VALUES (20, 500, '2020-01-01', 2, 2536)",
          "INSERT INTO QJ_BEITAB (ID, BEIORT_ID, BEITRAG_ID, EKVON, EKBIS, BEITRAG, FAKTOR, CALCMODUS) "
          "VALUES (30, 20, 10, 0, 1000000, 310, 1, 'N')",
          "INSERT INTO QJ_ADR (ID, ART, KURZ) VALUES (90, '9', 'Jugendamt')",
          "INSERT INTO QJ_ADR (ID, ART, KURZ) VALUES (91, '9', 'Förderverein')"})
        ExecuteBench(QString::fromUtf8(sql));
    // Child, household, guardian and contract share the id, from 100000 on.
    ExecuteBench(QStringLiteral(
                     "EXECUTE BLOCK AS DECLARE VARIABLE I INTEGER = 0; DECLARE VARIABLE K INTEGER; BEGIN "
                     "WHILE (I < %1) DO BEGIN K = 100000 + I; "
                     "INSERT INTO QJ_ADR (ID, ART, KURZ) VALUES (:K, '1', 'Eltern ' || :K); "
                     "INSERT INTO QJ_ELTERN (ID, KURZ, EB1ID) VALUES (:K, 'Familie ' || :K, :K); "
                     "INSERT INTO QJ_KIND (ID, KURZ, ELT_ID, KITA_ID, GEB) VALUES (:K, 'Kind ' || :K, :K, 1, "
                     "'2021-05-01'); "
                     "INSERT INTO QJ_KINDHIS (ID, KIND_ID, ELT_ID, DATUM, STATUS, NACHKITA, NACHART, BEITRAGSFREI, "
                     "ESSENGELD) VALUES (:K, :K, :K, '2024-01-01', 'B', 1, 10, 0, 50); "
                     "INSERT INTO QJ_BEIZAHL (ID, ELT_ID, KIND_ID, ZAHLER_ID, VON, BIS, CALCMODUS, BETRAG, WOFUER, "
                     "UPOSART) VALUES (GEN_ID(QJ_BEIZAHL, 1), :K, :K, 90, '2024-01-01', '2024-12-31', '%', 20, 'B', 0); "
                     "INSERT INTO QJ_BEIZAHL (ID, ELT_ID, KIND_ID, ZAHLER_ID, VON, BIS, CALCMODUS, BETRAG, WOFUER, "
                     "UPOSART) VALUES (GEN_ID(QJ_BEIZAHL, 1), :K, :K, 91, '2024-01-01', '2024-12-31', 'A', 10, 'V', 0); "
                     "I = I + 1; END END")
                     .arg(Kinder));
    CommitIfActive(Datenbank().trMandant);
    return 0;
}

void BeitragOeffnen(const QString &Database)
{
    Clocks::setWorkingDate(TDateTime::encodeDate(2024, 3, 15));
    SystemdatumFestlegen();
    OpenBenchDatabase(Database);
    dmFast();
}

int BeitragLauf(const QString &Database)
{
    BeitragOeffnen(Database);
    TdmOT::ZeigeListe = [](const QStringList &Liste, const QString &Caption) {
        std::printf("%s\n%s\n", Caption.toUtf8().constData(), Liste.join(u'\n').toUtf8().constData());
    };
    const bool ok = dmBeitrag().ErstelleJahressoll(false, TDateTime::encodeDate(2024, 12, 31));
    BeitragZaehlen();
    return ok && dmBeitrag().sl_Fehler.isEmpty() ? 0 : 1;
}

int BeitragEinzeln(const QString &Database)
{
    BeitragOeffnen(Database);
    FbTransaction &tr = Datenbank().trMandant;
    FbDataSet dt(tr);
    FbQuery qu(tr);
    FbQuery kinder(tr);
    kinder.setSql(QStringLiteral("SELECT ID FROM QJ_KIND WHERE ID >= 100000 ORDER BY ID"));
    kinder.execute();
    QList<int> ids;
    for (; !kinder.eof(); kinder.next())
        ids.append(kinder.field(0).asInt());
    kinder.close();
    const TDateTime von = dmFast().ParDate(QStringLiteral("BV_BEGINNTAM"));
    for (int kind : ids)
        dmOT().ErstelleJahressollKind(dt, qu, kind, von, TDateTime::encodeDate(2024, 12, 31), false, true);
    dt.close();
    qu.close();
    CommitIfActive(tr);
    BeitragZaehlen();
    return 0;
}

}  // namespace

int main(int argc, char *argv[])
{
    const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    const bool prepare = mode == u"prepare" && argc == 4;
    if (!prepare && !((mode == u"lauf" || mode == u"einzeln") && argc == 3)) {
        std::fprintf(stderr, "usage: beitrag_bench prepare <folder> <children> | lauf <database> | einzeln <database>\n");
        return 2;
    }
    const QString path = QDir(QString::fromLocal8Bit(argv[2])).absolutePath();
    QCoreApplication app(argc, argv);
    try {
        const int result = prepare ? BeitragVorbereiten(path, QString::fromLocal8Bit(argv[3]).toInt())
                           : mode == u"lauf" ? BeitragLauf(path)
                                             : BeitragEinzeln(path);
        SingleInstances::releaseAll();
        return result;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
