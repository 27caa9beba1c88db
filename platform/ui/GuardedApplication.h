#pragma once

#include <QApplication>

// The application object of Orgadesk and Confwerk: the last guard against an exception that
// escapes an event handler (a handler without runGuarded). The failure is reported as
// runGuarded reports it (the error box of the installed user interaction; nothing for
// EAbort), the event counts as not handled, and the event loop goes on, so that one
// forgotten guard cannot end the program. Qt's standard dialogs speak German from its start.
class GuardedApplication : public QApplication {
public:
    GuardedApplication(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;

private:
    // True while the error box of an escaped failure is shown.
    bool m_showing = false;
};
