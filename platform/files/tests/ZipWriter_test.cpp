/*
 * The tests check that ZipWriter touches the archive's path only in a successful commit. They add
 * files, commit or leave out the commit, and read the result back with ZipArchive. An archive from
 * an earlier commit has to survive both a failed and a dropped writer.
 */
#include "ZipWriter.h"

#include "Exceptions.h"
#include "QtPrinters.h"
#include "ZipArchive.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class ZipWriterTest : public ::testing::Test {
protected:
    // Without content only the path is returned and no file is made. The test is isNull, so an
    // empty but non-null array still creates an empty file.
    QString file(const char *name, const QByteArray &content = QByteArray()) const
    {
        const QString path = dir.filePath(QString::fromLatin1(name));
        if (!content.isNull()) {
            QFile f(path);
            EXPECT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
        return path;
    }

    QTemporaryDir dir;
};

TEST_F(ZipWriterTest, WritesEntriesOnCommitOnly)
{
    const QString archive = file("a.zip");
    {
        ZipWriter zip(archive);
        zip.addFile(file("eins.txt", "1"), QStringLiteral("eins.txt"), 5);
        zip.addFile(file("zwei.txt", QByteArray(1000, 'x')), QStringLiteral("ordner/zwei.txt"), 9);
        EXPECT_FALSE(QFile::exists(archive));
        zip.commit();
    }
    ZipArchive read(archive);
    ASSERT_EQ(read.entryCount(), 2);
    EXPECT_EQ(read.entryName(0), "eins.txt");
    EXPECT_EQ(read.entryName(1), "ordner/zwei.txt");
}

TEST_F(ZipWriterTest, AFailedCommitKeepsTheOldArchive)
{
    const QString archive = file("a.zip");
    {
        ZipWriter zip(archive);
        zip.addFile(file("eins.txt", "1"), QStringLiteral("eins.txt"), 5);
        zip.commit();
    }
    {
        ZipWriter zip(archive);
        const QString gone = file("weg.txt", "2");
        zip.addFile(gone, QStringLiteral("weg.txt"), 5);
        // The file exists when it is added and is gone at commit, which makes the commit fail
        // midway.
        QFile::remove(gone);
        EXPECT_THROW(zip.commit(), EFileError);
    }
    {
        // Dropped without commit: nothing is written.
        ZipWriter zip(archive);
        zip.addFile(file("drei.txt", "3"), QStringLiteral("drei.txt"), 5);
    }
    ZipArchive read(archive);
    // The one entry comes from the first block; neither later writer added to the archive or
    // replaced it.
    ASSERT_EQ(read.entryCount(), 1);
    EXPECT_EQ(read.entryName(0), "eins.txt");
    ZipWriter inMissingFolder(dir.filePath(QStringLiteral("fehlt/a.zip")));
    // eins.txt still exists from the first block, so only the missing folder "fehlt" can make this
    // commit fail.
    inMissingFolder.addFile(file("eins.txt"), QStringLiteral("eins.txt"), 5);
    EXPECT_THROW(inMissingFolder.commit(), EFileError);
}

}  // namespace
