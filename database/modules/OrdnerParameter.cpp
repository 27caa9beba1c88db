/*
 * Checks folder paths against the length the database catalogue gives for the parameter column,
 * and fills in the default on reading.
 */
#include "OrdnerParameter.h"

#include "FbQuery.h"
#include "FbTransaction.h"
#include "vz7_fib.h"

namespace OrdnerParameter {

int Laenge(FbTransaction &Transaction)
{
    FbQuery query(Transaction);
    ExecSQL(query, QStringLiteral("SELECT F.RDB$CHARACTER_LENGTH FROM RDB$RELATION_FIELDS R JOIN RDB$FIELDS F "
                                  "ON F.RDB$FIELD_NAME=R.RDB$FIELD_SOURCE "
                                  "WHERE R.RDB$RELATION_NAME='QJ_PAR' AND R.RDB$FIELD_NAME='WERT'"));
    const int laenge = query.field(0).asInt();
    query.close();
    return laenge;
}

QString Speicherbar(FbTransaction &Transaction, const QString &Ordner)
{
    // A path of exactly the column's length still fits.
    return Ordner.length() <= Laenge(Transaction) ? Ordner : QString();
}

QString Gelesen(const QString &Gespeichert, const QString &Default)
{
    // Trimming serves the test only; other values keep their blanks.
    return Gespeichert.trimmed().isEmpty() ? Default : Gespeichert;
}

}  // namespace OrdnerParameter
