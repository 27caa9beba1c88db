#pragma once

#include <QEvent>
#include <QtGlobal>

class QObject;

// Window messages: the program's windows notify each other with numbered messages carrying
// two parameters, posted (queued, handled once the event loop runs) or sent (handled at once,
// with a result). Every message travels as one event type, WindowMessageEvent; TJqnForm hands
// it to its virtual WindowMessage handler.
//
// A window handle passed in a parameter (the window that asked, the host of a frame) is the
// window's QObject pointer value, WindowHandle(window). It is only compared with another
// handle, never turned back into a pointer: whoever posts to a window later keeps a QPointer
// to it.

// The message ranges.
constexpr int WM_USER = 0x0400;
constexpr int WM_APP = 0x8000;

// Posted by every form to itself at construction; handled by TJqnForm (OnAfterCreate).
constexpr int WM_AFTERCREATE = WM_USER + 200;

// To the main window: back to the start page (posted by the back action "Anfang").
constexpr int WM_BACKTOSTART = WM_APP + 0x0D;
// To the main window, sent: the start page's desktop calendar takes the organiser colours
// again and redraws.
constexpr int WM_ORGANISERCOLORS = WM_APP + 0x0E;
// To a list window: reload, unless wParam is the list window's own handle (the window that
// asked); the main window's "Refresh der Anzeige" posts it with 0 to every module window.
constexpr int WM_RELOADLIST = WM_APP + 0x0F;
// To the main window: navigate; the low byte of wParam is the code, lParam the index or
// record id.
constexpr int WM_NAVIGATE = WM_APP + 0x10;
// To the main window: data were changed (a backup is wanted at exit).
constexpr int WM_DATACHANGED = WM_APP + 0x11;
// To the main window: the settings were changed; the settings cache reloads.
constexpr int WM_SETTINGSCHANGED = WM_APP + 0x12;
// To the main window: show the cash-book start page.
constexpr int WM_CASHBOOKSTART = WM_APP + 0x14;
// To the main window: open the help with the help context in wParam.
constexpr int WM_SHOWHELP = WM_APP + 0x15;
// To the main window: appointments were changed (the desktop-calendar file is rewritten at
// exit).
constexpr int WM_APPOINTMENTSCHANGED = WM_APP + 0x16;
// To the main window: close the start page and forget it.
constexpr int WM_CLOSESTARTPAGE = WM_APP + 0x19;
// To a property frame, from its settings window: the list of field groups changed.
constexpr int WM_FIELDGROUPSCHANGED = WM_APP + 0x1B;
// To the host of a property frame: a pick list was extended; wParam is the code-list number
// (0 for a bank code).
constexpr int WM_PICKLISTEXTENDED = WM_APP + 0x1D;
// To the main window, sent: the subscribed calendar was imported.
constexpr int WM_CALENDARIMPORTED = WM_APP + 0x22;
// To a list window: arrange its button rows again.
constexpr int WM_ARRANGEBUTTONS = WM_APP + 0x23;
// To a property frame, from its settings window: as WM_FIELDGROUPSCHANGED, and a group
// that became required is made visible.
constexpr int WM_FIELDGROUPREQUIRED = WM_APP + 0x24;

// One window message. The handler sets Result, which SendWindowMessage returns (0 unless
// set).
class WindowMessageEvent : public QEvent {
public:
    WindowMessageEvent(int Msg, qintptr WParam, qintptr LParam);

    // The event type of every window message, registered with Qt once.
    static QEvent::Type eventType();

    const int Msg;
    const qintptr WParam;
    const qintptr LParam;
    qintptr Result = 0;
};

// Queues the message for Target; it is handled once the event loop runs. A message for a
// window that is destroyed before then is dropped with the window. False (and nothing
// queued) when Target is null. May be called from any thread.
bool PostWindowMessage(QObject *Target, int Msg, qintptr WParam = 0, qintptr LParam = 0);

// Has Target handle the message at once and returns the handler's result; 0 when Target is
// null or does not handle the message. Main thread only (a worker thread sends from a
// section that runs on the main thread).
qintptr SendWindowMessage(QObject *Target, int Msg, qintptr WParam = 0, qintptr LParam = 0);

// The handle of a window as it travels in a message parameter.
qintptr WindowHandle(const QObject *Window);
