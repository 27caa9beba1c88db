/*
 * Processes pending events except user input; a static flag, reset on every way out, turns nested
 * calls away.
 */
#include "Repaint.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QScopedValueRollback>

void ProcessPaintEvents()
{
    static bool running = false;
    if (running || !QCoreApplication::instance())
        return;
    const QScopedValueRollback guard(running, true);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
