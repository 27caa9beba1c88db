#pragma once

#include <QString>
#include <QStringList>

// The update statement of a data set that refuses a record changed meanwhile elsewhere:
// "UPDATE Table SET C=:C, ... WHERE Key=:OLD_Key AND C IS NOT DISTINCT FROM
// CAST(:OLD_C AS TYPE OF COLUMN Table.C) AND ...".
// It compares every written column with its value as read, so it finds no row when another
// workstation has changed one of them since, and FbDataSet refuses the save. The key column
// is compared and not written.
QString UpdateSqlMitVergleich(const QString &Table, const QStringList &Columns, const QString &Key = QStringLiteral("ID"));
