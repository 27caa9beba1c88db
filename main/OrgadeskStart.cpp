/*
 * Opens the database, shows the main window, runs the event loop and turns the outcome into the
 * process exit code. The wheel filter lives on the stack of RunOrgadesk, so it is installed just
 * before the loop and removed before it goes out of scope.
 */
#include "OrgadeskStart.h"

#include "MainForm.h"
#include "NetTransfers.h"
#include "UnattendedRun.h"
#include "am_Main.h"
#include "dm_Datenbank.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWheelEvent>

bool TWheelToArrowFilter::eventFilter(QObject *Watched, QEvent *Event)
{
    if (Event->type() != QEvent::Wheel || !Watched->isWidgetType())
        return QObject::eventFilter(Watched, Event);
    const QPoint delta = static_cast<QWheelEvent *>(Event)->angleDelta();
    if (delta.y() == 0 && delta.x() != 0)
        return QObject::eventFilter(Watched, Event);
    const int key = delta.y() > 0 ? Qt::Key_Up : Qt::Key_Down;
    QWidget *target = QApplication::focusWidget();
    if (!target)
        target = static_cast<QWidget *>(Watched);
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &release);
    // Reporting the wheel event as handled keeps the widget from scrolling in addition to the
    // arrow key.
    return true;
}

int RunOrgadesk()
{
    if (!Datenbank().OpenMandant(3))
        return 1;
    // A signal during the start: the event loop is not running yet to be quit.
    if (ProgramSignals::Received())
        return 128 + ProgramSignals::Received();
    Tam_Main &main = am_Main();
    setMainForm(&main);
    main.show();
    TWheelToArrowFilter wheel;
    qApp->installEventFilter(&wheel);
    const int result = QApplication::exec();
    StopNetworkTransfers();
    qApp->removeEventFilter(&wheel);
    // A signal outranks the loop's own result: SIGTERM (15) gives 143, SIGINT (2) gives 130.
    return ProgramSignals::Received() ? 128 + ProgramSignals::Received() : result;
}
