#include "FbCallWatch.h"

#include "FbServices.h"

#include <ibase.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

using namespace FbApi;
using Clock = std::chrono::steady_clock;

namespace {

// "host:path" and "host/port:path" go to a server; a bare path or a drive letter does not.
bool onServer(const QString &database)
{
    const qsizetype colon = database.indexOf(u':');
    return colon > 1 && !database.startsWith(u'/');
}

// Whether the server of Params answers a services-manager attach within its connect timeout.
// Any answer counts, a refusal too; only the network failing says no.
bool answers(const FbConnectionParams &params)
{
    try {
        FbServices(params).serverVersion();
    } catch (const FbError &error) {
        return !error.isNetworkError();
    }
    return true;
}

// The probe above, given up when it has not ended after twice the connect timeout. The client
// library bounds only the connect and the server's first reply: a server frozen in the middle
// of the probe's handshake would hold the probe, and with it every watched call, for ever. A
// probe given up goes on in its thread and ends when the server answers or the process exits.
bool answersInTime(const FbConnectionParams &params)
{
    struct Probe {
        std::mutex mutex;
        std::condition_variable ended;
        std::optional<bool> answered;
    };
    auto probe = std::make_shared<Probe>();
    std::thread([probe, params] {
        const bool answered = answers(params);
        const std::lock_guard lock(probe->mutex);
        probe->answered = answered;
        probe->ended.notify_all();
    }).detach();
    std::unique_lock lock(probe->mutex);
    probe->ended.wait_for(lock, std::chrono::seconds(2 * params.connectTimeout),
                          [&] { return probe->answered.has_value(); });
    return probe->answered.value_or(false);
}

}  // namespace

// The background thread over every watched call of the process. Made once and never
// destroyed, so that calls during the program's exit still find it.
class FbCallWatcher {
public:
    static FbCallWatcher &instance()
    {
        static FbCallWatcher *const watcher = new FbCallWatcher;
        return *watcher;
    }

    void add(FbCallWatch *call)
    {
        const std::lock_guard lock(m_mutex);
        call->m_next = m_first;
        if (m_first)
            m_first->m_previous = call;
        m_first = call;
        if (!m_started) {
            std::thread([this] { run(); }).detach();
            m_started = true;
        }
    }

    void remove(FbCallWatch *call)
    {
        const std::lock_guard lock(m_mutex);
        (call->m_previous ? call->m_previous->m_next : m_first) = call->m_next;
        if (call->m_next)
            call->m_next->m_previous = call->m_previous;
    }

private:
    FbCallWatcher() = default;

    bool contains(const FbCallWatch *call, quint64 serial) const
    {
        for (const FbCallWatch *c = m_first; c; c = c->m_next) {
            if (c == call)
                return c->m_serial == serial;
        }
        return false;
    }

    // Once a second: the first call past its time is probed without the lock held; when the
    // server does not answer and the call still runs, its attachment is closed.
    void run()
    {
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_tick.wait_for(lock, std::chrono::seconds(1));
            FbCallWatch *due = m_first;
            while (due && (due->m_due > Clock::now() || due->m_aborted))
                due = due->m_next;
            if (!due)
                continue;
            const quint64 serial = due->m_serial;
            const FbConnectionParams params = due->m_params;
            lock.unlock();
            const bool answered = answersInTime(params);
            lock.lock();
            if (!contains(due, serial))
                continue;
            if (answered) {
                due->m_due = Clock::now() + std::chrono::seconds(params.connectTimeout);
                continue;
            }
            due->m_aborted = true;
            try {
                Status status;
                due->m_attachment->cancelOperation(status.get(), fb_cancel_abort);
            } catch (const Firebird::FbException &) {
                // The call ends either way: the connection is already gone.
            }
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_tick;
    FbCallWatch *m_first = nullptr;
    bool m_started = false;
};

namespace {
std::atomic<quint64> g_serial{0};
}

FbCallWatch::FbCallWatch(const FbConnection &connection)
{
    const FbConnectionParams &params = connection.params();
    if (params.connectTimeout <= 0 || !connection.m_attachment || !onServer(params.database))
        return;
    m_attachment = connection.m_attachment;
    m_params = params;
    m_started = Clock::now();
    m_due = m_started + std::chrono::seconds(params.connectTimeout);
    m_serial = ++g_serial;
    FbCallWatcher::instance().add(this);
}

FbCallWatch::~FbCallWatch()
{
    if (m_attachment)
        FbCallWatcher::instance().remove(this);
}

QString FbCallWatch::notAnsweringMessage(int seconds)
{
    return QStringLiteral("Der Datenbankserver antwortet seit %1 Sekunden nicht mehr. Die Verbindung wurde getrennt; "
                          "nicht gespeicherte Änderungen sind verloren.")
        .arg(seconds);
}

FbError FbCallWatch::notAnswering(const FbError &error) const
{
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(Clock::now() - m_started).count();
    const QString explanation = notAnsweringMessage(static_cast<int>(seconds));
    return FbError(explanation + u'\n' + error.message(), error.where(), error.sqlCode(), error.statusCodes(),
                   explanation);
}
