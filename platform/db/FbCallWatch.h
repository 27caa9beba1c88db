#pragma once

// Internal to the database layer: the watch over calls that wait for a database server.
//
// The client library has no statement timeout: a call to a server that stops answering (a
// frozen process, a machine gone from the network) waits for ever. A call on a server
// connection with a connect timeout is therefore watched: once it has run that many seconds,
// a background thread asks the server's services manager, bounded by twice that timeout, whether
// the server still answers. A busy server answers and the call goes on; a server that does not
// answer gets the call's attachment closed on this side (fb_cancel_abort), so the call fails at
// once as a lost connection. The server rolls the attachment's transactions back once it
// notices that the connection is gone.

#include "FbApi.h"
#include "FbConnection.h"

#include <atomic>
#include <chrono>

class FbCallWatch {
public:
    // Watches the call running on Connection for as long as the object lives; embedded
    // connections and those without a connect timeout are not watched.
    explicit FbCallWatch(const FbConnection &connection);
    ~FbCallWatch();
    FbCallWatch(const FbCallWatch &) = delete;
    FbCallWatch &operator=(const FbCallWatch &) = delete;

    // True when the watch closed the connection because the server did not answer.
    bool aborted() const { return m_aborted.load(); }
    // Error, said as a server that stopped answering.
    FbError notAnswering(const FbError &error) const;

    // "Der Datenbankserver antwortet seit <seconds> Sekunden nicht mehr. ..."
    static QString notAnsweringMessage(int seconds);

private:
    friend class FbCallWatcher;

    Firebird::IAttachment *m_attachment = nullptr;
    FbConnectionParams m_params;
    std::chrono::steady_clock::time_point m_started;
    std::chrono::steady_clock::time_point m_due;
    quint64 m_serial = 0;
    std::atomic<bool> m_aborted{false};
    FbCallWatch *m_next = nullptr;
    FbCallWatch *m_previous = nullptr;
};

// guarded() for a call on Connection's attachment, watched as above.
template <typename Body>
auto watched(const FbConnection &connection, const char *where, Body &&body)
{
    FbCallWatch watch(connection);
    try {
        return FbApi::guarded(where, std::forward<Body>(body));
    } catch (const FbError &error) {
        if (watch.aborted())
            throw watch.notAnswering(error);
        throw;
    }
}
