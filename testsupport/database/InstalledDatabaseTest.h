#pragma once

#include "Clocks.h"
#include "DefinitionDatabase.h"
#include "FbQuery.h"
#include "ScopedHeadless.h"
#include "SingleInstances.h"
#include "TestDatabase.h"
#include "dm_Datenbank.h"
#include "dm_Fast.h"
#include "dm_Init.h"
#include "vz7_date.h"
#include "vz7_fib.h"
#include "vz7_str_params.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// A test on a copy of a real initialised database (the program's whole database after the
// install for North Rhine-Westphalia and a first load of the settings cache, which stores the
// settings' defaults), opened as the program's connection on the working date 15.03.2024. Rows
// written with Execute are committed, so that the settings cache, which reads on a transaction
// of its own, sees them; a test states the settings it needs before it first asks for the cache.
// Header only: it stands on the data modules, which the test support's library does not link.
class InstalledDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Clocks::setWorkingDate(TDateTime::encodeDate(2024, 3, 15));
        SystemdatumFestlegen();
        path = folder.filePath("orgadesk.fdb");
        ASSERT_TRUE(QFile::copy(InitialisedDatabase(), path));
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        Open(path);
    }
    void TearDown() override
    {
        SingleInstances::releaseAll();
        SetProgramArguments({});
        Clocks::setWorkingDate(TDateTime());
        SystemdatumFestlegen();
    }

    FbTransaction &tr() { return Datenbank().trMandant; }
    // Statements in the program's start-up transaction, committed.
    void Execute(const QStringList &Statements)
    {
        FbQuery query(tr());
        for (const QString &sql : Statements) {
            query.setSql(sql);
            query.execute();
        }
        CommitIfActive(tr());
    }
    // The first column of the first row; an invalid value for NULL or no row.
    QVariant Value(const QString &SQL)
    {
        FbQuery query(tr());
        query.setSql(SQL);
        query.execute();
        const QVariant value = query.eof() ? QVariant() : query.field(0).asVariant();
        query.close();
        CommitIfActive(tr());
        return value;
    }
    void SetParameter(const QString &Name, const QString &Wert)
    {
        Execute({"DELETE FROM QJ_PAR WHERE NAME='" + Name + "'",
                 "INSERT INTO QJ_PAR (ID, NAME, WERT) VALUES (GEN_ID(QJ_PAR, 1), '" + Name + "', '" + Wert + "')"});
    }

    ScopedHeadless ui;
    QString path;  // the database file, for a second connection

private:
    static void Open(const QString &Path)
    {
        FbConnection &connection = Datenbank().dbMandant.Connection();
        connection.setParams(TestDatabase::embeddedParams(Path));
        connection.attach();
    }
    // Built once per test program.
    static QString InitialisedDatabase()
    {
        static QTemporaryDir dir;
        static const QString file = [] {
            const QString name = dir.filePath("initialised.fdb");
            QFile::copy(DefinitionDatabase::templatePath(), name);
            QFile::setPermissions(name, QFile::ReadOwner | QFile::WriteOwner);
            const QString previous = QDir::currentPath();
            QDir::setCurrent(dir.path());  // the data folders of the install
            Open(name);
            dmInit().InstallForBundesland(Datenbank().trMandant, TLand::NW.Nr());
            CommitIfActive(Datenbank().trMandant);
            dmFast();
            SingleInstances::releaseAll();
            QDir::setCurrent(previous);
            return name;
        }();
        return file;
    }

    QTemporaryDir folder;
};
