// The program's start upgrading a database of build 2536 against one upgrading a database of
// build 2537, both with the same addresses and the rows that name them:
//
//   upgrade_bench prepare <folder> <addresses>   makes <folder>/2536.fdb and <folder>/2537.fdb
//   upgrade_bench run <folder> [rounds]          upgrades copies of both in turns
//   upgrade_bench kurznorm <folder>              QJ_KURZNORM against its earlier form, per call
//
// "prepare" lets a first start make a database and fills it with <addresses> addresses, every
// third a contact (kind "S"), with households, children, tasks and debits naming them. The
// database of 2536 then is as that build leaves databases: another stored script, without the
// keys that build 2537 added (67 foreign keys onto addresses and the short-name key with its
// index, trigger and column), no done marks, every hundredth name a second time in other case,
// and references to addresses that no longer exist (0 among them) in several columns, some of
// which must hold a value. The database of 2537 has its stored script changed, the marks of
// that build and every key.
//
// "run" copies each prepared database beside the program (not timed) and times the program's
// start on it (TDatenbank::OpenMandant: the structure change, the corrections, the address keys),
// the two in turns, first one then the other, so that a drift of the machine's speed meets both
// alike. It prints the medians of both and of the rounds' ratios 2536/2537. Goal at 100,000
// addresses: at most 2.
//
// "kurznorm" makes a new database and times the short-name normal form on names of 10 and 60
// characters (plain, with umlauts, and with a blank of another kind), the program's procedure
// against the earlier one that knew only six invisible characters, in turns in one run. Goal:
// the program's no dearer at any length.
//
//   upgrade_bench termine <folder> [appointments]
//
// "termine" times the correction that moves the appointments' UIDs into the long UID on
// databases of the program with the UID columns of the older builds, <appointments> (2,000
// unless given) and ten times as many, two of each UID, the two in turns; every other
// correction is marked done. Goal: ten times the appointments at most 15 times the time.

#include "BenchStart.h"
#include "BenchSupport.h"
#include "FbConnection.h"
#include "FbTransaction.h"
#include "dm_Korrektur.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int Runden = 3;  // of "run" unless given
constexpr int ErsteID = 1000;

QString Programm(const QString &Folder)
{
    return Folder + QStringLiteral("/prog/Orgadesk");
}

QString Datenbankdatei(const QString &Folder)
{
    return Programm(Folder) + QStringLiteral(".fdb");
}

void Ausfuehren(FbConnection &Connection, const QStringList &Statements)
{
    for (const QString &sql : Statements)
        Connection.executeImmediate(sql);
}

// Count addresses, every third a contact; with Zwillinge every hundredth name a second time in
// small letters.
QString Adressen(int Count, bool Zwillinge)
{
    return QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 0; DECLARE ART CHAR(1); BEGIN WHILE (I < %1) DO BEGIN "
                          "ART = IIF(MOD(I, 3) = 0, 'S', '1'); "
                          "INSERT INTO QJ_ADR (ID, ART, KURZ, NAM, VOR) VALUES "
                          "(:I + %2, :ART, 'Müller, Anna ' || :I, 'Müller', 'Anna'); %3 I = I + 1; END END")
        .arg(Count)
        .arg(ErsteID)
        .arg(Zwillinge ? QStringLiteral("IF (MOD(I, 100) = 0) THEN INSERT INTO QJ_ADR (ID, ART, KURZ) VALUES "
                                        "(:I + %1, :ART, 'müller, anna ' || :I);")
                             .arg(ErsteID + Count)
                       : QString());
}

