#pragma once

// The program's start as the measuring programs run it: headless, nobody there to answer.

#include "BundeslandAbfrage.h"
#include "SingleInstances.h"
#include "dm_Datenbank.h"
#include "vz7_str_params.h"

#include <QStringList>

#include <memory>

// Opens the database beside Program as the program's start does (a first start makes it), with
// the federal-state question of a new database answered with the default state; every single
// instance released afterwards. True when it opened.
inline bool BenchProgrammStart(const QString &Program)
{
    struct Standard : BundeslandAbfrage {
        TLand Frage() override { return TLand::Standard; }
    };
    BundeslandAbfrage::exchange(std::make_unique<Standard>());
    SetProgramArguments({Program});
    TDatenbank &db = Datenbank();
    db.ProgrammDatei = Program;
    const bool ok = db.OpenMandant(3);
    SingleInstances::releaseAll();
    return ok;
}
