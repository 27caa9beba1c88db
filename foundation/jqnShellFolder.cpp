/*
 * Finds the per-user folders through QStandardPaths, using the Windows folder numbers as keys.
 * GetUserDataFolder picks the local or roaming base by the marker flag, which is read on first use
 * and then kept for later calls.
 */
#include "jqnShellFolder.h"

#include "vz7_sys_files.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <optional>

namespace {

std::optional<bool> &roamingFlag()
{
    // Empty means the marker has not been looked for yet, which differs from a stored false.
    static std::optional<bool> flag;
    return flag;
}

}  // namespace

bool GetShellFolder(int CSIDL, QString &Path)
{
    std::optional<QStandardPaths::StandardLocation> location;
    switch (CSIDL) {
    case CSIDL_DESKTOP:
        location = QStandardPaths::DesktopLocation;
        break;
    case CSIDL_PERSONAL:
        location = QStandardPaths::DocumentsLocation;
        break;
    case CSIDL_APPDATA:
        location = QStandardPaths::GenericConfigLocation;
        break;
    case CSIDL_LOCAL_APPDATA:
        location = QStandardPaths::GenericDataLocation;
        break;
    default:
        break;
    }
    // An unknown CSIDL leaves location empty and so ends in the same failure branch as a folder Qt
    // cannot name.
    const QString folder = location ? QStandardPaths::writableLocation(*location) : QString();
    if (folder.isEmpty()) {
        Path = QStringLiteral("\\");
        return false;
    }
    Path = IncludeTrailingDelimiter(folder);
    return true;
}

void GetUserDataFolder(const QString &SubFolder, const QString &CompanyFolder, QString &Path)
{
    const int csidl = (!IsWindowsVistaOrLater() || isRoamingAppData()) ? CSIDL_APPDATA : CSIDL_LOCAL_APPDATA;
    QString base;
    if (!GetShellFolder(csidl, base)) {
        Path = GetExeDir();
        return;
    }
    // Without a company folder the base is returned as it is and nothing is created.
    Path = base;
    if (CompanyFolder.isEmpty())
        return;
    Path = base + CompanyFolder + u'/';
    if (!SubFolder.isEmpty())
        Path += SubFolder + u'/';
    QDir().mkpath(NativePath(Path));
}

bool GetMyDocumentsFolder(QString &Path)
{
    return GetShellFolder(CSIDL_PERSONAL, Path);
}

bool IsWindowsVistaOrLater()
{
    return true;
}

void GetTempFolder(QString &Path)
{
    Path = IncludeTrailingDelimiter(QDir::tempPath());
}

bool isRoamingAppData()
{
    // CheckRoamingMarker must fill the flag before it is dereferenced below.
    if (!roamingFlag())
        CheckRoamingMarker(GetExeDir());
    return *roamingFlag();
}

void CheckRoamingMarker(const QString &ProgramDir)
{
    roamingFlag() = QFileInfo::exists(ResolvePathCase(IncludeTrailingDelimiter(ProgramDir) + QStringLiteral("Roaming.jqn")));
}
