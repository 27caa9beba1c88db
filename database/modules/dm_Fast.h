#pragma once

// The settings cache. Least behaviour until the cache of the global settings, flags and pick
// lists is built in its own work: it holds only the federal state of the settings.
class TdmFast {
public:
    // Loads the settings (Reload).
    TdmFast();
    // Reads the settings anew from the database module's connection.
    void Reload();
    // The federal state 1..16 of the parameter BUNDESLAND (two-letter code; 10, Nordrhein-
    // Westfalen, when missing or unknown).
    int Bundesland() const { return FBundesland; }

private:
    int FBundesland = 10;
};

// The module, created on first use.
TdmFast &dmFast();
