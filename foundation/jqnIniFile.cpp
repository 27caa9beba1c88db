/*
 * Reads and writes the settings in a per-user ini file, asking the override store first for the
 * pairs it handles. GlobalIniFile builds the one shared instance from the folder GetIniFolder
 * yields.
 */
#include "jqnIniFile.h"

#include "GermanFormat.h"
#include "jqnShellFolder.h"
#include "vz7_str.h"
#include "vz7_sys_files.h"

#include <memory>

QString TjqnIniFile::ReadString(const QString &Section, const QString &Ident, const QString &Default) const
{
    if (Override && Override->Handles(Section, Ident))
        return Override->Read(Section, Ident, Default);
    return TIniFile::ReadString(Section, Ident, Default);
}

void TjqnIniFile::WriteString(const QString &Section, const QString &Ident, const QString &Value)
{
    if (Override && Override->Handles(Section, Ident)) {
        Override->Write(Section, Ident, Value);
        return;
    }
    TIniFile::WriteString(Section, Ident, Value);
}

int TjqnIniFile::ReadIntegerMax(const QString &Section, const QString &Ident, int Default, int Max) const
{
    int value = 0;
    // ReadString keeps the override in play here. The text must parse and lie in range: with Max
    // 5, "5" gives 5, while "6" and "-1" give Default, which is itself not checked against Max.
    if (!GermanFormat::tryParseInt(ReadString(Section, Ident, QString()), value) || value < 0 || value > Max)
        return Default;
    return value;
}

void GetIniFolder(QString &Path)
{
    // No sub-folder for the program: its ini files lie in the company folder itself.
    GetUserDataFolder(QString(), IniCompanyFolder(), Path);
}

TjqnIniFile &GlobalIniFile()
{
    // The lambda runs once, so the path stays fixed afterwards.
    static const std::unique_ptr<TjqnIniFile> instance = [] {
        QString folder;
        GetIniFolder(folder);
        return std::make_unique<TjqnIniFile>(folder + ChangeFileExtTo(LastPathPart(GetExeFileName()), QStringLiteral(".ini")));
    }();
    return *instance;
}
