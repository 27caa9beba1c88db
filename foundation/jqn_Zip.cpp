/*
 * Unpacks the first entry of a zip archive into a folder and reports the resulting path; both
 * overloads end in the same routine, the shorter one with an empty password.
 */
#include "jqn_Zip.h"

#include "Exceptions.h"
#include "ZipArchive.h"
#include "vz7_str.h"
#include "vz7_sys_files.h"

#include <QFileInfo>

void ExtractFirstZipEntry(const QString &ZipFile, const QString &DestFolder, const QString &Password,
                          QString &ResultPath)
{
    const QString zipFile = NativePath(ZipFile);
    if (!QFileInfo(zipFile).isFile())
        throw EFileError(QStringLiteral("Datei %1 nicht vorhanden").arg(ZipFile));
    ZipArchive archive(zipFile, Password);
    // ResultPath is not written here, so a caller that passes it in empty can recognise an archive
    // without entries.
    if (archive.entryCount() == 0)
        return;
    const QString folder = IncludeTrailingDelimiter(TrimBlanks(DestFolder));
    archive.extractEntry(0, folder);
    ResultPath = folder + archive.entryName(0);
}

void ExtractFirstZipEntry(const QString &ZipFile, const QString &DestFolder, QString &ResultPath)
{
    ExtractFirstZipEntry(ZipFile, DestFolder, QString(), ResultPath);
}
