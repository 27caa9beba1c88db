#pragma once

// Real mail servers on the loopback for tests, each in a temporary folder of its own and
// stopped with the object:
// - TestCertificates: a test CA and a server certificate it signed for localhost/127.0.0.1
//   (openssl); a second CA that signed nothing, for the refused-certificate cases.
// - TestSmtpServer: Debian's aiosmtpd with three listeners (plain, STARTTLS, implicit TLS),
//   login with one user and password, storing each message it accepts as a file with the
//   envelope's recipients beside it. A recipient beginning "reject" is refused (550).
// - TestPop3Server: Debian's Dovecot with POP3 (STLS) and POP3S and one maildir user.

#include "Listener.h"
#include "Patience.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

class TestCertificates {
public:
    TestCertificates()
    {
        Run({"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj", "/CN=Orgadesk Test CA",
             "-keyout", Path("ca.key"), "-out", CaFile()});
        Run({"req", "-newkey", "rsa:2048", "-nodes", "-subj", "/CN=localhost", "-keyout", KeyFile(), "-out",
             Path("server.csr")});
        QFile ext(Path("ext.cnf"));
        if (ext.open(QIODevice::WriteOnly))
            ext.write("subjectAltName=DNS:localhost,IP:127.0.0.1\n");
        ext.close();
        Run({"x509", "-req", "-in", Path("server.csr"), "-CA", CaFile(), "-CAkey", Path("ca.key"),
             "-CAcreateserial", "-days", "2", "-extfile", Path("ext.cnf"), "-out", CertFile()});
        Run({"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj", "/CN=Fremde CA", "-keyout",
             Path("other.key"), "-out", OtherCaFile()});
    }

    QString CaFile() const { return Path("ca.pem"); }
    QString OtherCaFile() const { return Path("other-ca.pem"); }
    QString CertFile() const { return Path("server.pem"); }
    QString KeyFile() const { return Path("server.key"); }
    QString Path(const QString &Name) const { return m_dir.filePath(Name); }

    // A port that was free a moment ago.
    static int FreePort() { return FreeLoopbackPort(); }

private:
    void Run(const QStringList &Arguments)
    {
        QProcess openssl;
        openssl.start(QStringLiteral("openssl"), Arguments);
        if (!openssl.waitForFinished(PatienceMs) || openssl.exitCode() != 0)
            ADD_FAILURE() << "openssl: " << openssl.readAllStandardError().toStdString();
    }

    QTemporaryDir m_dir;
};

class TestSmtpServer {
public:
    static constexpr const char *User = "versand";
    static constexpr const char *Password = "Geheim&123";

    explicit TestSmtpServer(const TestCertificates &Certificates)
    {
        QDir().mkpath(Folder());
        const QString script = m_dir.filePath(QStringLiteral("smtp.py"));
        QFile file(script);
        if (file.open(QIODevice::WriteOnly))
            file.write(Script());
        file.close();
        // The server reports refused handshakes with tracebacks, which the tests do not read
        // (they check the client); a failed start shows its own.
        m_server.setStandardErrorFile(m_dir.filePath(QStringLiteral("smtp.err")));
        m_server.start(QStringLiteral("/usr/bin/python3"),
                       {script, Folder(), Certificates.CertFile(), Certificates.KeyFile(), QString::fromLatin1(User),
                        QString::fromLatin1(Password), QString::number(PatienceMs / 1000)});
        // "ready <plain> <starttls> <implicit>": the ports the system gave the server.
        while (!m_server.canReadLine() && m_server.waitForReadyRead(PatienceMs)) {
        }
        const QList<QByteArray> ready = m_server.readLine().trimmed().split(' ');
        if (ready.size() != 4 || ready[0] != "ready") {
            ADD_FAILURE() << "aiosmtpd did not start: " << Read(m_dir.filePath(QStringLiteral("smtp.err"))).right(2000).toStdString();
            return;
        }
        m_plain = ready[1].toInt();
        m_starttls = ready[2].toInt();
        m_implicit = ready[3].toInt();
    }

    ~TestSmtpServer()
    {
        m_server.kill();
        m_server.waitForFinished();
    }

    int PlainPort() const { return m_plain; }
    int StartTlsPort() const { return m_starttls; }
    int ImplicitTlsPort() const { return m_implicit; }
    QString Folder() const { return m_dir.filePath(QStringLiteral("mails")); }

