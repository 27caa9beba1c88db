#pragma once

#include <QString>
#include <QStringList>

// Command-line parameters of the string unit. Every routine compares the beginning of each
// parameter with Prefix ignoring case, over parameters 1 to the last; parameter 0, the
// program path, is never examined. An empty Prefix matches nothing.

// The rest of the last parameter that begins with Prefix, as typed, trimmed of blanks;
// empty when none does ("/Datenbank=a" then "/datenbank=B" gives "B").
QString GetParamValue(const QString &Prefix);
// GetParamValue upper-cased.
QString GetParamValueUpper(const QString &Prefix);
// GetParamValueUpper as an integer; 0 when absent or not a number.
int GetParamInt(const QString &Prefix);
bool ParamExists(const QString &Prefix);
// All parameters joined by one blank, each one holding a blank in double quotes, trimmed.
QString CommandLineText();
// GetParamValue("/ADMIN=").
QString GetAdminParam();
// GetParamValue("Datenbank="), else GetParamValue("/Datenbank="): the database file given
// at start.
QString GetDatenbankParam();
// A parameter beginning with "/8X6" or "8X6" (small-screen mode of the form settings).
bool IsParam8X6();

// The program's arguments, parameter 0 first: those set with SetProgramArguments, else the
// application object's, else the process's own command line.
QStringList ProgramArguments();
// Replaces the arguments the routines above read (tests; an empty list restores the real ones).
void SetProgramArguments(const QStringList &Arguments);
