#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// The tool unit: file version, dotted-version comparison, environment-variable paths, local
// IP addresses, string-list helpers.

// The version of the running program as "major.minor.release.build" when FileName is the
// program's own file (the version compiled into the program, QCoreApplication's application
// version); empty for any other file, as Linux files carry no version resource.
QString GetFileVersionText(const QString &FileName);
// Trimmed of blanks and control characters, as a native path ("\" becomes "/") with a
// trailing "/"; an empty path gives "/".
QString TrimIncludePathDelimiter(const QString &Path);
// Enables or disables the edit and every label of the same parent that is its buddy.
void EnableEditWithLabel(QWidget *Edit, bool Enabled);
// The system's temporary folder with "/" (GetTempFolder).
QString GetTempPathStr();
// %VAR% references replaced by the environment's values (the name is matched exactly, else
// ignoring case); an unknown or unclosed reference stays as it is. Not cut to any length.
QString ExpandEnvStr(const QString &Text);
// The path with the first of the folders named by %ALLUSERSPROFILE%, %APPDATA%,
// %CommonProgramFiles%, %CommonProgramFiles(x86)%, %CommonProgramW6432%, %LOCALAPPDATA%,
// %ProgramData%, %ProgramFiles%, %ProgramFiles(x86)%, %ProgramW6432%, %TEMP%, %USERPROFILE%
// (in this order) that begins it (ignoring case) replaced by the variable; unset variables
// are skipped.
QString PathToEnvironmentStrings(const QString &Path);
// Takes the number before the first "." off Text (Text loses it with the dot); without a
// dot, or with one in front, the whole text is the number and Text becomes empty. 0 when
// not a number.
int NextVersionNumber(QString &Text);
// Compares dotted versions part by part: 0 when equal, 1 when A is lower, -1 when A is
// higher. Missing parts count as 0 ("1.2" is lower than "1.2.1", equal to "1.2.0").
int CompareVersionText(const QString &A, const QString &B);
// Clears List and adds every IPv4 address (dotted) that the local host name resolves to;
// true (the socket layer is always there), also when no address was found.
bool GetLocalIPAddresses(QStringList &List);
// The index of S in List (ignoring case) after adding S at the end when it was missing.
int StringListAddUnique(QStringList &List, const QString &S);
// Deletes S (ignoring case) when the list has it.
void StringListRemove(QStringList &List, const QString &S);
// Whether a 32-bit program runs on a 64-bit Windows: never here.
bool IsWow64();
