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
    if (!*onLine || (Type != CURLINFO_HEADER_IN && Type != CURLINFO_HEADER_OUT))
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
        curl_easy_setopt(m_curl->handle, CURLOPT_DEBUGFUNCTION, Watch);
        curl_easy_setopt(m_curl->handle, CURLOPT_DEBUGDATA, &OnLine);
        curl_easy_setopt(m_curl->handle, CURLOPT_VERBOSE, 1L);
        m_curl->OnProgress = [this](qint64, qint64) { return !(OnAbort && OnAbort()); };
        curl_easy_setopt(m_curl->handle, CURLOPT_WRITEFUNCTION, Collect);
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
    const CURLcode code = m_curl->Perform();
    if (code == CURLE_ABORTED_BY_CALLBACK && !m_curl->TooSlow()) {
        m_curl.reset();
        throw EAbort();
    }
    if (code != CURLE_OK) {
        const QString text = m_curl->ErrorText(code, Host, Password);
        // A failed connection is not reused; the next request starts a new one.
        m_curl.reset();
        throw EPop3Error(text, code == CURLE_LOGIN_DENIED);
    }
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
    return Request(QString::number(Number), QString(), true, m_sizes.value(Number - 1));
}

void Pop3Session::Dele(int Number)
{
    Request(QString::number(Number), QStringLiteral("DELE"), false);
}

void Pop3Session::Quit()
{
    m_curl.reset();
}
