/*
 * Builds small archives with libzip in a temporary folder and checks that extraction writes the
 * first entry only, reports its path and raises EFileError for an entry outside the target folder
 * or a missing archive. The helper stores each entry's name as its content, so the bytes read back
 * tell which entry was unpacked.
 */
#include "jqn_Zip.h"

#include "Exceptions.h"
#include "Win1252.h"
#include "QtPrinters.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <zip.h>

namespace {

// An archive of the given entries, each encrypted with Password when it is not empty.
void writeZip(const QString &path, const QList<QByteArray> &names, const QString &password = QString())
{
    int code = 0;
    zip_t *archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    ASSERT_NE(archive, nullptr);
    for (const QByteArray &name : names) {
        // The last argument 0 leaves the buffer with the caller. libzip reads it only in
        // zip_close, so the names must live until then.
        zip_source_t *source = zip_source_buffer(archive, name.constData(), name.size(), 0);
        const zip_int64_t index = zip_file_add(archive, name.constData(), source, ZIP_FL_ENC_UTF_8);
        ASSERT_GE(index, 0);
        if (!password.isEmpty()) {
            // The password goes in as Windows-1252 bytes, the index being the one zip_file_add has
            // just returned.
            ASSERT_EQ(zip_file_set_encryption(archive, index, ZIP_EM_TRAD_PKWARE,
                                              Win1252::encode(password).constData()), 0);
        }
    }
    ASSERT_EQ(zip_close(archive), 0);
}

}  // namespace

TEST(JqnZip, ExtractsTheFirstEntryOnly)
{
    QTemporaryDir dir;
    const QString zip = dir.filePath(QStringLiteral("umsaetze_1.zip"));
    writeZip(zip, {"umsätze.csv", "zweite.csv"}, QStringLiteral("Kennwort"));

    QString result;
    // The blanks around the target folder must be trimmed, and "aus" does not exist yet, so the
    // call has to create it.
    ExtractFirstZipEntry(zip, QStringLiteral(" ") + dir.filePath(QStringLiteral("aus")) + u' ', QStringLiteral("Kennwort"),
                         result);
    EXPECT_EQ(result, dir.filePath(QStringLiteral("aus/umsätze.csv")));
    QFile file(result);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("umsätze.csv"));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("aus/zweite.csv"))));

    QString none;
    // Replaces the first archive, as writeZip truncates. The entry name leads one level above the
    // target folder; the call must raise before it sets the result or writes a file.
    writeZip(zip, {"../ausserhalb.csv"});
    EXPECT_THROW(ExtractFirstZipEntry(zip, dir.filePath(QStringLiteral("aus")), none), EFileError);
    EXPECT_TRUE(none.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("ausserhalb.csv"))));
}

TEST(JqnZip, MissingArchiveIsNamed)
{
    QString result;
    try {
        ExtractFirstZipEntry(QStringLiteral("/nirgends/a.zip"), QStringLiteral("/tmp"), result);
        FAIL() << "no error";
    } catch (const EFileError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Datei /nirgends/a.zip nicht vorhanden"));
    }
}
