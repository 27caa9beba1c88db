#include "dm_Fast.h"

#include "SingleInstances.h"
#include "dm_Datenbank.h"
#include "vz7_const.h"
#include "vz7_fib.h"

TdmFast &dmFast()
{
    return SingleInstance<TdmFast>::get();
}

TdmFast::TdmFast()
{
    Reload();
}

void TdmFast::Reload()
{
    FbDataSet &dt = Datenbank().dt;
    OpenSQL(dt, QStringLiteral("SELECT WERT FROM QJ_PAR WHERE NAME=\"BUNDESLAND\""));
    const QString code = dt.eof() ? QString() : dt.field(0).asText().trimmed();
    dt.close();
    FBundesland = BundeslandCodeToNr(code, 10);
}
