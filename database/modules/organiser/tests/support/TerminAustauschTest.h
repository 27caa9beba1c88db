#pragma once

// Organiser tests that move the program's connection between several databases exchanging
// their calendar files.

#include "support/OrganiserTest.h"
#include "FbConnection.h"
#include "dm_Termin.h"

#include <QDir>

class TerminAustauschTest : public OrganiserTest {
protected:
    // Imports every calendar file in Folder; the appointments created and those not taken over
    // as changed or deleted since (and, when given, those changed).
    static std::pair<int, int> ImportAll(const QString &Folder, int *Geaendert = nullptr, QStringList *Protokoll = nullptr)
    {
        std::pair<int, int> anzahl;
        for (const QString &datei : QDir(Folder).entryList({QStringLiteral("*.ics")})) {
            EXPECT_GT(dmTermin().ImportICS(QDir(Folder).filePath(datei), false, 0), 0) << datei.toStdString();
            anzahl.first += dmTermin().Angelegt();
            anzahl.second += dmTermin().Ueberholt();
            if (Geaendert)
                *Geaendert += dmTermin().Geaendert();
            if (Protokoll)
                *Protokoll += dmTermin().ProtokollTexte();
        }
        return anzahl;
    }
    // The program's connection leaves its database file.
    void Trennen()
    {
        if (tr().isActive())
            tr().commit();
        dmTerminFree();
        if (Datenbank().dbMandant.Connection().isConnected())
            Datenbank().dbMandant.Connection().detach();
    }
    // The program's connection moves to the database file Path.
    void Umziehen(const QString &Path)
    {
        Trennen();
        FbConnection &connection = Datenbank().dbMandant.Connection();
        connection.setParams(TestDatabase::embeddedParams(Path));
        connection.attach();
    }
    // Another installation in Datenbank, with an id of its own and the users of the first; the
    // connection is left in it.
    void Installation(DefinitionCopy &Datenbank_)
    {
        Datenbank_ = DefinitionDatabase::freshCopy();
        Datenbank_.connection->detach();
        Umziehen(Datenbank_.path);
        Execute(QStringLiteral("DELETE FROM QJ_PAR WHERE NAME='DATENBANKKENNUNG'"));
        ASSERT_EQ(NewUser(QStringLiteral("anna")), Benutzer);
        ASSERT_EQ(NewUser(QStringLiteral("bernd")), Anderer);
    }
};