// One household, child, task and debit with its item per ten addresses, each naming addresses.
QString Verweise(int Count)
{
    return QStringLiteral(
               "EXECUTE BLOCK AS DECLARE I INTEGER = 1; DECLARE A INTEGER; BEGIN WHILE (I <= %1) DO BEGIN "
               "A = %2 + MOD(I * 7, %3); "
               "INSERT INTO QJ_ELTERN (ID, KURZ, EB1ID, EB2ID, ZAHLERID) VALUES (:I, 'Familie ' || :I, :A, :A + 1, :A); "
               "INSERT INTO QJ_KIND (ID, KURZ, ELT_ID, ARZT_ID, KRK_ID, ERZIEHERIN, TRAEGER_ID, ADRESSEVON) "
               "VALUES (:I, 'Kind ' || :I, :I, :A + 1, :A, :A + 1, :A, :A); "
               "INSERT INTO QJ_TODO (ID, ADR_ID) VALUES (:I, :A); "
               "INSERT INTO QJ_BEILIS (ID, KIND_ID, ELT_ID, DATUM) VALUES (:I, :I, :I, '2024-01-01'); "
               "INSERT INTO QJ_BEILISZ (BEILIS_ID, ZAHLER_ID, ELT_ID, KIND_ID, DATUM) "
               "VALUES (:I, :A, :I, :I, '2024-01-01'); I = I + 1; END END")
        .arg(Count / 10)
        .arg(ErsteID)
        .arg(Count - 1);
}

// The foreign keys onto addresses that build 2537 added, by table.
const struct {
    const char *Tabelle;
    const char *Schluessel;
} SchluesselVon2537[] = {
    {"QJ_ADR", "KRK LANDKREIS"},
    {"QJ_BEILISE", "ZAHLER"},
    {"QJ_BEILISX", "BEZ_VON"},
    {"QJ_BEILISZ", "ZAHLER"},
    {"QJ_BERLINPASS", "ERFASSTVON"},
    {"QJ_BRIEF", "ERFASSTVON"},
    {"QJ_DTA", "ERSTELLTVON"},
    {"QJ_DTAIBAN", "ZAHLER"},
    {"QJ_DTAX", "ZAHLER"},
    {"QJ_EGEINGABE", "BEZAHLT_VON ERFASST_VON"},
    {"QJ_ELTERN", "EB1 EB2 ZAHLER"},
    {"QJ_ESSENGADR", "ERFASST_VON"},
    {"QJ_ESSENGELD", "ERFASST_VON"},
    {"QJ_EXTNUM", "ERFASST_VON"},
    {"QJ_FRFAELLE", "ERFASSTVON"},
    {"QJ_GRUPPE", "ERFASSTVON MIT1 MIT2 MIT3 MIT4"},
    {"QJ_INVENTAR", "HERSTELLER LIEFERANT"},
    {"QJ_KIND", "ADRESSEVON ARZT BV_KOMMUNE ERZIEHERIN ERZIEHER_2 KRK TRAEGER"},
    {"QJ_KINDBEHIN", "ERFASSTVON"},
    {"QJ_KINDBRENNP", "ERFASSTVON"},
    {"QJ_KINDFOERD", "ERFASSTVON"},
    {"QJ_KINDGRUPPE", "ERFASSTVON"},
    {"QJ_KINDHIS", "STANDARDZAHLER WP_EXPORT_VON"},
    {"QJ_KINDZUS", "ERFASSTVON"},
    {"QJ_KITA", "ADR BV_KOMMUNE MIT_UNFALLKASSE TRAEGER"},
    {"QJ_KUB", "ERFASSTVON"},
    {"QJ_KUBSTAT", "ERSTELLTVON"},
    {"QJ_KUBUDGET", "ERFASSTVON"},
    {"QJ_MAHNG", "BEZ_VON"},
    {"QJ_MAHNK", "ZAHLER"},
    {"QJ_MAHNX", "ZAHLER"},
    {"QJ_MAIL", "ABSENDER ERSTELLT_VON"},
    {"QJ_MITGRUPPE", "ERFASSTVON"},
    {"QJ_MITHIS", "VERTRETMB"},
    {"QJ_POSTEINGANG", "AUSWERTUNGVON EINGANGVON"},
    {"QJ_PREISHIS", "ERFASSTVON"},
    {"QJ_RECH", "ZAHLER"},
    {"QJ_STATDRESDEN", "BV_KOMMUNE"},
    {"QJ_TAGEBUCH", "ERFASSTVON"},
    {"QJ_TODO", "ADR"},
    {"QJ_VVWKASSIERUNG", "BEZAHLT_VON ERFASST_VON"},
    {"QJ_WOCHENV", "ERFASSTVON"},
    {"QJ_XKTLAUFX", "KOMMUNE LANDKREIS"},
    {"QJ_ZE2CSV", "ERSTELLTVON"},
};

