#include "lumo_ibe_main.h"

#include "EventGuard.h"
#include "GuardedApplication.h"
#include "MainForm.h"
#include "UserInteraction.h"
#include "WidgetInteraction.h"

#include <memory>

// Confwerk ("Datenbank-Setup"): the connection file editor. With the switch "i" it writes
// the default connection file from the definition and ends without a window (installers).
int main(int argc, char *argv[])
{
    GuardedApplication app(argc, argv);
    UserInteraction::install(std::make_unique<WidgetInteraction>());

    if (FindCmdLineSwitch(QStringLiteral("i"))) {
        bool written = false;
        runGuarded([&] {
            TfmMain::ErstellenDefaultDefDatei();
            written = true;
        });
        return written ? 0 : 1;
    }

    QGuiApplication::setApplicationDisplayName(QStringLiteral("Datenbank-Setup"));
    std::unique_ptr<Tam_ConfwerkMain> window;
    runGuarded([&] { window = std::make_unique<Tam_ConfwerkMain>(); });
    if (!window)
        return 1;
    setMainForm(window.get());
    window->show();
    const int result = app.exec();
    setMainForm(nullptr);
    return result;
}
