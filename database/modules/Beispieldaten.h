#pragma once

#include "Hook.h"

#include <QString>

// The sample data, which the program makes above the database layer: the open sequence's
// "/InstallDemo" and "/InstallTest=" and the "Demodaten" chooser of the cash-book start page
// reach it through these hooks. The program installs them at its start
// (InstallBeispieldaten).
struct Beispieldaten {
    // The single-facility or central-office sample of the federal state number Bundesland
    // (1..16); afterwards the database is marked for sample data, whatever the result.
    static inline Hook<bool(int Bundesland, bool Zentrale)> InstallDemodaten{
        "Beispieldaten::InstallDemodaten", "dm_Datenbank", "Beispieldaten können hier nicht angelegt werden."};
    // The named test case; a name that is none does nothing and gives true.
    static inline Hook<bool(const QString &Name)> InstallTestdaten{
        "Beispieldaten::InstallTestdaten", "dm_Datenbank", "Beispieldaten können hier nicht angelegt werden."};
    // The chooser "Demodaten": true when a set was installed.
    static inline Hook<bool()> Auswaehlen{"Beispieldaten::Auswaehlen", "am_kubAnfang",
                                          "Beispieldaten können hier nicht angelegt werden."};
};
