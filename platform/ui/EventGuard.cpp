#include "EventGuard.h"

#include "Exceptions.h"
#include "UserInteraction.h"

#include <QCoreApplication>

namespace {

void showFailure(const QString &text)
{
    UserInteraction::Message message;
    message.kind = UserInteraction::Kind::Error;
    message.caption = QCoreApplication::applicationName();
    message.text = text;
    message.buttons = {UserInteraction::Button::Ok};
    message.defaultButton = UserInteraction::Button::Ok;
    // Showing the message must not throw across the event loop either.
    try {
        UserInteraction::current().ask(message);
    } catch (...) {
    }
}

}  // namespace

void runGuarded(const std::function<void()> &work)
{
    try {
        work();
    } catch (const EAbort &) {
    } catch (const Exception &e) {
        showFailure(e.message());
    } catch (const std::exception &e) {
        showFailure(QString::fromUtf8(e.what()));
    } catch (...) {
        showFailure(QStringLiteral("Unbekannter Fehler."));
    }
}
