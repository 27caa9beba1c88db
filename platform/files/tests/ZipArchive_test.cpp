/*
 * The tests build small archives with libzip directly and read them back through ZipArchive, so
 * that faults in the program's own writer cannot hide faults in the reader. They cover normal
 * extraction, the encoding of passwords, entry names and links that lead out of the target folder,
 * and archives that cannot be opened. Each test writes to zipPath() with writeZip, opens it and
 * extracts into target(), both inside a temporary folder. The refusal tests also look at the disk
 * afterwards, since an exception alone does not show that nothing was written.
 */
#include "ZipArchive.h"

#include "Exceptions.h"
#include "QtPrinters.h"
#include "Win1252.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <zip.h>

#include <vector>

namespace {

// A name ending in "/" makes a folder entry, whose content is ignored. Names are raw bytes, so
// tests can use backslashes and paths that no ordinary packer would write.
struct Entry {
    QByteArray name;
    QByteArray content;
};

// Writes an archive with libzip itself; a non-empty password encrypts every entry with the
// traditional PKWARE method, the password given as Windows-1252 bytes as the Windows programs do.
void writeZip(const QString &path, const std::vector<Entry> &entries, const QString &password = QString(),
              time_t mtime = 0)
{
    int code = 0;
    // ZIP_TRUNCATE starts from an empty archive, so loops can write to the same path again and
    // again.
    zip_t *archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    // A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_NE(archive, nullptr);
    const QByteArray passwordBytes = Win1252::encode(password);
    for (const Entry &entry : entries) {
        // The last argument 0 leaves the buffer with the caller. libzip reads it only in
        // zip_close, so entries must live until then.
        zip_source_t *source = zip_source_buffer(archive, entry.content.constData(), entry.content.size(), 0);
        const zip_int64_t index = entry.name.endsWith('/') ? zip_dir_add(archive, entry.name.constData(), ZIP_FL_ENC_RAW)
                                                           : zip_file_add(archive, entry.name.constData(), source, ZIP_FL_ENC_RAW);
        ASSERT_GE(index, 0) << zip_strerror(archive);
        // zip_file_add takes over the source when it succeeds; zip_dir_add never gets it, so it is
        // freed here.
        if (entry.name.endsWith('/'))
            zip_source_free(source);
        if (!password.isEmpty()) {
            ASSERT_EQ(zip_file_set_encryption(archive, index, ZIP_EM_TRAD_PKWARE, passwordBytes.constData()), 0);
        }
        // With mtime 0 the entry keeps the time libzip gives it.
        if (mtime)
            zip_file_set_mtime(archive, index, mtime, 0);
    }
    // Only here are the entries read, encrypted and written to disk.
    ASSERT_EQ(zip_close(archive), 0);
}

QString readAll(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("<missing>");
    return QString::fromUtf8(file.readAll());
}

class ZipArchiveTest : public ::testing::Test {
protected:
    QString zipPath() const { return dir.filePath(QStringLiteral("archiv.zip")); }
    QString target() const { return dir.filePath(QStringLiteral("ziel")); }

    // googletest makes a new fixture for each test, so no test sees another's files. The folder
    // "ziel" is not created here; extraction has to make it.
    QTemporaryDir dir;
};

TEST_F(ZipArchiveTest, ExtractsAllEntriesWithFoldersAndDates)
{
    // A date on an even second: the zip format keeps two-second steps.
    const QDateTime stamp(QDate(2023, 7, 10), QTime(12, 30, 40));
    writeZip(zipPath(),
             {{"a.txt", "eins"}, {"unter/", ""}, {"unter/b.txt", "zwei"}, {"win\\c.txt", "drei"}},
             QString(), stamp.toSecsSinceEpoch());

    ZipArchive archive(zipPath());
    // The folder entry "unter/" counts as an entry but not as an extracted file: 4 entries, 3
    // files.
    ASSERT_EQ(archive.entryCount(), 4);
    // Backslashes become slashes, so this entry lands in a folder "win" and not in a file named
    // "win\c.txt".
    EXPECT_EQ(archive.entryName(3), QStringLiteral("win/c.txt"));
    EXPECT_EQ(archive.extractAll(target()), 3);

    EXPECT_EQ(readAll(target() + QStringLiteral("/a.txt")), QStringLiteral("eins"));
    EXPECT_EQ(readAll(target() + QStringLiteral("/unter/b.txt")), QStringLiteral("zwei"));
    EXPECT_EQ(readAll(target() + QStringLiteral("/win/c.txt")), QStringLiteral("drei"));
    EXPECT_EQ(QFileInfo(target() + QStringLiteral("/a.txt")).lastModified(), stamp);
}

TEST_F(ZipArchiveTest, PasswordIsHandedOverAsWindows1252)
{
    const QString password = QStringLiteral("Schlüssel€");
    writeZip(zipPath(), {{"geheim.txt", "Inhalt"}}, password);

    {
        ZipArchive archive(zipPath(), password);
        EXPECT_EQ(archive.extractEntry(0, target()), target() + QStringLiteral("/geheim.txt"));
        EXPECT_EQ(readAll(target() + QStringLiteral("/geheim.txt")), QStringLiteral("Inhalt"));
    }
    // Removed so that the last check of this test can show that neither failed attempt wrote the
    // file.
    QFile::remove(target() + QStringLiteral("/geheim.txt"));

    // The same password handed over as UTF-8 bytes is a wrong password. (The check byte of the
    // traditional method lets one wrong password in 256 pass to a failing CRC: also an error.)
    ZipArchive utf8(zipPath(), Win1252::decode(password.toUtf8()));
    // Decoding the UTF-8 bytes as Windows-1252 gives characters that encode back to the same
    // bytes, so "ü" arrives as C3 BC instead of FC.
    EXPECT_THROW(utf8.extractEntry(0, target()), EFileError);
    ZipArchive none(zipPath());
    try {
        none.extractEntry(0, target());
        FAIL() << "extracted without password";
    } catch (const EFileError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("Kennwort"))) << e.what();
    }
    EXPECT_FALSE(QFileInfo::exists(target() + QStringLiteral("/geheim.txt")));
}

