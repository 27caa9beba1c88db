// "orgadesk /HALT" on an older database whose structure step the engine refuses: the run keeps a
// copy beside the database (on a server: the program's backup beside it there), puts it back
// before it tells the user, and ends; the database is as it was before the start, in catalogue
// and rows, and the message names the copy. A run killed in the middle of its structure step
// leaves that to the next start.

#include "DefinitionDatabase.h"
#include "FbConnection.h"
#include "FbError.h"
#include "FbQuery.h"
#include "FbServices.h"
#include "FbTransaction.h"
#include "FirebirdServer.h"
#include "MissingComponent.h"
#include "SmallDisk.h"
#include "TestDatabase.h"
#include "TestSeed.h"
#include "dm_Datenbank.h"
#include "support/UnattendedProgram.h"

#include <QDir>
#include <QFile>
#include <QDirIterator>
#include <QLocale>
#include <QRegularExpression>
#include <QThread>

#include <functional>
#include <iostream>
#include <map>
#include <random>

#include <signal.h>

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

// Stand without what differs between two upgrades of one database: the corrections note when
// they ran, a new identity is drawn, and the templates are imported from the program's folder; of
// those the names count.
QStringList UpgradeStand(const FbConnectionParams &Params)
{
    QStringList zeilen = Stand(Params);
    static const QRegularExpression gezeitet(QStringLiteral(
        "^(Parameter (DATENBANKKENNUNG|DRUCKV_IMPORTPFAD|[^=]+(?==\\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d:\\d\\d$)))=.*"));
    zeilen.replaceInStrings(gezeitet, QStringLiteral("\\1"));
    return zeilen;
}

// A new older database at Datenbank (Params) with the statements Vorher, no copy beside it.
void Anlegen(const QString &Datenbank, const FbConnectionParams &Params, const QStringList &Vorher)
{
    QFile::remove(Datenbank);
    for (const QFileInfo &alt : QFileInfo(Datenbank).dir().entryInfoList({QStringLiteral("*_vor_Update_auf_*")}))
        QFile::remove(alt.filePath());
    ASSERT_TRUE(QFile::copy(DefinitionDatabase::templatePath(), Datenbank));
    QFile::setPermissions(Datenbank, QFile::ReadOwner | QFile::WriteOwner);
    AlteDatenbank(Params, Vorher);
}

// The program's connection file naming the database Datenbank on the test's server.
void AufDemServer(const UnattendedProgram &program, const FirebirdServer &Server, const QString &Datenbank)
{
    QFile verbindung(program.path(QStringLiteral("orgadesk.IBConf")));
    ASSERT_TRUE(verbindung.open(QIODevice::WriteOnly));
    verbindung.write(QStringLiteral("SERVER=127.0.0.1/%1\r\nDATABASE=%2\r\nUSER_NAME=SYSDBA\r\nPASSWORD=%3\r\nFirebird=JA\r\n")
                         .arg(QString::number(Server.port()), Datenbank, Server.password())
                         .toUtf8());
}

