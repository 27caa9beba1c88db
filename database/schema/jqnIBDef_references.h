#pragma once

// The foreign keys an upgrade adds to a table the database has already: the engine refuses a
// key while a row names a row the referenced table lacks, so such rows are looked for first.

#include <QString>
#include <QStringList>

class TJqnIBDef;
class TTableItem;
struct TDanglingRow;

// The condition that picks the rows of a table (named T) whose Field names no row of RefTable
// by RefField; without RefLive (RefTable lacks that column) every row with a value.
QString DanglingRowsWhere(const QString &Field, const QString &RefTable, const QString &RefField, bool RefLive);

// The note on Rows of Table.Field that name no row of RefTable: "TABLE.FIELD: 2 Zeilen nennen
// keine Zeile von REF (ID 5, DATUM 01.03.2024: 999; ID 6: 998)" followed by What.
QString DanglingRowsNote(const QString &Table, const QString &Field, const QString &RefTable,
                         const QList<TDanglingRow> &Rows, const QString &What);

// The columns that name rows of Table, "TABLE.FIELD": those of the keys of the definition and
// of the live database that reference it, and the definition's references without a key
// (TJqnIBDef::KeylessReferences).
QStringList ColumnsNaming(const TJqnIBDef &Definition, const QString &Table);

// Whether the rows of Table hold what users booked, paid, agreed or attended: a column of it
// holds an amount (an exact number with decimals: money, a payer's share, hours) or a time
// (of the type TIME or of one of TJqnIBDef::TimeDomains).
bool HoldsBookings(const TJqnIBDef &Definition, const TTableItem &Table);

// Adds the foreign keys of the live Table that the database lacks (but those the caller adds
// later, TJqnIBDef::LeftOutOfUpgrade). Before a key, the rows that would break it
// (TJqnIBDef::RowsNamingNoRow) are mended as the key would have kept them: deleted with their
// missing row where the key deletes with it, unless they hold bookings (HoldsBookings) or rows
// of other tables may name them (ColumnsNaming); else emptied where the column may be empty,
// in rows holding bookings only where the key empties it (set null) or where they name 0 (no
// row, as the program's own repairs read it); otherwise the key is left out and the rows stay
// as they are. Each case is an upgrade
// note naming every row by what identifies it (its key, dates, amounts and the rows it names);
// the note of deleted rows ends with DanglingRowsDeleted.
void AddLiveTableForeignKeysSQL(QStringList &List, TTableItem &Table);
inline const QString DanglingRowsDeleted = QStringLiteral(", gelöscht wie mit der fehlenden Zeile");
