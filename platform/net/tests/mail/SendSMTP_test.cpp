/*
 * Sends mails through SendSMTP() to a test server on localhost and checks the result code, the
 * error text and what the server stored. A test takes a valid record from the fixture's helper,
 * changes what it is about and sends it; the stored message is then searched as raw bytes or
 * parsed back with MailMime. The server lasts for the whole suite and keeps earlier messages, so
 * the tests compare counts before and after or look at the last message.
 */
#include "Listener.h"
#include "MailMime.h"
#include "MailServers.h"
#include "QtPrinters.h"
#include "jqn_SMTP.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

class SendSMTPTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        certificates = new TestCertificates;
        server = new TestSmtpServer(*certificates);
    }
    static void TearDownTestSuite()
    {
        // Reverse order of the setup: the server was built from the certificates.
        delete server;
        delete certificates;
    }

    // A record for the server's plain port with valid login.
    static TjqnSMTPRecord Record()
    {
        TjqnSMTPRecord r;
        r.From = QStringLiteral("buero@kita.example");
        r.FromName = QStringLiteral("Büro Kita");
        r.Host = QStringLiteral("localhost");
        // The port is assigned after the TLS helper, here and in the cases below, so the test
        // server's port stands whatever the helper sets.
        SetSMTPOhneTLS(r);
        r.Port = server->PlainPort();
        r.User = QString::fromLatin1(TestSmtpServer::User);
        r.Password = QString::fromLatin1(TestSmtpServer::Password);
        r.To = QStringLiteral("eltern@familie.example");
        r.Subject = QStringLiteral("Test");
        r.Body = QStringList{QStringLiteral("Hallo")};
        // The authority that matches the server's certificate; the tests for untrusted
        // certificates replace it with another one.
        r.CaFile = certificates->CaFile();
        r.ConnectTimeoutMs = 5000;
        return r;
    }

    static TestCertificates *certificates;
    static TestSmtpServer *server;
};
TestCertificates *SendSMTPTest::certificates = nullptr;
TestSmtpServer *SendSMTPTest::server = nullptr;

