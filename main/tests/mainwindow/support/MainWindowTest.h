#pragma once

#include "BundeslandAbfrage.h"
#include "DefinitionDatabase.h"
#include "ScopedHeadless.h"

#include <QString>
#include <QStringList>

// For the whole run of a test program, HOME, XDG_DATA_HOME and XDG_CONFIG_HOME point into a
// temporary folder (the program's ini file is found once per process), and the test
// application exists.

// A test on a copy of the program's whole database, started as the program starts: the hooks
// installed (InstallProgrammHooks), a program file and its connection file in a temporary
// folder, the database module's start-up run on the copy (OpenMandant, answered headless).
// Every single instance is released after the test.
class MainWindowTest : public DefinitionTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs the start-up with these switches (parameter 0 is the program file); true when it
    // succeeded. The copy's own connection is closed first.
    bool Start(const QStringList &Switches = {});
    // The program folder (with "/") and its connection file.
    QString ProgramFolder() const;
    QString ConnectionFile() const;

    ScopedHeadless ui;

private:
    // The federal-state question of the new database answers North Rhine-Westphalia.
    struct NordrheinWestfalen : BundeslandAbfrage {
        TLand Frage() override { return TLand::NW; }
    };
    std::unique_ptr<BundeslandAbfrage> FBundesland = BundeslandAbfrage::exchange(std::make_unique<NordrheinWestfalen>());
};
