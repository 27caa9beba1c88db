/*
 * Supplies one fixed notice and puts it into the shared application hint.
 */
#include "LaterWindow.h"

#include "ApplicationHint.h"

QString LaterWindowText()
{
    return QStringLiteral("Dieses Fenster ist in dieser Programmversion noch nicht enthalten.");
}

void ShowLaterWindow()
{
    ApplicationHint::instance().setText(LaterWindowText());
}
