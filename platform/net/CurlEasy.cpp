/*
 * Runs libcurl transfers that can be ended from outside, by the progress callback or for lack of
 * speed. The constructor registers Watch with the object's own address, Perform resets the state
 * of the run and starts the clock, and libcurl then calls Watch, which asks Stalled and
 * OnProgress. Options must be set before Perform; afterwards m_tooSlow, failure and m_error tell
 * why a run ended.
 */
#include "CurlEasy.h"

#include "CurlFehler.h"

namespace {

struct CurlGlobal {
    CurlGlobal() { curl_global_init(CURL_GLOBAL_DEFAULT); }
    ~CurlGlobal() { curl_global_cleanup(); }
};

}  // namespace

CurlEasy::CurlEasy()
{
    // Set up once, by the first CurlEasy, and cleaned up at program end.
    static CurlGlobal global;
    handle = curl_easy_init();
    // libcurl keeps this pointer and the one to this below, so the object must stay at its
    // address.
    curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, m_error);
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    // libcurl calls the watch about once a second even while nothing arrives, in every phase
    // of every protocol (its own low-speed option covers only the transfer of a body).
    curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, &CurlEasy::Watch);
    curl_easy_setopt(handle, CURLOPT_XFERINFODATA, this);
    // Progress calls are off by default; without this line Watch would never run.
    curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
}

CurlEasy::~CurlEasy()
{
    curl_easy_cleanup(handle);
}

void CurlEasy::SetCommon(const QString &CaFile, int ConnectTimeoutMs, bool RequireTls, const QString &User,
                         const QString &Password)
{
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(handle, CURLOPT_SSLVERSION, long(CURL_SSLVERSION_TLSv1_2));
    curl_easy_setopt(handle, CURLOPT_SSL_CIPHER_LIST, "HIGH:!aNULL:!RC4:!MD5");
    if (!CaFile.isEmpty())
        curl_easy_setopt(handle, CURLOPT_CAINFO, CaFile.toLocal8Bit().constData());
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, long(ConnectTimeoutMs));
    curl_easy_setopt(handle, CURLOPT_USE_SSL, long(RequireTls ? CURLUSESSL_ALL : CURLUSESSL_NONE));
    // libcurl copies string options, so these temporaries may end with the statement.
    curl_easy_setopt(handle, CURLOPT_USERNAME, User.toUtf8().constData());
    curl_easy_setopt(handle, CURLOPT_PASSWORD, Password.toUtf8().constData());
}

CURLcode CurlEasy::Perform()
{
    m_tooSlow = false;
    failure = nullptr;
    m_windowStart = 0;
    m_windowBytes = 0;
    m_clock.start();
    if (NetworkTransfersStopped())
        return CURLE_ABORTED_BY_CALLBACK;
    return curl_easy_perform(handle);
}

// Any result other than 0 makes libcurl end the transfer with CURLE_ABORTED_BY_CALLBACK. Both
// directions are added up, so a running upload does not count as stalled.
int CurlEasy::Watch(void *User, curl_off_t DownTotal, curl_off_t DownNow, curl_off_t, curl_off_t UpNow)
{
    auto *self = static_cast<CurlEasy *>(User);
    if (NetworkTransfersStopped())
        return 1;
    if (self->Stalled(DownNow + UpNow)) {
        self->m_tooSlow = true;
        return 1;
    }
    if (!self->OnProgress)
        return 0;
    try {
        return self->OnProgress(DownNow, DownTotal) ? 0 : 1;
    } catch (...) {
        self->failure = std::current_exception();
        return 1;
    }
}

bool CurlEasy::Stalled(qint64 Moved)
{
    const qint64 now = m_clock.elapsed();
    // With 30 seconds and 100 bytes per second, for example, the window restarts once 3000 bytes
    // have moved since it began; if 30000 ms pass first, the transfer has stalled.
    if (Moved - m_windowBytes >= qint64(LowSpeedBytesPerSecond) * LowSpeedSeconds) {
        m_windowStart = now;
        m_windowBytes = Moved;
        return false;
    }
    return now - m_windowStart >= qint64(LowSpeedSeconds) * 1000;
}

QString CurlEasy::Detail(CURLcode Code, const QString &Password) const
{
    QString detail = QStringLiteral("libcurl %1: ").arg(int(Code)) + QString::fromUtf8(*m_error ? m_error : curl_easy_strerror(Code));
    // Replacing an empty string would insert the stars between all characters.
    if (!Password.isEmpty())
        detail.replace(Password, QStringLiteral("*****"));
    return detail;
}

QString CurlEasy::LowSpeedText() const
{
    return QStringLiteral("In %1 Sekunden wurden weniger als %2 Bytes pro Sekunde übertragen; "
                          "die Übertragung wurde abgebrochen.")
        .arg(LowSpeedSeconds)
        .arg(LowSpeedBytesPerSecond);
}

QString CurlEasy::ErrorText(CURLcode Code, const QString &Host) const
{
    // Asked first, because the code alone looks like an ordinary abort.
    if (m_tooSlow)
        return QStringLiteral("Der Server %1 antwortet zu langsam. ").arg(Host) + LowSpeedText();
    return CurlFehlerText(Code, Host);
}
