#include "GuardedApplication.h"

#include "Exceptions.h"
#include "QtPrinters.h"
#include "ScopedHeadless.h"
#include "UserInteraction.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <stdexcept>

namespace {

// This test program's application object is the guarded one (not TestApplication's), on the
// offscreen platform.
GuardedApplication &application()
{
    static GuardedApplication *app = [] {
        static char name[] = "Orgadesk";
        static char option[] = "-platform";
        static char platform[] = "offscreen";
        static char *argv[] = {name, option, platform, nullptr};
        static int argc = 3;
        return new GuardedApplication(argc, argv);
    }();
    return *app;
}

const QEvent::Type FailEvent = static_cast<QEvent::Type>(QEvent::User + 1);
const QEvent::Type CountEvent = static_cast<QEvent::Type>(QEvent::User + 2);

// A widget whose handler fails on FailEvent, unguarded, with what Fail throws, and counts
// every CountEvent it receives.
class FailingWidget : public QWidget {
public:
    std::function<void()> Fail;
    int Counted = 0;

protected:
    bool event(QEvent *e) override
    {
        if (e->type() == FailEvent) {
            Fail();
            return true;
        }
        if (e->type() == CountEvent) {
            ++Counted;
            return true;
        }
        return QWidget::event(e);
    }
};

// Runs the application's event loop until the events posted so far are handled; the result
// of exec (0 when the loop ended by the queued quit, 1 when it had to be stopped).
int RunPostedEvents()
{
    QMetaObject::invokeMethod(&application(), &QCoreApplication::quit, Qt::QueuedConnection);
    QTimer stop;
    stop.setSingleShot(true);
    QObject::connect(&stop, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    stop.start(5000);
    return QCoreApplication::exec();
}

class GuardedApplicationTest : public ::testing::Test {
protected:
    GuardedApplication &app = application();  // before the first widget
    ScopedHeadless ui;
    FailingWidget widget;
};

TEST_F(GuardedApplicationTest, AnEscapedFailureIsShownAndTheEventLoopGoesOn)
{
    struct Case {
        const char *name;
        std::function<void()> fail;
        QStringList shown;
    };
    const Case cases[] = {
        {"Exception", [] { throw Exception(QStringLiteral("Die Adresse konnte nicht gespeichert werden.")); },
         {QStringLiteral("Die Adresse konnte nicht gespeichert werden.")}},
        {"silent abort", [] { throw EAbort(); }, {}},
        {"standard exception", [] { throw std::runtime_error("kaputt"); }, {QStringLiteral("kaputt")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ui->messages.clear();
        widget.Counted = 0;
        widget.Fail = c.fail;
        QCoreApplication::postEvent(&widget, new QEvent(FailEvent));
        QCoreApplication::postEvent(&widget, new QEvent(CountEvent));
        EXPECT_EQ(RunPostedEvents(), 0);
        EXPECT_EQ(widget.Counted, 1);
        QStringList shown;
        for (const UserInteraction::Message &message : std::as_const(ui->messages)) {
            shown << message.text;
            EXPECT_EQ(message.kind, UserInteraction::Kind::Error);
            EXPECT_EQ(message.caption, QStringLiteral("Orgadesk"));
        }
        EXPECT_EQ(shown, c.shown);
    }
}

TEST_F(GuardedApplicationTest, AFailureSentFromAHandlerStopsAtItsOwnEvent)
{
    // The inner event fails; the handler that sent it carries on after sendEvent returns.
    bool afterSend = false;
    widget.Fail = [] { throw Exception(QStringLiteral("Innen fehlgeschlagen.")); };
    FailingWidget outer;
    outer.Fail = [&] {
        QEvent inner(FailEvent);
        EXPECT_FALSE(QCoreApplication::sendEvent(&widget, &inner));
        afterSend = true;
    };
    QCoreApplication::postEvent(&outer, new QEvent(FailEvent));
    EXPECT_EQ(RunPostedEvents(), 0);
    EXPECT_TRUE(afterSend);
    ASSERT_EQ(ui->messages.size(), 1);
    EXPECT_EQ(ui->messages[0].text, QStringLiteral("Innen fehlgeschlagen."));
}

// An error box that runs the event loop while it is up, as a modal box does, with one more
// failing event queued for the widget.
class BoxWithEventLoop : public HeadlessInteraction {
public:
    explicit BoxWithEventLoop(QObject *Failing) : m_failing(Failing) {}
    Button ask(const Message &message) override
    {
        const Button answer = HeadlessInteraction::ask(message);
        QCoreApplication::postEvent(m_failing, new QEvent(FailEvent));
        QCoreApplication::processEvents();
        return answer;
    }

private:
    QObject *m_failing;
};

QStringList Logged;

void RecordLog(QtMsgType, const QMessageLogContext &, const QString &text)
{
    Logged << text;
}

TEST_F(GuardedApplicationTest, FailuresWhileTheBoxIsUpAreLoggedNotStacked)
{
    std::unique_ptr<UserInteraction> previous = UserInteraction::exchange(std::make_unique<BoxWithEventLoop>(&widget));
    Logged.clear();
    const QtMessageHandler handler = qInstallMessageHandler(RecordLog);
    int failures = 0;
    widget.Fail = [&] { throw Exception(QStringLiteral("Zeichnen fehlgeschlagen (%1).").arg(++failures)); };
    QCoreApplication::postEvent(&widget, new QEvent(FailEvent));
    QCoreApplication::postEvent(&widget, new QEvent(CountEvent));
    const int result = RunPostedEvents();
    qInstallMessageHandler(handler);
    const std::unique_ptr<UserInteraction> box = UserInteraction::exchange(std::move(previous));
    const QList<UserInteraction::Message> &shown = static_cast<BoxWithEventLoop &>(*box).messages;

    EXPECT_EQ(result, 0);
    EXPECT_EQ(widget.Counted, 1);
    EXPECT_EQ(failures, 2);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].text, QStringLiteral("Zeichnen fehlgeschlagen (1)."));
    ASSERT_EQ(Logged.size(), 1);
    EXPECT_TRUE(Logged[0].contains(QStringLiteral("Zeichnen fehlgeschlagen (2)."))) << Logged[0].toStdString();
}

// Qt's standard buttons and the context menu of a text field in German: the application
// object loads Qt's German translation.
TEST(GuardedApplicationGerman, StandardDialogsAndTextMenusSpeakGerman)
{
    application();
    QDialogButtonBox box(QDialogButtonBox::Cancel | QDialogButtonBox::Save);
    EXPECT_EQ(box.button(QDialogButtonBox::Cancel)->text().remove(u'&'), QStringLiteral("Abbrechen"));
    EXPECT_EQ(box.button(QDialogButtonBox::Save)->text().remove(u'&'), QStringLiteral("Speichern"));
    QLineEdit edit;
    std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    ASSERT_FALSE(menu->actions().isEmpty());
    EXPECT_TRUE(menu->actions().first()->text().startsWith(QStringLiteral("&Rückgängig")));
}

}  // namespace
