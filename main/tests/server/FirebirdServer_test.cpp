#include "FirebirdServer.h"

#include "FbError.h"
#include "FbQuery.h"
#include "FbTransaction.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(FirebirdServer, ServesDatabasesOverTheNetworkAndRefusesAWrongPassword)
{
    FirebirdServer *server = FirebirdServer::instance();
    if (!server)
        GTEST_SKIP() << FirebirdServer::unavailableReason().toStdString();
    const QString path = server->databasePath(QStringLiteral("probe.fdb"));
    {
        FbConnection connection(server->params(path));
        connection.create();
        FbTransaction transaction(connection);
        FbQuery query(transaction);
        query.setSql(QStringLiteral("SELECT MON$REMOTE_PROTOCOL FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = CURRENT_CONNECTION"));
        query.execute();
        EXPECT_EQ(query.field(0).asText().trimmed(), QStringLiteral("TCPv4"));
    }
    FbConnectionParams wrong = server->params(path);
    wrong.password = QStringLiteral("falsch");
    FbConnection refused(wrong);
    try {
        refused.attach();
        ADD_FAILURE() << "a wrong password was accepted";
    } catch (const FbError &error) {
        EXPECT_TRUE(error.isLoginError()) << error.message().toStdString();
    }
}

TEST(FirebirdServer, StartsAgainAfterBeingKilled)
{
    FirebirdServer *server = FirebirdServer::instance();
    if (!server)
        GTEST_SKIP() << FirebirdServer::unavailableReason().toStdString();
    const QString path = server->databasePath(QStringLiteral("restart.fdb"));
    FbConnection(server->params(path)).create();
    server->kill();
    EXPECT_THROW(FbConnection(server->params(path)).attach(), FbError);
    server->start();
    FbConnection connection(server->params(path));
    EXPECT_NO_THROW(connection.attach());
}

}  // namespace

namespace {

// The server goes away under an open connection: the next statement fails with the German
// message of a lost connection, and the connection still closes without hanging.
TEST(ServerGone, AStatementOnALostConnectionFailsInGermanAndTheConnectionCloses)
{
    FirebirdServer *server = FirebirdServer::instance();
    if (!server)
        GTEST_SKIP() << FirebirdServer::unavailableReason().toStdString();
    const QString path = server->databasePath(QStringLiteral("verloren.fdb"));
    FbConnection(server->params(path)).create();
    for (const bool killed : {true, false}) {
        SCOPED_TRACE(killed ? "killed" : "stopped");
        auto connection = std::make_unique<FbConnection>(server->params(path));
        connection->attach();
        if (killed)
            server->kill();
        else
            server->stop();
        try {
            FbTransaction transaction(*connection);
            FbQuery query(transaction);
            query.setSql(QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS"));
            query.execute();
            ADD_FAILURE() << "the statement ran without a server";
        } catch (const FbError &error) {
            EXPECT_TRUE(error.message().startsWith(FbError::connectionLostMessage())) << error.message().toStdString();
        }
        EXPECT_NO_FATAL_FAILURE(connection.reset());
        server->start();
    }
}

}  // namespace
