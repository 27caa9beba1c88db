#pragma once

#include <QString>

// Fetches a file over HTTPS with basic authentication (HttpsDownload on libcurl). The server's
// certificate is always verified: against the system's certificates, or the CA file given
// (the CA of a private server). Safe to use from a worker thread: it touches no window, and
// progress is shown only when asked for on the main thread.
class TdmIndyHttps {
public:
    // A PEM file of the certificates to trust instead of the system's; empty: the system's.
    QString CaFile;

    // Fetches URL into FileName (replaced); true when it was saved. Failures (no connection,
    // time-out after 10 s while connecting, certificate not trusted, a server that stalls
    // (the low-speed limit of HttpsDownload), an HTTP error such as 401 or 404) raise
    // EHttpsDownload and leave no file; once the network transfers are stopped, EAbort.
    // ShowProgress shows the transfer in the progress window with the URL as its text.
    bool GetFile(const QString &URL, const QString &User, bool ShowProgress, const QString &FileName,
                 const QString &Password) const;
};

TdmIndyHttps &dmIndyHttps();
void dmIndyHttpsFree();
