#pragma once

#include "Clocks.h"
#include "DefinitionDatabase.h"
#include "FbDataSet.h"
#include "FbQuery.h"
#include "ScopedHeadless.h"
#include "SingleInstances.h"
#include "TestDatabase.h"
#include "dm_Datenbank.h"
#include "dm_Fast.h"
#include "dm_Init.h"
#include "dm_KUB.h"
#include "dm_OT.h"
#include "dm_PAR.h"
#include "vz7_date.h"
#include "vz7_fib.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// A cash-book test on a copy of a real initialised database (the program's whole
// database after the install for North Rhine-Westphalia), opened as the program's connection on
// the working date 15.03.2024 with a user of its own logged in. A test states the settings it needs with SetParameter before it
// first asks for the settings cache; rows written with Execute are committed.
class KubTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Clocks::setWorkingDate(TDateTime::encodeDate(2024, 3, 15));
        SystemdatumFestlegen();
        path = folder.filePath("orgadesk.fdb");
        ASSERT_TRUE(QFile::copy(InitialisedDatabase(), path));
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        Open(path);
        FbQuery query(tr());
        Benutzer = dmOT().NeueAdresse(query, QStringLiteral("B"), QStringLiteral("kasse"));
        CommitIfActive(tr());
        Datenbank().SetBearbeiterID(Benutzer);
    }
    void TearDown() override
    {
        SingleInstances::releaseAll();
        Clocks::setWorkingDate(TDateTime());
        SystemdatumFestlegen();
    }

    FbTransaction &tr() { return Datenbank().trMandant; }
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
    int Benutzer = 0;  // the logged-in user's address
    QString path;  // the database file, for a second connection

private:
    static void Open(const QString &Path)
    {
        FbConnection &connection = Datenbank().dbMandant.Connection();
        connection.setParams(TestDatabase::embeddedParams(Path));
        connection.attach();
    }
    // Built once per test program: the program's database after the install of a new database
    // and a first load of the settings cache (which stores the settings' defaults).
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
