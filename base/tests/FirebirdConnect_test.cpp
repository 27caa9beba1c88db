// Firebird's connection strings and the German text of a failed connect.

#include "FirebirdConnect.h"

#include "FbError.h"
#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace {

// The builders and the recogniser run on the same row, so what FirebirdConnectString puts together
// must also be told apart by IsEmbeddedConnectString. A port without a server is dropped: "" with
// "3051" gives an empty server name and the bare path.
TEST(FirebirdConnectString, ThreeFormsAndTheirRecognition)
{
    struct Case {
        const char *name;
        QString server, port, database;
        QString serverName, connectString;
        bool embedded;
    };
    // A path with a drive keeps its own colon: winsrv and C:\Daten\orga.fdb become
    // winsrv:C:\Daten\orga.fdb, where only the first colon parts server from path.
    const Case cases[] = {
        {"no server: the embedded engine on the bare path", "", "3051", "/daten/orga.fdb", "", "/daten/orga.fdb", true},
        {"a server", "dbhost", "", "/daten/orga.fdb", "dbhost", "dbhost:/daten/orga.fdb", false},
        {"a server with its port", "10.0.0.5", "3051", "/daten/orga.fdb", "10.0.0.5/3051",
         "10.0.0.5/3051:/daten/orga.fdb", false},
        {"a relative path", "", "", "daten/orga.fdb", "", "daten/orga.fdb", true},
        {"a server path with a drive", "winsrv", "", "C:\\Daten\\orga.fdb", "winsrv", "winsrv:C:\\Daten\\orga.fdb",
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FirebirdServerName(c.server, c.port), c.serverName);
        EXPECT_EQ(FirebirdConnectString(c.server, c.port, c.database), c.connectString);
        EXPECT_EQ(IsEmbeddedConnectString(c.connectString), c.embedded);
    }
    // Firebird reads everything in front of the first ":" as the server, slashes included.
    EXPECT_FALSE(IsEmbeddedConnectString(QStringLiteral("dbhost/3051:/daten/orga.fdb")));
    // A path with a colon further on counts as a server form too, even when it begins with a
    // slash; here /daten/alt is taken for the server.
    EXPECT_FALSE(IsEmbeddedConnectString(QStringLiteral("/daten/alt:orga.fdb")));
}

// The status codes pick the German sentence and the engine's own message follows unchanged.
// 335544734 stands in the network row and in the I/O row, so it cannot settle the cause; the code
// beside it does. IscBadDbFormat has no sentence of its own here and gets the general one.
TEST(ConnectionErrorText, CauseInWordsThenTheEnginesMessage)
{
    constexpr qint64 IscIoError = 335544344;
    constexpr qint64 IscLogin = 335544472;
    constexpr qint64 IscNetworkError = 335544721;
    constexpr qint64 IscBadDbFormat = 335544323;
    const QString target = QStringLiteral("dbhost:/daten/orga.fdb");
    const QString engine = QStringLiteral("I/O error during \"open\" operation");
    struct Case {
        const char *name;
        QList<qint64> codes;
        QString cause;
    };
    const Case cases[] = {
        {"server not reachable", {IscNetworkError, 335544734},
         QStringLiteral("Der Datenbankserver für „dbhost:/daten/orga.fdb“ ist nicht erreichbar.")},
        {"login refused", {IscLogin}, QStringLiteral("Der Datenbankserver hat Nutzer oder Paßwort nicht angenommen.")},
        {"file missing or not accessible", {IscIoError, 335544734},
         QStringLiteral("Die Datenbank „dbhost:/daten/orga.fdb“ kann nicht geöffnet werden: die Datei fehlt oder ist "
                        "nicht zugänglich.")},
        {"anything else", {IscBadDbFormat}, QStringLiteral("Die Verbindung zu „dbhost:/daten/orga.fdb“ ist fehlgeschlagen.")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const FbError error(engine, QStringLiteral("FbConnection::attach"), -902, c.codes);
        const QString expected = c.cause + QStringLiteral("\r\rMeldung des Datenbankservers:\r") + engine;
        EXPECT_EQ(ConnectionErrorText(error, target), expected);

        // ConnectionError replaces the message only. Codes, SQL code and place pass through, so a
        // caller can still branch on the codes instead of on German text.
        const FbError raised = ConnectionError(error, target);
        EXPECT_EQ(raised.message(), expected);
        EXPECT_EQ(raised.statusCodes(), c.codes) << "the causes stay apart for the callers";
        EXPECT_EQ(raised.sqlCode(), -902);
        EXPECT_EQ(raised.where(), QStringLiteral("FbConnection::attach"));
    }
}

}  // namespace
