#pragma once

#include "Exceptions.h"

#include <QString>

#include <functional>
#include <memory>

// The system refuses this process the sockets an ICMP echo needs (Linux grants them to
// root, to a program with the capability CAP_NET_RAW, or to the groups of
// net.ipv4.ping_group_range). The message says so in German and names the remedy.
class EPingNotPermitted : public Exception {
public:
    EPingNotPermitted();
};

// The outcome of one echo request.
struct PingReply {
    enum class Status { EchoReply, TimedOut };
    Status status = Status::TimedOut;
    // The round trip in whole milliseconds, rounded down (0 for a time-out).
    int roundTripMs = 0;
};

// ICMP echo requests to one host through liboping, one at a time.
class IcmpPing {
public:
    explicit IcmpPing(QString host);
    ~IcmpPing();
    IcmpPing(const IcmpPing &) = delete;
    IcmpPing &operator=(const IcmpPing &) = delete;

    const QString &host() const { return m_host; }
    // How long an echo waits for its reply.
    int receiveTimeoutMs = 1000;
    // Progress texts (the host being resolved, the address pinged).
    std::function<void(const QString &text)> onStatus;

    // Sends one echo request and waits for the reply or the time-out. The first call
    // resolves the host and opens the socket: an unknown host raises Exception, a system
    // that forbids ping sockets raises EPingNotPermitted.
    PingReply echo();

private:
    void open();
    void status(const QString &text) const;

    QString m_host;
    struct Handle;
    std::unique_ptr<Handle> m_handle;
};
