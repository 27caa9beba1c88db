/*
 * Pings one host through liboping, with a handle built on the first echo and reused by later ones.
 * echo calls open while m_handle is empty; open stores the handle only once the host was added, so
 * after a failure there the next echo starts afresh. A refused permission is told from other
 * failures by errno, while a missing reply is a normal result and raises nothing.
 */
#include "IcmpPing.h"

#include <QCoreApplication>

#include <oping.h>

#include <cerrno>
#include <cmath>

EPingNotPermitted::EPingNotPermitted()
    : Exception(QStringLiteral("Das System erlaubt diesem Programm keine Ping-Anfragen (ICMP).\r"
                               "Ein Ping braucht Administratorrechte oder das Recht CAP_NET_RAW, zum Beispiel:\r"
                               "setcap cap_net_raw+ep %1\r"
                               "Der Server kann trotzdem erreichbar sein: die Serverinformation und der "
                               "Datenbanktest prüfen die Verbindung ohne Ping.")
                    .arg(QCoreApplication::instance() ? QCoreApplication::applicationFilePath()
                                                      : QStringLiteral("<Programmdatei>")))
{
}

struct IcmpPing::Handle {
    pingobj_t *object = nullptr;
    ~Handle()
    {
        if (object)
            ping_destroy(object);
    }
};

IcmpPing::IcmpPing(QString host) : m_host(std::move(host)) {}

// Defaulted here, where Handle is complete, because the unique_ptr must be able to delete it.
IcmpPing::~IcmpPing() = default;

void IcmpPing::status(const QString &text) const
{
    if (onStatus)
        onStatus(text);
}

void IcmpPing::open()
{
    auto handle = std::make_unique<Handle>();
    handle->object = ping_construct();
    if (!handle->object)
        throw Exception(QStringLiteral("Der Ping kann nicht vorbereitet werden (kein Speicher)."));
    // liboping takes seconds as a double: 1000 ms gives 1.0. The value is read only here, so
    // changing receiveTimeoutMs has no effect once the handle is open.
    double timeout = receiveTimeoutMs / 1000.0;
    ping_setopt(handle->object, PING_OPT_TIMEOUT, &timeout);

    status(QStringLiteral("Adresse von %1 wird ermittelt").arg(m_host));
    // liboping resolves the name and opens its raw socket here; errno tells a refused socket
    // from an unknown name.
    errno = 0;
    const QByteArray name = m_host.toUtf8();
    if (ping_host_add(handle->object, name.constData()) < 0) {
        const int error = errno;
        if (error == EPERM || error == EACCES)
            throw EPingNotPermitted();
        throw Exception(QStringLiteral("Der Server %1 wurde nicht gefunden (%2).")
                            .arg(m_host, QString::fromLocal8Bit(ping_get_error(handle->object))));
    }
    m_handle = std::move(handle);

    // Needed only for the progress text: when the address cannot be read, the ping goes on without
    // it.
    char address[64] = {};
    size_t size = sizeof address;
    pingobj_iter_t *iter = ping_iterator_get(m_handle->object);
    if (iter && ping_iterator_get_info(iter, PING_INFO_ADDRESS, address, &size) == 0)
        status(QStringLiteral("Ping an %1 [%2]").arg(m_host, QString::fromLatin1(address)));
}

PingReply IcmpPing::echo()
{
    if (!m_handle)
        open();
    errno = 0;
    if (ping_send(m_handle->object) < 0) {
        if (errno == EPERM || errno == EACCES)
            throw EPingNotPermitted();
        throw Exception(QStringLiteral("Der Ping an %1 ist fehlgeschlagen (%2).")
                            .arg(m_host, QString::fromLocal8Bit(ping_get_error(m_handle->object))));
    }
    PingReply reply;
    pingobj_iter_t *iter = ping_iterator_get(m_handle->object);
    // A value still negative after the query means no reply and leaves the TimedOut default. 0.7
    // ms becomes EchoReply with 0, so status, not roundTripMs, tells the two apart.
    double latency = -1;
    size_t size = sizeof latency;
    if (iter && ping_iterator_get_info(iter, PING_INFO_LATENCY, &latency, &size) == 0 && latency >= 0) {
        reply.status = PingReply::Status::EchoReply;
        reply.roundTripMs = static_cast<int>(std::floor(latency));
    }
    return reply;
}
