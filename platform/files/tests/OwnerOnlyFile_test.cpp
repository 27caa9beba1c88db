/*
 * The tests check that files for private data end with mode 0600, whether they are new or replace
 * a file that was open to others, and that a replacement takes effect only with Commit. The first
 * test makes files through WriteOwnerOnlyFile, ZipWriter and ReplacingFile and then compares
 * modes, contents and the number of files in the folder. The second drops one ReplacingFile
 * without Commit and commits another for which no new file was written.
 */
#include "OwnerOnlyFile.h"

#include "Exceptions.h"
#include "QtPrinters.h"
#include "ZipWriter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

constexpr QFileDevice::Permissions OwnerReadWrite = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// An older file that everybody may read, as files were made before.
QString OpenFile(const QTemporaryDir &dir, const char *name, const QByteArray &content)
{
    const QString path = dir.filePath(QString::fromLatin1(name));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
    file.close();
    // Set explicitly, so the file starts at 0644 whatever the umask is.
    EXPECT_TRUE(file.setPermissions(OwnerReadWrite | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    return path;
}

QByteArray Content(const QString &path)
{
    QFile file(path);
    // The marker keeps an unreadable file apart from an empty one in a comparison.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(fehlt)");
}

// The mode bits as the system has them (Qt's permissions also mix in the user's).
mode_t Mode(const QString &path)
{
    struct stat info {};
    EXPECT_EQ(stat(QFile::encodeName(path).constData(), &info), 0);
    // The mask drops the file type bits: 0100600 of a regular file becomes 0600.
    return info.st_mode & 0777;
}

TEST(OwnerOnlyFiles, NewAndReplacedFilesAreReadableByTheirOwnerOnly)
{
    // Under a strict umask such as 077 the mode checks would pass by themselves; with 022 a
    // plainly created file would get 0644. The umask belongs to the whole process, so it is put
    // back below.
    const mode_t previous = umask(022);
    QTemporaryDir dir;
    const QString fresh = dir.filePath(QStringLiteral("neu.ibconf"));
    WriteOwnerOnlyFile(fresh, "PASSWORD=geheim\r\n");
    const QString replaced = OpenFile(dir, "alt.ibconf", "PASSWORD=alt\r\n");
    WriteOwnerOnlyFile(replaced, "PASSWORD=neu\r\n");
    const QString archive = dir.filePath(QStringLiteral("kopie.zip"));
    {
        ZipWriter zip(archive);
        zip.addFile(fresh, QStringLiteral("neu.ibconf"), 5);
        zip.commit();
    }
    const QString backup = OpenFile(dir, "orga.gbk", "alt");
    {
        ReplacingFile file(backup);
        // Written after the constructor, which removes a file of this name. It starts at 0644, so
        // the 0600 found later must come from ReplacingFile.
        OpenFile(dir, "orga.gbk.neu", "neu");
        file.Commit();
    }
    umask(previous);

    for (const QString &path : {fresh, replaced, archive, backup})
        EXPECT_EQ(Mode(path), 0600u) << path.toStdString();
    EXPECT_EQ(Content(replaced), QByteArray("PASSWORD=neu\r\n"));
    EXPECT_EQ(Content(backup), QByteArray("neu"));
    // The four are neu.ibconf, alt.ibconf, kopie.zip and orga.gbk; a remaining orga.gbk.neu would
    // make five.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 4) << "no file left beside";
}

TEST(ReplacingFile, WithoutCommitTheOldFileStaysAsItWasAndTheNewOneGoes)
{
    QTemporaryDir dir;
    const QString target = OpenFile(dir, "orga.gbk", "alte Sicherung");
    OpenFile(dir, "orga.gbk.neu", "Rest eines abgebrochenen Laufs");
    {
        ReplacingFile file(target);
        EXPECT_FALSE(QFile::exists(file.NewPath())) << "a leftover is removed before the run";
        OpenFile(dir, "orga.gbk.neu", "halbe neue Sicherung");
    }
    EXPECT_EQ(Content(target), QByteArray("alte Sicherung"));
    EXPECT_FALSE(QFile::exists(target + QStringLiteral(".neu")));

    ReplacingFile nothingWritten(target);
    // No orga.gbk.neu exists here, so Commit has nothing to put in place and must throw without
    // touching the target.
    EXPECT_THROW(nothingWritten.Commit(), EFileError);
    EXPECT_EQ(Content(target), QByteArray("alte Sicherung"));
}

}  // namespace
