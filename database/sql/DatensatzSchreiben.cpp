/*
 * Writes or deletes one table row through a query on the caller's transaction, which is neither
 * committed nor rolled back here. A change is guarded by its WHERE clause: the values taken by
 * GeleseneWerte come back as OLD_ parameters, so a row altered in between matches nothing. Table
 * and column names enter the SQL as text; only values are parameters.
 */
#include "DatensatzSchreiben.h"

#include "FbError.h"
#include "FbQuery.h"
#include "UpdateSqlMitVergleich.h"

void DatensatzLoeschen(FbTransaction &T, const QString &Tabelle, int ID)
{
    FbQuery q(T);
    q.setSql(QStringLiteral("DELETE FROM %1 WHERE ID=:ID").arg(Tabelle));
    q.param(QStringLiteral("ID")).setInt(ID);
    q.execute();
}

QList<FbValue> GeleseneWerte(FbQuery &Query, const QStringList &Spalten)
{
    QList<FbValue> werte;
    for (const QString &spalte : Spalten)
        werte << Query.field(spalte).value();
    return werte;
}

void DatensatzSchreiben(FbTransaction &T, const QString &Tabelle, int ID, bool Neu, const QStringList &Spalten,
                        const QStringList &NurNeu, const QList<FbValue> &Gelesen,
                        const std::function<void(FbQuery &)> &Binden)
{
    FbQuery q(T);
    if (Neu) {
        const QStringList spalten = QStringList{QStringLiteral("ID")} + Spalten + NurNeu;
        // With Spalten A and B this reads (ID, A, B) VALUES (:ID, :A, :B); the first colon stands
        // in the format, the others come from the separator.
        q.setSql(QStringLiteral("INSERT INTO %1 (%2) VALUES (:%3)")
                     .arg(Tabelle, spalten.join(QStringLiteral(", ")), spalten.join(QStringLiteral(", :"))));
        q.param(QStringLiteral("ID")).setInt(ID);
    } else {
        q.setSql(UpdateSqlMitVergleich(Tabelle, Spalten));
        q.param(QStringLiteral("OLD_ID")).setInt(ID);
        for (int i = 0; i < Spalten.size(); ++i)
            q.param(QStringLiteral("OLD_") + Spalten[i]).setValue(Gelesen.value(i));
    }
    Binden(q);
    q.execute();
    if (!Neu && q.rowsAffected() == 0)
        throw FbError(
            QStringLiteral("Der Datensatz wurde inzwischen von einem anderen Benutzer geändert oder gelöscht."), Tabelle);
}
