#include "ProgramDefinition.h"

#include "jqnIBDef.h"
#include "jqnIBDefReader.h"

void ReadProgramDefinition(TJqnIBDef &Def)
{
    TJqnIBDefReader::Read(Def, ProgramSchemaFolder);
    // Times of day as "HHMM" and minutes worked.
    Def.TimeDomains = {QStringLiteral("QJ_HHMM"), QStringLiteral("QJ_MINUTEN")};
}