// The structure of build 2536: without the keys of 2537 and the short-name key.
QStringList StrukturVon2536()
{
    QStringList statements;
    for (const auto &s : SchluesselVon2537) {
        const QString tabelle = QString::fromLatin1(s.Tabelle);
        for (const QString &name : QString::fromLatin1(s.Schluessel).split(u' '))
            statements << QStringLiteral("ALTER TABLE %1 DROP CONSTRAINT FK_%1_%2").arg(tabelle, name);
    }
    return statements << QStringLiteral("DROP INDEX IDX_QJ_ADR_KURZNORM") << QStringLiteral("DROP TRIGGER QJ_ADR_BIU")
                      << QStringLiteral("ALTER TABLE QJ_ADR DROP KURZNORM");
}

// References to addresses that are gone: 300 missing ids named from several columns (a debit's
// payer among them, which must hold a value), and nobody (0).
QStringList VerwaisteVerweise()
{
    return {QStringLiteral("UPDATE QJ_ELTERN SET EB2ID = 9000000 + MOD(ID, 300) WHERE MOD(ID, 50) = 0"),
            QStringLiteral("UPDATE QJ_ELTERN SET ZAHLERID = 0 WHERE MOD(ID, 200) = 1"),
            QStringLiteral("UPDATE QJ_KIND SET ARZT_ID = 9000000 + MOD(ID, 300), ERZIEHERIN = 0 WHERE MOD(ID, 50) = 0"),
            QStringLiteral("UPDATE QJ_KIND SET KRK_ID = 9100000 + ID WHERE MOD(ID, 70) = 0"),
            QStringLiteral("UPDATE QJ_TODO SET ADR_ID = 9100000 + ID WHERE MOD(ID, 40) = 0"),
            QStringLiteral("UPDATE QJ_BEILISZ SET ZAHLER_ID = 9000000 + MOD(BEILIS_ID, 300) WHERE MOD(BEILIS_ID, 100) = 0"),
            QStringLiteral("UPDATE QJ_BEILISZ SET ZAHLER_ID = 0 WHERE MOD(BEILIS_ID, 500) = 7")};
}

int Prepare(const QString &Folder, int Count)
{
    QDir().mkpath(Folder + QStringLiteral("/prog"));
    QFile(Programm(Folder)).open(QIODevice::WriteOnly);
    // A client library beside the program: the default connection file names no server.
    QFile(Folder + QStringLiteral("/prog/libfbclient.so.2")).open(QIODevice::WriteOnly);
    QFile::remove(Datenbankdatei(Folder));
    if (!BenchProgrammStart(Programm(Folder)))
        return 1;
    const QString gemeinsam = QStringLiteral("UPDATE JQN$UPDATE SET SQL='alt'");
    for (const int build : {2536, 2537}) {
        const QString ziel = Folder + QStringLiteral("/%1.fdb").arg(build);
        QFile::remove(ziel);
        if (!QFile::copy(Datenbankdatei(Folder), ziel))
            return 1;
        FbConnection connection(TestDatabase::embeddedParams(ziel));
        connection.attach();
        const QString setzeBuild = QStringLiteral("UPDATE QJ_PAR SET WERT='%1' WHERE NAME='PROJEKTBUILD'").arg(build);
        if (build == 2536)
            Ausfuehren(connection, QStringList{gemeinsam, setzeBuild,
                                               QStringLiteral("DELETE FROM QJ_PAR WHERE NAME STARTING WITH 'KORREKTUR'")}
                                       + StrukturVon2536() + QStringList{Adressen(Count, true), Verweise(Count)}
                                       + VerwaisteVerweise());
        else
            Ausfuehren(connection, {gemeinsam, setzeBuild, QStringLiteral("DELETE FROM QJ_PAR WHERE NAME='KORREKTUR_2538'"),
                                    QStringLiteral("UPDATE QJ_PAR SET WERT='2537' WHERE NAME='KORREKTURMARKEN_AB'"),
                                    Adressen(Count, false), Verweise(Count)});
        Ausfuehren(connection, {QStringLiteral("ALTER SEQUENCE QJ_ADR RESTART WITH %1").arg(ErsteID + 2 * Count + 10)});
    }
    return 0;
}

