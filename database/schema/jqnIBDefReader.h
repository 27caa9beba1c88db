#pragma once

// Reads a stored schema definition (docs/schema-format.md) into a schema component: the
// program's own definition from its resources (ProgramDefinition.h), test definitions from folders.

#include "Exceptions.h"

#include <QString>

class TJqnIBDef;

// A malformed definition; the message names the file (relative to the definition's root
// folder) and the line.
class EjqnIBDefFormatError : public Exception {
public:
    EjqnIBDefFormatError(const QString &FileName, int Line, const QString &Text);
    const QString FileName;
    const int Line;
};

class TJqnIBDefReader {
public:
    // Reads RootFolder + "/" + MainFile and the files it includes into Def, which should be
    // empty. Throws EjqnIBDefFormatError for malformed input; Def is then incomplete.
    static void Read(TJqnIBDef &Def, const QString &RootFolder,
                     const QString &MainFile = QStringLiteral("definition.def"));
};
