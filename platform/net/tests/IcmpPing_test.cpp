#include "IcmpPing.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <QStringList>

// Pings only the local machine. Where the system forbids ping sockets the refusal must be
// the German explanation, never a crash or an English system text.
TEST(IcmpPingTest, EchoToLocalHostOrClearRefusal)
{
    IcmpPing ping(QStringLiteral("127.0.0.1"));
    QStringList statuses;
    ping.onStatus = [&](const QString &text) { statuses.append(text); };
    try {
        for (int i = 0; i < 2; ++i) {
            const PingReply reply = ping.echo();
            EXPECT_EQ(reply.status, PingReply::Status::EchoReply);
            EXPECT_GE(reply.roundTripMs, 0);
            EXPECT_LT(reply.roundTripMs, ping.receiveTimeoutMs);
        }
        EXPECT_TRUE(statuses.last().contains(QStringLiteral("[127.0.0.1]"))) << qPrintable(statuses.join(u'|'));
    } catch (const EPingNotPermitted &e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Das System erlaubt diesem Programm keine Ping-Anfragen")));
    }
}

TEST(IcmpPingTest, UnknownHostRaisesGermanMessage)
{
    IcmpPing ping(QStringLiteral("host.invalid"));
    try {
        ping.echo();
        FAIL() << "no error for an unknown host";
    } catch (const EPingNotPermitted &) {
        // Refused before the name mattered: acceptable on a locked-down system.
    } catch (const Exception &e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Der Server host.invalid wurde nicht gefunden")))
            << qPrintable(e.message());
    }
}