// Seconds of the program's start on a fresh copy of <build>.fdb.
double Upgrade(const QString &Folder, int Build)
{
    QFile::remove(Datenbankdatei(Folder));
    if (!QFile::copy(Folder + QStringLiteral("/%1.fdb").arg(Build), Datenbankdatei(Folder)))
        throw Exception(QStringLiteral("Die Datenbank kann nicht kopiert werden."));
    QFile::setPermissions(Datenbankdatei(Folder), QFile::ReadOwner | QFile::WriteOwner);
    QElapsedTimer timer;
    timer.start();
    if (!BenchProgrammStart(Programm(Folder)))
        throw Exception(QStringLiteral("Die Datenbank %1 wurde nicht geöffnet.").arg(Build));
    return timer.nsecsElapsed() / 1e9;
}

double Median(std::vector<double> Werte)
{
    std::sort(Werte.begin(), Werte.end());
    const size_t mitte = Werte.size() / 2;
    return Werte.size() % 2 ? Werte[mitte] : (Werte[mitte - 1] + Werte[mitte]) / 2;
}

int Run(const QString &Folder, int Runden)
{
    InstallStilleBenchAnzeige();
    std::vector<double> alt, neu, verhaeltnis;
    for (int runde = 0; runde < Runden; ++runde) {
        double a = 0, n = 0;
        if (runde % 2 == 0) {
            a = Upgrade(Folder, 2536);
            n = Upgrade(Folder, 2537);
        } else {
            n = Upgrade(Folder, 2537);
            a = Upgrade(Folder, 2536);
        }
        alt.push_back(a);
        neu.push_back(n);
        verhaeltnis.push_back(a / n);
        std::printf("round %d: 2536 %.2f s, 2537 %.2f s, ratio %.2f\n", runde + 1, a, n, a / n);
    }
    std::printf("median: upgrade from 2536 %.2f s, from 2537 %.2f s, ratio 2536/2537 %.2f (goal <= 2)\n", Median(alt),
                Median(neu), Median(verhaeltnis));
    return 0;
}

// The short-name normal form before it dropped every format character, filler and variation
// selector: six invisible characters, one REPLACE for each of them and each kind of blank.
const char *const KurznormFrueher = R"(CREATE PROCEDURE QJ_KURZNORM_FRUEHER (KURZ VARCHAR(255) CHARACTER SET UTF8)
RETURNS (NORM VARCHAR(255) CHARACTER SET UTF8, BEREINIGT VARCHAR(255) CHARACTER SET UTF8)
AS
DECLARE VARIABLE UNSICHTBAR VARCHAR(10) CHARACTER SET UTF8 = _UTF8 x'E2808BE2808CE2808DE281A0EFBBBFC2AD';
DECLARE VARIABLE LEER VARCHAR(30) CHARACTER SET UTF8 = _UTF8 x'090A0B0C0DC285C2A0E19A80E28080E28081E28082E28083E28084E28085E28086E28087E28088E28089E2808AE280A8E280A9E280AFE2819FE38080';
DECLARE VARIABLE ZEICHEN VARCHAR(40) CHARACTER SET UTF8;
DECLARE VARIABLE ERSATZ VARCHAR(1) CHARACTER SET UTF8;
DECLARE VARIABLE TEXT VARCHAR(255) CHARACTER SET UTF8;
DECLARE VARIABLE I INTEGER;
BEGIN
  TEXT = KURZ;
  ZEICHEN = UNSICHTBAR || LEER;
  I = 1;
  WHILE (I <= CHAR_LENGTH(ZEICHEN)) DO
  BEGIN
    ERSATZ = ' ';
    IF (I <= CHAR_LENGTH(UNSICHTBAR)) THEN
      ERSATZ = '';
    TEXT = REPLACE(TEXT, SUBSTRING(ZEICHEN FROM I FOR 1), ERSATZ);
    I = I + 1;
  END
  WHILE (POSITION('  ' IN TEXT) > 0) DO
    TEXT = REPLACE(TEXT, '  ', ' ');
  TEXT = TRIM(TEXT);
  IF (TEXT = '') THEN
    TEXT = NULL;
  BEREINIGT = TEXT;
  NORM = UPPER(TEXT);
  SUSPEND;
