#pragma once

// The fillers of the foundation's constant tables: federal states and meal-money modes.
// They fill key combo boxes, a control of a layer above the foundation, so they live here.

class TvzkKeyComboBox;

// The 16 federal states: key the two-letter code, text the name; the first one chosen.
void FillBundeslandComboBox(TvzkKeyComboBox *Box);
// Key "0" "ohne Essengeld für Kinder arbeiten", then the modes 1, 2, 3, 5, 4 (their texts);
// the first one chosen.
void FillEssengeldKinderComboBox(TvzkKeyComboBox *Box);
// Key "0" "ohne Essengeld für Mitarber arbeiten", then the modes 5, 4; the first one chosen.
void FillEssengeldMitarbeiterComboBox(TvzkKeyComboBox *Box);
