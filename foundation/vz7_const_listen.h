#pragma once

#include "TvzkKeyList.h"

// The pick lists of the constant tables: federal states and meal-money modes, each with its
// first entry chosen (a key combo box fills itself from them, TvzkKeyComboBox::Fill).

// The 16 federal states: key the two-letter code, text the name.
TvzkKeyList FillBundeslandComboBox();
// Key "0" "ohne Essengeld für Kinder arbeiten", then the modes 1, 2, 3, 5, 4 (their texts).
TvzkKeyList FillEssengeldKinderComboBox();
// Key "0" "ohne Essengeld für Mitarber arbeiten", then the modes 5, 4.
TvzkKeyList FillEssengeldMitarbeiterComboBox();
