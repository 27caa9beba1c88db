#pragma once

#include "TIniFile.h"

#include <QString>

// The ini unit: the program's one per-user settings file.

// The company folder under the per-user data folder that holds the program's files.
inline QString IniCompanyFolder()
{
    return QStringLiteral("Quarzlicht");
}

// A store that may take over some (section, key) pairs from the file. The system sets none;
// it is the hook of the ini class.
class TjqnIniOverride {
public:
    virtual ~TjqnIniOverride() = default;
    virtual bool Handles(const QString &Section, const QString &Ident) = 0;
    virtual QString Read(const QString &Section, const QString &Ident, const QString &Default) = 0;
    virtual void Write(const QString &Section, const QString &Ident, const QString &Value) = 0;
};

class TjqnIniFile : public TIniFile {
public:
    using TIniFile::TIniFile;

    // To the override store when one is set and handles the pair, else to the file.
    QString ReadString(const QString &Section, const QString &Ident, const QString &Default) const override;
    void WriteString(const QString &Section, const QString &Ident, const QString &Value) override;
    // The stored integer when it lies in 0 .. Max, else Default (also for a missing or
    // non-numeric entry).
    int ReadIntegerMax(const QString &Section, const QString &Ident, int Default, int Max) const;

    // Not owned; nullptr (the default) sends everything to the file.
    TjqnIniOverride *Override = nullptr;
};

// GetUserDataFolder with the (empty) application sub-folder and "Quarzlicht": the per-user
// data folder + "Quarzlicht/".
void GetIniFolder(QString &Path);
// The program's one ini file: GetIniFolder + the program's file name with ".ini"
// ("Orgadesk.ini"). Created on first use, lives until the program ends.
TjqnIniFile &GlobalIniFile();
