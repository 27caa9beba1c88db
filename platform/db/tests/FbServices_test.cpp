/*
 * Backs up a real database through the Firebird services, restores it under another name and
 * compares the rows of both. A second test checks how the service name and the path are taken from
 * the database string and how a failed backup is reported. The steps of the first test depend on
 * each other: the restore needs the backup file, and the copy can be attached only once it is
 * restored.
 */
#include "FbConnection.h"
#include "FbError.h"
#include "FbQuery.h"
#include "FbServices.h"
#include "FbTransaction.h"
#include "QtPrinters.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QRegularExpression>

namespace {

// Turns each row into one string such as "1 Jürgen". The order by ID makes the lists of two
// databases comparable, and the umlaut and the euro sign show whether text survives the round
// trip.
QStringList rowsOf(FbConnection &connection)
{
    FbTransaction transaction(connection);
    FbQuery query(transaction);
    query.setSql(QStringLiteral("SELECT ID, NAME FROM SV ORDER BY ID"));
    query.execute();
    QStringList rows;
    for (; !query.eof(); query.next())
        rows.append(query.field(0).asText() + u' ' + query.field(1).asText());
    return rows;
}

TEST(FbServicesTest, BackupAndRestoreKeepTheRows)
{
    TestDatabase &db = TestDatabase::instance();
    db.execute({QStringLiteral("CREATE TABLE SV (ID INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(20) CHARACTER SET UTF8)"),
                QStringLiteral("INSERT INTO SV VALUES (1, 'Jürgen')"),
                QStringLiteral("INSERT INTO SV VALUES (2, 'Preis €')")});
    const QStringList original = rowsOf(db.connection());
    // Without this check two empty lists would compare as equal further down.
    ASSERT_EQ(original.size(), 2);

    FbServices services(db.params());
    EXPECT_EQ(services.serviceName(), QStringLiteral("service_mgr"));
    EXPECT_TRUE(services.serverVersion().contains(QStringLiteral("Firebird"))) << qPrintable(services.serverVersion());

    const QString backupFile = db.folder() + QStringLiteral("/test.fbk");
    QStringList streamed;
    // Set before the backup starts, so that it receives every line; the returned list must hold
    // the same lines in the same order.
    services.onOutput = [&](const QString &line) { streamed.append(line); };
    const QStringList lines = services.backup(backupFile, true);
    EXPECT_EQ(lines, streamed);
    EXPECT_TRUE(lines.join(u'\n').contains(QStringLiteral("SV"))) << qPrintable(lines.join(u'\n'));
    EXPECT_GT(QFileInfo(backupFile).size(), 0);

    FbConnectionParams copyParams = db.params();
    copyParams.database = db.folder() + QStringLiteral("/restored.fdb");
    FbServices copy(copyParams);
    EXPECT_TRUE(copy.restore(backupFile, false).isEmpty());  // quiet without verbose
    // Without replace an existing database stays untouched.
    EXPECT_THROW(copy.restore(backupFile, false), FbError);
    // Verbose output comes as whole lines, as the engine's own tool prints them.
    QStringList restoreLines;
    // The first true allows the existing copy to be replaced, the second asks for verbose output.
    EXPECT_NO_THROW(restoreLines = copy.restore(backupFile, true, true));
    EXPECT_TRUE(restoreLines.contains(QStringLiteral("gbak:finishing, closing, and going home")))
        << qPrintable(restoreLines.join(u'|'));
    EXPECT_TRUE(restoreLines.filter(QRegularExpression(QStringLiteral("[\\r\\n]"))).isEmpty());
    EXPECT_GT(restoreLines.size(), 5);

    FbConnection restored(copyParams);
    restored.attach();
    EXPECT_EQ(rowsOf(restored), original);
    restored.detach();

    const QString statistics = copy.databaseStatistics();
    EXPECT_TRUE(statistics.contains(QStringLiteral("Database header page information"))) << qPrintable(statistics);
}

TEST(FbServicesTest, ServerNamesAndErrors)
{
    FbConnectionParams params = TestDatabase::instance().params();
    // The string is split at the colon before the path: host and port go into the service name,
    // the rest is the database path. A plain local path gives service_mgr alone, as in the test
    // above.
    params.database = QStringLiteral("dbhost/3051:/srv/data/orga.fdb");
    FbServices remote(params);
    EXPECT_EQ(remote.serviceName(), QStringLiteral("dbhost/3051:service_mgr"));
    EXPECT_EQ(remote.databasePath(), QStringLiteral("/srv/data/orga.fdb"));
    params.database = QStringLiteral("dbhost:/srv/data/orga.fdb");
    EXPECT_EQ(FbServices(params).serviceName(), QStringLiteral("dbhost:service_mgr"));

    params.database = TestDatabase::instance().folder() + QStringLiteral("/missing.fdb");
    FbServices missing(params);
    try {
        missing.backup(TestDatabase::instance().folder() + QStringLiteral("/missing.fbk"));
        FAIL() << "no error";
    } catch (const FbError &e) {
        EXPECT_TRUE(e.isIoError()) << qPrintable(e.message());
        EXPECT_EQ(e.where(), QStringLiteral("FbServices::backup"));
    }
}

}  // namespace
