/*
 * Carries numbered messages through Qt's events: posting queues a heap event, sending runs the
 * handler on a stack event and reads its result back.
 */
#include "WindowMessage.h"

#include <QCoreApplication>

WindowMessageEvent::WindowMessageEvent(int Msg, qintptr WParam, qintptr LParam)
    : QEvent(eventType()), Msg(Msg), WParam(WParam), LParam(LParam)
{
}

QEvent::Type WindowMessageEvent::eventType()
{
    // registerEventType hands out a new number per call, so the static keeps one.
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

bool PostWindowMessage(QObject *Target, int Msg, qintptr WParam, qintptr LParam)
{
    if (!Target)
        return false;
    // Qt's queue takes ownership, so the event must come from new.
    QCoreApplication::postEvent(Target, new WindowMessageEvent(Msg, WParam, LParam));
    return true;
}

qintptr SendWindowMessage(QObject *Target, int Msg, qintptr WParam, qintptr LParam)
{
    if (!Target)
        return 0;
    WindowMessageEvent message(Msg, WParam, LParam);
    QCoreApplication::sendEvent(Target, &message);
    return message.Result;
}

qintptr WindowHandle(const QObject *Window)
{
    return reinterpret_cast<qintptr>(Window);
}
