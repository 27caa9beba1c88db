#pragma once

#include <QString>

class TJqnIBDef;

// The folder of the program's own database definition in its resources.
inline const QString ProgramSchemaFolder = QStringLiteral(":/schema");

// Reads the program's own definition into Def (which should be empty).
void ReadProgramDefinition(TJqnIBDef &Def);
