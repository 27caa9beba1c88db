#include "ProgramDefinition.h"

#include "jqnIBDefReader.h"

void ReadProgramDefinition(TJqnIBDef &Def)
{
    TJqnIBDefReader::Read(Def, ProgramSchemaFolder);
}
