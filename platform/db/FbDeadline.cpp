#include "FbDeadline.h"

#include "FbApi.h"

#include <ibase.h>

FbDeadline::FbDeadline(FbConnection &connection, Clock::time_point due)
    : m_connection(connection), m_due(due), m_watcher([this] { watch(); })
{
}

FbDeadline::~FbDeadline()
{
    {
        const std::lock_guard lock(m_mutex);
        m_ending = true;
    }
    m_ended.notify_all();
    m_watcher.join();
    if (!m_cancelled || !m_connection.m_attachment)
        return;
    // Disabling cancels clears a cancel still pending; enabling them again leaves none.
    try {
        FbApi::Status status;
        m_connection.m_attachment->cancelOperation(status.get(), fb_cancel_disable);
        m_connection.m_attachment->cancelOperation(status.get(), fb_cancel_enable);
    } catch (const Firebird::FbException &) {
        // A connection that is gone has no pending cancel either.
    }
}

void FbDeadline::watch()
{
    std::unique_lock lock(m_mutex);
    if (m_ended.wait_until(lock, m_due, [this] { return m_ending; }) || !m_connection.m_attachment)
        return;
    m_cancelled = true;
    try {
        FbApi::Status status;
        m_connection.m_attachment->cancelOperation(status.get(), fb_cancel_raise);
    } catch (const Firebird::FbException &) {
        // Nothing runs that could be cancelled: the action ends by itself.
    }
}
