/*
 * Checks that packing one file leaves an archive with just that file, named without its folder and
 * carrying the working date as archive comment, and that a failed packing reports an error and
 * leaves the earlier archive in place. The fixture fixes the working date before each test and
 * keeps sources and archives in one temporary folder. The results are read back through ZipArchive
 * and, for the comment, through libzip itself.
 */
#include "vz9_zip.h"

#include "Clocks.h"
#include "Exceptions.h"
#include "QtPrinters.h"
#include "ScopedHeadless.h"
#include "TestApplication.h"
#include "ZipArchive.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <zip.h>

namespace {

class ZipEineDateiTest : public ::testing::Test {
protected:
    void SetUp() override { Clocks::setWorkingDate(TDateTime::encodeDate(2026, 12, 16)); }
    void TearDown() override { Clocks::setWorkingDate(TDateTime()); }

    QString write(const char *name, const QByteArray &content) const
    {
        QDir(dir.path()).mkpath(QStringLiteral("quelle"));
        const QString path = dir.filePath(QStringLiteral("quelle/") + QString::fromLatin1(name));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
        return path;
    }

    // Opened read-only and closed with zip_discard, so that looking at the archive cannot rewrite
    // it. The raw flag gives the stored bytes without conversion, and a failed open yields a text
    // that no expected date equals.
    static QByteArray comment(const QString &archive)
    {
        int code = 0;
        zip_t *z = zip_open(QFile::encodeName(archive).constData(), ZIP_RDONLY, &code);
        if (!z)
            return "<no archive>";
        int length = 0;
        const char *text = zip_get_archive_comment(z, &length, ZIP_FL_ENC_RAW);
        const QByteArray result(text ? text : "", length);
        zip_discard(z);
        return result;
    }

    QTemporaryDir dir;
};

TEST_F(ZipEineDateiTest, OneEntryWithoutFolderAndTheWorkingDateAsComment)
{
    // Ten bytes repeated 10000 times make 100000 bytes, so the size check below demands an archive
    // under 10000 bytes: a merely stored entry would fail it.
    const QByteArray daten = QByteArray("Sicherung ").repeated(10000);
    const QString archiv = dir.filePath(QStringLiteral("sicherung.zip"));
    {
        QFile alt(archiv);
        ASSERT_TRUE(alt.open(QIODevice::WriteOnly));
        alt.write("kein Archiv");
    }
    // The first call meets a file that is no archive, the second an archive with another entry.
    // One entry at the end shows that the target is replaced, not added to.
    EXPECT_TRUE(ZipEineDatei(write("alt.fbk", "alt"), archiv));
    EXPECT_TRUE(ZipEineDatei(write("daten.fbk", daten), archiv));

    ZipArchive zip(archiv);
    ASSERT_EQ(zip.entryCount(), 1);
    EXPECT_EQ(zip.entryName(0), "daten.fbk");
    EXPECT_LT(QFileInfo(archiv).size(), daten.size() / 10);
    const QString ziel = dir.filePath(QStringLiteral("ziel"));
    QFile entpackt(zip.extractEntry(0, ziel));
    ASSERT_TRUE(entpackt.open(QIODevice::ReadOnly));
    EXPECT_EQ(entpackt.readAll(), daten);
    EXPECT_EQ(comment(archiv), "16.12.2026");
}

TEST_F(ZipEineDateiTest, FailureIsAnInternalErrorAndKeepsTheOldArchive)
{
    TestApplication::instance();
    ScopedHeadless ui;
    const QString archiv = dir.filePath(QStringLiteral("sicherung.zip"));
    ZipEineDatei(write("daten.fbk", "x"), archiv);
    try {
        ZipEineDatei(dir.filePath(QStringLiteral("fehlt.fbk")), archiv);
        // Reached only if the missing source raised no exception.
        ADD_FAILURE();
    } catch (const EInternalError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("Interner Fehler im Modul [vz9_zip]")));
        EXPECT_TRUE(e.message().contains(QStringLiteral("beim Packen in ZIP-File ") + archiv));
    }
    EXPECT_EQ(ui->messages.size(), 1);
    EXPECT_EQ(ZipArchive(archiv).entryName(0), "daten.fbk");
}

}  // namespace
