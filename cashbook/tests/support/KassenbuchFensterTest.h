#pragma once

// A window test of the cash book on a copy of a database prepared once per test program and
// fixture: the program's database with a user of its own ("kasse"), the fixture's rows
// (Fuellen) and the settings' defaults, which the first load of the settings cache stores one
// by one and which would otherwise cost every test seconds. Each test works on a fresh copy of
// it with the user logged in; ids the fixture draws keep their values in every copy.

#include "../../../windows/tests/forms/support/FormsTest.h"
#include "dm_Fast.h"
#include "dm_OT.h"
#include "vz7_fib.h"

#include <QFile>
#include <QHash>
#include <QTemporaryDir>

class KassenbuchFensterTest : public FormsTest {
protected:
    void SetUp() override
    {
        FormsTest::SetUp();
        if (HasFatalFailure())
            return;
        const QString vorlage = Ablage().filePath(Name() + QStringLiteral(".fdb"));
        if (!Benutzerkennungen().contains(Name())) {
            FbQuery query(tr());
            Benutzer = dmOT().NeueAdresse(query, QStringLiteral("B"), QStringLiteral("kasse"));
            Datenbank().SetBearbeiterID(Benutzer);
            Fuellen();
            CommitIfActive(tr());
            dmFast().LoadAll();
            SingleInstances::releaseAll();  // the program's connection lets go of the file
            ASSERT_TRUE(QFile::copy(db.path, vorlage));
            Benutzerkennungen().insert(Name(), Benutzer);
        } else {
            SingleInstances::releaseAll();
            QFile::remove(db.path);
            ASSERT_TRUE(QFile::copy(vorlage, db.path));
            QFile::setPermissions(db.path, QFile::ReadOwner | QFile::WriteOwner);
        }
        FbConnection &connection = Datenbank().dbMandant.Connection();
        connection.setParams(TestDatabase::embeddedParams(db.path));
        connection.attach();
        Benutzer = Benutzerkennungen().value(Name());
        Datenbank().SetBearbeiterID(Benutzer);
        dmFast();  // the settings cache, loaded as at the program's start
    }
    // The fixture's name: fixtures of one name share the prepared database.
    virtual QString Name() const = 0;
    // The fixture's rows, on tr() with the user logged in; committed afterwards.
    virtual void Fuellen() = 0;

    int Benutzer = 0;  // the user's address

private:
    static QTemporaryDir &Ablage()
    {
        static QTemporaryDir ablage;
        return ablage;
    }
    // The user of each prepared database, by fixture name.
    static QHash<QString, int> &Benutzerkennungen()
    {
        static QHash<QString, int> kennungen;
        return kennungen;
    }
};
