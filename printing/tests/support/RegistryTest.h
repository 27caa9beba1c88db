#pragma once

// The print-template registry on a copy of the program's whole database, attached as the
// program's connection, with a template tree in a temporary folder that a test writes with
// Put ("AdressBlatt/Adr.vor", bytes). The tree's marker "rd_manu.dat" is there from the start.

#include "DefinitionDatabase.h"
#include "FbConnection.h"
#include "ScopedHeadless.h"
#include "SingleInstances.h"
#include "TestDatabase.h"
#include "dm_Datenbank.h"
#include "vz7_fib.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

class RegistryTest : public DefinitionTest {
protected:
    void SetUp() override
    {
        DefinitionTest::SetUp();
        FbConnection &connection = Datenbank().dbMandant.Connection();
        connection.setParams(TestDatabase::embeddedParams(db.path));
        connection.attach();
        Put(QStringLiteral("rd_manu.dat"), "");
    }
    void TearDown() override
    {
        SingleInstances::releaseAll();
        DefinitionTest::TearDown();
    }

    QString Tree() const { return tree.path() + u'/'; }
    void Put(const QString &Name, const QByteArray &Bytes)
    {
        const QString path = Tree() + Name;
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(Bytes);
    }
    // A value of the committed data.
    QVariant Value(const QString &Sql)
    {
        db.commit();
        return db.value(Sql);
    }
    QString Text(const QString &Sql) { return Value(Sql).toString(); }

    QTemporaryDir tree;
    ScopedHeadless ui;
};
