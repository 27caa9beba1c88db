/*
 * Runs HttpsDownload against real TLS servers on the loopback and checks fetched data, German
 * error messages, and what remains on disk after a failure. One HTTPS server serves the whole
 * suite, so files added by one test stay available to later ones, while each test has its own
 * temporary folder. Tests start from Trusting(), a downloader with the right CA file and login,
 * and change one thing to provoke a refusal. MessageOf turns the resulting exception into text to
 * compare.
 */
#include "HttpsDownload.h"

#include "LoopbackHttpsServer.h"
#include "QtPrinters.h"
#include "Patience.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QFile>
#include <QTemporaryDir>

namespace {

class HttpsDownloadTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { server = new LoopbackHttpsServer(QStringLiteral("user"), QStringLiteral("secret")); }
    static void TearDownTestSuite() { delete server; }

    HttpsDownload Trusting() const
    {
        HttpsDownload d;
        d.CaFile = server->CaFile();
        d.UserName = QStringLiteral("user");
        d.Password = QStringLiteral("secret");
        return d;
    }

    // Returns an empty string if Run throws nothing, so a check for an expected phrase then fails.
    // Exceptions of unrelated types pass through and fail the test.
    static QString MessageOf(const std::function<void()> &Run)
    {
        try {
            Run();
        } catch (const EHttpsDownload &e) {
            return e.message();
        }
        return QString();
    }

    static LoopbackHttpsServer *server;
    QTemporaryDir dir;
};

LoopbackHttpsServer *HttpsDownloadTest::server = nullptr;

TEST_F(HttpsDownloadTest, FetchesWithTrustedCaAndCredentials)
{
    server->AddFile(QStringLiteral("sub/list.xml"), "<Files/>");
    EXPECT_EQ(Trusting().Get(server->Url(QStringLiteral("sub/list.xml"))), QByteArray("<Files/>"));
}

TEST_F(HttpsDownloadTest, RefusalsCarryGermanReasons)
{
    server->AddFile(QStringLiteral("a.txt"), "a");
    HttpsDownload untrusted = Trusting();
    // The server's certificate is its own CA, so without this file nothing vouches for it.
    untrusted.CaFile.clear();
    EXPECT_TRUE(MessageOf([&] { untrusted.Get(server->Url(QStringLiteral("a.txt"))); })
                    .contains(QStringLiteral("nicht vertrauenswürdig")));

    HttpsDownload anonymous = Trusting();
    anonymous.UserName.clear();
    EXPECT_TRUE(MessageOf([&] { anonymous.Get(server->Url(QStringLiteral("a.txt"))); })
                    .contains(QStringLiteral("den Fehler 401")));

    EXPECT_TRUE(MessageOf([&] { Trusting().Get(server->Url(QStringLiteral("fehlt.txt"))); })
                    .contains(QStringLiteral("den Fehler 404")));

    // Uses the port of the running server, so the scheme is the only thing wrong with the address.
    const QString plain = QStringLiteral("http://localhost:%1/a.txt").arg(server->Port());
    EXPECT_TRUE(MessageOf([&] { Trusting().Get(plain); }).contains(QStringLiteral("keine HTTPS-Adresse")));

    // Nothing listens on port 1 of the loopback.
    const QString closed = QStringLiteral("https://127.0.0.1:1/a.txt");
    EXPECT_TRUE(MessageOf([&] { Trusting().Get(closed); }).contains(QStringLiteral("nicht erreichbar")));
}

TEST_F(HttpsDownloadTest, FileIsKeptOnlyWithTheExpectedSize)
{
    server->AddFile(QStringLiteral("setup.bin"), QByteArray(5000, 'x'));
    const QString target = dir.filePath(QStringLiteral("setup.bin"));
    const QString url = server->Url(QStringLiteral("setup.bin"));

    // One byte more than the served 5000: a wrong size is reported by the return value, not by an
    // exception, and the file must be gone.
    EXPECT_FALSE(Trusting().GetFile(url, target, 5001));
    EXPECT_FALSE(QFile::exists(target));

    qint64 lastReceived = 0;
    HttpsDownload watched = Trusting();
    // Returning true lets the download go on; the last call must have reported the full 5000
    // bytes.
    watched.OnProgress = [&](qint64 received, qint64) {
        lastReceived = received;
        return true;
    };
    EXPECT_TRUE(watched.GetFile(url, target, 5000));
    EXPECT_EQ(QFileInfo(target).size(), 5000);
    EXPECT_EQ(lastReceived, 5000);

    // Relies on the successful download above having left a file at target; otherwise the check
    // below would prove nothing.
    EXPECT_THROW(Trusting().GetFile(server->Url(QStringLiteral("fehlt.bin")), target, 5000), EHttpsDownload);
    EXPECT_FALSE(QFile::exists(target)) << "an error reply must not leave the old file";
}

TEST_F(HttpsDownloadTest, AServerThatStallsAfterTheHandshakeFailsTheDownload)
{
    StalledTlsServer stalled;
    HttpsDownload d;
    d.CaFile = stalled.CaFile();
    // The expected sentence below names these 2 seconds, so both must be changed together.
    d.LowSpeedSeconds = 2;
    // Should the limit not work, the download ends with EAbort instead of hanging the test.
    QDeadlineTimer deadline(PatienceMs);
    d.OnProgress = [&](qint64, qint64) { return !deadline.hasExpired(); };
    const QString message = MessageOf([&] { d.Get(stalled.Url(QStringLiteral("kalender.ics"))); });
    EXPECT_TRUE(message.contains(QStringLiteral("Der Server antwortet zu langsam. In 2 Sekunden wurden weniger als "
                                                "10 Bytes pro Sekunde übertragen")))
        << message.toStdString();
}

TEST_F(HttpsDownloadTest, CancelFromProgressAbortsAndDeletes)
{
    server->AddFile(QStringLiteral("big.bin"), QByteArray(400000, 'y'));
    const QString target = dir.filePath(QStringLiteral("big.bin"));
    HttpsDownload d = Trusting();
    // Agrees while nothing has arrived and cancels at the first bytes, so the abort hits a
    // transfer already under way. It must surface as EAbort and leave no partial file.
    d.OnProgress = [](qint64 received, qint64) { return received == 0; };
    EXPECT_THROW(d.GetFile(server->Url(QStringLiteral("big.bin")), target, 400000), EAbort);
    EXPECT_FALSE(QFile::exists(target));
}

}  // namespace
