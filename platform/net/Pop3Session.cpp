#include "Pop3Session.h"

#include "CurlEasy.h"

#include <algorithm>

namespace {

struct Received {
    QByteArray body;
};

size_t Collect(char *Data, size_t Size, size_t Count, void *User)
{
    static_cast<Received *>(User)->body.append(Data, qsizetype(Size * Count));
    return Size * Count;
}

int Watch(CURL *, curl_infotype Type, char *Data, size_t Size, void *User)
{
    auto *onLine = static_cast<const std::function<void(const QString &)> *>(User);
    if (Type != CURLINFO_HEADER_IN && Type != CURLINFO_HEADER_OUT)
        return 0;
    const QByteArray line = QByteArray(Data, qsizetype(Size)).trimmed();
    // Of the client's lines only the mailbox commands are shown: the login lines (USER,
    // PASS, AUTH and what follows it) carry the credentials.
    static const QList<QByteArray> shown{"CAPA", "STLS", "STAT", "LIST", "TOP", "RETR", "DELE", "QUIT"};
    if (Type == CURLINFO_HEADER_OUT
        && std::none_of(shown.begin(), shown.end(), [&](const QByteArray &c) { return line.startsWith(c); }))
        return 0;
    try {
        (*onLine)(QString::fromUtf8(line));
    } catch (...) {
        // An exception must not run through libcurl's C frames; the log line is lost.
    }
    return 0;
}

// libcurl hands a message over as the server holds it: the dots added for the transfer are
// removed, and the line end before the terminating "." line is kept, while a transfer that ends
// early keeps back what may be the start of that line; so a complete message ends with CRLF.
// Its size is the listed one, two more where the server added the last line end, or the
// listed one plus a byte per line where the server counts a line end as one byte. Listed < 0:
// not known.
bool Pop3Complete(const QByteArray &Message, qint64 Listed)
{
    if (!Message.endsWith("\r\n"))
        return false;
    const qint64 size = Message.size();
    return Listed < 0 || size == Listed || size == Listed + 2 || size - Message.count("\r\n") == Listed;
}

}  // namespace

Pop3Session::Pop3Session() = default;

Pop3Session::~Pop3Session() = default;

QString Pop3Session::Url(const QString &Path) const
{
    return QStringLiteral("%1://%2:%3/%4")
        .arg(SslType == 1 ? QStringLiteral("pop3s") : QStringLiteral("pop3"), Host)
        .arg(Port)
        .arg(Path);
}

QByteArray Pop3Session::Request(const QString &Path, const QString &Command, bool WithBody, qint64 Expected)
{
    if (!m_curl) {
        m_curl = std::make_unique<CurlEasy>();
        m_curl->SetCommon(CaFile, TimeoutMs, SslType == 2, User, Password);
        // libcurl's trace costs work on every line and TLS record: only for a protocol.
        if (OnLine) {
            curl_easy_setopt(m_curl->handle, CURLOPT_DEBUGFUNCTION, Watch);
            curl_easy_setopt(m_curl->handle, CURLOPT_DEBUGDATA, &OnLine);
            curl_easy_setopt(m_curl->handle, CURLOPT_VERBOSE, 1L);
        }
        m_curl->OnProgress = [this](qint64, qint64) { return !(OnAbort && OnAbort()); };
        curl_easy_setopt(m_curl->handle, CURLOPT_WRITEFUNCTION, Collect);
        // Called for each socket libcurl opens, so for each new connection.
        curl_easy_setopt(m_curl->handle, CURLOPT_SOCKOPTFUNCTION, +[](void *User, curl_socket_t, curlsocktype) {
            auto *self = static_cast<Pop3Session *>(User);
            self->m_refused = self->m_connected;
            return self->m_refused ? CURL_SOCKOPT_ERROR : CURL_SOCKOPT_OK;
        });
        curl_easy_setopt(m_curl->handle, CURLOPT_SOCKOPTDATA, this);
    }
    CURL *curl = m_curl->handle;
    Received received;
    // Room for the whole answer at once instead of a buffer grown and copied chunk by chunk.
    if (Expected > 0)
        received.body.reserve(qsizetype(Expected) + 1024);
    const QByteArray url = Url(Path).toUtf8();
    const QByteArray command = Command.toUtf8();
    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, Command.isEmpty() ? nullptr : command.constData());
    curl_easy_setopt(curl, CURLOPT_NOBODY, WithBody ? 0L : 1L);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &received);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, long(TimeoutMs));
    m_refused = false;
    const CURLcode code = m_curl->Perform();
    if (m_refused) {
        m_curl.reset();
        throw EPop3Error(QStringLiteral("Die Verbindung zum Server %1 ist unterbrochen.").arg(Host), false);
    }
    if (code == CURLE_ABORTED_BY_CALLBACK && !m_curl->TooSlow()) {
        m_curl.reset();
        throw EAbort();
    }
    if (code != CURLE_OK) {
        const QString text = m_curl->ErrorText(code, Host);
        const QString detail = m_curl->Detail(code, Password);
        // libcurl closed the connection; the handle goes with it.
        m_curl.reset();
        throw EPop3Error(text, code == CURLE_LOGIN_DENIED, detail);
    }
    m_connected = true;
    return received.body;
}

QList<qint64> Pop3Session::List()
{
    QList<qint64> sizes;
    for (const QByteArray &line : Request(QString(), QString(), true).split('\n')) {
        const QList<QByteArray> parts = line.trimmed().split(' ');
        if (parts.size() >= 2)
            sizes.append(parts[1].toLongLong());
    }
    m_sizes = sizes;
    return sizes;
}

QByteArray Pop3Session::Top(int Number, int Lines)
{
    return Request(QString(), QStringLiteral("TOP %1 %2").arg(Number).arg(Lines), true);
}

QByteArray Pop3Session::Retr(int Number)
{
    const qint64 listed = m_sizes.value(Number - 1, -1);
    QByteArray message = Request(QString::number(Number), QString(), true, listed);
    if (!Pop3Complete(message, listed)) {
        m_curl.reset();
        const QString umfang = listed < 0 ? QString() : QStringLiteral(" (%1 von %2 Bytes)").arg(message.size()).arg(listed);
        throw EPop3Error(QStringLiteral("Die Email %1 kam vom Server %2 nicht vollständig an%3.").arg(Number).arg(Host, umfang),
                         false);
    }
    return message;
}

void Pop3Session::Dele(int Number)
{
    Request(QString::number(Number), QStringLiteral("DELE"), false);
}

void Pop3Session::Quit()
{
    m_curl.reset();
    m_connected = false;
}
