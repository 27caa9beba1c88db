#pragma once

// Installs the choice dialog of the controls (Tam_EingabeKeyComboBox::AskBundesland, without
// "Abbruch", shown again until a state is chosen) as the federal-state question of a new
// database (BundeslandAbfrage).
void InstallBundeslandDialog();
