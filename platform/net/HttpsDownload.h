#pragma once

#include "Exceptions.h"
#include "NetTransfers.h"

#include <QByteArray>
#include <QString>

#include <functional>

// A download failed: the server was not reached, the certificate was not trusted, the
// transfer broke off or the server answered with an error. The message is German and names
// the address.
class EHttpsDownload : public Exception {
public:
    using Exception::Exception;
};

// Fetches files over HTTPS only (libcurl). The server's certificate and host name are always
// verified: against the system's certificates, or against CaFile when one is named (the CA of
// a private server, PEM). Redirects are not followed. Replies 2xx, 300 and 301 count as
// answers (their bodies are the result); any other status raises EHttpsDownload.
class HttpsDownload {
public:
    // A PEM file with the certificates to trust instead of the system's; empty: the system's.
    QString CaFile;
    // An HTTP proxy (empty host: a direct connection).
    QString ProxyHost;
    int ProxyPort = 0;
    // Basic authentication, sent only when UserName is not empty.
    QString UserName;
    QString Password;
    // Time allowed for the connection to be made.
    int ConnectTimeoutMs = 1000;
    // A transfer during which, over this time, fewer than LowSpeedBytesPerSecond arrive fails
    // (a server that stalls); once StopNetworkTransfers was called, it raises EAbort.
    int LowSpeedSeconds = DefaultLowSpeedSeconds;
    // Called while data arrives with the bytes received and the total size announced by the
    // server (0 while unknown); returning false cancels the transfer with EAbort.
    std::function<bool(qint64 Received, qint64 Total)> OnProgress;

    // The body at Url ("https://..."); anything but an https address raises EHttpsDownload.
    QByteArray Get(const QString &Url) const;
    // Writes the body at Url into FileName (an existing file is overwritten) and returns true
    // when the file then holds exactly ExpectedSize bytes. Otherwise, and when the transfer
    // fails (the exception passes on), the file is deleted, so that no partial or foreign
    // file remains.
    bool GetFile(const QString &Url, const QString &FileName, qint64 ExpectedSize) const;

private:
    // Runs the transfer, handing each piece of the body to Sink.
    void Transfer(const QString &Url, const std::function<void(const char *, size_t)> &Sink) const;
};
