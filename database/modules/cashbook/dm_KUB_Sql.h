#pragma once

// What the cash book's writes share: NULL for empty values, and the write of one record of a
// dialog, new or changed (the change compared with the record as read).

#include "DatensatzSchreiben.h"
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
// The record as read and the write of a dialog's record.
inline QList<FbValue> Werte(FbQuery &Query, const QStringList &Spalten)
{
    return GeleseneWerte(Query, Spalten);
}
inline void Schreiben(FbTransaction &T, const QString &Tabelle, int ID, bool Neu, const QStringList &Spalten,
                      const QStringList &NurNeu, const QList<FbValue> &Gelesen, const std::function<void(FbQuery &)> &Binden)
{
    DatensatzSchreiben(T, Tabelle, ID, Neu, Spalten, NurNeu, Gelesen, Binden);
}

}  // namespace KubSql
