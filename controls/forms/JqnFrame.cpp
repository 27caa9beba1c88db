/*
 * Gives frames an after-create step and a deferred release, both driven by posted messages. The
 * constructor only posts the first message, so the descendants' constructors have finished when it
 * arrives.
 */
#include "JqnFrame.h"

#include "EventGuard.h"
#include "WindowMessage.h"
#include "vz7_Parameter.h"

#include <QMetaObject>

TjqnFrame::TjqnFrame(QWidget *parent) : QFrame(parent)
{
    PostWindowMessage(this, WM_AFTERCREATE);
}

TjqnFrame::~TjqnFrame()
{
    // A destructor must not let an exception escape, so the handler runs guarded.
    if (OnDestroy)
        runGuarded([this] { OnDestroy(this); });
}

void TjqnFrame::AfterCreate()
{
    // While the frame is destroyed its meta-object is the base's; the settings need the
    // descendant's class name.
    if (!property("formClassName").isValid())
        SetFormClassName(this, QString::fromLatin1(metaObject()->className()));
    if (OnAfterCreate)
        runGuarded([this] { OnAfterCreate(this); });
}

bool TjqnFrame::event(QEvent *e)
{
    if (e->type() == WindowMessageEvent::eventType()) {
        auto &message = *static_cast<WindowMessageEvent *>(e);
        if (message.Msg == WM_AFTERCREATE) {
            AfterCreate();
            message.Result = 0;
            return true;
        }
        if (message.Msg == WM_JQNFRAMEFREE) {
            // Deletion waits for the event loop, so a handler still running on the frame can
            // return first.
            deleteLater();
            return true;
        }
    }
    return QFrame::event(e);
}
