/*
 * Tests the backup without its dialog: the file names that a mode gives, the folder made from a
 * typed target, and RunBackup, which writes the files and returns a name or fails. BackupDateien's
 * list goes into RunBackup, and what comes back is compared with the last name in it. Each
 * connection that creates or fills a database is gone before the backup starts. The later tests
 * put an obstacle in the file system (a missing folder, a full disk, a folder or an old file under
 * the partial backup's name) and then look at what the run reports or leaves on the disk.
 */
#include "am_Backup_2.h"

#include "Exceptions.h"
#include "FbQuery.h"
#include "FbServices.h"
#include "FbTransaction.h"
#include "FirebirdServer.h"
#include "MissingComponent.h"
#include "SmallDisk.h"
#include "TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include <sys/stat.h>


namespace {

// The time of day is added as a fraction of a day: 14:05:09 is 50709 of 86400 seconds, about
// 0.587. The fraction is rounded, yet the name must still show second 09.
TEST(BackupDateien, NamesOfTheThreeModes)
{
    // Wednesday 10 December 2025, 14:05:09
    const TDateTime zeit(TDateTime::fromDate(QDate(2025, 12, 10)).value() + (14 * 3600 + 5 * 60 + 9) / 86400.0);
    // Mode 2 gives four names: year, week (kw_50), weekday (wt_3, the Wednesday) and the plain
    // one. The order counts, because RunBackup's result is compared with the last name.
    const struct {
        int modus;
        QStringList dateien;
    } cases[] = {
        {0, {"/s/orga.gbk"}},
        {1, {"/s/orga_20251210_140509.gbk"}},
        {2, {"/s/orga_2025.gbk", "/s/orga_kw_50.gbk", "/s/orga_wt_3.gbk", "/s/orga.gbk"}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(BackupDateien(QStringLiteral("/s/"), QStringLiteral("orga"), c.modus, zeit), c.dateien) << c.modus;
}

TEST(BackupOrdner, ATargetIsAFolderWithOrWithoutItsSeparatorAndKeepsItsUnderscores)
{
    // The blanks around the text go and the missing separator is added. The separator is a
    // parameter, so the Windows form can be checked on another system.
    EXPECT_EQ(BackupOrdner(QStringLiteral(" D:\\Sicherung "), u'\\'), QStringLiteral("D:\\Sicherung\\"));
    // A separator that is already there is not doubled.
    EXPECT_EQ(BackupOrdner(QStringLiteral("/var/db/"), u'/'), QStringLiteral("/var/db/"));
    EXPECT_EQ(BackupOrdner(QStringLiteral("/var/mein__ordner"), u'/'), QStringLiteral("/var/mein__ordner/"));
    // Blanks alone are no target. Adding the separator to nothing would name the root folder, so
    // an exception is expected.
    EXPECT_THROW(BackupOrdner(QStringLiteral("  "), u'/'), Exception);
}

// A small database with rows, backed up and restored through the services manager of the
// embedded engine and of the private server: the restored copy holds the same rows.
void BackupAndRestore(const FbConnectionParams &params, const QString &folder, const QString &restored)
{
    {
        // The block closes the creating connection before the backup starts.
        FbConnection connection(params);
        connection.create(8192, QStringLiteral("ISO8859_1"));
        connection.executeImmediate(QStringLiteral("CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY)"));
        // The relation IDs are unique and so fit the primary key. FIRST 500 is only an upper
        // limit: the number of rows depends on the engine's system tables, which is why no fixed
        // count is expected below.
        connection.executeImmediate(QStringLiteral("INSERT INTO T SELECT FIRST 500 RDB$RELATION_ID + 0 FROM RDB$RELATIONS"));
    }
    // The slash is added here because BackupDateien puts the file names straight behind the folder
    // it is given.
    const QStringList dateien = BackupDateien(folder + u'/', QStringLiteral("orga"), 2, TDateTime::fromDate(QDate(2025, 12, 10)));
    QStringList protokoll;
    EXPECT_EQ(RunBackup(params, dateien, [&](const QString &z) { protokoll << z; }), dateien.last());
    for (const QString &datei : dateien)
        EXPECT_TRUE(QFile::exists(datei)) << datei.toStdString();

    // Only the database name changes, so the restore runs with the same engine and login as the
    // backup.
    FbConnectionParams ziel = params;
    ziel.database = restored;
    FbServices(ziel).restore(dateien.last(), false);
    FbConnection connection(ziel);
    connection.attach();
    FbTransaction transaction(connection);
    FbQuery query(transaction);
    query.setSql(QStringLiteral("SELECT COUNT(*) FROM T"));
    query.execute();
    FbConnection original(params);
    original.attach();
    FbTransaction t2(original);
    FbQuery q2(t2);
    q2.setSql(QStringLiteral("SELECT COUNT(*) FROM T"));
    q2.execute();
    // Two empty tables would also have equal counts, so the original has to hold rows for the
    // comparison to mean anything.
    EXPECT_GT(q2.field(0).asInt(), 0);
    EXPECT_EQ(query.field(0).asInt(), q2.field(0).asInt());
}

TEST(RunBackup, EmbeddedModeTwoWritesFourFilesThatRestore)
{
    QTemporaryDir folder;
    BackupAndRestore(TestDatabase::embeddedParams(folder.filePath(QStringLiteral("orga.fdb"))), folder.path(),
                     folder.filePath(QStringLiteral("zurueck.fdb")));
}

TEST(RunBackup, OnTheServer)
{
    FirebirdServer *server = FirebirdServer::instance();
    // Without a server the test is skipped with the reason. The restored copy is named by a
    // connect string, since it is reached through the server.
    if (!server)
        SKIP_WITHOUT_COMPONENT() << FirebirdServer::unavailableReason().toStdString();
    BackupAndRestore(server->params(server->databasePath(QStringLiteral("orga.fdb"))), server->folder(),
                     server->connectString(server->databasePath(QStringLiteral("zurueck.fdb"))));
}

TEST(RunBackup, AnUnwritableTargetFailsBeforeTheNextFile)
{
    QTemporaryDir folder;
    const FbConnectionParams params = TestDatabase::embeddedParams(folder.filePath(QStringLiteral("orga.fdb")));
    FbConnection(params).create(8192, QStringLiteral("ISO8859_1"));
    // The folder "fehlt" is never made, so the first file cannot be written. The second could be,
    // as its folder exists: if it is missing afterwards, the run stopped at the first failure.
    const QStringList dateien{folder.filePath(QStringLiteral("fehlt/a.gbk")), folder.filePath(QStringLiteral("b.gbk"))};
    EXPECT_ANY_THROW(RunBackup(params, dateien, [](const QString &) {}));
    EXPECT_FALSE(QFile::exists(dateien.last()));
}

// The backup's disk is full (a small file system of its own, filled up; mounting it needs
// root): the failure says so in German before any line of the engine's.
TEST(RunBackup, AFullDiskIsSaidInGermanFirst)
{
    QTemporaryDir folder;
    SmallDisk disk(folder.filePath(QStringLiteral("voll")), QStringLiteral("64k"));
    if (!disk.mounted())
        GTEST_SKIP() << disk.reason().toStdString();
    // Only the backup goes to the small disk. The database lies in the folder outside it and still
    // has room to be created.
    disk.fill();
    const FbConnectionParams params = TestDatabase::embeddedParams(folder.filePath(QStringLiteral("orga.fdb")));
    FbConnection(params).create(8192, QStringLiteral("ISO8859_1"));
    QStringList protokoll;
    QString fehler;
    try {
        // A failure may show as an empty result or as an exception; only a returned name counts as
        // a backup that went through.
        if (!RunBackup(params, {disk.path() + QStringLiteral("/orga.gbk")}, [&](const QString &z) { protokoll << z; })
                 .isEmpty())
            ADD_FAILURE() << "the backup went through";
    } catch (const Exception &e) {
        fehler = e.message();
    }
    // The protocol's first line, or the exception's message when no line was written.
    const QString erste = protokoll.isEmpty() ? fehler : protokoll.first();
    EXPECT_TRUE(erste.startsWith(QStringLiteral("Auf dem Datenträger ist kein Platz mehr frei")))
        << fehler.toStdString() << "\n" << protokoll.join(u'\n').toStdString();
}

// A file that cannot be opened gives an empty array, just like an empty file, so a caller that
// compares contents has to check the size first.
QByteArray Bytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Adds the IDs from up to from + count - 1 in one block run by the engine: (200, 200) adds 200 to
// 399. The range must be unused, because ID is the primary key.
void AddRows(const FbConnectionParams &params, int from, int count)
{
    FbConnection connection(params);
    connection.attach();
    connection.executeImmediate(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = %1; BEGIN WHILE (I < %2) DO BEGIN "
                                               "INSERT INTO R VALUES (:I, ''); I = I + 1; END END")
                                    .arg(from)
                                    .arg(from + count));
}

// A database orga.fdb in Folder with Zeilen rows of 20,000 characters in table R.
FbConnectionParams DatenbankMitZeilen(const QTemporaryDir &Folder, int Zeilen)
{
    const FbConnectionParams params = TestDatabase::embeddedParams(Folder.filePath(QStringLiteral("orga.fdb")));
    {
        FbConnection connection(params);
        connection.create(8192, QStringLiteral("ISO8859_1"));
        connection.executeImmediate(QStringLiteral("CREATE TABLE R (ID INTEGER NOT NULL PRIMARY KEY, TEXT CHAR(20000))"));
    }
    // The IDs run from 0 to Zeilen - 1, so a later AddRows has to start at Zeilen.
    AddRows(params, 0, Zeilen);
    return params;
}

TEST(RunBackup, AFailedBackupLeavesThePreviousOneByteForByteAndTheNewOneIsTheOwnersOnly)
{
    QTemporaryDir folder;
    const FbConnectionParams params = DatenbankMitZeilen(folder, 200);
    const QString ordner = folder.filePath(QStringLiteral("sicherung"));
    ASSERT_TRUE(QDir().mkpath(ordner));
    const QString datei = ordner + QStringLiteral("/orga.gbk");
    ASSERT_EQ(RunBackup(params, {datei}, [](const QString &) {}), datei);
    // The mask leaves only the read bits of group and others; the owner's rights play no part.
    EXPECT_EQ(QFile(datei).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions())
        << "a backup holds everybody's addresses";
    const QByteArray alt = Bytes(datei);
    ASSERT_GT(alt.size(), 16384);

    // The database now differs from the one in the first backup, so a file replaced by mistake
    // would show, and the next good backup has to be larger.
    AddRows(params, 200, 200);
    // Something in the way of the new file makes this backup fail.
    const QString hindernis = datei + QStringLiteral(".neu/x");
    // The new backup is first written as orga.gbk.neu. A folder of that name cannot be opened as a
    // file, and the x inside keeps it from being removed as an empty folder.
    ASSERT_TRUE(QDir().mkpath(hindernis));
    bool gesichert = true;
    try {
        gesichert = !RunBackup(params, {datei}, [](const QString &) {}).isEmpty();
    } catch (const std::exception &) {
        gesichert = false;
    }
    EXPECT_FALSE(gesichert);
    EXPECT_EQ(Bytes(datei), alt);
    // Only files are listed, so the folder put in the way does not count.
    EXPECT_EQ(QDir(ordner).entryList(QDir::Files), QStringList{QStringLiteral("orga.gbk")}) << "nothing left beside it";

    ASSERT_TRUE(QDir(datei + QStringLiteral(".neu")).removeRecursively());
    ASSERT_EQ(RunBackup(params, {datei}, [](const QString &) {}), datei);
    EXPECT_GT(QFileInfo(datei).size(), alt.size()) << "the next backup replaces it";
}

// The backup being written (what a run killed half way leaves) is the owner's only from its
// first byte, under the usual umask 022; a stale one of an earlier killed run, readable by
// everyone, is removed by the next backup.
TEST(RunBackup, ThePartialBackupIsTheOwnersOnlyAndAStaleOneGoes)
{
    QTemporaryDir folder;
    const FbConnectionParams params = DatenbankMitZeilen(folder, 400);
    const QString datei = folder.filePath(QStringLiteral("orga.gbk"));
    const QString teil = datei + QStringLiteral(".neu");
    // Under 022 a file made with the usual rights 0666 becomes 0644, readable by everyone, so the
    // partial file is private only if the backup sees to it. The umask belongs to the whole
    // process and is put back after the run.
    const mode_t umaskVorher = umask(022);
    {
        QFile stale(teil);
        ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
        stale.write("Rest eines abgebrochenen Laufs");
    }
    ASSERT_TRUE(QFileInfo(teil).permissions() & QFileDevice::ReadOther);

    // Watches the partial file's permissions while the engine writes it.
    std::atomic<bool> fertig{false};
    // gesehen counts the looks that found the new partial file, lesbar those among them where
    // group or others could read or write it.
    std::atomic<int> gesehen{0}, lesbar{0};
    std::thread waechter([&] {
        while (!fertig) {
            struct stat info {};
            // The stale file is readable on purpose and must not be counted. It is known by its
            // length, 30 bytes (sizeof less the closing zero); empty files are passed over too.
            if (::stat(QFile::encodeName(teil).constData(), &info) == 0 && info.st_size > 0
                && info.st_size != qsizetype(sizeof("Rest eines abgebrochenen Laufs") - 1)) {
                ++gesehen;
                if (info.st_mode & (S_IRGRP | S_IROTH | S_IWGRP | S_IWOTH))
                    ++lesbar;
            }
        }
    });
    const QString gesichert = RunBackup(params, {datei}, [](const QString &) {});
    // Set once RunBackup is back; the join then makes sure that the counters no longer change when
    // they are read.
    fertig = true;
    waechter.join();
    umask(umaskVorher);

    EXPECT_EQ(gesichert, datei);
    // Without a single sighting the zero expected of lesbar would prove nothing.
    EXPECT_GT(gesehen.load(), 0) << "the partial backup was never seen";
    EXPECT_EQ(lesbar.load(), 0) << "others could read the partial backup";
    EXPECT_FALSE(QFile::exists(teil));
    EXPECT_EQ(QFile(datei).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());
}

}  // namespace
