#pragma once

#include "TLand.h"

#include <memory>

// The federal-state question of a new database ("Bitte wählen Sie Ihre Region aus:"). It
// cannot be cancelled: the question comes back until one of the 16 states is chosen. The
// data modules ask through the installed implementation; the program installs its choice
// dialog without a cancel button (InstallBundeslandDialog), the default asks through the
// user interaction.
class BundeslandAbfrage {
public:
    virtual ~BundeslandAbfrage() = default;

    // The chosen state; asks again as long as the question is closed without a choice.
    virtual TLand Frage() = 0;

    // The installed implementation (the UserInteraction one until another is installed).
    static BundeslandAbfrage &current();
    // Installs an implementation (nullptr: the default) and hands back the one it replaces.
    static std::unique_ptr<BundeslandAbfrage> exchange(std::unique_ptr<BundeslandAbfrage> Abfrage);
};
