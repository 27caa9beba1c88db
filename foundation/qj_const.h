#pragma once

// Fee and staff vocabularies: the calculation modes of fee tables and payer shares, the
// fee kinds of Hamburg and the staff qualification keys of Mecklenburg-Vorpommern. The
// codes are stored in the database (fee tables, payer shares); the tables give their
// meaning. Compile-time constants like the tables of vz7_const.

#include "Currency.h"

#include <QStringView>

#include <array>

// How a further payer's share of a fee is computed (code stored with the payer share).
struct TBV_BeizahlCalcModus_Record {
    QStringView Code;
    QStringView Text;
};

extern const std::array<TBV_BeizahlCalcModus_Record, 8> BV_BeizahlCalcModi;

// The calculation mode column of the fee table.
struct TBV_BeitabCalcModus_Record {
    QStringView Code;
    QStringView Text;
};

extern const std::array<TBV_BeitabCalcModus_Record, 10> BV_BeitabCalcModi;

// A fee kind of Hamburg as the database correction inserts it. Code is 10 characters,
// blank-padded on the right ("U04" + seven blanks), as stored.
struct THamburger_Beitragsart_Record {
    QStringView Betreuungsart;  // "U" Krippe, "K" Kindergarten, "H" Hort
    QStringView Code;
    QStringView Name;
    Currency Stunden;
    double Personalfaktor;
    double Flaeche;
};

extern const std::array<THamburger_Beitragsart_Record, 50> Hamburger_Beitragsarten;

// A staff qualification key of Mecklenburg-Vorpommern.
struct TMV_Schluessel_Record {
    int Schluessel;
    QStringView Text;
};

// Educational staff (23 keys) and other staff (3 keys).
extern const std::array<TMV_Schluessel_Record, 23> MV_SchluesselPaedagogisch;
extern const std::array<TMV_Schluessel_Record, 3> MV_SchluesselSonstige;
