#pragma once

// The default rows of the code lists that the initialisation writes: the fixed lists of
// QJ_STATUS (key STATUS) and the user-maintained lists of QJ_UNIVERS (key KURZ). Keys are
// what other modules store and compare; texts are what users see and may change. Rows are
// written in the order given, so on a new database their ids follow that order.
//
// Not in these tables, because the program holds them elsewhere: the rows of list 38 (the fee
// calculation modes BV_BeitabCalcModi), the qualification keys of Mecklenburg-Vorpommern for
// lists 29 (MV_SchluesselPaedagogisch, MV_SchluesselSonstige) and the resubmission reasons of
// list 25, which the module keeps ids of.

#include "TLand.h"

#include <QStringView>

#include <array>
#include <span>

// One row: key and text.
struct TInitZeile {
    QStringView Kurz;
    QStringView Bez;
};

// When a user list is written.
enum class TInitFuellung {
    Immer,            // upserted on every run
    NurWennLeer,      // only while the list has no row at all
    UnterZeilenzahl,  // only while the list has fewer rows than Zeilenzahl
};

// For which federal states a list (or this variant of it) is written.
enum class TInitLand {
    Alle,
    NurNW,   // North Rhine-Westphalia only
    NurMV,   // Mecklenburg-Vorpommern only
    OhneMV,  // every state but Mecklenburg-Vorpommern
};

// A fixed list: list number and rows. ProgrammTextGewinnt: the program's text replaces a
// stored one that differs from it (ignoring case and surrounding blanks); otherwise a stored
// non-empty text is kept.
struct TInitStatusListe {
    int TitelId;
    bool ProgrammTextGewinnt;
    std::span<const TInitZeile> Zeilen;
};

// A user list: list number, when and for which states it is written, and its rows.
struct TInitUniversListe {
    int TitelId;
    TInitFuellung Fuellung;
    TInitLand Land;
    std::span<const TInitZeile> Zeilen;
    int Zeilenzahl = 0;  // the row count that stops UnterZeilenzahl
};

// The fixed lists in writing order: 14, 11, 18, 22, 23, 19, 15, 27, 37, 38, 47, 53, 62, 63.
// List 38's rows are empty here (they are the fee calculation modes).
extern const std::array<TInitStatusListe, 14> InitStatusListen;

// Every user list with literal rows, variants by federal state included, in writing order.
extern const std::array<TInitUniversListe, 49> InitUniversListen;

// The user list with that number whose variant applies to the federal state; nullptr when
// there is none (list 41 outside NW, list 29 in MV).
const TInitUniversListe *FindInitUniversListe(int TitelId, TLand Land);
