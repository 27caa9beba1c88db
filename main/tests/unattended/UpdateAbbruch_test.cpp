// "orgadesk /HALT" on an older database whose structure step the engine refuses: the run keeps a
// copy beside the database (on a server: the program's backup beside it there), puts it back
// before it tells the user, and ends; the database is as it was before the start, in catalogue
// and rows, and the message names the copy. A run killed in the middle of its structure step
// leaves that to the next start.

#include "DefinitionDatabase.h"
#include "FbConnection.h"
#include "FbQuery.h"
#include "FbTransaction.h"
#include "FirebirdServer.h"
#include "MissingComponent.h"
#include "TestDatabase.h"
#include "TestSeed.h"
#include "dm_Datenbank.h"
#include "support/UnattendedProgram.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <functional>
#include <random>

#include <gtest/gtest.h>

namespace {

struct Abbruch {
    const char *Fall;
    QStringList Vorher;     // run on the older database
    bool Getoetet = false;
};

// The engine refuses every statement of the kind Art that alters Tabelle (a trigger on the
// database's structure changes, as a rule of the server's owner would).
QString Abgelehnt(const char *Tabelle, const char *Art)
{
    return QStringLiteral("CREATE TRIGGER T_ABGELEHNT BEFORE ALTER TABLE AS BEGIN "
                          "IF (RDB$GET_CONTEXT('DDL_TRIGGER', 'OBJECT_NAME') = '%1' AND "
                          "RDB$GET_CONTEXT('DDL_TRIGGER', 'SQL_TEXT') CONTAINING '%2') THEN EXCEPTION E_ABGELEHNT; END")
        .arg(QString::fromUtf8(Tabelle), QString::fromUtf8(Art));
}

const QStringList FehlenderSchluessel = {"ALTER TABLE QJ_KITA DROP CONSTRAINT UQ_QJ_KITA_WP_KITA_ID_EXTERN",
                                         Abgelehnt("QJ_KITA", "ADD CONSTRAINT")};

// A key the upgrade adds, a column it moves onto its domain (%1 is the domain's character set),
// each refused, and the refused key with the first run killed while the procedures and
// triggers the script dropped are made again.
const Abbruch Abbrueche[] = {
    {"abgelehnter Schlüssel", FehlenderSchluessel},
    {"abgelehnte Typänderung",
     {"ALTER TABLE QJ_CALCF ALTER FORMEL TYPE VARCHAR(255) CHARACTER SET %1", Abgelehnt("QJ_CALCF", " TYPE ")}},
    {"getöteter Start", FehlenderSchluessel, true},
};

QStringList Texte(const FbConnectionParams &Params, const QString &Sql)
{
    FbConnection verbindung(Params);
    verbindung.attach();
    FbTransaction transaktion(verbindung);
    FbQuery abfrage(transaktion);
    abfrage.setSql(Sql);
    QStringList texte;
    for (abfrage.execute(); !abfrage.eof(); abfrage.next())
        texte << abfrage.field(0).asText();
    return texte;
}

// The lines of Ist that Soll lacks ("+ ...") and those of Soll that Ist lacks ("- ...").
QStringList Abweichung(const QStringList &Ist, const QStringList &Soll)
{
    QStringList abweichung;
    for (const QString &zeile : Ist)
        if (!Soll.contains(zeile))
            abweichung << QStringLiteral("+ ") + zeile;
    for (const QString &zeile : Soll)
        if (!Ist.contains(zeile))
            abweichung << QStringLiteral("- ") + zeile;
    return abweichung;
}

bool Enthaelt(const QString &Datei, const QByteArray &Text, int Mal = 1)
{
    QFile datei(Datei);
    return datei.open(QIODevice::ReadOnly) && datei.readAll().count(Text) >= Mal;
}

// The program's log of the database's check, switched on, without what an earlier run wrote.
QString LogEin(const UnattendedProgram &Program)
{
    QDir().mkpath(Program.home(QStringLiteral("local/Quarzlicht")));
    QFile(Program.home(QStringLiteral("local/Quarzlicht/jqn_log_datei_on.txt"))).open(QIODevice::WriteOnly);
    const QString log = Program.home(QStringLiteral("local/Quarzlicht/LogFiles/datenbank.open.log"));
    QFile::remove(log);
    return log;
}

// An older build whose stored script differs from the program's, with the statements Vorher.
void AlteDatenbank(const FbConnectionParams &Params, const QStringList &Vorher)
{
    const QString zeichensatz =
        Texte(Params, QStringLiteral("SELECT TRIM(C.RDB$CHARACTER_SET_NAME) FROM RDB$FIELDS F JOIN RDB$CHARACTER_SETS C ON "
                                     "C.RDB$CHARACTER_SET_ID=F.RDB$CHARACTER_SET_ID WHERE F.RDB$FIELD_NAME='QJ_FORMEL'"))
            .value(0);
    FbConnection verbindung(Params);
    verbindung.attach();
    for (const QString &sql :
         QStringList{"INSERT INTO QJ_PAR (ID, NAME, WERT) VALUES (GEN_ID(QJ_PAR, 1), 'PROJEKTBUILD', '2536')",
                     "UPDATE JQN$UPDATE SET SQL='alt'", "CREATE EXCEPTION E_ABGELEHNT 'abgelehnt'",
                     "INSERT INTO QJ_KITA (ID, KURZ, WP_KITA_ID_EXTERN) VALUES (1, 'Kita 1', 'W-7')"}
             + Vorher)
        verbindung.executeImmediate(QString(sql).replace(QStringLiteral("%1"), zeichensatz));
}

// The catalogue and the rows of a database, one line each.
QStringList Stand(const FbConnectionParams &Params)
{
    const char *const abfragen[] = {
        "SELECT TRIM(RF.RDB$RELATION_NAME) || '.' || TRIM(RF.RDB$FIELD_NAME) || ' ' || TRIM(RF.RDB$FIELD_SOURCE) || ' ' || "
        "F.RDB$FIELD_TYPE || '/' || F.RDB$FIELD_LENGTH || '/' || COALESCE(F.RDB$CHARACTER_SET_ID, 0) || '/' || "
        "COALESCE(RF.RDB$NULL_FLAG, 0) FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME=RF.RDB$FIELD_SOURCE "
        "WHERE COALESCE(RF.RDB$SYSTEM_FLAG, 0)=0",
        "SELECT 'Index ' || TRIM(RDB$INDEX_NAME) || ' ' || TRIM(RDB$RELATION_NAME) || ' ' || COALESCE(RDB$UNIQUE_FLAG, 0) "
        "FROM RDB$INDICES WHERE COALESCE(RDB$SYSTEM_FLAG, 0)=0",
        "SELECT 'Schlüssel ' || TRIM(RDB$CONSTRAINT_NAME) || ' ' || TRIM(RDB$CONSTRAINT_TYPE) || ' ' || TRIM(RDB$RELATION_NAME) "
        "FROM RDB$RELATION_CONSTRAINTS",
        "SELECT 'Trigger ' || TRIM(RDB$TRIGGER_NAME) FROM RDB$TRIGGERS WHERE COALESCE(RDB$SYSTEM_FLAG, 0)=0",
        "SELECT 'Prozedur ' || TRIM(RDB$PROCEDURE_NAME) FROM RDB$PROCEDURES WHERE COALESCE(RDB$SYSTEM_FLAG, 0)=0",
        "SELECT 'Parameter ' || TRIM(NAME) || '=' || COALESCE(WERT, '') FROM QJ_PAR",
        "SELECT 'Einrichtung ' || ID || ' ' || KURZ || ' ' || COALESCE(WP_KITA_ID_EXTERN, '') FROM QJ_KITA",
        "SELECT 'Skript ' || CHAR_LENGTH(SQL) FROM JQN$UPDATE",
    };
    QStringList zeilen;
    for (const char *abfrage : abfragen)
        zeilen += Texte(Params, QString::fromUtf8(abfrage));
    zeilen.sort();
    return zeilen;
}

// Runs each case on an older database at Datenbank (Params): its copy is the file whose name
// Kopie gives after the runs.
void Abbrechen(UnattendedProgram &program, const QString &Datenbank, const FbConnectionParams &Params,
               const std::function<QString()> &Kopie)
{
    for (const Abbruch &a : Abbrueche) {
        SCOPED_TRACE(a.Fall);
        QFile::remove(Datenbank);
        for (const QFileInfo &alt : QFileInfo(Datenbank).dir().entryInfoList({QStringLiteral("*_vor_Update_auf_*")}))
            QFile::remove(alt.filePath());
        ASSERT_TRUE(QFile::copy(DefinitionDatabase::templatePath(), Datenbank));
        QFile::setPermissions(Datenbank, QFile::ReadOwner | QFile::WriteOwner);
        AlteDatenbank(Params, a.Vorher);
        const QStringList vorher = Stand(Params);

        program.errors.clear();
        if (a.Getoetet) {
            // The program's own log says when the engine has refused the step and the dropped
            // procedures and triggers are being made again.
            const QString log = LogEin(program);
            ASSERT_TRUE(program.runKilledWhen({QStringLiteral("/HALT")}, [&] { return Enthaelt(log, "Anpassung abgebrochen"); }))
                << program.errors.toStdString();
            program.errors.clear();
        }
        EXPECT_NE(program.run({QStringLiteral("/HALT")}), 0);
        const QString kopie = Kopie();
        const QString gesagt = program.errors;
        EXPECT_TRUE(gesagt.contains(QStringLiteral("Die Datenbank wurde nicht verändert"))) << gesagt.toStdString();
        EXPECT_TRUE(gesagt.contains(kopie)) << gesagt.toStdString();
        // The German words first, the engine's lines after them.
        EXPECT_LT(gesagt.indexOf(QStringLiteral("nicht verändert")), gesagt.indexOf(QStringLiteral("Fehlerhafte Anweisung")))
            << gesagt.toStdString();
        if (a.Getoetet) {
            EXPECT_TRUE(gesagt.contains(QStringLiteral("nicht beendet"))) << gesagt.toStdString();
        }
        EXPECT_TRUE(QFile::exists(kopie));
        EXPECT_EQ(Stand(Params), vorher);
    }
}

TEST(UpdateAbbruch, ARefusedStructureStepLeavesTheDatabaseAsBeforeAndNamesItsCopy)
{
    UnattendedProgram program;
    const QString datenbank = program.path(UnattendedProgram::Datenbank);
    Abbrechen(program, datenbank, TestDatabase::embeddedParams(datenbank), [&] {
        return program.path(QStringLiteral("orgadesk_Build2536_vor_Update_auf_%1.fdb").arg(TDatenbank::ProgrammBuild));
    });
}

TEST(UpdateAbbruch, OnAServerTheProgramsBackupBesideTheDatabaseBringsItBack)
{
    FirebirdServer *server = FirebirdServer::instance();
    if (!server)
        SKIP_WITHOUT_COMPONENT() << FirebirdServer::unavailableReason().toStdString();
    UnattendedProgram program;
    const QString ordner = server->databasePath(QStringLiteral("update"));
    ASSERT_TRUE(QDir().mkpath(ordner));
    const QString datenbank = ordner + QStringLiteral("/orgadesk.fdb");
    QFile verbindung(program.path(QStringLiteral("orgadesk.IBConf")));
    ASSERT_TRUE(verbindung.open(QIODevice::WriteOnly));
    verbindung.write(QStringLiteral("SERVER=127.0.0.1/%1\r\nDATABASE=%2\r\nUSER_NAME=SYSDBA\r\nPASSWORD=%3\r\nFirebird=JA\r\n")
                         .arg(QString::number(server->port()), datenbank, server->password())
                         .toUtf8());
    verbindung.close();
    Abbrechen(program, datenbank, server->params(datenbank), [&] {
        // Named by the time: the last is the one of the last start (a start after a kill makes
        // one of its own).
        const QFileInfoList kopien = QDir(ordner).entryInfoList(
            {QStringLiteral("orgadesk_Build2536_vor_Update_auf_%1_*.fbk").arg(TDatenbank::ProgrammBuild)}, QDir::Files,
            QDir::Name);
        EXPECT_FALSE(kopien.isEmpty());
        return kopien.value(kopien.size() - 1).filePath();
    });
}

// A start killed at any statement of its structure step (a random few, the seed printed;
// ORGA_TEST_SEED repeats a run) is finished by the next start as a whole upgrade: the next start
// puts the copy back (when the kill came before the step was done) and upgrades again.
TEST(UpdateAbbruch, AStartKilledAtAnyStatementOfItsStructureStepIsFinishedByTheNext)
{
    const unsigned seed = TestSeed();
    SCOPED_TRACE(testing::Message() << "ORGA_TEST_SEED=" << seed);
    std::mt19937 zufall(seed);

    UnattendedProgram program;
    const QString datenbank = program.path(UnattendedProgram::Datenbank);
    const QString alt = program.path(QStringLiteral("alt.fdb"));
    ASSERT_TRUE(QFile::copy(DefinitionDatabase::templatePath(), alt));
    QFile::setPermissions(alt, QFile::ReadOwner | QFile::WriteOwner);
    // A key and a column type to upgrade, so that the step drops and makes again what hangs on them.
    AlteDatenbank(TestDatabase::embeddedParams(alt),
                  {"ALTER TABLE QJ_KITA DROP CONSTRAINT UQ_QJ_KITA_WP_KITA_ID_EXTERN",
                   "ALTER TABLE QJ_CALCF ALTER FORMEL TYPE VARCHAR(255) CHARACTER SET %1"});
    const QString log = LogEin(program);
    const auto neu = [&] {
        QFile::remove(datenbank);
        QFile::remove(datenbank + QStringLiteral(".update"));
        for (const QFileInfo &kopie : QDir(program.path()).entryInfoList({QStringLiteral("*_vor_Update_auf_*")}))
            QFile::remove(kopie.filePath());
        return QFile::copy(alt, datenbank);
    };

    ASSERT_TRUE(neu());
    ASSERT_EQ(program.run({QStringLiteral("/HALT")}), 0) << program.errors.toStdString();
    // The corrections note when they ran, and a new identity is drawn: of those the names count.
    const auto stand = [&] {
        QStringList zeilen = Stand(TestDatabase::embeddedParams(datenbank));
        static const QRegularExpression gezeitet(QStringLiteral(
            "^(Parameter (DATENBANKKENNUNG|[^=]+(?==\\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d:\\d\\d$)))=.*"));
        zeilen.replaceInStrings(gezeitet, QStringLiteral("\\1"));
        return zeilen;
    };
    const QStringList ganz = stand();
    QFile datei(log);
    ASSERT_TRUE(datei.open(QIODevice::ReadOnly));
    const int anweisungen = static_cast<int>(datei.readAll().count("Anweisung "));
    datei.close();
    ASSERT_GT(anweisungen, 100);

    for (int runde = 0; runde < 3; ++runde) {
        const int bei = std::uniform_int_distribution<int>(1, anweisungen)(zufall);
        SCOPED_TRACE(testing::Message() << "getötet nach Anweisung " << bei << " von " << anweisungen);
        ASSERT_TRUE(neu());
        program.errors.clear();
        LogEin(program);
        ASSERT_TRUE(program.runKilledWhen({QStringLiteral("/HALT")},
                                          [&] { return Enthaelt(log, "Anweisung " + QByteArray::number(bei) + ':'); }))
            << program.errors.toStdString();
        const bool markiert = QFile::exists(datenbank + QStringLiteral(".update"));
        program.errors.clear();
        EXPECT_EQ(program.run({QStringLiteral("/HALT")}), 0) << program.errors.toStdString();
        if (markiert) {
            EXPECT_TRUE(program.errors.contains(QStringLiteral("nicht beendet"))) << program.errors.toStdString();
        }
        EXPECT_EQ(Abweichung(stand(), ganz), QStringList());
    }
}

}  // namespace
