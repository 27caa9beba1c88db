/*
 * Checks listing, fetching, deleting and the error cases of a POP3 client session against a test
 * server on localhost. One set of certificates and one server last for the whole suite, while the
 * sessions are built afresh by a helper and adjusted before List() is called. Messages stay in the
 * server's box from one test or loop pass to the next, so a test that delivers some must delete
 * them and end with Quit(); the check for an empty box rests on that.
 */
#include "MailServers.h"
#include "Pop3Session.h"
#include "QtPrinters.h"

namespace {

class Pop3SessionTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The server is built from the certificates, so they come first here and go last in the
        // teardown.
        certificates = new TestCertificates;
        server = new TestPop3Server(*certificates);
    }
    static void TearDownTestSuite()
    {
        delete server;
        delete certificates;
    }

    static std::unique_ptr<Pop3Session> Session(int SslType = 1)
    {
        auto s = std::make_unique<Pop3Session>();
        s->Host = QStringLiteral("localhost");
        s->SslType = SslType;
        // The port must fit the TLS kind: type 1 goes to the POP3S port, type 2 to the plain POP3
        // port, where TLS can only begin after connecting.
        s->Port = SslType == 1 ? server->Pop3sPort() : server->Pop3Port();
        s->User = QString::fromLatin1(TestPop3Server::User);
        s->Password = QString::fromLatin1(TestPop3Server::Password);
        s->CaFile = certificates->CaFile();
        s->TimeoutMs = 5000;
        return s;
    }

    static TestCertificates *certificates;
    static TestPop3Server *server;
};
TestCertificates *Pop3SessionTest::certificates = nullptr;
TestPop3Server *Pop3SessionTest::server = nullptr;

// The body line that starts with a dot is there on purpose: POP3 doubles such a dot in transfer,
// and the client has to undo that.
QByteArray Message(const QByteArray &Subject)
{
    return "From: a@b.example\r\nTo: c@d.example\r\nSubject: " + Subject + "\r\n\r\nZeile 1\r\n.Punkt\r\n";
}

TEST_F(Pop3SessionTest, ListsRetrievesAndDeletesOnlyAtQuitOverBothKindsOfTls)
{
    for (int ssl : {1, 2}) {
        SCOPED_TRACE(ssl);
        server->Deliver(Message("eins"));
        server->Deliver(Message("zwei"));
        QStringList lines;
        auto session = Session(ssl);
        // The lambda holds a reference to lines, which is declared before the session and so
        // outlives it.
        session->OnLine = [&](const QString &Line) { lines << Line; };
        const QList<qint64> sizes = session->List();
        // Fatal on failure, because sizes[1] is read below. A second pass would count four if the
        // first had left its two messages behind.
        ASSERT_EQ(sizes.size(), 2);
        EXPECT_TRUE(session->Top(1, 0).contains("Subject: eins"));
        // POP3 numbers messages from 1, the list counts from 0: message 2 belongs to sizes[1].
        const QByteArray second = session->Retr(2);
        EXPECT_TRUE(second.contains("Subject: zwei"));
        EXPECT_TRUE(second.contains("\r\n.Punkt\r\n")) << second.toStdString();
        // As LIST counts it: the dot doubled for the transfer is gone, the last line end kept.
        EXPECT_EQ(second.size(), sizes[1]);
        EXPECT_EQ(second, Message("zwei"));
        session->Dele(1);
        session->Dele(2);
        EXPECT_EQ(server->Count(), 2);  // deleted only when the session ends
        session->Quit();
        EXPECT_EQ(server->Count(), 0);
        for (const QString &line : lines)
            EXPECT_FALSE(line.contains(QString::fromLatin1(TestPop3Server::Password))) << line.toStdString();
    }
}

// Mail programs store messages with bare line feeds; the server lists and sends them with CRLF.
TEST_F(Pop3SessionTest, AMessageStoredWithLineFeedsComesWholeWithCrlf)
{
    server->Deliver("From: a@b.example\nSubject: lf\n\nZeile 1\n.Punkt\n");
    auto session = Session();
    ASSERT_EQ(session->List().size(), 1);
    EXPECT_EQ(session->Retr(1), QByteArray("From: a@b.example\r\nSubject: lf\r\n\r\nZeile 1\r\n.Punkt\r\n"));
    session->Dele(1);
    session->Quit();
    EXPECT_EQ(server->Count(), 0);
}

TEST_F(Pop3SessionTest, EmptyBoxWrongPasswordAndUntrustedCertificate)
{
    EXPECT_TRUE(Session()->List().isEmpty());

    auto wrong = Session();
    wrong->Password = QStringLiteral("falsch-geheim");
    try {
        wrong->List();
        // Reached only when List() returns normally; without it a login that wrongly succeeds
        // would pass unnoticed.
        ADD_FAILURE() << "no error";
    } catch (const EPop3Error &e) {
        EXPECT_TRUE(e.loginDenied);
        EXPECT_FALSE(e.message().contains(QStringLiteral("falsch-geheim")));
    }

    // A refused certificate must not be reported as a denied login, or the user would be sent to
    // correct a password that is right.
    for (int ssl : {1, 2}) {
        auto foreign = Session(ssl);
        foreign->CaFile = certificates->OtherCaFile();
        try {
            foreign->List();
            ADD_FAILURE() << "no error";
        } catch (const EPop3Error &e) {
            EXPECT_FALSE(e.loginDenied);
            EXPECT_TRUE(e.message().contains(QStringLiteral("nicht vertrauenswürdig"))) << e.message().toStdString();
        }
    }
}

}  // namespace
