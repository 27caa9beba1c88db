/*
 * Runs RunRestore and RestoreQuelle against real Firebird databases and archives, and judges them
 * by what is left on disk and in the tables. A Fixture makes a database with three rows, backs it
 * up and adds two more, so a row count tells the states apart: 3 means restored, 5 means
 * untouched. The checks take a finished Fixture, so the same code runs on an embedded database and
 * on the server. Queries use short connections of their own, because one still attached makes the
 * restore refuse.
 */
#include "am_Restore.h"

#include "am_Backup_2.h"

#include "Exceptions.h"
#include "FbError.h"
#include "FbQuery.h"
#include "FbTransaction.h"
#include "FirebirdServer.h"
#include "MissingComponent.h"
#include "TestDatabase.h"
#include "ZipWriter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Gives the first column of the first row, or an invalid QVariant when there is none. The locals
// are destroyed in reverse order, query, transaction, connection, so no attachment outlives the
// call and counts as a workstation in a following RunRestore.
QVariant Value(const FbConnectionParams &params, const QString &sql)
{
    FbConnection connection(params);
    connection.attach();
    FbTransaction transaction(connection);
    FbQuery query(transaction);
    query.setSql(sql);
    query.execute();
    return query.eof() ? QVariant() : query.field(0).asVariant();
}

void Execute(const FbConnectionParams &params, const QStringList &statements)
{
    FbConnection connection(params);
    connection.attach();
    for (const QString &sql : statements)
        connection.executeImmediate(sql);
}

// A database with the program's parameter table and three rows in T, backed up; then two rows
// more, so that the database and its backup differ.
struct Fixture {
    FbConnectionParams params;
    QString folder;
    QString backup;

    // The body uses params because p has been moved from. The checks rest on the order of the
    // steps: rows 1 to 3, backup, then rows 4 and 5.
    Fixture(FbConnectionParams p, const QString &f) : params(std::move(p)), folder(f)
    {
        FbConnection(params).create(8192, QStringLiteral("ISO8859_1"));
        Execute(params, {QStringLiteral("CREATE TABLE QJ_PAR (ID INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(60) NOT NULL "
                                        "UNIQUE, WERT VARCHAR(250))"),
                         QStringLiteral("CREATE GENERATOR QJ_PAR"),
                         QStringLiteral("CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY)"),
                         QStringLiteral("INSERT INTO T VALUES (1)"), QStringLiteral("INSERT INTO T VALUES (2)"),
                         QStringLiteral("INSERT INTO T VALUES (3)")});
        backup = RunBackup(params, {folder + QStringLiteral("/orga.gbk")}, [](const QString &) {});
        Execute(params, {QStringLiteral("INSERT INTO T VALUES (4)"), QStringLiteral("INSERT INTO T VALUES (5)")});
    }

    QString Path(const QString &name) const { return folder + u'/' + name; }
    // For a database /d/orga.fdb and the name orga.alt.fdb this gives /d/orga.alt.fdb: everything
    // up to and including the last slash stays. Without a slash lastIndexOf gives -1, left(0) is
    // empty and the name stands alone.
    FbConnectionParams On(const QString &name) const
    {
        FbConnectionParams p = params;
        p.database = params.database.left(params.database.lastIndexOf(u'/') + 1) + name;
        return p;
    }
};

void RestoreReplacesAndKeepsTheOld(const Fixture &f)
{
    ASSERT_FALSE(f.backup.isEmpty());
    // The third argument differs from the file being read, so the row in QJ_PAR shows which of the
    // two names is recorded.
    RunRestore(f.params, f.backup, QStringLiteral("/sicherung/orga.gbk"), [](const QString &) {});
    EXPECT_EQ(Value(f.params, QStringLiteral("SELECT COUNT(*) FROM T")).toInt(), 3);
    EXPECT_EQ(Value(f.params, QStringLiteral("SELECT WERT FROM QJ_PAR WHERE NAME='DATENSICHERUNG_RESTORE'")).toString(),
              QStringLiteral("/sicherung/orga.gbk"));
    EXPECT_EQ(Value(f.On(QStringLiteral("orga.alt.fdb")), QStringLiteral("SELECT COUNT(*) FROM T")).toInt(), 5);
    EXPECT_FALSE(QFile::exists(f.Path(QStringLiteral("orga.rueck.fdb"))));
}