// Runs each case on an older database at Datenbank (Params): its copy is the file whose name
// Kopie gives after the runs.
void Abbrechen(UnattendedProgram &program, const QString &Datenbank, const FbConnectionParams &Params,
               const std::function<QString()> &Kopie)
{
    for (const Abbruch &a : Abbrueche) {
        SCOPED_TRACE(a.Fall);
        Anlegen(Datenbank, Params, a.Vorher);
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
    AufDemServer(program, *server, datenbank);
    Abbrechen(program, datenbank, server->params(datenbank), [&] {
        // One backup: a start after a kill takes the one it put back as the copy of its own
        // upgrade instead of backing the same database up again.
        const QFileInfoList kopien = QDir(ordner).entryInfoList(
            {QStringLiteral("orgadesk_Build2536_vor_Update_auf_%1_*.fbk").arg(TDatenbank::ProgrammBuild)}, QDir::Files);
        EXPECT_EQ(kopien.size(), 1);
        return kopien.value(0).filePath();
    });
}

// "1,50 KB", "12,34 MB": a size as a German reader writes it, in steps of 1024.
QString Groesse(qint64 Bytes)
{
    const bool mb = Bytes >= 1024 * 1024;
    return QLocale(QLocale::German).toString(double(Bytes) / (mb ? 1024 * 1024 : 1024), 'f', 2)
           + (mb ? QStringLiteral(" MB") : QStringLiteral(" KB"));
}

// Makes the backup Pfad on the server that of a start of a newer build, killed in its upgrade:
// the database in it was last written by that build. Ordner takes a database for a moment.
void VonNeueremBuild(const FirebirdServer &Server, const QString &Ordner, const QString &Pfad)
{
    FbConnectionParams neuer = Server.params(Ordner + QStringLiteral("/neuer.fdb"));
    neuer.noDbTriggers = true;
    ASSERT_EQ(FbServices(neuer).restoreWhole(Pfad, true), QStringList());
    FbConnection verbindung(neuer);
    verbindung.attach();
    verbindung.executeImmediate(QStringLiteral("UPDATE QJ_PAR SET WERT='%1' WHERE NAME='PROJEKTBUILD'")
                                    .arg(TDatenbank::ProgrammBuild + 1));
    verbindung.detach();
    ASSERT_TRUE(QFile::remove(Pfad));
    ASSERT_EQ(FbServices(neuer).backupWhole(Pfad), QStringList());
    verbindung.attach();
    verbindung.drop();
}

// A put back on a server that breaks off loses nothing: the server ended while the backup is
// read back beside the database or while it replaces the database, or a backup damaged after it
// was made. The data stay, and the user is told where the backup is, with its size, and what to
// do; a whole backup is put back by the next start once the server runs again, which keeps it as
// the copy of its own upgrade instead of backing the same database up again. A start that puts
// the backup back and then ends without upgrading (the build gate refuses a database of a newer
// build) leaves it to every program again, as it was before the killed start.
TEST(UpdateAbbruch, APutBackOnAServerThatBreaksOffLosesNothingAndNamesTheBackup)
{
    FirebirdServer *server = FirebirdServer::instance();
    if (!server)
        SKIP_WITHOUT_COMPONENT() << FirebirdServer::unavailableReason().toStdString();
    struct Laeuft {
        FirebirdServer &server;
        ~Laeuft()
        {
            if (!server.isRunning())
                server.start();
        }
    } laeuft{*server};
    UnattendedProgram program;
    const QString ordner = server->databasePath(QStringLiteral("rueckholung"));
    ASSERT_TRUE(QDir().mkpath(ordner));
    const QString datenbank = ordner + QStringLiteral("/orgadesk.fdb");
    const FbConnectionParams params = server->params(datenbank);
    FbConnectionParams verwalter = params;  // past the hold, as gfix and isql can
    verwalter.noDbTriggers = true;
    const auto kopien = [&] {
        return QDir(ordner).entryInfoList({QStringLiteral("orgadesk_Build2536_vor_Update_auf_*.fbk")}, QDir::Files);
    };
    const auto groesse = [](const QString &Datei) { return QFileInfo(Datei).size(); };
    AufDemServer(program, *server, datenbank);
    UnattendedProgram zweiter;  // another workstation
    AufDemServer(zweiter, *server, datenbank);

    enum class Stoerung { ServerBeimErsetzen, ServerBeimLesen, KopieBeschaedigt, NeuererBuild };
    const struct {
        const char *Fall;
        Stoerung Art;
    } faelle[] = {
        {"Server beendet, während die Kopie die Datenbank ersetzt", Stoerung::ServerBeimErsetzen},
        {"Server beendet, während die Kopie neben der Datenbank gelesen wird", Stoerung::ServerBeimLesen},
        {"beschädigte Kopie", Stoerung::KopieBeschaedigt},
        {"Kopie einer neueren Programmversion, von der Prüfung der Version abgelehnt", Stoerung::NeuererBuild},
    };
    for (const auto &f : faelle) {
        SCOPED_TRACE(f.Fall);
        Anlegen(datenbank, params, FehlenderSchluessel);
        QStringList vorher = Stand(params);
        const qint64 vorherGroesse = groesse(datenbank);
        const QStringList dateien = QDir(ordner).entryList(QDir::Files);
        program.errors.clear();
        if (f.Art == Stoerung::KopieBeschaedigt || f.Art == Stoerung::NeuererBuild) {
            const QString log = LogEin(program);
            ASSERT_TRUE(program.runKilledWhen({QStringLiteral("/HALT")}, [&] { return Enthaelt(log, "Anpassung abgebrochen"); }));
            ASSERT_EQ(kopien().size(), 1);
            QFile kopie(kopien().first().filePath());
            if (f.Art == Stoerung::KopieBeschaedigt) {
                ASSERT_TRUE(kopie.resize(kopie.size() / 2));
            } else {
                VonNeueremBuild(*server, ordner, kopie.fileName());
                vorher.replaceInStrings(QStringLiteral("PROJEKTBUILD=2536"),
                                        QStringLiteral("PROJEKTBUILD=%1").arg(TDatenbank::ProgrammBuild + 1));
            }
        } else {
            // The refused step's start puts the backup back itself; the server ends meanwhile: once a
            // database file beside the database is being written, or once the database has been
            // emptied to be written anew (a database file never shrinks otherwise).
            const auto neueDatenbank = [&] {
                for (const QString &name : QDir(ordner).entryList({QStringLiteral("*.fdb")}, QDir::Files))
                    if (!dateien.contains(name) && groesse(ordner + u'/' + name) > 0)
                        return true;
                return false;
            };
            bool beendet = false;
            QString gesagtBeimLesen = QStringLiteral("geöffnet");
            QString gesagtBeimErsetzen;
            program.runKilledWhen({QStringLiteral("/HALT")}, [&] {
                if (!beendet && (f.Art == Stoerung::ServerBeimErsetzen ? groesse(datenbank) < vorherGroesse : neueDatenbank())) {
                    if (f.Art == Stoerung::ServerBeimLesen) {
                        try {
                            FbConnection(params).attach();
                        } catch (const FbError &e) {
                            gesagtBeimLesen = QString::fromUtf8(e.what());
                        }
                    } else {
                        // The put back waits meanwhile for its program to read what the server says.
                        ::kill(static_cast<pid_t>(program.runningId()), SIGSTOP);
                        zweiter.errors.clear();
                        zweiter.run({QStringLiteral("/HALT")}, 120);
                        gesagtBeimErsetzen = zweiter.errors;
                        EXPECT_LT(groesse(datenbank), vorherGroesse) << "die Kopie ersetzt die Datenbank nicht mehr";
                        ::kill(static_cast<pid_t>(program.runningId()), SIGCONT);
                    }
                    server->kill();
                    beendet = true;
                }
                return false;
            });
            ASSERT_TRUE(beendet) << program.errors.toStdString();
            server->start();
            // Meanwhile another program was told that the upgrade runs, not that it broke off, and
            // another workstation starting to wait, not to end the program elsewhere.
            if (f.Art == Stoerung::ServerBeimLesen) {
                EXPECT_TRUE(gesagtBeimLesen.contains(QStringLiteral("wird seit dem"))) << gesagtBeimLesen.toStdString();
            } else {
                for (const char *text : {"angepasst", "Bitte warten Sie"})
                    EXPECT_TRUE(gesagtBeimErsetzen.contains(QString::fromUtf8(text))) << gesagtBeimErsetzen.toStdString();
                EXPECT_FALSE(gesagtBeimErsetzen.contains(QStringLiteral("Bitte beenden Sie"))) << gesagtBeimErsetzen.toStdString();
            }
        }
        program.errors.clear();
        EXPECT_NE(program.run({QStringLiteral("/HALT")}), 0);
        const QString gesagt = program.errors;
        ASSERT_EQ(kopien().size(), 1);
        const QFileInfo kopie = kopien().first();
        EXPECT_TRUE(gesagt.contains(QStringLiteral("%1 (%2, auf dem Datenbankserver").arg(kopie.filePath(), Groesse(kopie.size()))))
            << gesagt.toStdString();
        if (f.Art == Stoerung::KopieBeschaedigt) {
            // The database the broken off start left, with every row, held; the user learns what to do.
            for (const char *text : {"unvollständig oder beschädigt", "Sie enthält alle Daten", "Datensicherung"})
                EXPECT_TRUE(gesagt.contains(QString::fromUtf8(text))) << text << "\n" << gesagt.toStdString();
            EXPECT_EQ(Texte(verwalter, QStringLiteral("SELECT 'Einrichtung ' || ID || ' ' || KURZ || ' ' || WP_KITA_ID_EXTERN "
                                                      "FROM QJ_KITA")),
                      QStringList{QStringLiteral("Einrichtung 1 Kita 1 W-7")});
            EXPECT_EQ(Texte(verwalter, QStringLiteral("SELECT WERT FROM QJ_PAR WHERE NAME='PROJEKTBUILD'")),
                      QStringList{QStringLiteral("2536")});
            EXPECT_THROW(Texte(params, QStringLiteral("SELECT 1 FROM RDB$DATABASE")), FbError);
        } else {
            EXPECT_TRUE(gesagt.contains(QStringLiteral("zurückgeholt: Sie ist wieder so, wie sie vor jenem Start war")))
                << gesagt.toStdString();
            EXPECT_TRUE(gesagt.contains(f.Art == Stoerung::NeuererBuild ? QStringLiteral("neueren Programmversion")
                                                                       : QStringLiteral("Die Datenbank wurde nicht verändert")))
                << gesagt.toStdString();
            // Another program gets in and finds the database as before the killed start.
            QStringList nachher;
            EXPECT_NO_THROW(nachher = Stand(params));
            EXPECT_EQ(Abweichung(nachher, vorher), QStringList());
        }
        // Nothing but the database and its backup is left beside it.
        EXPECT_EQ(QDir(ordner).entryList({QStringLiteral("*.fdb")}, QDir::Files), QStringList{QStringLiteral("orgadesk.fdb")});
    }
}

// No room beside the database for the copy a start keeps before it changes the database (a file
// beside it, or the backup on the server), none at all or room for part of it: the start
// changes nothing and says so in German.
TEST(UpdateAbbruch, NoRoomForTheCopyIsSaidAndNothingIsChanged)
{
    const struct {
        const char *Fall;
        bool Server;
        bool Voll;  // else room for half a copy
    } faelle[] = {{"eingebettet", false, true}, {"auf dem Datenbankserver", true, true},
                  {"eingebettet, Platz für die halbe Kopie", false, false},
                  {"auf dem Datenbankserver, Platz für die halbe Sicherung", true, false}};
    for (const auto &f : faelle) {
        SCOPED_TRACE(f.Fall);
        FirebirdServer *server = f.Server ? FirebirdServer::instance() : nullptr;
        if (f.Server && !server) {
            std::cout << "skipped: " << FirebirdServer::unavailableReason().toStdString() << std::endl;
            continue;
        }
        UnattendedProgram program;
        const QString ordner = server ? server->databasePath(QStringLiteral("voll")) : program.path(QStringLiteral("voll"));
        const qint64 groesse = QFileInfo(DefinitionDatabase::templatePath()).size() / 1024;
        SmallDisk disk(ordner, QStringLiteral("%1k").arg(f.Voll ? 2 * (groesse + 8192) : groesse + groesse / (f.Server ? 8 : 2)));
        if (!disk.mounted())
            GTEST_SKIP() << disk.reason().toStdString();
        const QString datenbank = disk.path() + QStringLiteral("/orgadesk.fdb");
        const FbConnectionParams params = server ? server->params(datenbank) : TestDatabase::embeddedParams(datenbank);
        if (server) {
            AufDemServer(program, *server, datenbank);
        } else {
            QFile verbindung(program.path(QStringLiteral("orgadesk.IBConf")));
            ASSERT_TRUE(verbindung.open(QIODevice::WriteOnly));
            verbindung.write(QStringLiteral("DATABASE=%1\r\nUSER_NAME=SYSDBA\r\n").arg(datenbank).toUtf8());
        }
        Anlegen(datenbank, params, FehlenderSchluessel);
        const QStringList vorher = Stand(params);
        if (f.Voll)
            disk.fill();

        EXPECT_NE(program.run({QStringLiteral("/HALT")}), 0);
        const QString gesagt = program.errors;
        for (const char *text : {"Auf dem Datenträger ist kein Platz mehr frei", "Die Datenbank wurde nicht verändert"})
            EXPECT_TRUE(gesagt.contains(QString::fromUtf8(text))) << text << "\n" << gesagt.toStdString();
        EXPECT_FALSE(gesagt.contains(QStringLiteral("Unbekannter Fehler"))) << gesagt.toStdString();
        QFile::remove(disk.path() + QStringLiteral("/fuellung"));
        EXPECT_EQ(Abweichung(Stand(params), vorher), QStringList());
    }
}

// A copy is made once and named with its size: the copy that a start after a kill puts back is
// the database as it is then and stays that start's copy (no second file of the same bytes), and
// every message naming a copy names each copy beside the database, those of earlier starts too,
// with its size as the program writes sizes.
TEST(UpdateAbbruch, EveryCopyIsNamedWithItsSizeAndNoneIsMadeTwice)
{
    const struct {
        const char *Fall;
        bool Abgelehnt;  // else the key is added
        bool Getoetet;
    } faelle[] = {{"abgelehnt", true, false}, {"getötet, dann abgelehnt", true, true}, {"getötet, dann angepasst", false, true}};
    UnattendedProgram program;
    const QString datenbank = program.path(UnattendedProgram::Datenbank);
    const FbConnectionParams params = TestDatabase::embeddedParams(datenbank);
    const auto groesse = [](const QFileInfo &Datei) {
        return QLocale(QLocale::German).toString(static_cast<double>(Datei.size()) / 1048576, 'f', 2) + QStringLiteral(" MB");
    };
    for (const auto &f : faelle) {
        SCOPED_TRACE(f.Fall);
        Anlegen(datenbank, params, f.Abgelehnt ? FehlenderSchluessel : FehlenderSchluessel.mid(0, 1));
        QFile frueher(program.path(QStringLiteral("orgadesk_Build2530_vor_Update_auf_2536.fdb")));
        ASSERT_TRUE(frueher.open(QIODevice::WriteOnly));
        frueher.write(QByteArray(3 * 1048576 + 524288, '\0'));  // "3,50 MB"
        frueher.close();
        program.errors.clear();
        if (f.Getoetet) {
            const QString log = LogEin(program);
            ASSERT_TRUE(program.runKilledWhen({QStringLiteral("/HALT")}, [&] { return Enthaelt(log, "Anweisung 5:"); }))
                << program.errors.toStdString();
            program.errors.clear();
        }
        EXPECT_EQ(program.run({QStringLiteral("/HALT")}) != 0, f.Abgelehnt) << program.errors.toStdString();
        const QFileInfoList kopien =
            QDir(program.path()).entryInfoList({QStringLiteral("orgadesk_Build*_vor_Update_auf_*.fdb")}, QDir::Files);
        EXPECT_EQ(kopien.size(), 2);
        for (const QFileInfo &kopie : kopien) {
            const QString genannt = QStringLiteral("%1 (%2)").arg(program.path(kopie.fileName()), groesse(kopie));
            EXPECT_TRUE(program.errors.contains(genannt)) << genannt.toStdString() << "\n" << program.errors.toStdString();
        }
    }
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
    const auto stand = [&] { return UpgradeStand(TestDatabase::embeddedParams(datenbank)); };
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

// --- Sequences of starts, kills, refusals, other programs and moves -------------------------

// The older database of the sequences: besides a key and a column type, the address keys with
// their column, trigger and index, which the start adds after its corrections, and a parameter
// row past its generator.
const QStringList AelterMitAdressen = {"ALTER TABLE QJ_KITA DROP CONSTRAINT UQ_QJ_KITA_WP_KITA_ID_EXTERN",
                                       "ALTER TABLE QJ_CALCF ALTER FORMEL TYPE VARCHAR(255) CHARACTER SET %1",
                                       "ALTER TABLE QJ_ELTERN DROP CONSTRAINT FK_QJ_ELTERN_EB1",
                                       "DROP INDEX IDX_QJ_ADR_KURZNORM",
                                       "DROP TRIGGER QJ_ADR_BIU",
                                       "ALTER TABLE QJ_ADR DROP KURZNORM",
                                       // a row of QJ_PAR past its generator, which the start raises
                                       "INSERT INTO QJ_PAR (ID, NAME, WERT) VALUES (GEN_ID(QJ_PAR, 0) + 1, 'VORAUS', 'x')"};

// Where the engine refuses a start, from the structure script to the build row; each made as a
// trigger T_ABGELEHNT, which the administrator drops again.
QStringList Ablehnungen()
{
    return {Abgelehnt("QJ_CALCF", " TYPE "),
            QStringLiteral("CREATE TRIGGER T_ABGELEHNT BEFORE ALTER TABLE AS BEGIN IF (RDB$GET_CONTEXT('DDL_TRIGGER', "
                           "'SQL_TEXT') CONTAINING 'FK_QJ_ELTERN_EB1') THEN EXCEPTION E_ABGELEHNT; END"),
            QStringLiteral("CREATE TRIGGER T_ABGELEHNT BEFORE CREATE INDEX AS BEGIN IF (RDB$GET_CONTEXT('DDL_TRIGGER', "
                           "'OBJECT_NAME') = 'IDX_QJ_ADR_KURZNORM') THEN EXCEPTION E_ABGELEHNT; END"),
            QStringLiteral("CREATE TRIGGER T_ABGELEHNT FOR QJ_PAR BEFORE INSERT OR UPDATE AS BEGIN IF (NEW.NAME="
                           "'PROJEKTBUILD' AND NEW.WERT='%1') THEN EXCEPTION E_ABGELEHNT; END")
                .arg(TDatenbank::ProgrammBuild)};
}

// A whole upgrade of the older database, and how many statements its structure script has.
struct Ganz {
    QStringList Stand;
    int Anweisungen = 0;
};

// One workstation of this build with the connection file naming the database.
struct Arbeitsplatz {
    UnattendedProgram Program;
    QString Log = LogEin(Program);

    void Verbinden(const QString &Zeilen)
    {
        QFile datei(Program.path(QStringLiteral("orgadesk.IBConf")));
        ASSERT_TRUE(datei.open(QIODevice::WriteOnly));
        datei.write(Zeilen.toUtf8());
    }

    // Starts as a user does: told to wait, waits a moment and starts again.
    int Starten()
    {
        for (int versuch = 0; versuch < 200; ++versuch) {
            Program.errors.clear();
            LogEin(Program);
            const int code = Program.run({QStringLiteral("/HALT")});
            EXPECT_FALSE(Program.errors.contains(QStringLiteral("Bitte beenden Sie das Programm an den anderen")))
                << Program.errors.toStdString();
            if (code == 0 || !Program.errors.contains(QStringLiteral("Bitte warten Sie")))
                return code;
            QThread::msleep(50);
        }
        return -1;
    }
};

// A sequence on one older database, embedded or on the test's server.
class Folge {
public:
    explicit Folge(FirebirdServer *Server, const QString &Name) : m_server(Server)
    {
        m_ordner = m_server ? m_server->databasePath(Name) : m_erster.Program.path(Name);
        EXPECT_TRUE(QDir().mkpath(m_ordner));
        Ablegen(m_ordner + QStringLiteral("/orgadesk.fdb"));
        EXPECT_TRUE(QFile::copy(DefinitionDatabase::templatePath(), m_datenbank));
        QFile::setPermissions(m_datenbank, QFile::ReadOwner | QFile::WriteOwner);
        AlteDatenbank(Params(), AelterMitAdressen);
    }

    FbConnectionParams Params() const
    {
        return m_server ? m_server->params(m_datenbank) : TestDatabase::embeddedParams(m_datenbank);
    }
    Arbeitsplatz &Erster() { return m_erster; }
    Arbeitsplatz &Zweiter() { return m_zweiter; }
    const QString &Datenbank() const { return m_datenbank; }
    const QStringList &Fremde() const { return m_fremde; }

    // Both workstations name the database at Pfad.
    void Ablegen(const QString &Pfad)
    {
        m_datenbank = Pfad;
        const QString zeilen =
            m_server ? QStringLiteral("SERVER=127.0.0.1/%1\r\nDATABASE=%2\r\nUSER_NAME=SYSDBA\r\nPASSWORD=%3\r\nFirebird=JA\r\n")
                           .arg(QString::number(m_server->port()), Pfad, m_server->password())
                     : QStringLiteral("USER_NAME=SYSDBA\r\nDATABASE=%1\r\n#SERVER=localhost\r\nFIREBIRD=JA\r\n").arg(Pfad);
        m_erster.Verbinden(zeilen);
        m_zweiter.Verbinden(zeilen);
    }

    // The folder with the database, its marker and copies goes elsewhere (another disk, another
    // drive letter): the workstations name the new place.
    void Verschieben(int Nr)
    {
        const QString ziel = m_erster.Program.path(QStringLiteral("ablage%1").arg(Nr));
        ASSERT_TRUE(QDir().mkpath(ziel));
        const QString stamm = QFileInfo(m_datenbank).completeBaseName();
        for (const QFileInfo &datei : QFileInfo(m_datenbank).dir().entryInfoList({stamm + u'*'}, QDir::Files))
            ASSERT_TRUE(QFile::rename(datei.filePath(), ziel + u'/' + datei.fileName())) << datei.filePath().toStdString();
        Ablegen(ziel + u'/' + QFileInfo(m_datenbank).fileName());
    }

    // Another program attaches and enters a facility: refused in German while an upgrade holds
    // the database (Laufend: while a start runs, the engine may refuse the file of an embedded
    // one itself), kept ever after where it could.
    void FremdSchreiben(bool Gehalten, bool Laufend)
    {
        const int id = 1000 + static_cast<int>(++m_nr);
        try {
            FbConnection verbindung(Params());
            verbindung.attach();
            verbindung.executeImmediate(QStringLiteral("INSERT INTO QJ_KITA (ID, KURZ) VALUES (%1, 'Fremd %1')").arg(id));
            m_fremde << QStringLiteral("Einrichtung %1 Fremd %1 ").arg(id);
            EXPECT_FALSE(Gehalten) << "geschrieben, während eine Anpassung die Datenbank hält";
        } catch (const FbError &e) {
            const QString text = QString::fromUtf8(e.what());
            EXPECT_TRUE(Gehalten) << text.toStdString();
            if (!(Laufend && !m_server && e.isDatabaseInUse())) {
                EXPECT_TRUE(text.contains(QStringLiteral("Anpassung der Datenbank")) || text.contains(QStringLiteral("angepasst")))
                    << text.toStdString();
            }
        }
    }

private:
    FirebirdServer *m_server;
    Arbeitsplatz m_erster;
    Arbeitsplatz m_zweiter;
    QString m_ordner;
    QString m_datenbank;
    QStringList m_fremde;
    unsigned m_nr = 0;
};

// A whole upgrade of the older database, made once per place.
const Ganz &GanzesUpgrade(FirebirdServer *Server)
{
    static std::map<bool, Ganz> ganz;
    auto [eintrag, neu] = ganz.try_emplace(Server != nullptr);
    if (!neu)
        return eintrag->second;
    Folge folge(Server, QStringLiteral("ganz"));
    EXPECT_EQ(folge.Erster().Starten(), 0) << folge.Erster().Program.errors.toStdString();
    eintrag->second.Stand = UpgradeStand(folge.Params());
    QFile datei(folge.Erster().Log);
    if (datei.open(QIODevice::ReadOnly))
        eintrag->second.Anweisungen = static_cast<int>(datei.readAll().count("Anweisung "));
    return eintrag->second;
}

// A start of the held database of Folge during whose put back the server ends: while the backup
// is read back beside the database, or while it replaces the database (Ersetzen). The server is
// started again; true when the put back was broken off, false when it was through before and the
// start went on (then it upgraded the database).
bool ServerBeendetBeimZurueckholen(FirebirdServer &Server, Folge &folge, bool Ersetzen)
{
    SCOPED_TRACE(Ersetzen ? "Server beendet, während die Kopie die Datenbank ersetzt"
                          : "Server beendet, während die Kopie neben der Datenbank gelesen wird");
    const QString beiseite = QFileInfo(folge.Datenbank()).dir().filePath(QStringLiteral("orgadesk_Rueckholung.fdb"));
    const qint64 vorher = QFileInfo(folge.Datenbank()).size();
    Arbeitsplatz &erster = folge.Erster();
    erster.Program.errors.clear();
    bool beendet = false;
    erster.Program.runKilledWhen({QStringLiteral("/HALT")}, [&] {
        if (!beendet && (Ersetzen ? QFileInfo(folge.Datenbank()).size() < vorher : QFileInfo(beiseite).size() > 0)) {
            Server.kill();
            beendet = true;
        }
        return false;
    });
    if (beendet)
        Server.start();
    EXPECT_TRUE(Server.isRunning());
    return beendet;
}

// Random sequences (the seed printed; ORGA_TEST_SEED repeats one) of starts of an older database
// killed at a statement of the structure script or refused by the engine from the script to the
// build row, a second workstation starting meanwhile, another program attaching and writing at
// any point, the folder moved with the database between starts (embedded) or the server ended
// while a start puts its backup back (server). The database ends equal to a
// whole upgrade plus every row another program could write; no program writes while an upgrade
// holds it; a refused start leaves it as before, naming the copy, and tells nothing of changes it
// undid; a running upgrade is waited for, never broken off.
class UpdateFolge : public testing::TestWithParam<std::tuple<bool, int>> {};

TEST_P(UpdateFolge, EndsAsAWholeUpgradeWithEveryRowOthersCouldWrite)
{
    FirebirdServer *server = nullptr;
    if (std::get<0>(GetParam())) {
        server = FirebirdServer::instance();
        if (!server)
            SKIP_WITHOUT_COMPONENT() << FirebirdServer::unavailableReason().toStdString();
    }
    const Ganz &ganz = GanzesUpgrade(server);
    ASSERT_GT(ganz.Anweisungen, 100);
    const unsigned seed = TestSeed();
    SCOPED_TRACE(testing::Message() << "ORGA_TEST_SEED=" << seed);
    std::mt19937 zufall(seed);
    const auto wurf = [&](int Bis) { return std::uniform_int_distribution<int>(0, Bis - 1)(zufall); };

    Folge folge(server, QStringLiteral("folge%1").arg(std::get<1>(GetParam())));
    Arbeitsplatz &erster = folge.Erster();
    enum { Alt, Gehalten, Neu } stand = Alt;
    const QStringList ablehnungen = Ablehnungen();
    for (int schritt = 0; schritt < 4; ++schritt) {
        switch (wurf(4)) {
        case 0: {  // a start killed at a statement of its script, maybe with another start meanwhile
            if (stand == Neu)
                break;
            const int bei = 1 + wurf(ganz.Anweisungen);
            const bool zweiter = wurf(2) == 0;
            const bool fremd = wurf(2) == 0;
            SCOPED_TRACE(testing::Message() << "getötet nach Anweisung " << bei << (zweiter ? ", zweiter Start" : ""));
            erster.Program.errors.clear();
            LogEin(erster.Program);
            const bool getoetet = erster.Program.runKilledWhen({QStringLiteral("/HALT")}, [&] {
                if (!Enthaelt(erster.Log, "Anweisung " + QByteArray::number(bei) + ':'))
                    return false;
                if (fremd)
                    folge.FremdSchreiben(true, true);
                if (zweiter) {
                    Arbeitsplatz &z = folge.Zweiter();
                    z.Program.errors.clear();
                    const int code = z.Program.run({QStringLiteral("/HALT")});
                    EXPECT_FALSE(z.Program.errors.contains(QStringLiteral("Bitte beenden Sie das Programm an den anderen")))
                        << z.Program.errors.toStdString();
                    if (code != 0) {
                        EXPECT_TRUE(z.Program.errors.contains(QStringLiteral("Bitte warten Sie"))) << z.Program.errors.toStdString();
                    }
                }
                return true;
            });
            stand = getoetet ? Gehalten : Neu;
            break;
        }
        case 1: {  // a start refused by the engine, then the refusal lifted
            if (stand != Alt)
                break;
            const QString ablehnung = ablehnungen.at(wurf(static_cast<int>(ablehnungen.size())));
            SCOPED_TRACE(ablehnung.toStdString());
            {
                FbConnection verbindung(folge.Params());
                verbindung.attach();
                verbindung.executeImmediate(ablehnung);
            }
            const QStringList vorher = Stand(folge.Params());
            const QString protokoll = erster.Program.home(QStringLiteral("Quendel_Korrektur_Struktur.txt"));
            EXPECT_NE(erster.Starten(), 0);
            const QString gesagt = erster.Program.errors;
            EXPECT_TRUE(gesagt.contains(QStringLiteral("Die Datenbank wurde nicht verändert"))) << gesagt.toStdString();
            EXPECT_TRUE(gesagt.contains(QStringLiteral("_vor_Update_auf_"))) << gesagt.toStdString();
            for (const char *ungesagt : {"Folgende Generatoren wurden repariert", "Ihre Daten sind erhalten"})
                EXPECT_FALSE(gesagt.contains(QString::fromUtf8(ungesagt))) << gesagt.toStdString();
            QDirIterator protokolle(erster.Program.home(), {QStringLiteral("Quendel_Korrektur_Struktur*")}, QDir::Files,
                                    QDirIterator::Subdirectories);
            EXPECT_FALSE(protokolle.hasNext()) << protokolle.next().toStdString();
            EXPECT_EQ(Abweichung(Stand(folge.Params()), vorher), QStringList());
            FbConnection verbindung(folge.Params());
            verbindung.attach();
            verbindung.executeImmediate(QStringLiteral("DROP TRIGGER T_ABGELEHNT"));
            break;
        }
        case 2:  // another program, between starts
            folge.FremdSchreiben(stand == Gehalten, false);
            break;
        case 3:
            if (!server)  // the folder moved
                folge.Verschieben(schritt);
            else if (stand == Gehalten)
                stand = ServerBeendetBeimZurueckholen(*server, folge, wurf(2) == 0) ? Gehalten : Neu;
            break;
        }
    }
    if (stand != Neu) {
        EXPECT_EQ(erster.Starten(), 0) << erster.Program.errors.toStdString();
    }
    QStringList soll = ganz.Stand + folge.Fremde();
    EXPECT_EQ(Abweichung(UpgradeStand(folge.Params()), soll), QStringList());
    EXPECT_FALSE(QFile::exists(folge.Datenbank() + QStringLiteral(".update")));
}

INSTANTIATE_TEST_SUITE_P(Eingebettet, UpdateFolge, testing::Combine(testing::Values(false), testing::Range(0, 12)));
INSTANTIATE_TEST_SUITE_P(Server, UpdateFolge, testing::Combine(testing::Values(true), testing::Range(0, 8)));

// A server upgrade whose marker the engine does not let go after the build is written: the start
// says so, and no later start puts the copy from before it over the finished upgrade and what
// was entered since.
TEST(UpdateAbbruch, AMarkerLeftBehindNeverPutsTheCopyOverAFinishedUpgrade)
{
    FirebirdServer *server = FirebirdServer::instance();
    if (!server)
        SKIP_WITHOUT_COMPONENT() << FirebirdServer::unavailableReason().toStdString();
    Folge folge(server, QStringLiteral("marke"));
    const QStringList festhalten = {
        // the parameter generator past every row, so that the upgrade gets as far as its end
        "ALTER SEQUENCE QJ_PAR RESTART WITH 100",
        "CREATE TRIGGER T_FEST_1 BEFORE DROP TRIGGER AS BEGIN IF (RDB$GET_CONTEXT('DDL_TRIGGER', 'OBJECT_NAME') "
        "= 'JQN$UPDATE_SPERRE') THEN EXCEPTION E_ABGELEHNT; END",
        "CREATE TRIGGER T_FEST_2 FOR QJ_PAR BEFORE DELETE AS BEGIN IF (OLD.NAME='UPDATE_KOPIE') THEN EXCEPTION "
        "E_ABGELEHNT; END"};
    FbConnectionParams verwalter = folge.Params();  // past a trigger on connect, as gfix and isql can
    verwalter.noDbTriggers = true;
    {
        FbConnection verbindung(verwalter);
        verbindung.attach();
        for (const QString &sql : festhalten)
            verbindung.executeImmediate(sql);
    }
    Arbeitsplatz &erster = folge.Erster();
    erster.Starten();
    {
        FbConnection verbindung(verwalter);
        verbindung.attach();
        for (const char *sql : {"DROP TRIGGER T_FEST_1", "DROP TRIGGER T_FEST_2",
                                "INSERT INTO QJ_KITA (ID, KURZ) VALUES (2000, 'Danach')"})
            verbindung.executeImmediate(QString::fromUtf8(sql));
    }
    EXPECT_EQ(erster.Starten(), 0) << erster.Program.errors.toStdString();
    EXPECT_FALSE(erster.Program.errors.contains(QStringLiteral("zurückgeholt"))) << erster.Program.errors.toStdString();
    EXPECT_TRUE(Stand(folge.Params()).contains(QStringLiteral("Einrichtung 2000 Danach ")));
}

}  // namespace
