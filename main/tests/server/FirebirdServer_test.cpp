#include "FirebirdServer.h"

#include "FbError.h"
#include "FbQuery.h"
#include "FbTransaction.h"
#include "MissingComponent.h"
#include "Patience.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(FirebirdServer, ServesDatabasesOverTheNetworkAndRefusesAWrongPassword)
{
    FirebirdServer *server = FirebirdServer::instance();
    if (!server)
        SKIP_WITHOUT_COMPONENT() << FirebirdServer::unavailableReason().toStdString();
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
        SKIP_WITHOUT_COMPONENT() << FirebirdServer::unavailableReason().toStdString();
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
        SKIP_WITHOUT_COMPONENT() << FirebirdServer::unavailableReason().toStdString();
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

// The engine's statements have no timeout of their own: a call on a server that stops
// answering ends after at most three times the connect timeout (one wait, one probe given up
// after twice that time) with a German message, and the server rolls its work back once it
// runs again. A call that only waits longer than the connect timeout on a server that
// answers goes on.
TEST(ServerFrozen, AStatementOnAFrozenServerEndsInGermanAndItsWorkIsRolledBack)
{
    FirebirdServer *server = FirebirdServer::instance();
    if (!server)
        SKIP_WITHOUT_COMPONENT() << FirebirdServer::unavailableReason().toStdString();
    const FbConnectionParams params = server->params(server->databasePath(QStringLiteral("eingefroren.fdb")));
    // Only the connections under test have the short connect timeout: a busy machine may take
    // longer than that for the others' attach.
    FbConnectionParams watchedParams = params;
    watchedParams.connectTimeout = 3;
    {
        FbConnection creator(params);
        creator.create();
        creator.executeImmediate(QStringLiteral("CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, N INTEGER)"));
        creator.executeImmediate(QStringLiteral("INSERT INTO T VALUES (1, 0)"));
    }
    const auto run = [](FbTransaction &transaction, const QString &sql) {
        FbQuery query(transaction);
        query.setSql(sql);
        query.execute();
    };
    auto connection = std::make_unique<FbConnection>(watchedParams);
    connection->attach();
    auto transaction = std::make_unique<FbTransaction>(*connection);
    run(*transaction, QStringLiteral("UPDATE T SET N = 1 WHERE ID = 1"));
    {
        // A lock wait of 7 s on a server that answers is no frozen server.
        FbConnection other(watchedParams);
        other.attach();
        FbTransaction waiting(other, FbIsolation::ReadCommitted, FbLockWait::seconds(7));
        try {
            run(waiting, QStringLiteral("UPDATE T SET N = 2 WHERE ID = 1"));
            ADD_FAILURE() << "the locked row was changed";
        } catch (const FbError &error) {
            EXPECT_TRUE(error.isLockConflict()) << error.message().toStdString();
        }
    }

    server->freeze();
    QElapsedTimer timer;
    timer.start();
    try {
        run(*transaction, QStringLiteral("UPDATE T SET N = 3 WHERE ID = 1"));
        ADD_FAILURE() << "the statement ran on a frozen server";
    } catch (const FbError &error) {
        EXPECT_TRUE(error.message().startsWith(QStringLiteral("Der Datenbankserver antwortet seit ")))
            << error.message().toStdString();
        EXPECT_TRUE(error.message().contains(FbError::connectionLostMessage())) << error.message().toStdString();
        EXPECT_TRUE(error.isConnectionLost());
    }
    EXPECT_GE(timer.elapsed(), 3000);
    // Rolling back and closing no longer wait for the server (they would hang on it).
    EXPECT_NO_THROW(transaction.reset());
    EXPECT_NO_THROW(connection.reset());
    server->resume();

    // Once the server runs again it has rolled the first update back and released its lock.
    FbConnection later(params);
    later.attach();
    QString result;
    for (QDeadlineTimer patience(PatienceMs); result.isEmpty() && !patience.hasExpired();) {
        try {
            FbTransaction check(later, FbIsolation::ReadCommitted, FbLockWait::NoWait);
            FbQuery query(check);
            query.setSql(QStringLiteral("UPDATE T SET N = N + 10 WHERE ID = 1 RETURNING N"));
            query.execute();
            result = query.field(0).asText();
            check.rollback();
        } catch (const FbError &error) {
            if (!error.isLockConflict())
                throw;
            QThread::msleep(100);
        }
    }
    EXPECT_EQ(result, QStringLiteral("10"));
}

}  // namespace
