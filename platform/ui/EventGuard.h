#pragma once

#include <QString>

#include <functional>
#include <optional>
#include <utility>

// Exceptions stop at the event loop: every slot, timer and action entry runs its work
// through runGuarded (or connects a callable wrapped by guarded). A silent abort (EAbort)
// ends the work without a message; any other failure shows its German message in an error
// box of the installed user interaction, and the event loop goes on. GuardedApplication
// stops what a forgotten guard lets through, the same way.
void runGuarded(const std::function<void()> &work);

// Called inside a catch block: the message of the exception being handled (its German text,
// what() of a standard exception, "Unbekannter Fehler." for anything else); none for EAbort.
std::optional<QString> caughtFailureText();
// The error box of a failure, captioned with the application's name. Never throws.
void showFailure(const QString &text);

// The callable wrapped so that it runs through runGuarded; the arguments of the signal are
// passed on:  connect(button, &QPushButton::clicked, guarded([this] { save(); }));
template <class F>
auto guarded(F work)
{
    return [work = std::move(work)](auto &&...args) {
        runGuarded([&] { work(std::forward<decltype(args)>(args)...); });
    };
}