TEST_F(SendSMTPTest, ResultCodesOfEveryOutcomeAndNoPasswordInTheirTexts)
{
    // One change to a valid record and the outcome it must lead to. errorPart is looked for in the
    // error text from result 3 upwards; an empty one matches any text, so then only the check for
    // a non-empty text counts.
    struct Case {
        const char *what;
        std::function<void(TjqnSMTPRecord &)> change;
        int result;
        const char *errorPart;
    };
    // The lambdas can do without captures because server and certificates are static members of
    // the fixture.
    const Case cases[] = {
        {"sent over plain", [](TjqnSMTPRecord &) {}, 0, ""},
        {"sent with STARTTLS", [](TjqnSMTPRecord &r) { SetSMTPExplicitTLS(r); r.Port = server->StartTlsPort(); }, 0, ""},
        {"sent with implicit TLS", [](TjqnSMTPRecord &r) { SetSMTPImplicitTLS(r); r.Port = server->ImplicitTlsPort(); }, 0, ""},
        {"no user", [](TjqnSMTPRecord &r) { r.User.clear(); }, 1, ""},
        {"no password", [](TjqnSMTPRecord &r) { r.Password.clear(); }, 2, ""},
        {"neither (password checked first)", [](TjqnSMTPRecord &r) { r.User.clear(); r.Password.clear(); }, 2, ""},
        {"wrong password", [](TjqnSMTPRecord &r) { r.Password = QStringLiteral("Falsch&123"); }, 3, "Falsch&123"},
        {"nobody listens", [](TjqnSMTPRecord &r) { r.Port = TestCertificates::FreePort(); }, 4, "nicht erreichbar"},
        {"recipient refused after login", [](TjqnSMTPRecord &r) { r.To = QStringLiteral("reject@x.example"); }, 5, ""},
        {"untrusted certificate, implicit TLS",
         [](TjqnSMTPRecord &r) { SetSMTPImplicitTLS(r); r.Port = server->ImplicitTlsPort(); r.CaFile = certificates->OtherCaFile(); },
         4, "nicht vertrauenswürdig"},
        {"untrusted certificate, STARTTLS",
         [](TjqnSMTPRecord &r) { SetSMTPExplicitTLS(r); r.Port = server->StartTlsPort(); r.CaFile = certificates->OtherCaFile(); },
         4, "nicht vertrauenswürdig"},
        {"STARTTLS against a server without it", [](TjqnSMTPRecord &r) { r.TLSMode = 3; }, 4, "keine Verschlüsselung"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TjqnSMTPRecord r = Record();
        c.change(r);
        // Earlier cases and tests have left messages on the server, so only the difference counts:
        // one more after result 0, none after any other result.
        const int stored = int(server->Messages().size());
        EXPECT_EQ(SendSMTP(r), c.result) << r.ErrorText.toStdString();
        // The code is both returned and kept in the record, and the two must agree.
        EXPECT_EQ(r.Result, c.result);
        EXPECT_EQ(int(server->Messages().size()), stored + (c.result == 0 ? 1 : 0));
        if (c.result >= 3) {
            EXPECT_FALSE(r.ErrorText.isEmpty());
            // The wrong password marks the case with the opposite check: this text must be absent
            // from the error. The QByteArray makes == compare the characters; two plain char
            // pointers would be compared by address.
            if (QByteArray(c.errorPart) == "Falsch&123")
                EXPECT_FALSE(r.ErrorText.contains(r.Password)) << r.ErrorText.toStdString();
            else
                EXPECT_TRUE(r.ErrorText.contains(QString::fromUtf8(c.errorPart))) << r.ErrorText.toStdString();
        }
        // Runs for every case, successful ones included: the valid password must not show up in
        // the text either.
        EXPECT_FALSE(r.ErrorText.contains(QString::fromLatin1(TestSmtpServer::Password)));
    }
    EXPECT_EQ(SMTPFehlerText(3), QStringLiteral("Die Verbindung wurde vom Host abgelehnt."));
    EXPECT_EQ(SMTPFehlerText(2), QStringLiteral("Der Username oder das Passwort sind falsch."));
    // A number without a text of its own gets the general message instead of an empty string.
    EXPECT_EQ(SMTPFehlerText(99), QStringLiteral("Unbekannter SMTP-Fehler"));
}

TEST_F(SendSMTPTest, UmlautsArriveIntactAndBccIsOnlyAnEnvelopeRecipient)
{
    TjqnSMTPRecord r = Record();
    // Display name and address together: the envelope below must hold the bare address, while the
    // header keeps the name with its umlauts.
    r.To = QStringLiteral("Jürgen Größe <juergen@familie.example>");
    r.Bcc = QStringLiteral("archiv@kita.example");
    r.Subject = QStringLiteral("Übersicht für März – Gebühren äöü ß");
    // The second line begins with a dot, which SMTP doubles in transfer, and the third is empty;
    // both must come back unchanged.
    r.Body = QStringList{QStringLiteral("Grüße aus der Kita,"), QStringLiteral(".Punkt am Zeilenanfang"), QString(),
                         QStringLiteral("Ihr Büro")};
    ASSERT_EQ(SendSMTP(r), 0) << r.ErrorText.toStdString();

    const QString stored = server->Messages().last();
    const QByteArray raw = TestSmtpServer::Read(stored);
    // The headers end at the first empty line. The checks on head must not see the body, where
    // 8-bit bytes are not the subject of this test.
    const QByteArray head = raw.left(raw.indexOf("\r\n\r\n"));
    // The cast matters where char is signed: the byte 0xC3 would be -61 there, less than 0x80, and
    // would pass.
    for (char c : head)
        EXPECT_TRUE(uchar(c) < 0x80) << "raw 8-bit byte in the headers";
    // A Bcc address in the headers would show the hidden recipient to the others; it may appear
    // only in the envelope, checked next.
    EXPECT_FALSE(head.contains("archiv@kita.example"));
    EXPECT_TRUE(head.toLower().contains("content-type: text/plain"));
    EXPECT_EQ(TestSmtpServer::Recipients(stored),
              (QStringList{QStringLiteral("juergen@familie.example"), QStringLiteral("archiv@kita.example")}));

    const MailReceived mail = MailMime::Parse(raw);
    EXPECT_EQ(mail.subject, r.Subject);
    EXPECT_TRUE(mail.from.contains(QStringLiteral("Büro Kita"))) << mail.from.toStdString();
    EXPECT_TRUE(mail.to.contains(QStringLiteral("Jürgen Größe"))) << mail.to.toStdString();
    // Only the first four lines are compared, so a line end after the last one, which adds an
    // empty fifth part, does no harm.
    EXPECT_EQ(mail.body.split(QRegularExpression(QStringLiteral("\r?\n"))).mid(0, 4), r.Body);
}

TEST_F(SendSMTPTest, AttachmentsMakeAMultipartMessageAndAMissingOneStopsTheSend)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("Rechnung März.pdf"));
    QByteArray data;
    // 7 and 256 have no common factor, so the pattern (0, 7, 14, ...) runs through all 256 byte
    // values before it repeats. Zero bytes, CR and LF are thus among the data that must survive
    // the transfer.
    for (int i = 0; i < 70000; ++i)
        data.append(char(i * 7 % 256));
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(data);
    // Closing writes out what is still buffered, so that SendSMTP() reads the whole file.
    file.close();

    TjqnSMTPRecord r = Record();
    r.Attachments = QStringList{pdf};
    ASSERT_EQ(SendSMTP(r), 0) << r.ErrorText.toStdString();
    const QByteArray raw = TestSmtpServer::Read(server->Messages().last());
    EXPECT_TRUE(raw.toLower().contains("content-type: multipart/mixed"));
    EXPECT_TRUE(raw.toLower().contains("content-transfer-encoding: base64"));
    const MailReceived mail = MailMime::Parse(raw);
    // Fatal on failure, because attachments[0] is read next.
    ASSERT_EQ(mail.attachments.size(), 1);
    EXPECT_EQ(mail.attachments[0].fileName, QStringLiteral("Rechnung März.pdf"));
    EXPECT_EQ(mail.attachments[0].data, data);
    EXPECT_EQ(mail.body.trimmed(), QStringLiteral("Hallo"));

    const int stored = int(server->Messages().size());
    TjqnSMTPRecord missing = Record();
    const QString gone = dir.filePath(QStringLiteral("fehlt.pdf"));
    // The first file exists and the second was never created: one missing file must stop the whole
    // mail, not just be left out.
    missing.Attachments = QStringList{pdf, gone};
    EXPECT_EQ(SendSMTP(missing), SMTP_ANHANG_FEHLT);
    EXPECT_TRUE(missing.ErrorText.contains(gone)) << missing.ErrorText.toStdString();
    EXPECT_EQ(int(server->Messages().size()), stored);
}

