#pragma once

// Part of the unit vz7_fib (included by vz7_fib.h): memory tables filled from queries.

#include "jqn_MemData.h"

#include <QString>

#include <functional>

class FbQuery;
class QObject;

// Decides per row whether _QuToMemTable copies it.
using TQuToMemTableFilter = std::function<bool(FbQuery &Query)>;

// Copies the rows of an executed query into MemTable, which is reopened empty first. Each
// memory field takes the query column of its name (a missing column leaves it NULL), read by
// the field's type: strings trimmed (TrimBlanks), memos unchanged, numbers, Booleans and
// dates as they are; a NULL integer or date column stays NULL. A field of a type that cannot
// be copied (fixed character, large integer, blob, ...) or a value that does not convert ends
// the copy with the internal-error box and the silent abort; the rows copied so far stay.
// Afterwards the table is on its first record and the query at its end (not closed).
void _QuToMemTable(FbQuery &Query, TjqnMemTable &MemTable, const TQuToMemTableFilter &Filter = {});
// ExecSQLQuery(Query, SQL), then _QuToMemTable.
void QuToMemTableSQL(FbQuery &Query, const QString &SQL, TjqnMemTable &MemTable,
                     const TQuToMemTableFilter &Filter = {});

// Field creation while the table is closed; DisplayLabel when not empty, DisplayWidth when
// above 0. Return the new field's index.
int AddIntegerField(TjqnMemTable &MemTable, const QString &FieldName, const QString &DisplayLabel = QString(),
                    int DisplayWidth = 0);
int AddStringField(TjqnMemTable &MemTable, const QString &FieldName, int Size, const QString &DisplayLabel = QString(),
                   int DisplayWidth = 0);

// Closes every memory table (descendants included) that the form or data module owns (its
// direct children).
void CloseMemTablesOfForm(QObject *Form);
void CloseMemTablesOfDataModule(QObject *DataModule);

// The short code of a field type for messages: the text before the first ";" of the type's
// description ("VC", "I32", "Unknown or undetermined", ...); "???" above 35.
QString FieldTypeCode(int DataType);
