/*
 * Binds an id of 0 or a blank text as NULL, so that an empty input is stored as no value.
 */
#include "dm_KUB_Sql.h"

#include "FbQuery.h"

namespace KubSql {

void IntOderNull(FbQuery &Query, const QString &Name, int Value)
{
    if (Value)
        Query.param(Name).setInt(Value);
    else
        Query.param(Name).setNull();
}

void TextOderNull(FbQuery &Query, const QString &Name, const QString &Value)
{
    // Trimming serves the test only; other text keeps its outer blanks.
    if (Value.trimmed().isEmpty())
        Query.param(Name).setNull();
    else
        Query.param(Name).setText(Value);
}

}  // namespace KubSql
