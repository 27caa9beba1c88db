#pragma once

// Installs the address dialogs behind the "..." buttons of the input frames: a new bank code
// (Tam_BLZEingabe) and a new code-list entry (Tam_UniversEingabe). Part of the program's
// start-up (InstallProgrammHooks).
void InstallAdressDialoge();
