#include "BearbeiterDienst.h"

#include "DatensatzSchreiben.h"
#include "FbQuery.h"
#include "SchreibAktion.h"
#include "dm_Datenbank.h"
#include "dm_OT.h"

namespace BearbeiterDienst {

void SpeichereTraeger(TSchreibAktion &Aktion, int BearbeiterId, int TraegerId)
{
    FbQuery query(Aktion.Transaktion());
    dmOT().SetAdrVInt(query, BearbeiterId, TraegerId, 61);
}

void SetzePasswort(int BearbeiterId, const FbValue &Gelesen, qint32 Hash)
{
    TSchreibAktion::Ausfuehren(Datenbank().dbMandant.Connection(), [&](FbTransaction &T) {
        DatensatzSchreiben(T, QStringLiteral("QJ_ADR"), BearbeiterId, false, {QStringLiteral("PASSWORT")}, {}, {Gelesen},
                           [&](FbQuery &Query) { Query.param(QStringLiteral("PASSWORT")).setInt(Hash); });
    });
}

void LoeschePassworte()
{
    TSchreibAktion::Ausfuehren(Datenbank().dbMandant.Connection(), [](FbTransaction &T) {
        FbQuery query(T);
        query.setSql(QStringLiteral("UPDATE QJ_ADR SET PASSWORT=NULL WHERE ART='B'"));
        query.execute();
    });
}

}  // namespace BearbeiterDienst
