#include "AdressVerwendungen.h"

#include "AdressVerweise.h"
#include "FbError.h"
#include "FbQuery.h"

#include <QRegularExpression>

namespace {

bool Verwendet(FbTransaction &Transaktion, const TAdressVerweis &Verweis, int AdrID)
{
    FbQuery query(Transaktion);
    query.setSql(QStringLiteral("SELECT FIRST 1 1 FROM %1 WHERE %2=:ID").arg(Verweis.Tabelle, Verweis.Spalte));
    query.param(QStringLiteral("ID")).setInt(AdrID);
    query.execute();
    return !query.eof();
}

}  // namespace

QStringList AdresseVerwendetVon(FbTransaction &Transaktion, int AdrID, const FbError &Refusal)
{
    static const QRegularExpression constraint(QStringLiteral("FOREIGN KEY constraint \"([^\"]+)\""));
    const QString genannt = constraint.match(Refusal.message()).captured(1);
    QStringList was;
    for (const TAdressVerweis &v : AdressVerweise())
        if (!genannt.isEmpty() && v.Constraint == genannt)
            was << v.Was;
    for (const TAdressVerweis &v : AdressVerweise())
        if (!was.contains(v.Was) && Verwendet(Transaktion, v, AdrID))
            was << v.Was;
    return was;
}
