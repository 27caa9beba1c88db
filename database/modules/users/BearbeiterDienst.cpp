/*
 * Bundles three writes of the user administration: one joins the caller's transaction, one hands
 * over to TdmRecht, and clearing the passwords runs in an action of its own.
 */
#include "BearbeiterDienst.h"

#include "FbQuery.h"
#include "SchreibAktion.h"
#include "dm_Datenbank.h"
#include "dm_OT.h"
#include "dm_Recht.h"

namespace BearbeiterDienst {

void SpeichereTraeger(TSchreibAktion &Aktion, int BearbeiterId, int TraegerId)
{
    FbQuery query(Aktion.Transaktion());
    dmOT().SetAdrVInt(query, BearbeiterId, TraegerId, 61);
}

void SetzePasswort(int BearbeiterId, const FbValue &Gelesen, qint32 Hash)
{
    TdmRecht::WritePasswort(BearbeiterId, Gelesen, Hash);
}

void LoeschePassworte()
{
    // The update must use the T it is given, so that it belongs to this action.
    TSchreibAktion::Ausfuehren(Datenbank().dbMandant.Connection(), [](FbTransaction &T) {
        FbQuery query(T);
        query.setSql(QStringLiteral("UPDATE QJ_ADR SET PASSWORT=NULL WHERE ART='B'"));
        query.execute();
    });
}

}  // namespace BearbeiterDienst
