#pragma once

// The foreign keys an upgrade adds to a table the database has already: the engine refuses a
// key while a row names a row the referenced table lacks, so such rows are looked for first.

#include <QString>
#include <QStringList>

class TTableItem;

// The condition that picks the rows of a table (named T) whose Field names no row of RefTable
// by RefField; without RefLive (RefTable lacks that column) every row with a value.
QString DanglingRowsWhere(const QString &Field, const QString &RefTable, const QString &RefField, bool RefLive);

// Adds the foreign keys of the live Table that the database lacks (but those the caller adds
// later, TJqnIBDef::LeftOutOfUpgrade). Before a key, the rows that would break it
// (TJqnIBDef::RowsNamingNoRow) are mended as the key would have kept them: deleted with their
// missing row where the key deletes with it and nothing names them, else emptied where the
// column may be empty; otherwise the key is left out. Each case is an upgrade note naming the
// rows; the note of deleted rows ends with DanglingRowsDeleted.
void AddLiveTableForeignKeysSQL(QStringList &List, TTableItem &Table);
inline const QString DanglingRowsDeleted = QStringLiteral(", gelöscht wie mit der fehlenden Zeile");