    // The stored messages in the order they arrived.
    QStringList Messages() const
    {
        QStringList names = QDir(Folder()).entryList({QStringLiteral("*.eml")}, QDir::Files, QDir::Name);
        for (QString &name : names)
            name = QDir(Folder()).filePath(name);
        return names;
    }
    static QByteArray Read(const QString &Path)
    {
        QFile file(Path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // The envelope recipients of a stored message.
    static QStringList Recipients(const QString &MessagePath)
    {
        return QString::fromUtf8(Read(MessagePath + QStringLiteral(".rcpt"))).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

private:
    static QByteArray Script()
    {
        return R"PY(
import asyncio, os, socket, ssl, sys
from aiosmtpd.controller import Controller
from aiosmtpd.smtp import AuthResult, LoginPassword

folder, cert, key, user, password = sys.argv[1:6]
patience = float(sys.argv[6])
count = [0]

class Handler:
    async def handle_RCPT(self, server, session, envelope, address, options):
        if address.startswith('reject'):
            return '550 Mailbox unavailable'
        envelope.rcpt_tos.append(address)
        return '250 OK'

    async def handle_DATA(self, server, session, envelope):
        count[0] += 1
        name = os.path.join(folder, '%06d.eml' % count[0])
        with open(name + '.rcpt', 'w') as f:
            f.write('\n'.join(envelope.rcpt_tos))
        with open(name + '.tmp', 'wb') as f:
            f.write(envelope.original_content)
        os.rename(name + '.tmp', name)
        return '250 OK'

def login(server, session, envelope, mechanism, auth_data):
    ok = (isinstance(auth_data, LoginPassword) and auth_data.login.decode() == user
          and auth_data.password.decode() == password)
    return AuthResult(success=ok, handled=False)

context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
context.load_cert_chain(cert, key)
class Bound(Controller):
    # Serves on a socket bound here, on a port the system chose: a port probed and freed
    # before would be open to another program until the server took it.
    def __init__(self, handler, **kwargs):
        self.sock = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        self.sock.bind(('127.0.0.1', 0))
        super().__init__(handler, port=self.sock.getsockname()[1], **kwargs)

    def _create_server(self):
        return self.loop.create_server(self._factory_invoker, sock=self.sock, ssl=self.ssl_context)

# A busy machine may take longer than the controller's five seconds to serve its first greeting.
common = dict(hostname='127.0.0.1', authenticator=login, auth_require_tls=False, data_size_limit=0,
              ready_timeout=patience)
servers = [
    Bound(Handler(), **common),
    Bound(Handler(), tls_context=context, require_starttls=True, **common),
    Bound(Handler(), ssl_context=context, server_hostname='localhost', **common),
]
for s in servers:
    s.start()
print('ready', *(s.port for s in servers), flush=True)
sys.stdin.read()
)PY";
    }

    QTemporaryDir m_dir;
    QProcess m_server;
    int m_plain = 0, m_starttls = 0, m_implicit = 0;
};

class TestPop3Server {
public:
    static constexpr const char *User = "abholer";
    static constexpr const char *Password = "Post!Fach9";

    explicit TestPop3Server(const TestCertificates &Certificates)
    {
        const QString root = m_dir.path();
        for (const char *sub : {"run", "state", "Maildir/new", "Maildir/cur", "Maildir/tmp"})
            QDir().mkpath(root + QLatin1Char('/') + QLatin1String(sub));
        // Dovecot refuses mail processes of root: as root the mailbox belongs to nobody, and
        // the folder must be passable for Dovecot's own users.
        QFile::setPermissions(root, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther);
        m_uid = AsRoot() ? 65534 : getuid();
        m_gid = AsRoot() ? 65534 : getgid();
        for (const char *sub : {"Maildir", "Maildir/new", "Maildir/cur", "Maildir/tmp"})
            if (::chown(QFile::encodeName(root + QLatin1Char('/') + QLatin1String(sub)).constData(), m_uid, m_gid) != 0)
                ADD_FAILURE() << "chown " << sub;
        QFile passwd(root + QStringLiteral("/passwd"));
        if (passwd.open(QIODevice::WriteOnly))
            passwd.write(QByteArray(User) + ":{PLAIN}" + Password + "\n");
        passwd.close();
        // A port freed by its probe may be taken before Dovecot binds it; another pair is tried.
        for (int attempt = 0; attempt < 5; ++attempt) {
            m_pop3 = TestCertificates::FreePort();
            m_pop3s = TestCertificates::FreePort();
            if (Start(Certificates))
                return;
        }
        ADD_FAILURE() << "dovecot did not start: " << ReadLog().toStdString();
    }

    ~TestPop3Server()
    {
        m_server.terminate();
        if (!m_server.waitForFinished(5000)) {
            m_server.kill();
            m_server.waitForFinished();
        }
    }

    int Pop3Port() const { return m_pop3; }
    int Pop3sPort() const { return m_pop3s; }

    // Puts a message into the mailbox.
    void Deliver(const QByteArray &Message)
    {
        const QString name = QStringLiteral("%1/Maildir/new/%2.test.localhost").arg(m_dir.path()).arg(++m_count);
        QFile file(name);
        if (file.open(QIODevice::WriteOnly))
            file.write(Message);
        file.close();
        if (::chown(QFile::encodeName(name).constData(), m_uid, m_gid) != 0)
            ADD_FAILURE() << "chown " << name.toStdString();
    }
    // Messages in the mailbox now.
    int Count() const
    {
        int n = 0;
        for (const char *sub : {"/Maildir/new", "/Maildir/cur"})
            n += int(QDir(m_dir.path() + QLatin1String(sub)).entryList(QDir::Files).size());
        return n;
    }
    QString ReadLog() const
    {
        QFile log(m_dir.path() + QStringLiteral("/dovecot.log"));
        return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
    }

private:
    // Starts Dovecot on the chosen ports; false when it ended before it listened on both, or
    // another program has one of them (Dovecot is then ended).
    bool Start(const TestCertificates &Certificates)
    {
        const QString root = m_dir.path();
        const QByteArray config = QStringLiteral(
            "base_dir = %1/run\nstate_dir = %1/state\nlog_path = %1/dovecot.log\n"
            "protocols = pop3\nlisten = 127.0.0.1\nssl = yes\n"
            "ssl_cert = <%2\nssl_key = <%3\nssl_min_protocol = TLSv1.2\n"
            "disable_plaintext_auth = no\nauth_mechanisms = plain login\n"
            "mail_location = maildir:%1/Maildir\n"
            "passdb {\n  driver = passwd-file\n  args = %1/passwd\n}\n"
            "userdb {\n  driver = static\n  args = uid=%4 gid=%5 home=%1\n}\n"
            "service pop3-login {\n  chroot =\n  inet_listener pop3 {\n    port = %6\n  }\n"
            "  inet_listener pop3s {\n    port = %7\n    ssl = yes\n  }\n}\n"
            "service anvil {\n  chroot =\n}\nservice auth {\n  user = $default_internal_user\n}\n%8")
                                   .arg(root, Certificates.CertFile(), Certificates.KeyFile())
                                   .arg(m_uid)
                                   .arg(m_gid)
                                   .arg(m_pop3)
                                   .arg(m_pop3s)
                                   .arg(AsRoot() ? QString() : OwnUserSettings())
                                   .toUtf8();
        QFile conf(root + QStringLiteral("/dovecot.conf"));
        if (conf.open(QIODevice::WriteOnly))
            conf.write(config);
        conf.close();
        m_server.setProcessChannelMode(QProcess::ForwardedChannels);
        m_server.start(QStringLiteral("/usr/sbin/dovecot"), {QStringLiteral("-F"), QStringLiteral("-c"), conf.fileName()});
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < PatienceMs) {
            if (m_server.state() == QProcess::NotRunning)
                return false;
            const PortListener pop3 = ListenerOf(pid_t(m_server.processId()), m_pop3);
            const PortListener pop3s = ListenerOf(pid_t(m_server.processId()), m_pop3s);
            if (pop3 == PortListener::Process && pop3s == PortListener::Process)
                return true;
            if (pop3 == PortListener::Other || pop3s == PortListener::Other)
                break;
            m_server.waitForFinished(50);
        }
        m_server.kill();
        m_server.waitForFinished();
        return false;
    }

    static bool AsRoot() { return getuid() == 0; }

    // Running as an ordinary user, Dovecot's internal and login users are that user.
    static QString OwnUserSettings()
    {
        const QString name = QString::fromLocal8Bit(qgetenv("USER"));
        return QStringLiteral("default_internal_user = %1\ndefault_login_user = %1\n").arg(name);
    }

    // In the system's temporary folder, not the test's own (a private folder): Dovecot's
    // processes of other users must pass through to the mailbox and the password file.
    QTemporaryDir m_dir{QStringLiteral("/tmp/orgadesk-pop3-XXXXXX")};
    QProcess m_server;
    int m_pop3 = 0, m_pop3s = 0, m_count = 0;
    uid_t m_uid = 0;
    gid_t m_gid = 0;
};