END)";

// Microseconds per call of Prozedur on Name, over Aufrufe calls inside the engine.
double KurznormKosten(FbConnection &Connection, const QString &Prozedur, const QString &Name, int Aufrufe)
{
    QString literal = Name;
    literal.replace(u'\'', QStringLiteral("''"));
    const QString sql = QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 0; DECLARE K VARCHAR(255) CHARACTER SET "
                                       "UTF8 = _UTF8 '%1'; DECLARE N VARCHAR(255) CHARACTER SET UTF8; BEGIN "
                                       "WHILE (I < %2) DO BEGIN SELECT NORM FROM %3(:K) INTO :N; I = I + 1; END END")
                            .arg(literal)
                            .arg(Aufrufe)
                            .arg(Prozedur);
    QElapsedTimer timer;
    timer.start();
    Connection.executeImmediate(sql);
    return timer.nsecsElapsed() / 1e3 / Aufrufe;
}

// Names of Laenge characters: plain letters, with umlauts, with a no-break space.
QString Kurzname(const QString &Art, int Laenge)
{
    const QString muster = Art == u"Umlaute" ? QStringLiteral("Müller-Lüdenscheidt, Jörg ")
                         : Art == u"NBSP"    ? QStringLiteral("Meier,\u00A0Hans ")
                                             : QStringLiteral("Meier, Hans ");
    QString name;
    while (name.size() < Laenge)
        name += muster;
    return name.left(Laenge - 1) + u'x';
}

int Kurznorm(const QString &Folder)
{
    // A new database of the program, beside a program of its own.
    const QString ordner = Folder + QStringLiteral("/kurznorm");
    QDir().mkpath(ordner + QStringLiteral("/prog"));
    QFile(Programm(ordner)).open(QIODevice::WriteOnly);
    QFile(ordner + QStringLiteral("/prog/libfbclient.so.2")).open(QIODevice::WriteOnly);
    const QString datei = Datenbankdatei(ordner);
    QFile::remove(datei);
    if (!BenchProgrammStart(Programm(ordner)))
        return 1;
    FbConnection connection(TestDatabase::embeddedParams(datei));
    connection.attach();
    connection.executeImmediate(QString::fromUtf8(KurznormFrueher));
    constexpr int aufrufe = 20000;
    for (const QString &art : {QStringLiteral("ASCII"), QStringLiteral("Umlaute"), QStringLiteral("NBSP")}) {
        for (const int laenge : {10, 60}) {
            const QString name = Kurzname(art, laenge);
            std::vector<double> heute, frueher, verhaeltnis;
            for (int runde = 0; runde < 5; ++runde) {
                const double h = KurznormKosten(connection, QStringLiteral("QJ_KURZNORM"), name, aufrufe);
                const double f = KurznormKosten(connection, QStringLiteral("QJ_KURZNORM_FRUEHER"), name, aufrufe);
                heute.push_back(h);
                frueher.push_back(f);
                verhaeltnis.push_back(h / f);
            }
            std::printf("%-7s %2d characters: QJ_KURZNORM %.1f us, earlier %.1f us, ratio %.2f (goal <= 1)\n",
                        qPrintable(art), laenge, Median(heute), Median(frueher), Median(verhaeltnis));
        }
    }
    connection.detach();
    QFile::remove(datei);
    return 0;
}

