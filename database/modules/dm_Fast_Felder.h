#pragma once

#include "FbDataSet.h"
#include "FbQuery.h"

// Field reads of the settings cache's loads: the field's text or integer in the current row of
// a data set or a query.
namespace dmFastFelder {

template <class Zeilen>
QString Text(Zeilen &Rows, const char *Field)
{
    return Rows.field(QLatin1String(Field)).asText();
}

template <class Zeilen>
int Int(Zeilen &Rows, const char *Field)
{
    return Rows.field(QLatin1String(Field)).asInt();
}

}  // namespace dmFastFelder
