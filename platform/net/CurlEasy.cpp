#include "CurlEasy.h"

namespace {

struct CurlGlobal {
    CurlGlobal() { curl_global_init(CURL_GLOBAL_DEFAULT); }
    ~CurlGlobal() { curl_global_cleanup(); }
};

}  // namespace

CurlEasy::CurlEasy()
{
    static CurlGlobal global;
    handle = curl_easy_init();
    curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, m_error);
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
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
    curl_easy_setopt(handle, CURLOPT_USERNAME, User.toUtf8().constData());
    curl_easy_setopt(handle, CURLOPT_PASSWORD, Password.toUtf8().constData());
}

QString CurlEasy::ErrorText(CURLcode Code, const QString &Host, const QString &Password) const
{
    QString detail = QString::fromUtf8(*m_error ? m_error : curl_easy_strerror(Code));
    if (!Password.isEmpty())
        detail.replace(Password, QStringLiteral("*****"));
    switch (Code) {
    case CURLE_COULDNT_RESOLVE_HOST:
        return QStringLiteral("Der Server %1 ist unbekannt.").arg(Host);
    case CURLE_COULDNT_CONNECT:
        return QStringLiteral("Der Server %1 ist nicht erreichbar (%2).").arg(Host, detail);
    case CURLE_OPERATION_TIMEDOUT:
        return QStringLiteral("Der Server %1 antwortet nicht.").arg(Host);
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
        return QStringLiteral("Das Zertifikat des Servers %1 ist nicht vertrauenswürdig (%2).").arg(Host, detail);
    case CURLE_SSL_CONNECT_ERROR:
        return QStringLiteral("Die verschlüsselte Verbindung zum Server %1 ist gescheitert (%2).").arg(Host, detail);
    case CURLE_USE_SSL_FAILED:
        return QStringLiteral("Der Server %1 bietet keine Verschlüsselung an.").arg(Host);
    case CURLE_LOGIN_DENIED:
        return QStringLiteral("Der Server %1 hat die Anmeldung abgelehnt (%2).").arg(Host, detail);
    default:
        return QStringLiteral("Fehler bei der Übertragung mit dem Server %1 (%2).").arg(Host, detail);
    }
}