TEST(RunRestore, RestoresIntoANewFileAndKeepsTheOldDatabaseUnderANewName)
{
    QTemporaryDir folder;
    RestoreReplacesAndKeepsTheOld(
        Fixture(TestDatabase::embeddedParams(folder.filePath(QStringLiteral("orga.fdb"))), folder.path()));
}

TEST(RunRestore, OnTheServer)
{
    FirebirdServer *server = FirebirdServer::instance();
    if (!server)
        SKIP_WITHOUT_COMPONENT() << FirebirdServer::unavailableReason().toStdString();
    const QString folder = server->databasePath(QStringLiteral("restore"));
    QDir().mkpath(folder);
    RestoreReplacesAndKeepsTheOld(Fixture(server->params(folder + QStringLiteral("/orga.fdb")), folder));
}

// While another workstation is attached, the restore refuses and names it; the database stays
// as it was. Once it has gone, the restore runs.
void RefusedWhileAnotherWorkstationIsAttached(const Fixture &f)
{
    ASSERT_FALSE(f.backup.isEmpty());
    // Held by pointer so that the attachment can be ended by reset() in the middle of the test.
    auto other = std::make_unique<FbConnection>(f.params);
    other->attach();
    try {
        RunRestore(f.params, f.backup, f.backup, [](const QString &) {});
        ADD_FAILURE() << "restored under the other workstation";
    } catch (const Exception &e) {
        // The message is a heading line and then one line for each workstation, parted by \r; one
        // other workstation therefore gives 2 parts.
        const QStringList lines = e.message().split(u'\r');
        ASSERT_EQ(lines.size(), 2) << e.message().toStdString();
        EXPECT_EQ(lines.first(), QStringLiteral("Die Datenbank wird noch von 1 Arbeitsplatz benutzt:"));
        // Firebird keeps plain user names in upper case, hence toUpper; the name may be any of the
        // fields between the slashes.
        EXPECT_TRUE(lines.last().split(QStringLiteral(" / ")).contains(f.params.user.toUpper())) << e.message().toStdString();
    }
    EXPECT_EQ(Value(f.params, QStringLiteral("SELECT COUNT(*) FROM T")).toInt(), 5);
    EXPECT_FALSE(QFile::exists(f.Path(QStringLiteral("orga.rueck.fdb"))));
    EXPECT_FALSE(QFile::exists(f.Path(QStringLiteral("orga.alt.fdb"))));

    auto third = std::make_unique<FbConnection>(f.params);
    third->attach();
    try {
        RunRestore(f.params, f.backup, f.backup, [](const QString &) {});
        ADD_FAILURE() << "restored under two other workstations";
    } catch (const Exception &e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Die Datenbank wird noch von 2 Arbeitsplätzen benutzt:\r")))
            << e.message().toStdString();
        // Two workstations: the heading and two lines make three parts with two separators.
        EXPECT_EQ(e.message().count(u'\r'), 2);
    }

    // Both must go, since one remaining attachment is enough for a refusal.
    third.reset();
    other.reset();
    RunRestore(f.params, f.backup, f.backup, [](const QString &) {});
    EXPECT_EQ(Value(f.params, QStringLiteral("SELECT COUNT(*) FROM T")).toInt(), 3);
}

TEST(RunRestore, RefusesWhileAnotherWorkstationIsAttached)
{
    QTemporaryDir folder;
    RefusedWhileAnotherWorkstationIsAttached(
        Fixture(TestDatabase::embeddedParams(folder.filePath(QStringLiteral("orga.fdb"))), folder.path()));
}

