#pragma once

#include <QString>

// The shell-folder unit: which folders hold the program's per-user files.
//
// On Linux the Windows shell folders map to the XDG folders through QStandardPaths:
// - the local application data (CSIDL_LOCAL_APPDATA) is $XDG_DATA_HOME (~/.local/share),
// - the roaming application data (CSIDL_APPDATA) is $XDG_CONFIG_HOME (~/.config), the folder
//   that a synchronised or network home carries along,
// - My Documents (CSIDL_PERSONAL) is the XDG documents folder, the desktop the XDG desktop.
// Folders come back with a trailing "/".

inline constexpr int CSIDL_DESKTOP = 0x0000;
inline constexpr int CSIDL_PERSONAL = 0x0005;
inline constexpr int CSIDL_APPDATA = 0x001A;
inline constexpr int CSIDL_LOCAL_APPDATA = 0x001C;

// The folder for the CSIDL, with a trailing "/"; true on success. On failure Path holds a
// lone "\" (no usable folder).
bool GetShellFolder(int CSIDL, QString &Path);
// The per-user data folder: the local application data, or the roaming one while the marker
// "Roaming.jqn" lay beside the program at start. With a non-empty CompanyFolder:
// base + CompanyFolder + "/" (+ SubFolder + "/" when given), created with all levels; an empty
// CompanyFolder gives the bare base and ignores SubFolder. When no base folder can be had,
// the program's own folder.
void GetUserDataFolder(const QString &SubFolder, const QString &CompanyFolder, QString &Path);
bool GetMyDocumentsFolder(QString &Path);
// Always true here: the system chooses the local application data unless the marker says
// otherwise, as on current Windows.
bool IsWindowsVistaOrLater();
// The system's temporary folder ($TMPDIR or /tmp), with "/".
void GetTempFolder(QString &Path);
// Whether "Roaming.jqn" (any case) lay beside the program when first asked.
bool isRoamingAppData();
// Reads the marker again, beside ProgramDir (the program reads it once on first use; tests
// call this to put a marker of their own into effect).
void CheckRoamingMarker(const QString &ProgramDir);
