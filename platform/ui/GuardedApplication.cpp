#include "GuardedApplication.h"

#include "EventGuard.h"
#include "GermanTranslation.h"

#include <QtGlobal>

#include <optional>

GuardedApplication::GuardedApplication(int &argc, char **argv) : QApplication(argc, argv)
{
    InstallGermanTranslation();
}

bool GuardedApplication::notify(QObject *receiver, QEvent *event)
{
    std::optional<QString> failure;
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        failure = caughtFailureText();
    }
    if (!failure)
        return false;
    // The box's own event loop may run the failing handler again (a paint, a timer); those
    // failures go to the log, so that boxes never pile up.
    if (m_showing) {
        qWarning("Fehler, während eine Fehlermeldung angezeigt wird: %s", qUtf8Printable(*failure));
        return false;
    }
    m_showing = true;
    showFailure(*failure);
    m_showing = false;
    return false;
}
