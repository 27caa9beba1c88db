#pragma once

// Whole sample runs on an installed database prepared as the program prepares it at its start:
// the wipe's table list, the annual debit's supplementary contracts and the run protocols'
// routines (the demonstration dunning runs among them) installed, the settings
// cache loaded; the messages and protocol lists shown gathered for a failing assertion.

#include "InstallLaufDruck.h"
#include "InstalledDatabaseTest.h"
#include "dm_Delete.h"
#include "dm_Fast.h"
#include "dm_OT.h"
#include "dm_PreiseOT.h"

class DemoLaufTest : public InstalledDatabaseTest {
protected:
    void SetUp() override
    {
        InstalledDatabaseTest::SetUp();
        TdmDelete::DeleteAllTables = [](FbQuery &Query) { Datenbank().DeleteAllTables(Query); };
        TdmPreiseOT::InstallJahressollRoutinen();
        InstallLaufDruck();
        TdmOT::ZeigeListe = [this](const QStringList &Liste, const QString &Caption) {
            listen << Caption + QStringLiteral(": ") + Liste.join(QStringLiteral(" / "));
        };
        dmFast();
    }
    void TearDown() override
    {
        TdmOT::ZeigeListe = nullptr;
        TdmOT::ZusatzpositionenKind = {};
        TdmOT::ZahlerAufteilungKind = {};
        TdmDelete::DeleteAllTables = nullptr;
        InstalledDatabaseTest::TearDown();
    }
    std::string Meldungen() const
    {
        QStringList texte;
        for (const auto &meldung : ui->messages)
            texte << meldung.text;
        texte << listen;
        return texte.join(QStringLiteral(" | ")).toStdString();
    }
    QStringList listen;  // the protocol lists shown
};
