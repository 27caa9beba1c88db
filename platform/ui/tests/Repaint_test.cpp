#include "Repaint.h"

#include "TestApplication.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QPushButton>
#include <QWindow>
// Qt's platform interface queues input the way a windowing system does: the event waits in
// the window-system queue until the event loop takes it.
#include <qpa/qwindowsysteminterface.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>


namespace {

// Queues a left click on the button as the windowing system would deliver it.
void QueueClick(QPushButton &Button)
{
    QWindow *window = Button.window()->windowHandle();
    const QPointF local = Button.mapTo(Button.window(), Button.rect().center());
    const QPointF global = Button.mapToGlobal(Button.rect().center());
    QWindowSystemInterface::handleMouseEvent<QWindowSystemInterface::AsynchronousDelivery>(
        window, local, global, Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress, Qt::NoModifier,
        Qt::MouseEventNotSynthesized);
    QWindowSystemInterface::handleMouseEvent<QWindowSystemInterface::AsynchronousDelivery>(
        window, local, global, Qt::NoButton, Qt::LeftButton, QEvent::MouseButtonRelease, Qt::NoModifier,
        Qt::MouseEventNotSynthesized);
}

// Runs a callback for every posted event of the user range it receives.
class Receiver : public QObject {
public:
    std::function<void(int)> onEvent;
    QList<int> received;

protected:
    bool event(QEvent *e) override
    {
        if (e->type() < QEvent::User)
            return QObject::event(e);
        const int number = e->type() - QEvent::User;
        received.append(number);
        if (onEvent)
            onEvent(number);
        return true;
    }
};

void Post(Receiver &Target, int Number)
{
    QCoreApplication::postEvent(&Target, new QEvent(static_cast<QEvent::Type>(QEvent::User + Number)));
}

class ProcessPaintEventsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestApplication::instance();
        window = std::make_unique<QWidget>();
        button = new QPushButton(QStringLiteral("Speichern"), window.get());
        button->setGeometry(10, 10, 120, 30);
        window->resize(200, 100);
        window->show();
        QCoreApplication::processEvents();
        QObject::connect(button, &QPushButton::clicked, [this] { ++clicks; });
    }

    std::unique_ptr<QWidget> window;
    QPushButton *button = nullptr;
    int clicks = 0;
};

TEST_F(ProcessPaintEventsTest, HoldsBackQueuedInputAndDeliversPostedEvents)
{
    Receiver receiver;
    QueueClick(*button);
    Post(receiver, 1);

    ProcessPaintEvents();
    EXPECT_EQ(receiver.received, QList<int>{1});
    EXPECT_EQ(clicks, 0);

    // The click was only held back: the next turn of the event loop delivers it. (The
    // dispatcher looks at its window-system queue again only once it is woken.)
    QAbstractEventDispatcher::instance()->wakeUp();
    QCoreApplication::processEvents();
    EXPECT_EQ(clicks, 1);
}

TEST_F(ProcessPaintEventsTest, CallFromADeliveredEventReturnsAtOnce)
{
    Receiver receiver;
    QList<int> seenByNestedCall;
    receiver.onEvent = [&](int Number) {
        if (Number != 1)
            return;
        Post(receiver, 2);
        ProcessPaintEvents();
        seenByNestedCall = receiver.received;
    };
    Post(receiver, 1);

    ProcessPaintEvents();
    EXPECT_EQ(seenByNestedCall, QList<int>{1});
    QCoreApplication::processEvents();
    EXPECT_EQ(receiver.received, (QList<int>{1, 2}));
}

}  // namespace
