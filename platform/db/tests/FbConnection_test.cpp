// The settings a connection stores in a database's header when it creates or attaches it.

#include "FbConnection.h"
#include "FbQuery.h"
#include "FbTransaction.h"
#include "TestDatabase.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// MON$PAGE_BUFFERS and MON$FORCED_WRITES of the database at Path, from an attachment that
// changes neither.
std::pair<int, int> Header(const QString &Path)
{
    FbConnection connection(TestDatabase::embeddedParams(Path));
    connection.attach();
    FbTransaction transaction(connection);
    FbQuery query(transaction);
    query.setSql(QStringLiteral("SELECT MON$PAGE_BUFFERS, MON$FORCED_WRITES FROM MON$DATABASE"));
    query.execute();
    return {query.field(0).asInt(), query.field(1).asInt()};
}

TEST(FbConnectionTest, PageBuffersAndForcedWritesStayInTheHeader)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("header.fdb"));
    FbConnectionParams params = TestDatabase::embeddedParams(path);
    params.forcedWrites = false;
    params.pageBuffers = 256;
    {
        FbConnection connection(params);
        connection.create(4096, QStringLiteral("ISO8859_1"));
    }
    EXPECT_EQ(Header(path), std::make_pair(256, 0));

    params.forcedWrites = true;
    params.pageBuffers = 100;
    {
        FbConnection connection(params);
        connection.attach();
    }
    EXPECT_EQ(Header(path), std::make_pair(100, 1));
}

}  // namespace
