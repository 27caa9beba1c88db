#include "OrgadeskStart.h"

#include "BundeslandDialog.h"
#include "EventGuard.h"
#include "GuardedApplication.h"
#include "TachoProgressDisplay.h"
#include "UserInteraction.h"
#include "WidgetInteraction.h"
#include "am_Splash.h"
#include "dm_Datenbank.h"
#include "of_Passwort.h"
#include "vz7_sys.h"

#include <memory>

// Orgadesk: the modules' start-up, the application object, the program's dialogs in place of
// the headless defaults, then the database and the main window (RunOrgadesk).
int main(int argc, char *argv[])
{
    GuardedApplication app(argc, argv);
    QCoreApplication::setApplicationVersion(TDatenbank::ProgrammVersion + u'.' + QString::number(TDatenbank::ProgrammBuild));
    UserInteraction::install(std::make_unique<WidgetInteraction>(std::make_unique<TachoProgressDisplay>()));
    InitSysUnit();
    InstallPasswortDialoge();
    InstallBundeslandDialog();
    InstallSplash();
    int result = 1;
    runGuarded([&] { result = RunOrgadesk(); });
    return result;
}
