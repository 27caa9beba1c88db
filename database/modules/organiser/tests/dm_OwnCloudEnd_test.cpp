// The program's end while the calendar subscription's thread waits for a server that completed
// the TLS handshake and then stalls: once the network transfers are stopped, the thread ends
// without a message and freeing the subscription returns. Stopping cannot be
// undone, so these tests keep to a source (and process) of their own.

#include "dm_OwnCloud.h"

#include "../../../../platform/net/tests/LoopbackHttpsServer.h"
#include "NetTransfers.h"
#include "Patience.h"
#include "TestApplication.h"
#include "dm_IndyHttps.h"
#include "dm_PAR.h"
#include "support/OrganiserTest.h"

#include <QDeadlineTimer>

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

    StopNetworkTransfers();
    // The main thread keeps delivering the thread's calls, as freeing the modules does: an
    // error box asked for by the thread would show up here. The transfer has no time limit of
    // its own, so a thread that the stop did not reach would never end.
    QDeadlineTimer deadline(PatienceMs);
    while (dmOwnCloud().Thread() && Meldungen().isEmpty() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(dmOwnCloud().Thread(), nullptr) << "the stopped transfer ends the thread";
    dmOwnCloudFree();
    EXPECT_EQ(Meldungen(), QStringList());
}

}  // namespace
