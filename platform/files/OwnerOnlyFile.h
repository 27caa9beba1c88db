#pragma once

// Files that hold personal data (the connection file with the database password, backups,
// address and bank exports) are readable and writable by their owner only, and a new version
// replaces an older one only when it is complete: it is written beside the old file and
// renamed over it in one step, so a failed or interrupted write leaves the old file as it was.

#include <QSaveFile>
#include <QString>

// Sets the file's permissions to owner read and write; false when they cannot be set (a
// file that belongs to someone else, such as a backup written by a database server).
bool RestrictToOwner(const QString &FileName);

// QSaveFile whose file is created with owner read and write only (also when it replaces an
// older file that others could read).
class OwnerOnlySaveFile : public QSaveFile {
public:
    using QSaveFile::QSaveFile;
    bool open(OpenMode Mode) override;
};

// Writes Bytes as the new content of FileName through an OwnerOnlySaveFile. Throws EFileError
// "Datei <name> kann nicht erstellt werden."; the old file is then unchanged.
void WriteOwnerOnlyFile(const QString &FileName, const QByteArray &Bytes);

// A file that another program writes (the database engine's backup) in place of an older
// one: it writes to NewPath() beside the target; Commit() makes it owner-only and renames it
// over the target. Left without Commit (a failure, an exception), the new file is removed and
// the target stays untouched. A file of that name left by an interrupted run is removed first.
// With Anlegen the new file is created here, empty and owner-only, for a writer in this process
// (the embedded engine), which keeps the permissions of a file it overwrites: a run killed half
// way leaves nothing that others can read.
class ReplacingFile {
public:
    explicit ReplacingFile(const QString &Target, bool Anlegen = false);
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile &) = delete;
    ReplacingFile &operator=(const ReplacingFile &) = delete;

    const QString &NewPath() const { return FNewPath; }
    // Throws EFileError when the new file is missing or empty, or cannot take the target's place.
    void Commit();

private:
    QString FTarget;
    QString FNewPath;
    bool FCommitted = false;
};
