#pragma once

#include <QString>

#include <memory>

class TIniFile;
class TjqnIniFile;

// The ini store of one operation of the form settings: the file named by the settings'
// DateiName, or the program's own ini file when it is blank.
//
// For saving, the store is a copy of the file whose section is already erased; the new
// values go into the copy, and Commit puts the copy in the file's place in one step
// (a rename in the same folder). Without Commit (a failure half-way) the file stays exactly as
// it was and the copy is removed.
class ParameterStore {
public:
    // Reads and writes the file itself.
    explicit ParameterStore(const QString &DateiName);
    // Saves Section anew (see above). Throws EFileError when the copy cannot be made.
    ParameterStore(const QString &DateiName, const QString &Section);
    ~ParameterStore();
    ParameterStore(const ParameterStore &) = delete;
    ParameterStore &operator=(const ParameterStore &) = delete;

    TIniFile &Ini() { return *FIni; }
    // Replaces the file by the copy; throws EFileError when that fails (the file then stays).
    void Commit();

private:
    std::unique_ptr<TjqnIniFile> FOwn;
    TIniFile *FIni = nullptr;
    QString FTarget;
    QString FCopy;  // the new file while saving
};
