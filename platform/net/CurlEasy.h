#pragma once

#include <QString>

#include <curl/curl.h>

// One libcurl handle for the mail protocols, with the settings every connection shares:
// certificates and host names verified (against CaFile when given), TLS 1.2 at least, the
// connect time-out, user and password. Freed (and its connection closed) with the object.
class CurlEasy {
public:
    CurlEasy();
    ~CurlEasy();
    CurlEasy(const CurlEasy &) = delete;
    CurlEasy &operator=(const CurlEasy &) = delete;

    // RequireTls: plain connections must switch to TLS (STARTTLS, STLS) or fail.
    void SetCommon(const QString &CaFile, int ConnectTimeoutMs, bool RequireTls, const QString &User,
                   const QString &Password);
    // The German text of a failure, naming Host; Password never appears in it.
    QString ErrorText(CURLcode Code, const QString &Host, const QString &Password) const;

    CURL *handle;

private:
    char m_error[CURL_ERROR_SIZE] = {};
};

// A curl_slist that frees itself.
class CurlList {
public:
    CurlList() = default;
    ~CurlList() { curl_slist_free_all(list); }
    CurlList(const CurlList &) = delete;
    CurlList &operator=(const CurlList &) = delete;
    void Append(const QString &Item) { list = curl_slist_append(list, Item.toUtf8().constData()); }

    curl_slist *list = nullptr;
};
