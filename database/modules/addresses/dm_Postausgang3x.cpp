/*
 * Fills empty GUID columns of a table, with the reading and all updates in one transaction, so
 * either every row found gets its GUID or none does.
 */
#include "dm_Postausgang3x.h"

#include "SingleInstances.h"
#include "UserInteraction.h"
#include "dm_Datenbank.h"
#include "vz7_sys.h"

TdmPostausgang3x::TdmPostausgang3x() : tr(Datenbank().dbMandant.Connection()), qu(tr), dt(tr)
{
}

void TdmPostausgang3x::AssignMissingGUIDs(const QString &Table)
{
    try {
        dt.setSelectSql(QStringLiteral("SELECT ID FROM ") + Table + QStringLiteral(" WHERE GUID IS NULL ORDER BY ID"));
        dt.open();
        // Loads all rows before the first UPDATE, so that recordCount gives the full number for
        // the progress display and the loop runs over a finished list.
        dt.fetchAll();
        qu.setSql(QStringLiteral("UPDATE ") + Table + QStringLiteral(" SET GUID =:GUID WHERE ID =:ID"));
        ProgressScope tacho(QString(), Table, dt.recordCount());
        for (dt.first(); !dt.eof(); dt.next()) {
            qu.param(QStringLiteral("GUID")).setText(NewGUIDString());
            qu.param(QStringLiteral("ID")).setInt(dt.field(QStringLiteral("ID")).asInt());
            qu.execute();
            tacho.step();
        }
        dt.close();
        tr.commit();
    } catch (...) {
        dt.close();
        if (tr.isActive())
            tr.rollback();
        throw;
    }
}

TdmPostausgang3x &dmPostausgang3x()
{
    return SingleInstance<TdmPostausgang3x>::get();
}
