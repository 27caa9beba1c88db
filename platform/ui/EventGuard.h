#pragma once

#include <functional>
#include <utility>

// Exceptions stop at the event loop: every slot, timer and action entry runs its work
// through runGuarded (or connects a callable wrapped by guarded). A silent abort (EAbort)
// ends the work without a message; any other failure shows its German message in an error
// box of the installed user interaction, and the event loop goes on.
void runGuarded(const std::function<void()> &work);

// The callable wrapped so that it runs through runGuarded; the arguments of the signal are
// passed on:  connect(button, &QPushButton::clicked, guarded([this] { save(); }));
template <class F>
auto guarded(F work)
{
    return [work = std::move(work)](auto &&...args) {
        runGuarded([&] { work(std::forward<decltype(args)>(args)...); });
    };
}
