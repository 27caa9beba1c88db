#pragma once

#include "FbConnection.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

// A bound on the whole time a user action waits in the engine. The lock wait bounds each wait
// for a row on its own, and one statement can wait for several rows in turn (a delete whose
// key actions and key checks meet rows held by several workstations), each up to the lock
// wait; Firebird 3 has no statement timeout. While the object lives, a background thread
// cancels the statement running on the connection once the deadline has passed (the client's
// cancel on the attachment, fb_cancel_raise); that statement, or the next call of the
// connection when none was running, then fails with FbError::isCancelled().
class FbDeadline {
public:
    using Clock = std::chrono::steady_clock;

    FbDeadline(FbConnection &connection, Clock::time_point due);
    // Stops the watch; a cancel that found no statement to end is taken back, so that it ends
    // no later call (made before a rollback of the action, the object is destroyed first).
    ~FbDeadline();
    FbDeadline(const FbDeadline &) = delete;
    FbDeadline &operator=(const FbDeadline &) = delete;

private:
    void watch();

    FbConnection &m_connection;
    const Clock::time_point m_due;
    std::mutex m_mutex;
    std::condition_variable m_ended;
    bool m_ending = false;
    bool m_cancelled = false;
    std::thread m_watcher;
};
