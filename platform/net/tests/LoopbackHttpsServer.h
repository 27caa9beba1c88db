#pragma once

// A small HTTPS server on the loopback for tests: it makes its own certificate for
// "localhost" / 127.0.0.1 with the openssl command (the certificate is its own CA, so tests
// name CaFile() as the trusted CA file), serves the files of Folder() with Python 3's
// http.server and, when given credentials, answers 401 to requests without them.
//
//   LoopbackHttpsServer server;
//   server.AddFile("a.txt", "data");
//   HttpsDownload d; d.CaFile = server.CaFile();
//   d.Get(server.Url("a.txt"));
//
// StalledTlsServer, below, is a server that completes the TLS handshake and never answers.

#include "Patience.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// Writes a self-signed certificate for "localhost" / 127.0.0.1 (its own CA) and its key.
inline void MakeLoopbackCertificate(const QString &CertFile, const QString &KeyFile)
{
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"),
                  {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
                   QStringLiteral("-nodes"), QStringLiteral("-days"), QStringLiteral("1"), QStringLiteral("-subj"),
                   QStringLiteral("/CN=localhost"), QStringLiteral("-addext"),
                   QStringLiteral("subjectAltName=DNS:localhost,IP:127.0.0.1"), QStringLiteral("-keyout"), KeyFile,
                   QStringLiteral("-out"), CertFile});
    if (!openssl.waitForFinished(PatienceMs) || openssl.exitCode() != 0)
        ADD_FAILURE() << "openssl: " << openssl.readAllStandardError().toStdString();
}

class LoopbackHttpsServer {
public:
    explicit LoopbackHttpsServer(const QString &User = QString(), const QString &Password = QString())
    {
        QDir().mkpath(Folder());
        MakeLoopbackCertificate(CaFile(), m_dir.filePath(QStringLiteral("key.pem")));

        const QString script = m_dir.filePath(QStringLiteral("server.py"));
        QFile file(script);
        if (file.open(QIODevice::WriteOnly))
            file.write(ServerScript());
        file.close();
        m_server.setProgram(QStringLiteral("python3"));
        m_server.setArguments({script, CaFile(), m_dir.filePath(QStringLiteral("key.pem")), Folder(), User, Password});
        m_server.start();
        if (!m_server.waitForReadyRead(PatienceMs)) {
            ADD_FAILURE() << "server: " << m_server.readAllStandardError().toStdString();
            return;
        }
        m_port = m_server.readLine().trimmed().toInt();
    }

    ~LoopbackHttpsServer()
    {
        m_server.kill();
        m_server.waitForFinished();
    }

    // The folder whose files the server offers.
    QString Folder() const { return m_dir.filePath(QStringLiteral("www")); }
    // The certificate of the server, to be trusted as CA.
    QString CaFile() const { return m_dir.filePath(QStringLiteral("cert.pem")); }
    int Port() const { return m_port; }
    // "https://localhost:<port>/" + Path.
    QString Url(const QString &Path) const
    {
        return QStringLiteral("https://localhost:%1/%2").arg(m_port).arg(Path);
    }
    // Writes a file below Folder() (sub-folders are made).
    void AddFile(const QString &Path, const QByteArray &Data) const
    {
        const QString name = QDir(Folder()).filePath(Path);
        QDir().mkpath(QFileInfo(name).path());
        QFile file(name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(Data);
    }

private:
    static QByteArray ServerScript()
    {
        return R"PY(import base64, functools, http.server, ssl, sys
cert, key, folder, user, password = sys.argv[1:6]
expected = "Basic " + base64.b64encode(f"{user}:{password}".encode()).decode()
class Handler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass
    def do_GET(self):
        if user and self.headers.get("Authorization") != expected:
            self.send_response(401)
            self.send_header("WWW-Authenticate", 'Basic realm="update"')
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        super().do_GET()
server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(Handler, directory=folder))
context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
context.load_cert_chain(cert, key)
server.socket = context.wrap_socket(server.socket, server_side=True)
print(server.server_address[1], flush=True)
server.serve_forever()
)PY";
    }

    QTemporaryDir m_dir;
    QProcess m_server;
    int m_port = 0;
};

// A TLS server on the loopback that completes the handshake, reads what it is sent and never
// answers (the openssl command's s_server), as a server that stalls. One client at a time.
class StalledTlsServer {
public:
    StalledTlsServer()
    {
        const QString key = m_dir.filePath(QStringLiteral("key.pem"));
        MakeLoopbackCertificate(CaFile(), key);
        m_server.setProcessChannelMode(QProcess::MergedChannels);
        m_server.start(QStringLiteral("openssl"), {QStringLiteral("s_server"), QStringLiteral("-accept"),
                                                   QStringLiteral("127.0.0.1:0"), QStringLiteral("-cert"), CaFile(),
                                                   QStringLiteral("-key"), key});
        // "ACCEPT 127.0.0.1:<port>"
        if (!WaitForOutput("ACCEPT ")) {
            ADD_FAILURE() << "openssl s_server: " << m_output.toStdString();
            return;
        }
        const qsizetype colon = m_output.indexOf(':', m_output.indexOf("ACCEPT "));
        m_port = m_output.mid(colon + 1, m_output.indexOf('\n', colon) - colon - 1).trimmed().toInt();
    }

    ~StalledTlsServer()
    {
        m_server.kill();
        m_server.waitForFinished();
    }

    // The certificate of the server, to be trusted as CA.
    QString CaFile() const { return m_dir.filePath(QStringLiteral("cert.pem")); }
    // "https://localhost:<port>/" + Path.
    QString Url(const QString &Path) const { return QStringLiteral("https://localhost:%1/%2").arg(m_port).arg(Path); }
    // Waits until the server has shown Text, e.g. the first line of a request
    // it received over TLS.
    bool WaitForOutput(const QByteArray &Text)
    {
        QDeadlineTimer deadline(PatienceMs);
        while (!m_output.contains(Text) && !deadline.hasExpired()) {
            // A thread that waits for the main thread must not stall the wait.
            if (QCoreApplication::instance())
                QCoreApplication::processEvents();
            m_server.waitForReadyRead(50);
            m_output += m_server.readAll();
        }
        return m_output.contains(Text);
    }

private:
    QTemporaryDir m_dir;
    QProcess m_server;
    QByteArray m_output;
    int m_port = 0;
};
