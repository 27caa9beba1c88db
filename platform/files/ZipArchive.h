#pragma once

#include <QString>

struct zip;

// A zip archive opened for reading, on libzip. Entries are extracted below a target folder
// keeping their relative paths; an entry whose name would leave that folder (".." parts,
// absolute names, drive letters) is refused with an EFileError and nothing is written for it.
// Entry names stored with "\" (archives made on Windows) are read with "/".
class ZipArchive {
public:
    // Opens the archive. Password may be empty; it is handed to libzip as Windows-1252 bytes,
    // as the archives made by the Windows programs expect. Throws EFileError.
    explicit ZipArchive(const QString &fileName, const QString &password = QString());
    ~ZipArchive();
    ZipArchive(const ZipArchive &) = delete;
    ZipArchive &operator=(const ZipArchive &) = delete;

    const QString &fileName() const { return m_fileName; }
    int entryCount() const;
    // The entry's stored name, "\" turned into "/".
    QString entryName(int index) const;
    bool isDirectory(int index) const;

    // Extracts one entry below targetFolder (created when missing) and returns the path
    // written (for a folder entry the folder, with "/"). The file gets the entry's date.
    // Throws EFileError for an unsafe name, a wrong or missing password, a damaged entry or
    // an unwritable target; a partly written file is never left behind.
    QString extractEntry(int index, const QString &targetFolder);
    // Extracts every entry; all names are checked before anything is written. Returns the
    // number of files written.
    int extractAll(const QString &targetFolder);

    // True when the (already "/"-converted) name stays inside any target folder.
    static bool isSafeEntryName(const QString &name);

private:
    void checkIndex(int index) const;
    void checkSafe(const QString &name, const QString &targetFolder) const;
    // Makes the target folder and the entry's folders below it; refuses the entry (nothing
    // made outside) when one of them leads out of the target folder.
    void makeFolders(const QString &name, const QString &base, const QString &targetFolder) const;
    [[noreturn]] void throwUnsafe(const QString &name, const QString &targetFolder) const;
    [[noreturn]] void throwArchiveError(const QString &entry) const;

    QString m_fileName;
    struct zip *m_zip = nullptr;
};
