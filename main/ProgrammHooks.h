#pragma once

// Installs every routine that wires the features together: the hooks of the lower layers
// (HookBase::NotInstalled lists any left empty) and the services exchanged for their headless
// defaults (the mail services, the calendar's protocol window). Called once at the program's
// start, before the database and the first window.
void InstallProgrammHooks();