// A server that offers only an old protocol (TLS 1.1, with the weak ciphers allowed) is
// refused, although its certificate is trusted: TLS 1.2 at least, on every connection.
TEST_F(SendSMTPTest, AServerOfferingOnlyAnOldTlsVersionIsRefused)
{
    QProcess old;
    old.setProgram(QStringLiteral("openssl"));
    // The lambda turns a port into the arguments for openssl; a result of 0 means that nothing
    // came to listen.
    const int port = StartListening(old, [this](int Port) {
        return QStringList{QStringLiteral("s_server"), QStringLiteral("-accept"), QStringLiteral("127.0.0.1:%1").arg(Port),
                           QStringLiteral("-cert"), certificates->CertFile(), QStringLiteral("-key"), certificates->KeyFile(),
                           QStringLiteral("-tls1_1"), QStringLiteral("-cipher"), QStringLiteral("ALL:@SECLEVEL=0"),
                           QStringLiteral("-quiet")};
    });
    ASSERT_NE(port, 0) << "openssl s_server did not listen";
    TjqnSMTPRecord r = Record();
    SetSMTPImplicitTLS(r);
    r.Port = port;
    EXPECT_EQ(SendSMTP(r), 4);
    EXPECT_TRUE(r.ErrorText.contains(QStringLiteral("verschlüsselte Verbindung"))) << r.ErrorText.toStdString();
    // Ends the server process and waits for it, so that the QProcess is not destroyed while it
    // still runs. If the assertion above fails, the destructor does this.
    old.kill();
    old.waitForFinished();
}

}  // namespace
