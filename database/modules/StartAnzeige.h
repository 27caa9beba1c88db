#pragma once

#include <QString>

#include <memory>

// Where the start-up sequence shows its steps and asks the login. Without an installed
// display the steps go through the user interaction's progress and there is no login dialog
// (only the login of "/BEARB_ID="); the program installs its start-up window (InstallSplash).
class StartAnzeige {
public:
    virtual ~StartAnzeige() = default;

    // Shows the step Text; Neu: the display is not shown yet (first step, or the first after
    // Ende) and must appear.
    virtual void Schritt(const QString &Text, bool Neu) = 0;
    // Hides the display.
    virtual void Ende() = 0;
    // The login dialog; true when a user logged in.
    virtual bool Anmelden() = 0;

    // The installed display, nullptr when none is installed.
    static StartAnzeige *installed();
    // Installs a display (nullptr: none) and hands back the one it replaces.
    static std::unique_ptr<StartAnzeige> exchange(std::unique_ptr<StartAnzeige> Anzeige);
};
