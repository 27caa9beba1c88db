#pragma once

#include "Exceptions.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <memory>

class CurlEasy;

// A POP3 request failed. The message is German and never holds the password.
class EPop3Error : public Exception {
public:
    EPop3Error(const QString &Message, bool LoginDenied, const QString &Detail = QString())
        : Exception(Message), loginDenied(LoginDenied), detail(Detail)
    {
    }
    const bool loginDenied;  // the server refused user or password
    const QString detail;    // libcurl's own (English) words on the failure, for the log
};

// One POP3 connection (libcurl), opened by the first request and kept for the following
// ones; Quit (or the destructor) ends it with QUIT, and only then does the server delete the
// messages marked with Dele. Once a request succeeded, the session never opens a second
// connection: the message numbers hold for the connection that listed them, so after the line
// was lost every further request fails (EPop3Error) until Quit. TLS certificates and host
// names are always verified.
class Pop3Session {
public:
    Pop3Session();
    ~Pop3Session();

    QString Host;
    int Port = 110;
    int SslType = 0;  // 0 none, 1 TLS from the start, 2 TLS after STLS
    QString User;
    QString Password;
    QString CaFile;   // certificates to trust (PEM) instead of the system's; empty: the system's
    int TimeoutMs = 15000;
    // Each line the server sends, for a protocol (the login exchange is never passed on). Set
    // before the first request; left empty, libcurl traces nothing.
    std::function<void(const QString &Line)> OnLine;
    // Asked while a request runs; true aborts it (the request raises EAbort, as it does once
    // StopNetworkTransfers was called).
    std::function<bool()> OnAbort;

    // The sizes of the messages in the box; message n is at index n-1.
    QList<qint64> List();
    // The header and the first Lines lines of the body of message Number.
    QByteArray Top(int Number, int Lines);
    // Message Number whole. EPop3Error unless it came complete: with the line that ends it and,
    // after List, of the size listed.
    QByteArray Retr(int Number);
    // Marks message Number for deletion.
    void Dele(int Number);
    // Ends the connection (the marked messages are deleted on the server).
    void Quit();

private:
    // Expected: the size the answer will have (its buffer is allocated once), 0 when unknown.
    QByteArray Request(const QString &Path, const QString &Command, bool WithBody, qint64 Expected = 0);
    QString Url(const QString &Path) const;

    std::unique_ptr<CurlEasy> m_curl;
    bool m_connected = false;  // a request succeeded; no other connection may follow
    bool m_refused = false;    // the last request wanted a new connection
    QList<qint64> m_sizes;  // of the last List
};