TEST(RunRestore, RefusesWhileAnotherWorkstationIsAttachedToTheServer)
{
    FirebirdServer *server = FirebirdServer::instance();
    if (!server)
        SKIP_WITHOUT_COMPONENT() << FirebirdServer::unavailableReason().toStdString();
    const QString folder = server->databasePath(QStringLiteral("restore-belegt"));
    QDir().mkpath(folder);
    RefusedWhileAnotherWorkstationIsAttached(Fixture(server->params(folder + QStringLiteral("/orga.fdb")), folder));
}

TEST(RunRestore, ATruncatedOrDamagedBackupIsRefusedAndTheDatabaseStaysAsItWas)
{
    QTemporaryDir folder;
    const Fixture f(TestDatabase::embeddedParams(folder.filePath(QStringLiteral("orga.fdb"))), folder.path());
    QFile file(f.backup);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    file.close();
    // The damaged copy keeps its length as long as the backup has at least 6144 bytes, because
    // 4096 bytes are replaced starting at a third of it. replace() changes its object, so it works
    // on a copy of bytes.
    const struct {
        const char *name;
        QByteArray content;
    } cases[] = {{"truncated", bytes.left(bytes.size() / 2)},
                 {"damaged", QByteArray(bytes).replace(bytes.size() / 3, 4096, QByteArray(4096, '\x5a'))},
                 {"garbage", QByteArray("kein Backup")}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString broken = folder.filePath(QStringLiteral("kaputt.gbk"));
        QFile out(broken);
        // All cases share one file name; Truncate drops the rest of a longer earlier case before
        // the 11 bytes of the last one are written.
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(c.content);
        out.close();
        EXPECT_ANY_THROW(RunRestore(f.params, broken, broken, [](const QString &) {}));
        EXPECT_EQ(Value(f.params, QStringLiteral("SELECT COUNT(*) FROM T")).toInt(), 5);
        EXPECT_FALSE(QFile::exists(f.Path(QStringLiteral("orga.rueck.fdb"))));
        EXPECT_FALSE(QFile::exists(f.Path(QStringLiteral("orga.alt.fdb"))));
    }
}

TEST(RestoreQuelle, TheFirstEntryOfAnArchiveIsExtractedBesideItButNeverOutsideItsFolder)
{
    QTemporaryDir root;
    QDir(root.path()).mkpath(QStringLiteral("a"));
    const QString source = root.filePath(QStringLiteral("quelle.gbk"));
    // Creates an empty file and closes it at once; only the entry names matter here.
    QFile(source).open(QIODevice::WriteOnly);
    const struct {
        const char *entry;
        bool safe;
    } cases[] = {{"orga.gbk", true}, {"../boese.gbk", false}, {"/tmp/boese.gbk", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.entry);
        const QString archive = root.filePath(QStringLiteral("a/Quendel_1.zip"));
        {
            // The inner block destroys the writer before RestoreQuelle opens the archive.
            ZipWriter zip(archive);
            zip.addFile(source, QString::fromLatin1(c.entry), 5);
            zip.commit();
        }
        bool extracted = false;
        if (c.safe) {
            EXPECT_EQ(RestoreQuelle(archive, extracted), root.filePath(QStringLiteral("a/orga.gbk")));
            EXPECT_TRUE(extracted);
        } else {
            EXPECT_THROW(RestoreQuelle(archive, extracted), EFileError);
            // The archive lies in a, so ../boese.gbk would land directly in root.
            EXPECT_FALSE(QFile::exists(root.filePath(QStringLiteral("boese.gbk"))));
        }
    }
    // Starts as true so that the false below must come from RestoreQuelle. The plain path is only
    // trimmed; /x/orga.gbk need not exist.
    bool extracted = true;
    EXPECT_EQ(RestoreQuelle(QStringLiteral(" /x/orga.gbk "), extracted), QStringLiteral("/x/orga.gbk"));
    EXPECT_FALSE(extracted);
}

}  // namespace
