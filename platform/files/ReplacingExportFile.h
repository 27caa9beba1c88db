#pragma once

#include <QString>

// The new version of a file that an export writes by name (a library that opens the file
// itself) in place of the user's file. It is written under a hidden name of its own beside
// the file (".<name>.orgadesk-" and six letters or digits), made unique when it is created, so
// no file of the user's is touched before Commit(). Commit() gives it the permissions of the
// file it replaces (owner read and write for a new file) and renames it over that file in one
// step; a symbolic link stays and its target is replaced. Left without Commit (a failure, an
// exception), the new file is removed and the user's file stays as it was. The new file is
// locked from its creation while the object lives; a new file of the same target that no export
// holds any more (one killed while writing) is removed when the next export to that target
// begins. Only files with the mark in their name are removed, never a user's hidden file.
class ReplacingExportFile {
public:
    // Throws EFileError "Die Datei <name> kann nicht erstellt werden." when the new file
    // cannot be made.
    explicit ReplacingExportFile(const QString &Target);
    ~ReplacingExportFile();
    ReplacingExportFile(const ReplacingExportFile &) = delete;
    ReplacingExportFile &operator=(const ReplacingExportFile &) = delete;

    const QString &NewPath() const { return FNewPath; }
    // Throws EFileError when the new file is missing or empty, or cannot take the target's place.
    void Commit();

private:
    QString FTarget;    // the name the user gave
    QString FReplaced;  // the file it names, a link followed
    QString FNewPath;
    int FHandle = -1;  // holds the lock on the new file
    bool FCommitted = false;
};
