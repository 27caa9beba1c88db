#pragma once

#include "FbDataSet.h"

// Field reads of the settings cache's loads: the field's text or integer in the current row.
namespace dmFastFelder {

inline QString Text(FbDataSet &DataSet, const char *Field)
{
    return DataSet.field(QLatin1String(Field)).asText();
}

inline int Int(FbDataSet &DataSet, const char *Field)
{
    return DataSet.field(QLatin1String(Field)).asInt();
}

}  // namespace dmFastFelder
