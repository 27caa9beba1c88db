#pragma once

// Installs the address dialogs behind the "..." buttons of the input frames: a new code-list
// entry (Tam_UniversEingabe). The program calls it once at its start.
void InstallAdressDialoge();
