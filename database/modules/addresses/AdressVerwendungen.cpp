/*
 * Names the uses of an address by probing each reference of AdressVerweise() for one row, after
 * the use that the violated foreign key points to.
 */
#include "AdressVerwendungen.h"

#include "AdressVerweise.h"
#include "FbError.h"
#include "FbQuery.h"

namespace {

bool Verwendet(FbTransaction &Transaktion, const TAdressVerweis &Verweis, int AdrID)
{
    FbQuery query(Transaktion);
    // Table and column names cannot be parameters, so they are put into the text.
    query.setSql(QStringLiteral("SELECT FIRST 1 1 FROM %1 WHERE %2=:ID").arg(Verweis.Tabelle, Verweis.Spalte));
    query.param(QStringLiteral("ID")).setInt(AdrID);
    query.execute();
    return !query.eof();
}

}  // namespace

QStringList AdresseVerwendetVon(FbTransaction &Transaktion, int AdrID, const FbError &Refusal)
{
    const QString genannt = Refusal.violatedForeignKey();
    QStringList was;
    for (const TAdressVerweis &v : AdressVerweise())
        if (!genannt.isEmpty() && v.Constraint == genannt)
            was << v.Was;
    // A name already listed is not probed again, so two columns with the same name give one entry.
    for (const TAdressVerweis &v : AdressVerweise())
        if (!was.contains(v.Was) && Verwendet(Transaktion, v, AdrID))
            was << v.Was;
    return was;
}
