#pragma once

// Installs the address dialogs behind the "..." buttons of the input frames: a new bank code
// (Tam_BLZEingabe) and a new code-list entry (Tam_UniversEingabe); the address windows that
// other folders open (AdressAufrufe: the card, the small input) and the property frame they
// host (TAdressRahmen). Part of the program's start-up (InstallProgrammHooks).
void InstallAdressDialoge();
