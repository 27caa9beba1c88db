#pragma once

// Whole sample runs on an installed database: the wipe's table list installed as the program
// installs it, and the messages shown gathered for a failing assertion.

#include "InstalledDatabaseTest.h"
#include "dm_Delete.h"

class DemoLaufTest : public InstalledDatabaseTest {
protected:
    void SetUp() override
    {
        InstalledDatabaseTest::SetUp();
        TdmDelete::DeleteAllTables = [](FbQuery &Query) { Datenbank().DeleteAllTables(Query); };
    }
    void TearDown() override
    {
        TdmDelete::DeleteAllTables = nullptr;
        InstalledDatabaseTest::TearDown();
    }
    std::string Meldungen() const
    {
        QStringList texte;
        for (const auto &meldung : ui->messages)
            texte << meldung.text;
        return texte.join(QStringLiteral(" | ")).toStdString();
    }
};