TEST_F(ZipArchiveTest, EntriesLeavingTheTargetAreRefusedAndNothingIsWritten)
{
    const QString absolute = dir.filePath(QStringLiteral("x.txt"));  // an absolute name
    // The target is dir/ziel, so the first four names all lead to dir/x.txt, the path held in
    // absolute: "a/../../x.txt" enters a, leaves it and then leaves the target. The last name has
    // a drive letter.
    const std::vector<QByteArray> evil = {"../x.txt", "a/../../x.txt", QFile::encodeName(absolute), "..\\x.txt",
                                          "C:\\x.txt"};
    for (const QByteArray &name : evil) {
        SCOPED_TRACE(name.constData());
        // The harmless entry comes first: code that checked each entry only when its turn came
        // would already have written gut.txt.
        writeZip(zipPath(), {{"gut.txt", "gut"}, {name, "böse"}});
        ZipArchive archive(zipPath());
        try {
            archive.extractAll(target());
            FAIL() << "unsafe entry extracted";
        } catch (const EFileError &e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("außerhalb des Zielverzeichnisses"))) << e.what();
        }
        // Extracting the entry alone must refuse it as well, not only the run over all entries.
        EXPECT_THROW(archive.extractEntry(1, target()), EFileError);
        EXPECT_FALSE(QFileInfo::exists(absolute));
        EXPECT_FALSE(QFileInfo::exists(target() + QStringLiteral("/gut.txt")));  // checked before writing
    }
}

TEST_F(ZipArchiveTest, LinkInTargetFolderDoesNotCarryAnEntryOutside)
{
    QDir().mkpath(target());
    const QString outside = dir.filePath(QStringLiteral("draussen"));
    QDir().mkpath(outside);
    // The entry name "link/x.txt" has no ".." and looks harmless as text; only following the link
    // shows that it ends in "draussen".
    ASSERT_TRUE(QFile::link(outside, target() + QStringLiteral("/link")));
    writeZip(zipPath(), {{"link/x.txt", "böse"}});

    ZipArchive archive(zipPath());
    EXPECT_THROW(archive.extractAll(target()), EFileError);
    EXPECT_FALSE(QFileInfo::exists(outside + QStringLiteral("/x.txt")));
}

TEST_F(ZipArchiveTest, NoFolderIsMadeOutsideThroughALink)
{
    QDir().mkpath(target());
    const QString outside = dir.filePath(QStringLiteral("outside"));
    QDir().mkpath(outside);
    // A relative link is resolved from the folder it lies in, so from ziel it leads to
    // dir/outside.
    ASSERT_TRUE(QFile::link(QStringLiteral("../outside"), target() + QStringLiteral("/link")));
    // One folder entry and one file whose parent folders are missing. If the check came after the
    // folders were made, a/b/c would already exist outside, although the call throws.
    for (const QByteArray &name : {QByteArray("link/a/b/c/"), QByteArray("link/a/b/c/x.txt")}) {
        writeZip(zipPath(), {{name, "x"}});
        ZipArchive archive(zipPath());
        EXPECT_THROW(archive.extractEntry(0, target()), EFileError) << name.constData();
        EXPECT_EQ(QDir(outside).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList()) << name.constData();
    }
    // A folder entry below a real folder is still made.
    writeZip(zipPath(), {{"ok/a/b/", ""}});
    ZipArchive archive(zipPath());
    // The path returned for a folder entry keeps its closing slash.
    EXPECT_EQ(archive.extractEntry(0, target()), target() + QStringLiteral("/ok/a/b/"));
    EXPECT_TRUE(QFileInfo(target() + QStringLiteral("/ok/a/b")).isDir());
}

TEST_F(ZipArchiveTest, MissingOrDamagedArchiveRaises)
{
    EXPECT_THROW(ZipArchive(dir.filePath(QStringLiteral("fehlt.zip"))), EFileError);
    QFile damaged(zipPath());
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    // Begins with "PK" as zip files do, but has no archive structure behind it.
    damaged.write("PK kein Archiv");
    damaged.close();
    // The braces are needed: ZipArchive(zipPath()) as a statement would declare a function named
    // zipPath and construct nothing.
    EXPECT_THROW(ZipArchive{zipPath()}, EFileError);
}

}  // namespace
