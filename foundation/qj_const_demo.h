#pragma once

// The catalogue of sample-data sets the sample-data installer offers, and one row per
// federal state with the names its samples use.

#include "TLand.h"
#include "vz7_const.h"

#include <QStringView>

#include <array>
#include <cstdint>

// Kinds of sample-data sets (column Art).
enum : std::uint8_t {
    DemoArtEinrichtung = 1,       // single facility
    DemoArtZentrale = 2,          // central office with several facilities
    DemoArtJugendamt = 3,         // prefilled youth welfare office
    DemoArtTestfall = 4,          // test case
    DemoArtTestfallZentrale = 5,  // test case of a central office
    DemoArtZusatzdaten = 8,       // additional data for an existing database
    DemoArtEntwickler = 9,        // test case for the developers
};

// One sample-data set: title, kind, federal state and the set number by which sets are
// chosen, stored and dispatched (unique, 0..81; 28, 72 and 73 are not in the table).
struct TDemodaten_Record {
    QStringView Titel;
    std::uint8_t Art;
    TLand Land;
    std::uint8_t Nr;
};

// The sets in the order the set chooser lists them.
extern const std::array<TDemodaten_Record, 79> Demodaten;

// One federal state's sample names: the state (with its number and name), two sample
// facilities (number and name) and the sample town.
struct TDemodatenBundesland_Record {
    TLand Land;
    int Kita1Nr;
    QStringView Kita1Name;
    int Kita2Nr;
    QStringView Kita2Name;
    QStringView Ort;
};

// 16 rows, one per state (the order is not the numbering's).
extern const std::array<TDemodatenBundesland_Record, BundeslandAnzahl> DemodatenBundeslaender;
