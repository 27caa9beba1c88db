#pragma once

// The write of one record of a dialog, new or changed, where a change is compared with the
// record as read (UpdateSqlMitVergleich).

#include "FbField.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class FbQuery;
class FbTransaction;

// Deletes the record ID of Tabelle in T.
void DatensatzLoeschen(FbTransaction &T, const QString &Tabelle, int ID);

// The values of Spalten in the current row of Query: the record as read.
QList<FbValue> GeleseneWerte(FbQuery &Query, const QStringList &Spalten);

// Writes the record ID of Tabelle in T: Neu inserts ID, Spalten and NurNeu; otherwise the
// update writes Spalten where every one still holds its value as read (Gelesen, in the order
// of Spalten) and raises "Der Datensatz wurde inzwischen von einem anderen Benutzer geändert
// oder gelöscht." when it finds no row. Binden sets the new values by column name.
void DatensatzSchreiben(FbTransaction &T, const QString &Tabelle, int ID, bool Neu, const QStringList &Spalten,
                        const QStringList &NurNeu, const QList<FbValue> &Gelesen,
                        const std::function<void(FbQuery &)> &Binden);
