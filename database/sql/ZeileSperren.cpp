#include "ZeileSperren.h"

#include "FbError.h"
#include "FbQuery.h"

void ZeileSperren(FbTransaction &Transaktion, const QString &Tabelle, int Id, const QString &Meldung)
{
    FbQuery sperren(Transaktion);
    sperren.setSql(QStringLiteral("UPDATE %1 SET ID=ID WHERE ID=:ID").arg(Tabelle));
    sperren.param(QStringLiteral("ID")).setInt(Id);
    try {
        sperren.execute();
    } catch (const FbError &e) {
        if (!e.isLockConflict())
            throw;
        throw Exception(Meldung);
    }
}
