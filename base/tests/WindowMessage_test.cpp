/*
 * Exercises integer messages between windows: PostWindowMessage queues one until the event loop
 * runs, SendWindowMessage calls the handler at once and returns its result. ListeningForm
 * overrides the virtual handler and logs what arrives, so the tests can compare the number, both
 * parameters and the moment of delivery. Exceptions from a handler end up as entries in
 * ui->messages instead of reaching the sender or the event loop.
 */
#include "JqnForm.h"
#include "WindowMessage.h"

#include "Exceptions.h"
#include "QtPrinters.h"
#include "ScopedHeadless.h"
#include "TestApplication.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

struct Received {
    int msg;
    qintptr wParam;
    qintptr lParam;
    bool operator==(const Received &) const = default;
};

// Records the messages it receives (in a list that outlives it); answers WM_NAVIGATE with
// the code plus the index, fails on WM_SETTINGSCHANGED and leaves every other message to
// the base.
class ListeningForm : public TJqnForm {
public:
    // Only a reference is kept, so the list can still be read after the form is destroyed.
    explicit ListeningForm(std::vector<Received> &Log) : log(Log) {}

protected:
    bool WindowMessage(int Msg, qintptr WParam, qintptr LParam, qintptr &Result) override
    {
        log.push_back({Msg, WParam, LParam});
        switch (Msg) {
        case WM_NAVIGATE:
            Result = (WParam & 0xFF) + LParam;
            return true;
        case WM_SETTINGSCHANGED:
            // The result is set before the throw, which lets the test see that it survives the
            // exception.
            Result = 1;
            throw Exception(QStringLiteral("Einstellungen nicht lesbar"));
        }
        return TJqnForm::WindowMessage(Msg, WParam, LParam, Result);
    }

private:
    std::vector<Received> &log;
};

class WindowMessageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestApplication::instance();
        form = std::make_unique<ListeningForm>(log);
        // The after-create message goes through the same queue; it must not reach the handler.
        QCoreApplication::processEvents();
    }

    ScopedHeadless ui;
    // Declared before the form and therefore destroyed after it, as the form writes into it.
    std::vector<Received> log;
    std::unique_ptr<ListeningForm> form;
};

TEST_F(WindowMessageTest, PostedMessageArrivesOnceTheEventLoopRuns)
{
    const qintptr handle = WindowHandle(form.get());
    EXPECT_TRUE(PostWindowMessage(form.get(), WM_RELOADLIST, handle, -7));
    EXPECT_TRUE(log.empty());

    QCoreApplication::processEvents();
    EXPECT_EQ(log, (std::vector<Received>{{WM_RELOADLIST, handle, -7}}));
}

TEST_F(WindowMessageTest, SentMessageIsHandledAtOnceAndReturnsTheResult)
{
    // Only the low byte of the first parameter is used: 0x0111 & 0xFF is 0x11 = 17, and 17 + 29
    // gives 46.
    EXPECT_EQ(SendWindowMessage(form.get(), WM_NAVIGATE, 0x0111, 29), 0x11 + 29);
    EXPECT_EQ(log, (std::vector<Received>{{WM_NAVIGATE, 0x0111, 29}}));

    // A message nobody handles answers 0, from a form as from any other object.
    EXPECT_EQ(SendWindowMessage(form.get(), WM_CALENDARIMPORTED), 0);
    QObject plain;
    EXPECT_EQ(SendWindowMessage(&plain, WM_NAVIGATE, 1, 2), 0);
    EXPECT_EQ(SendWindowMessage(nullptr, WM_NAVIGATE, 1, 2), 0);
}

TEST_F(WindowMessageTest, FailingHandlerShowsItsMessageAndStaysInTheHandler)
{
    // The start value -1 differs from both the handler's 1 and the 0 for an unhandled message, so
    // the check cannot pass by accident.
    qintptr result = -1;
    EXPECT_NO_THROW(result = SendWindowMessage(form.get(), WM_SETTINGSCHANGED));
    EXPECT_EQ(result, 1);
    ASSERT_EQ(ui->messages.size(), 1);
    EXPECT_EQ(ui->messages[0].text, QStringLiteral("Einstellungen nicht lesbar"));

    // In the posted case the exception would otherwise pass through processEvents.
    PostWindowMessage(form.get(), WM_SETTINGSCHANGED);
    EXPECT_NO_THROW(QCoreApplication::processEvents());
    EXPECT_EQ(ui->messages.size(), 2);
}

TEST_F(WindowMessageTest, MessageForAWindowDestroyedBeforeTheQueueRunsIsDropped)
{
    PostWindowMessage(form.get(), WM_BACKTOSTART);
    PostWindowMessage(form.get(), WM_DATACHANGED, 5);
    // Qt removes the events still queued for an object when that object is destroyed, so neither
    // message reaches the log.
    form.reset();

    QCoreApplication::processEvents();
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(PostWindowMessage(nullptr, WM_BACKTOSTART));
}

}  // namespace
