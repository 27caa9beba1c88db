#pragma once

// What the cash book's writes share: NULL for empty values, and the write of one record of a
// dialog, new or changed (the change compared with the record as read).

#include "FbField.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class FbQuery;
class FbTransaction;

namespace KubSql {

void IntOderNull(FbQuery &Query, const QString &Name, int Value);
// NULL for a blank text.
void TextOderNull(FbQuery &Query, const QString &Name, const QString &Value);
// The values of Spalten in the current row of Query.
QList<FbValue> Werte(FbQuery &Query, const QStringList &Spalten);

// Writes the record ID of Tabelle in T: Neu inserts ID, Spalten and NurNeu; otherwise the
// update writes Spalten where every one still holds its value as read (Gelesen, in the order
// of Spalten) and raises "Der Datensatz wurde inzwischen von einem anderen Benutzer geändert
// oder gelöscht." when it finds no row. Binden sets the new values by column name.
void Schreiben(FbTransaction &T, const QString &Tabelle, int ID, bool Neu, const QStringList &Spalten,
               const QStringList &NurNeu, const QList<FbValue> &Gelesen, const std::function<void(FbQuery &)> &Binden);

}  // namespace KubSql
