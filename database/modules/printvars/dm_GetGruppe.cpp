/*
 * Resolves the variables of a group from one kept row, which is read again only when another group
 * id is asked for, and leaves the resolving to dmGet_DT.
 */
#include "dm_GetGruppe.h"

#include "SingleInstances.h"
#include "dm_Datenbank.h"
#include "dm_Get_DT.h"

TdmGetGruppe::TdmGetGruppe()
    : tr(Datenbank().dbMandant.Connection(), FbIsolation::ReadCommitted, FbLockWait::Default, FbAccess::ReadOnly),
      dt_Gruppe(tr)
{
    dt_Gruppe.setSelectSql(QStringLiteral("SELECT * FROM QJ_GRUPPE WHERE ID=:ID"));
}

void TdmGetGruppe::GetGruppeVariable(int GruppeId, const QString &Name, QString &Text, const QString &Default,
                                     bool UseDefault)
{
    Text.clear();
    if (GruppeId == 0)
        return;
    if (GruppeId != FGruppeId) {
        // The old id is dropped before the row is closed; if the open throws, the next call for
        // either group reads again instead of using a closed data set.
        FGruppeId = -1;
        dt_Gruppe.close();
        dt_Gruppe.param(QStringLiteral("ID")).setInt(GruppeId);
        dt_Gruppe.open();
        FGruppeId = GruppeId;
    }
    dmGet_DT().GetGruppeVariable(dt_Gruppe, Name, Text, Default, UseDefault);
}

TdmGetGruppe &dmGetGruppe()
{
    return SingleInstance<TdmGetGruppe>::get();
}

void FreeDmGetGruppe()
{
    SingleInstance<TdmGetGruppe>::release();
}
