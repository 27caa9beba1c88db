#pragma once

#include <QString>

// The zip unit: extraction of the first entry of an archive (libzip underneath, see
// ZipArchive). Entries whose names would leave the target folder are refused.

// Extracts the first entry of ZipFile into DestFolder and sets ResultPath to DestFolder
// (trimmed, with "/") + the entry's stored name; ResultPath stays empty when the archive has
// no entry. Password may be empty (it is handed over as Windows-1252 bytes). A missing
// archive raises EFileError "Datei <name> nicht vorhanden"; archive errors (wrong password,
// damaged archive, unwritable folder, an entry outside the folder) raise EFileError.
void ExtractFirstZipEntry(const QString &ZipFile, const QString &DestFolder, const QString &Password,
                          QString &ResultPath);
void ExtractFirstZipEntry(const QString &ZipFile, const QString &DestFolder, QString &ResultPath);
