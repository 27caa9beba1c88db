// The program's end while the calendar subscription's thread waits for a server that completed
// the TLS handshake and then stalls: once the network transfers are stopped, the thread ends
// without a message and freeing the subscription returns within 5 s. Stopping cannot be
// undone, so these tests keep to a source (and process) of their own.

#include "dm_OwnCloud.h"

#include "../../../../platform/net/tests/LoopbackHttpsServer.h"
#include "NetTransfers.h"
#include "TestApplication.h"
#include "dm_IndyHttps.h"
#include "dm_PAR.h"
#include "support/OrganiserTest.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>

namespace {

class SubscriptionEnd : public OrganiserTest {
protected:
    void SetUp() override
    {
        TestApplication::instance();
        OrganiserTest::SetUp();
    }
};

TEST_F(SubscriptionEnd, AStalledServerDoesNotHoldTheProgramsEnd)
{
    StalledTlsServer server;
    dmIndyHttps().CaFile = server.CaFile();
    dmPAR().SetAdrString(QStringLiteral("OWNCLOUD_URL"), server.Url(QStringLiteral("kalender.ics")));
    dmPAR().SetAdrString(QStringLiteral("OWNCLOUD_USERNAME"), QStringLiteral("kita"));
    dmPAR().SetAdrString(QStringLiteral("OWNCLOUD_INTERVALL"), QStringLiteral("15"));
    dmOwnCloud().Start();
    ASSERT_NE(dmOwnCloud().Thread(), nullptr);
    ASSERT_TRUE(server.WaitForOutput("GET /kalender.ics")) << "the thread's request never reached the server";

    QElapsedTimer clock;
    clock.start();
    StopNetworkTransfers();
    // The main thread keeps delivering the thread's calls, as freeing the modules does: an
    // error box asked for by the thread would show up here.
    QDeadlineTimer deadline(20000);
    while (dmOwnCloud().Thread() && Meldungen().isEmpty() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    dmOwnCloudFree();
    EXPECT_LT(clock.elapsed(), 5000);
    EXPECT_EQ(Meldungen(), QStringList());
}

}  // namespace
