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
#include "dm_Datenbank.h"
#include "support/UnattendedProgram.h"

#include <QDir>
#include <QFile>

#include <functional>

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

bool Enthaelt(const QString &Datei, const QByteArray &Text)
{
    QFile datei(Datei);
    return datei.open(QIODevice::ReadOnly) && datei.readAll().contains(Text);
}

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
        const QString zeichensatz =
            Texte(Params, QStringLiteral("SELECT TRIM(C.RDB$CHARACTER_SET_NAME) FROM RDB$FIELDS F JOIN RDB$CHARACTER_SETS C ON "
                                         "C.RDB$CHARACTER_SET_ID=F.RDB$CHARACTER_SET_ID WHERE F.RDB$FIELD_NAME='QJ_FORMEL'"))
                .value(0);
        {
            // An older build whose stored script differs from the program's.
            FbConnection verbindung(Params);
            verbindung.attach();
            for (const QString &sql :
                 QStringList{"INSERT INTO QJ_PAR (ID, NAME, WERT) VALUES (GEN_ID(QJ_PAR, 1), 'PROJEKTBUILD', '2536')",
                             "UPDATE JQN$UPDATE SET SQL='alt'", "CREATE EXCEPTION E_ABGELEHNT 'abgelehnt'",
                             "INSERT INTO QJ_KITA (ID, KURZ, WP_KITA_ID_EXTERN) VALUES (1, 'Kita 1', 'W-7')"}
                     + a.Vorher)
                verbindung.executeImmediate(QString(sql).replace(QStringLiteral("%1"), zeichensatz));
        }
        const QStringList vorher = Stand(Params);

        program.errors.clear();
        if (a.Getoetet) {
            // The program's own log says when the engine has refused the step and the dropped
            // procedures and triggers are being made again.
            QDir().mkpath(program.home(QStringLiteral("local/Quarzlicht")));
            QFile(program.home(QStringLiteral("local/Quarzlicht/jqn_log_datei_on.txt"))).open(QIODevice::WriteOnly);
            const QString log = program.home(QStringLiteral("local/Quarzlicht/LogFiles/datenbank.open.log"));
            QFile::remove(log);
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

}  // namespace
