#pragma once

#include "NetTransfers.h"

#include <QElapsedTimer>
#include <QString>

#include <curl/curl.h>

#include <exception>
#include <functional>

// One libcurl handle, with what every transfer of the program shares: the error buffer, no
// signals, the end of all transfers (StopNetworkTransfers) and the low-speed limit. The mail
// protocols add their common settings with SetCommon. Freed (and its connection closed) with
// the object.
class CurlEasy {
public:
    CurlEasy();
    ~CurlEasy();
    CurlEasy(const CurlEasy &) = delete;
    CurlEasy &operator=(const CurlEasy &) = delete;

    // Certificates and host names verified (against CaFile when given), TLS 1.2 at least, the
    // connect time-out, user and password. RequireTls: plain connections must switch to TLS
    // (STARTTLS, STLS) or fail.
    void SetCommon(const QString &CaFile, int ConnectTimeoutMs, bool RequireTls, const QString &User,
                   const QString &Password);
    // Runs the transfer set up on handle. CURLE_ABORTED_BY_CALLBACK: OnProgress said no, the
    // transfers were stopped, or the transfer was too slow (TooSlow()).
    CURLcode Perform();
    // The last Perform failed because too little data moved.
    bool TooSlow() const { return m_tooSlow; }
    // The German text of a failure, naming Host.
    QString ErrorText(CURLcode Code, const QString &Host) const;
    // libcurl's own (English) words on a failure with its code, for the log; Password never
    // appears in it.
    QString Detail(CURLcode Code, const QString &Password) const;
    // Why a too slow transfer failed.
    QString LowSpeedText() const;

    // The time over which fewer than LowSpeedBytesPerSecond fail a transfer.
    int LowSpeedSeconds = DefaultLowSpeedSeconds;
    // Called while a transfer runs with the bytes received and the total size announced (0
    // while unknown); returning false aborts it. An exception aborts it too and is kept in
    // failure, as it must not run through libcurl's C frames.
    std::function<bool(qint64 Received, qint64 Total)> OnProgress;
    std::exception_ptr failure;

    CURL *handle;

private:
    static int Watch(void *User, curl_off_t DownTotal, curl_off_t DownNow, curl_off_t UpTotal, curl_off_t UpNow);
    // Whether too little has moved since the low-speed window began; Moved: the bytes so far.
    bool Stalled(qint64 Moved);

    char m_error[CURL_ERROR_SIZE] = {};
    QElapsedTimer m_clock;
    qint64 m_windowStart = 0;  // ms on m_clock
    qint64 m_windowBytes = 0;
    bool m_tooSlow = false;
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
