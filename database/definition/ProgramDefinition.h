#pragma once

#include <QString>

class TJqnIBDef;

// The folder of the program's own database definition in its resources.
inline const QString ProgramSchemaFolder = QStringLiteral(":/schema");

// Reads the program's own definition into Def (which should be empty), with the domains that
// hold a time in a type that does not say so (TJqnIBDef::TimeDomains).
void ReadProgramDefinition(TJqnIBDef &Def);