// Seconds of the UID correction on a new database holding Count appointments, two of each UID.
double TerminUIDs(const QString &Folder, int Count)
{
    const QString datei = CopyBenchDatabase(Folder, QStringLiteral("termine.fdb"));
    FbConnection connection(TestDatabase::embeddedParams(datei));
    connection.attach();
    Ausfuehren(connection, {QStringLiteral("ALTER TABLE QJ_TERMIN ADD ICS_UID VARCHAR(100)"),
                            QStringLiteral("ALTER TABLE QJ_TERMIN ADD ICS_UID_2 VARCHAR(155)"),
                            QStringLiteral("CREATE INDEX IDX_QJ_TERMIN_ICS_UID ON QJ_TERMIN (ICS_UID)"),
                            QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < %1) DO BEGIN "
                                           "INSERT INTO QJ_TERMIN (ID, KURZ, ICS_UID, ICS_UID_2) VALUES "
                                           "(:I + 1, 'Termin', 'uid-' || (:I / 2) || '@kalender', ''); I = I + 1; END END")
                                .arg(Count)});
    {
        FbTransaction marken(connection);
        TdmKorrektur::MarkNewDatabase(marken);
        FbQuery query(marken);
        query.setSql(QStringLiteral("DELETE FROM QJ_PAR WHERE NAME='KORREKTUR_1794'"));
        query.execute();
        marken.commit();
    }
    double sekunden = 0;
    {
        TdmKorrektur korrektur(connection);
        QElapsedTimer timer;
        timer.start();
        korrektur.RunBuildCorrections(1793, TLand::Standard);
        sekunden = timer.nsecsElapsed() / 1e9;
    }
    connection.detach();
    QFile::remove(datei);
    return sekunden;
}

int Termine(const QString &Folder, int Count)
{
    InstallStilleBenchAnzeige();
    QDir().mkpath(Folder + QStringLiteral("/home/Documents"));
    std::vector<double> klein, gross, verhaeltnis;
    for (int runde = 0; runde < Runden; ++runde) {
        double k = 0, g = 0;
        if (runde % 2 == 0) {
            k = TerminUIDs(Folder, Count);
            g = TerminUIDs(Folder, 10 * Count);
        } else {
            g = TerminUIDs(Folder, 10 * Count);
            k = TerminUIDs(Folder, Count);
        }
        klein.push_back(k);
        gross.push_back(g);
        verhaeltnis.push_back(g / k);
        std::printf("round %d: %d appointments %.2f s, %d %.2f s, ratio %.1f\n", runde + 1, Count, k, 10 * Count, g, g / k);
    }
    std::printf("median: %d appointments %.2f s, %d %.2f s, ratio %.1f (goal <= 15)\n", Count, Median(klein), 10 * Count,
                Median(gross), Median(verhaeltnis));
    return 0;
}

int Usage()
{
    std::fprintf(stderr, "usage: upgrade_bench prepare <folder> <addresses> | run <folder> [rounds] | kurznorm <folder> "
                         "| termine <folder> [appointments]\n");
    return 2;
}

}  // namespace

int main(int argc, char *argv[])
{
    const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (!((mode == u"prepare" && argc == 4) || (mode == u"run" && (argc == 3 || argc == 4))
          || (mode == u"kurznorm" && argc == 3) || (mode == u"termine" && (argc == 3 || argc == 4))))
        return Usage();
    const QString folder = QDir(QString::fromLocal8Bit(argv[2])).absolutePath();
    QDir().mkpath(folder + QStringLiteral("/home"));
    qputenv("HOME", QFile::encodeName(folder + QStringLiteral("/home")));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder + QStringLiteral("/home/.config")));
    QCoreApplication app(argc, argv);
    return BenchModusLaufen([&] {
        if (mode == u"prepare")
            return Prepare(folder, QString::fromLocal8Bit(argv[3]).toInt());
        if (mode == u"kurznorm")
            return Kurznorm(folder);
        if (mode == u"termine")
            return Termine(folder, argc == 4 ? QString::fromLocal8Bit(argv[3]).toInt() : 2000);
        return Run(folder, argc == 4 ? QString::fromLocal8Bit(argv[3]).toInt() : Runden);
    });
}
