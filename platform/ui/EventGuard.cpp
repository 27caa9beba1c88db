#include "EventGuard.h"

#include "Exceptions.h"
#include "UserInteraction.h"

#include <QCoreApplication>

std::optional<QString> caughtFailureText()
{
    try {
        throw;
    } catch (const EAbort &) {
        return std::nullopt;
    } catch (const Exception &e) {
        return e.message();
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("Unbekannter Fehler.");
    }
}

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

void runGuarded(const std::function<void()> &work)
{
    std::optional<QString> failure;
    try {
        work();
    } catch (...) {
        failure = caughtFailureText();
    }
    // The box is shown after the handler, so that its event loop runs with no exception pending.
    if (failure)
        showFailure(*failure);
}
