/*
 * Checks how a connection takes its server, database and login from its configuration when
 * ApplyConfigFile is called. The values come from a list in memory or from a file, and the option
 * flags decide which of them are used. Each test sets options and source first, as ApplyConfigFile
 * is the step that carries them over.
 */
#include "jqnIBDACConnection.h"

#include "QtPrinters.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QStringList ServerS{QStringLiteral("SERVER=S"), QStringLiteral("DATABASE=/d/D.fdb"),
                          QStringLiteral("USER_NAME=U"), QStringLiteral("PASSWORD=P")};

TEST(TjqnIBCConnectionTest, ValuesFromMemoryAreUsedWithoutAFile)
{
    TjqnIBCConnection db;
    db.ConfigFile().Options = TConfigFileOptions(cfoApplicationDir) | cfoUseUser | cfoUsePassword;
    db.ConfigFile().ConfigFile = QStringLiteral("gibt-es-nicht.ibconf");
    // The named file does not exist, so the values can only come from this list.
    db.ConfigFile().LoadFromList(ServerS);
    db.ApplyConfigFile();
    EXPECT_EQ(db.Server, QStringLiteral("S"));
    EXPECT_EQ(db.Database, QStringLiteral("/d/D.fdb"));
    EXPECT_EQ(db.Username, QStringLiteral("U"));
    EXPECT_EQ(db.Password, QStringLiteral("P"));
    EXPECT_EQ(db.CharSet, QStringLiteral("UNICODE_FSS"));
    EXPECT_EQ(db.ConnectString(), QStringLiteral("S:/d/D.fdb"));
    // A port goes between server and path after a slash; while it is empty the slash is left out
    // too.
    db.Port = QStringLiteral("3051");
    EXPECT_EQ(db.ConnectString(), QStringLiteral("S/3051:/d/D.fdb"));
}

TEST(TjqnIBCConnectionTest, RenameHookChangesConnectionAndFile)
{
    TjqnIBCConnection db;
    db.ConfigFile().LoadFromList(ServerS);
    // The hook changes the name through its reference, and the result must reach both the
    // connection and the configuration.
    db.OnChangeDatabaseName = [](QObject *, QString &name) { name += QStringLiteral(".neu"); };
    db.ApplyConfigFile();
    EXPECT_EQ(db.Database, QStringLiteral("/d/D.fdb.neu"));
    EXPECT_EQ(db.ConfigFile().DBName, QStringLiteral("/d/D.fdb.neu"));
}

TEST(TjqnIBCConnectionTest, EmptyUserKeepsThePresetLogin)
{
    TjqnIBCConnection db;
    db.ConfigFile().Options |= cfoUseUser | cfoUsePassword;
    db.Username = QStringLiteral("preset");
    db.Password = QStringLiteral("pw");
    // Both login options are on, but the list has no login lines; the preset values must not be
    // overwritten with empty ones.
    db.ConfigFile().LoadFromList({QStringLiteral("SERVER=S"), QStringLiteral("DATABASE=D")});
    db.ApplyConfigFile();
    EXPECT_EQ(db.Server, QStringLiteral("S"));
    EXPECT_EQ(db.Username, QStringLiteral("preset"));
    EXPECT_EQ(db.Password, QStringLiteral("pw"));
}

TEST(TjqnIBCConnectionTest, FileReadAtEveryConnectUnlessSwitchedOff)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("x.ibconf"));
    auto write = [&](const QByteArray &bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    write("SERVER=eins\r\nDATABASE=/a.fdb\r\n");
    TjqnIBCConnection db;
    db.ConfigFile().Options = {};
    db.ConfigFile().ConfigFile = path;
    db.ApplyConfigFile();
    EXPECT_EQ(db.Server, QStringLiteral("eins"));
    // Only the file changes; the connection object and its path stay the same, so "zwei" proves a
    // second read.
    write("SERVER=zwei\r\nDATABASE=/a.fdb\r\n");
    db.ApplyConfigFile();
    EXPECT_EQ(db.Server, QStringLiteral("zwei"));

    // The file still says "zwei", so keeping "direkt" shows that it is no longer consulted.
    db.ConfigFile().Options = cfoNotConfigFile;
    db.Server = QStringLiteral("direkt");
    db.ApplyConfigFile();
    EXPECT_EQ(db.Server, QStringLiteral("direkt"));
}

}  // namespace
