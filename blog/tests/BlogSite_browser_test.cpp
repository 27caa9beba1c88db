// The generated site served by php-cli's built-in server and opened in headless Chromium: each
// page loads without a PHP or browser error, its includes are resolved and every internal link
// answers 200.

#include "dm_BlogToTemplate.h"

#include "Listener.h"
#include "MissingComponent.h"
#include "TestApplication.h"
#include "support/BlogTest.h"
#include "Patience.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTcpSocket>

namespace {

// Initialising this namespace-scope constant registers the environment before the tests run;
// googletest takes ownership of the object.
const auto *const blogSiteBrowserApplication = ::testing::AddGlobalTestEnvironment(new TestApplication::Environment);

// The status code of GET Path from the server, 0 when it does not answer.
int Status(int Port, const QString &Path)
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, quint16(Port));
    if (!socket.waitForConnected(PatienceMs))
        return 0;
    socket.write("GET " + Path.toUtf8() + " HTTP/1.0\r\nHost: localhost\r\n\r\n");
    QByteArray answer;
    // The status line is all that is needed, so reading stops at the first line end. PatienceMs
    // limits each wait for data, not the whole answer.
    while (!answer.contains("\r\n") && socket.waitForReadyRead(PatienceMs))
        answer += socket.readAll();
    // "HTTP/1.0 200 OK" splits into three parts, of which the second gives 200. An empty answer
    // splits into a single part and gives 0, as does a second part that is not a number.
    const QList<QByteArray> first = answer.left(answer.indexOf("\r\n")).split(' ');
    return first.size() >= 2 ? first[1].toInt() : 0;
}

class BrowserTest : public BlogTest {
protected:
    void SetUp() override
    {
        BlogTest::SetUp();
        php = QStandardPaths::findExecutable(QStringLiteral("php"));
        chromium = QStandardPaths::findExecutable(QStringLiteral("chromium"));
        // Tested before anything is published or started, so a machine without the programs does
        // no further work here.
        if (php.isEmpty() || chromium.isEmpty())
            SKIP_WITHOUT_COMPONENT() << "php-cli or chromium is not installed (scripts/install-deps)";
        VorlagenSatz();
        KleinerBlog();
        dmBlogToTemplate().PublishAll(Ziel());
        server.setProgram(php);
        // PHP's built-in server logs to stderr; merged into stdout, that log reaches the readAll
        // calls in the failure messages below.
        server.setProcessChannelMode(QProcess::MergedChannels);
        port = StartListening(server, [this](int Port) {
            return QStringList{QStringLiteral("-S"), QStringLiteral("127.0.0.1:%1").arg(Port), QStringLiteral("-t"), site.path()};
        });
        ASSERT_NE(port, 0) << "php -S did not listen: " << qPrintable(server.errorString()) << server.readAll().constData();
        // A listening port alone does not show that the published site is being served, so one
        // page is fetched before the browser is started.
        ASSERT_EQ(Status(port, QStringLiteral("/impressum.php")), 200) << server.readAll().constData();
    }
    void TearDown() override
    {
        // TearDown also runs when SetUp ended early, in which case the server may never have been
        // started. A running server is stopped before the base class takes down its part of the
        // fixture.
        if (server.state() != QProcess::NotRunning) {
            server.terminate();
            server.waitForFinished(5000);
        }
        BlogTest::TearDown();
    }
    // The page's DOM after loading in headless Chromium; the browser's log in Log.
    QString Dom(const QString &Page, QString &Log)
    {
        QProcess browser;
        // The temporary profile keeps the run apart from the user's own browser data. Logging to
        // stderr puts console messages and failed loads into Log, while the dumped DOM arrives
        // alone on stdout.
        browser.start(chromium, {QStringLiteral("--headless"), QStringLiteral("--no-sandbox"), QStringLiteral("--disable-gpu"),
                                 QStringLiteral("--no-first-run"), QStringLiteral("--user-data-dir=") + profil.path(),
                                 QStringLiteral("--enable-logging=stderr"), QStringLiteral("--v=0"), QStringLiteral("--dump-dom"),
                                 QStringLiteral("http://127.0.0.1:%1/%2").arg(port).arg(Page)});
        // After a timeout the browser is killed and whatever it has written so far is returned;
        // the caller notices a missing page by the absent "</html>".
        if (!browser.waitForFinished(PatienceMs))
            browser.kill();
        Log = QString::fromUtf8(browser.readAllStandardError());
        return QString::fromUtf8(browser.readAllStandardOutput());
    }

    QString php, chromium;
    QProcess server;
    QTemporaryDir profil;
    int port = 0;
};

TEST_F(BrowserTest, PagesLoadWithIncludesAndWorkingLinks)
{
    const QRegularExpression href(QStringLiteral("href=\"([^\"]+)\""));
    for (const QString &page : {QStringLiteral("index.php"), QStringLiteral("aktuelles.php"), QStringLiteral("news_0001.php")}) {
        QString log;
        const QString dom = Dom(page, log);
        // This has to be fatal: the checks below for unwanted texts would all pass on an empty
        // DOM.
        ASSERT_TRUE(dom.contains(QStringLiteral("</html>"))) << qPrintable(page) << qPrintable(log);
        // PHP may print its errors into the page itself, so they are looked for in the DOM; a
        // remaining "<?php" means that code was delivered without being run.
        for (const char *fehler : {"Warning:", "Fatal error", "Parse error", "<?php", "_DOKUMENT."})
            EXPECT_FALSE(dom.contains(QLatin1String(fehler))) << page.toStdString() << ": " << fehler;
        for (const char *fehler : {"Failed to load resource", "Uncaught"})
            EXPECT_FALSE(log.contains(QLatin1String(fehler))) << page.toStdString() << ": " << qPrintable(log);
        // The includes: top navigation, menu, archive and events.
        for (const char *text : {">Impressum<", ">Intern<", ">Archiv 2025<", "03.06.2026 - 05.06.2026"})
            EXPECT_TRUE(dom.contains(QLatin1String(text))) << page.toStdString() << ": " << text;
        int links = 0;
        for (auto it = href.globalMatch(dom); it.hasNext(); ) {
            const QString target = it.next().captured(1);
            if (target.contains(QStringLiteral("://")) || target.startsWith(QStringLiteral("mailto:")))
                continue;
            ++links;
            // A leading "./" is removed and a slash put in front, so "./news_0001.php" is
            // requested as "/news_0001.php".
            EXPECT_EQ(Status(port, u'/' + QString(target).remove(QRegularExpression(QStringLiteral("^\\./")))), 200)
                << page.toStdString() << " -> " << target.toStdString();
        }
        // Without a minimum the test would also pass on a page in which the pattern finds no links
        // at all.
        EXPECT_GE(links, 8) << qPrintable(page);
    }
}

}  // namespace
