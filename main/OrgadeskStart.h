#pragma once

#include <QObject>

class QEvent;

// The application's wheel hook: every mouse-wheel turn over a widget becomes an Up key (wheel
// forward) or a Down key (backward, or no turn) for the focused control (the widget under the
// mouse when nothing has the focus). Horizontal scrolling passes unchanged.
class TWheelToArrowFilter : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;
};

// The program from the database module on, once the application object exists and the
// program's user interaction is installed: the database module opens the database (exit code
// 1 when that fails), the main window am_Main is created and registered as the main form, the
// wheel hook installed and the event loop run until the main window closes. Then every network
// transfer is stopped, so that freeing the modules (which waits for the calendar
// subscription's thread) never waits for a stalled server. Returns the exit code.
int RunOrgadesk();
