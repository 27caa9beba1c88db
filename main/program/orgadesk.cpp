#include "OrgadeskStart.h"

#include "BundeslandDialog.h"
#include "EventGuard.h"
#include "GuardedApplication.h"
#include "ProgrammHooks.h"
#include "TachoProgressDisplay.h"
#include "UnattendedRun.h"
#include "UserInteraction.h"
#include "WidgetInteraction.h"
#include "am_Splash.h"
#include "dm_Datenbank.h"
#include "of_Passwort.h"
#include "vz7_sys.h"

#include <memory>

// Orgadesk: the modules' start-up, the application object, the hooks that wire the features
// together, the program's dialogs in place of the headless defaults, then the database and the
// main window (RunOrgadesk).
int main(int argc, char *argv[])
{
    ProgramSignals::Block();
    GuardedApplication app(argc, argv);
    QCoreApplication::setApplicationVersion(TDatenbank::ProgrammVersion + u'.' + QString::number(TDatenbank::ProgrammBuild));
    ProgramSignals::Install();
    InitSysUnit();
    InstallProgrammHooks();
    // Where nobody can answer, a question ends the program instead of waiting for ever.
    if (IsUnattendedRun()) {
        UserInteraction::install(std::make_unique<UnattendedInteraction>());
        StartAnzeige::exchange(std::make_unique<UnattendedStartAnzeige>());
    } else {
        UserInteraction::install(std::make_unique<WidgetInteraction>(std::make_unique<TachoProgressDisplay>()));
        InstallPasswortDialoge();
        InstallBundeslandDialog();
        InstallSplash();
    }
    int result = 1;
    runGuarded([&] { result = RunOrgadesk(); });
    return result;
}
