#pragma once

// The fixture of the start-up tests: a program installed in a temporary folder with its
// database, and the structure of a database as the catalogue keeps it.

#include "BundeslandAbfrage.h"
#include "DefinitionDatabase.h"
#include "FbConnection.h"
#include "FbQuery.h"
#include "FbTransaction.h"
#include "ScopedEnvironment.h"
#include "ScopedHeadless.h"
#include "ScopedProgramExit.h"
#include "SingleInstances.h"
#include "TestDatabase.h"
#include "TextFile.h"
#include "UserInteraction.h"
#include "dm_Datenbank.h"
#include "vz7_str_params.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>

#include <cstddef>
#include <memory>
#include <optional>

#include <gtest/gtest.h>

// While it lives, the federal-state question of a new database answers North Rhine-Westphalia.
struct NordrheinWestfalenAnswered {
    struct Answer : BundeslandAbfrage {
        TLand Frage() override
        {
            ++Asked;
            return TLand::NW;
        }
    };
    static inline int Asked = 0;
    NordrheinWestfalenAnswered() { BundeslandAbfrage::exchange(std::make_unique<Answer>()); }
    ~NordrheinWestfalenAnswered() { BundeslandAbfrage::exchange(nullptr); }
};

// A program installed in a temporary folder: program file, connection file and database
// beside it, the user's home (and with it the data folder) in the same temporary folder.
class StartupTest : public ::testing::Test {
protected:
    StartupTest()
        : home("HOME", QFile::encodeName(root.filePath("home"))),
          config("XDG_CONFIG_HOME", QFile::encodeName(root.filePath("home/.config")))
    {
        QDir(root.path()).mkpath("prog");
        programFile = root.filePath("prog/Orgadesk");
        QFile(programFile).open(QIODevice::WriteOnly);
        // A client library beside the program: the default connection file names no server.
        QFile(root.filePath("prog/libfbclient.so.2")).open(QIODevice::WriteOnly);
        Start({});
    }
    ~StartupTest() override
    {
        SingleInstances::releaseAll();
        SetProgramArguments({});
    }

    // A new program run with these switches.
    TDatenbank &Start(QStringList switches)
    {
        SingleInstances::releaseAll();
        switches.prepend(programFile);
        SetProgramArguments(switches);
        TDatenbank &db = Datenbank();
        db.ProgrammDatei = programFile;
        return db;
    }

    // The program's database copied from the built definition, marked with Build (without
    // one: no PROJEKTBUILD), and its connection file (with further lines). A database
    // installed before is replaced.
    void InstallDatabase(std::optional<int> Build, const QStringList &ExtraLines = {}, const QString &Folder = {})
    {
        Start({});
        database = (Folder.isEmpty() ? root.filePath("prog") : Folder) + "/Orgadesk.fdb";
        QFile::remove(database);
        ASSERT_TRUE(QFile::copy(DefinitionDatabase::templatePath(), database));
        QFile::setPermissions(database, QFile::ReadOwner | QFile::WriteOwner);
        if (Build) {
            FbConnection connection(TestDatabase::embeddedParams(database));
            connection.attach();
            connection.executeImmediate(
                QStringLiteral("INSERT INTO QJ_PAR (ID, NAME, WERT) VALUES (GEN_ID(QJ_PAR, 1), 'PROJEKTBUILD', '%1')").arg(*Build));
        }
        WriteConnectionFile(QStringList{"DATABASE=" + database, "USER_NAME=SYSDBA"} + ExtraLines);
    }

    // Statements run on the installed database before the program starts.
    void Prepare(const QStringList &Statements)
    {
        FbConnection connection(TestDatabase::embeddedParams(database));
        connection.attach();
        for (const QString &sql : Statements)
            connection.executeImmediate(sql);
    }

    // A value of the installed database, read through a connection of its own (the program
    // need not be connected).
    QString Read(const QString &sql, const QString &Database = {})
    {
        FbConnection connection(TestDatabase::embeddedParams(Database.isEmpty() ? database : Database));
        connection.attach();
        FbTransaction transaction(connection);
        FbQuery query(transaction);
        query.setSql(sql);
        query.execute();
        return query.eof() ? QString() : query.field(0).asText();
    }

    void WriteConnectionFile(const QStringList &Lines)
    {
        QFile file(root.filePath("prog/Orgadesk.ibconf"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(Lines.join("\r\n").toUtf8() + "\r\n");
    }

    QString Text(const QString &sql)
    {
        FbQuery query(Datenbank().trMandant);
        query.setSql(sql);
        query.execute();
        return query.eof() ? QString() : query.field(0).asText();
    }

    // Every text the program showed, one per line.
    QString Shown() const
    {
        QStringList texte;
        for (const UserInteraction::Message &m : ui->messages)
            texte << m.text;
        return texte.join(u'\n');
    }

    // Every text the program showed and every protocol file its boxes name, one per line: what
    // the user is told.
    QString Gemeldet() const
    {
        static const QRegularExpression datei(QStringLiteral("Das vollständige Protokoll steht in der Datei:\r(.*)$"));
        QString texte = Shown();
        for (const UserInteraction::Message &m : ui->messages) {
            TextFile::Content protokoll;
            if (const QString pfad = datei.match(m.text).captured(1); !pfad.isEmpty() && TextFile::read(pfad, protokoll))
                texte += u'\n' + protokoll.lines.join(u'\n');
        }
        return texte;
    }

    QString Documents(const QString &Name) const { return root.filePath("home/Documents/" + Name); }

    NordrheinWestfalenAnswered bundesland;
    QTemporaryDir root;
    QString database;  // the installed one
    ScopedEnvironment home;
    ScopedEnvironment config;
    ScopedHeadless ui;
    ScopedProgramExit exit;
    QString programFile;
};

// The lines the catalogue queries of a database give (each one text column), sorted.
template <std::size_t N>
QStringList CatalogueLines(const QString &Database, const char *const (&Queries)[N])
{
    FbConnection connection(TestDatabase::embeddedParams(Database));
    connection.attach();
    FbTransaction transaction(connection);
    QStringList lines;
    for (const char *sql : Queries) {
        FbQuery query(transaction);
        query.setSql(QString::fromUtf8(sql));
        for (query.execute(); !query.eof(); query.next())
            lines << query.field(0).asText();
    }
    lines.sort();
    return lines;
}

// The structure of a database as the catalogue keeps it, one line each: every column with its
// domain (its type where it has none of its own), NOT NULL and default; every domain with its
// check; every primary, unique and foreign key with its columns and rules; every check; every
// index of a name of its own.
inline QStringList Structure(const QString &Database)
{
    const char *const queries[] = {
        "SELECT TRIM(RF.RDB$RELATION_NAME) || '.' || TRIM(RF.RDB$FIELD_NAME) || ' ' || "
        "IIF(RF.RDB$FIELD_SOURCE STARTING WITH 'RDB$', 'Typ ' || F.RDB$FIELD_TYPE || '/' || "
        "COALESCE(F.RDB$CHARACTER_LENGTH, F.RDB$FIELD_LENGTH), TRIM(RF.RDB$FIELD_SOURCE)) || "
        "IIF(COALESCE(RF.RDB$NULL_FLAG, 0)=1, ' NOT NULL', '') || COALESCE(' ' || CAST(RF.RDB$DEFAULT_SOURCE AS VARCHAR(500)), '') "
        "FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME=RF.RDB$FIELD_SOURCE "
        "JOIN RDB$RELATIONS R ON R.RDB$RELATION_NAME=RF.RDB$RELATION_NAME WHERE COALESCE(R.RDB$SYSTEM_FLAG, 0)=0",
        "SELECT 'Domäne ' || TRIM(RDB$FIELD_NAME) || ' ' || RDB$FIELD_TYPE || '/' || COALESCE(RDB$CHARACTER_LENGTH, RDB$FIELD_LENGTH) "
        "|| '/' || COALESCE(RDB$FIELD_SCALE, 0) || IIF(COALESCE(RDB$NULL_FLAG, 0)=1, ' NOT NULL', '') "
        "|| COALESCE(' ' || CAST(RDB$VALIDATION_SOURCE AS VARCHAR(500)), '') || COALESCE(' ' || CAST(RDB$DEFAULT_SOURCE AS VARCHAR(500)), '') "
        "FROM RDB$FIELDS WHERE COALESCE(RDB$SYSTEM_FLAG, 0)=0 AND RDB$FIELD_NAME NOT STARTING WITH 'RDB$'",
        "SELECT TRIM(C.RDB$RELATION_NAME) || ' ' || TRIM(C.RDB$CONSTRAINT_TYPE) || ' ' || TRIM(C.RDB$CONSTRAINT_NAME) || ' (' || "
        "(SELECT LIST(TRIM(S.RDB$FIELD_NAME)) FROM RDB$INDEX_SEGMENTS S WHERE S.RDB$INDEX_NAME=C.RDB$INDEX_NAME) || ')' || "
        "COALESCE((SELECT ' -> ' || TRIM(U.RDB$RELATION_NAME) || ' ' || TRIM(R.RDB$UPDATE_RULE) || ' ' || TRIM(R.RDB$DELETE_RULE) "
        "FROM RDB$REF_CONSTRAINTS R JOIN RDB$RELATION_CONSTRAINTS U ON U.RDB$CONSTRAINT_NAME=R.RDB$CONST_NAME_UQ "
        "WHERE R.RDB$CONSTRAINT_NAME=C.RDB$CONSTRAINT_NAME), '') "
        "FROM RDB$RELATION_CONSTRAINTS C WHERE C.RDB$CONSTRAINT_TYPE IN ('PRIMARY KEY', 'UNIQUE', 'FOREIGN KEY')",
        "SELECT TRIM(C.RDB$RELATION_NAME) || ' CHECK ' || CAST(T.RDB$TRIGGER_SOURCE AS VARCHAR(2000)) "
        "FROM RDB$RELATION_CONSTRAINTS C JOIN RDB$CHECK_CONSTRAINTS K ON K.RDB$CONSTRAINT_NAME=C.RDB$CONSTRAINT_NAME "
        "JOIN RDB$TRIGGERS T ON T.RDB$TRIGGER_NAME=K.RDB$TRIGGER_NAME WHERE C.RDB$CONSTRAINT_TYPE='CHECK' AND T.RDB$TRIGGER_TYPE=1",
        "SELECT TRIM(I.RDB$RELATION_NAME) || ' ' || TRIM(I.RDB$INDEX_NAME) || ' ' || COALESCE(I.RDB$UNIQUE_FLAG, 0) || "
        "COALESCE(I.RDB$INDEX_TYPE, 0) || ' (' || (SELECT LIST(TRIM(S.RDB$FIELD_NAME)) FROM RDB$INDEX_SEGMENTS S "
        "WHERE S.RDB$INDEX_NAME=I.RDB$INDEX_NAME) || ')' FROM RDB$INDICES I "
        "WHERE COALESCE(I.RDB$SYSTEM_FLAG, 0)=0 AND I.RDB$INDEX_NAME NOT STARTING WITH 'RDB$'",
    };
    return CatalogueLines(Database, queries);
}

// The objects of a database beside its tables, one line each: every trigger with its table, kind,
// position, state and source (the database's own among them, those of checks left to Structure),
// every procedure with its source, every exception with its text, every generator, every role
// and who was granted it.
inline QStringList Objects(const QString &Database)
{
    const char *const queries[] = {
        "SELECT 'Trigger ' || TRIM(RDB$TRIGGER_NAME) || ' ' || COALESCE(TRIM(RDB$RELATION_NAME), '-') || ' ' || "
        "RDB$TRIGGER_TYPE || ' ' || RDB$TRIGGER_SEQUENCE || ' ' || COALESCE(RDB$TRIGGER_INACTIVE, 0) || ' ' || "
        "COALESCE(RDB$TRIGGER_SOURCE, '') FROM RDB$TRIGGERS WHERE COALESCE(RDB$SYSTEM_FLAG, 0)=0 "
        "AND RDB$TRIGGER_NAME NOT IN (SELECT RDB$TRIGGER_NAME FROM RDB$CHECK_CONSTRAINTS)",
        "SELECT 'Prozedur ' || TRIM(RDB$PROCEDURE_NAME) || ' ' || COALESCE(RDB$PROCEDURE_SOURCE, '') FROM RDB$PROCEDURES "
        "WHERE COALESCE(RDB$SYSTEM_FLAG, 0)=0",
        "SELECT 'Ausnahme ' || TRIM(RDB$EXCEPTION_NAME) || ' ' || COALESCE(RDB$MESSAGE, '') FROM RDB$EXCEPTIONS "
        "WHERE COALESCE(RDB$SYSTEM_FLAG, 0)=0",
        "SELECT 'Generator ' || TRIM(RDB$GENERATOR_NAME) FROM RDB$GENERATORS WHERE COALESCE(RDB$SYSTEM_FLAG, 0)=0",
        "SELECT 'Rolle ' || TRIM(RDB$ROLE_NAME) FROM RDB$ROLES WHERE COALESCE(RDB$SYSTEM_FLAG, 0)=0",
        "SELECT 'Rolle ' || TRIM(RDB$RELATION_NAME) || ' an ' || TRIM(RDB$USER) FROM RDB$USER_PRIVILEGES "
        "WHERE RDB$PRIVILEGE='M' AND RDB$RELATION_NAME<>'RDB$ADMIN'",
    };
    return CatalogueLines(Database, queries);
}

// The lines of one structure that the other lacks, each marked with its side.
inline QString StructureDifference(const QStringList &Expected, const QStringList &Actual)
{
    QStringList difference;
    for (const QString &line : Expected)
        if (!Actual.contains(line))
            difference << "- " + line;
    for (const QString &line : Actual)
        if (!Expected.contains(line))
            difference << "+ " + line;
    return difference.join(u'\n');
}
