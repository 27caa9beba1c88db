// vz7_fib: memory tables filled from queries.

#include "vz7_fib.h"

#include "FbQuery.h"
#include "vz7_str.h"
#include "vz7_sys.h"

#include <QObject>

namespace {

// Fills memory tables from query results and helps to add fields to such tables and to close them.
// QuToMemTableSQL runs the SQL and hands the query to _QuToMemTable, which pairs fields and
// columns by name and walks the query to its end. Each accepted row is appended, filled field by
// field through copyValue and posted. The memory field's type, not the column's, decides how a
// value is read. Errors go to ShowInternalErrorAbort with this module name and the short code from
// FieldTypeCode.
const QString Module = QStringLiteral("vz7_fib");

// The position is the numeric value of the field type, from 0 to 35, so an entry may be neither
// inserted nor moved. The part before the semicolon is the short code; entry 3 yields I32.
const char *const FieldTypeTexts[] = {
    "Unknown or undetermined",
    "VC;Character or string field",
    "I16;16-bit integer field",
    "I32;32-bit integer field",
    "UI6;16-bit unsigned integer field",
    "L;Boolean field",
    "N;Floating-point numeric field",
    "Money field",
    "BCD;Binary-Coded Decimal field",
    "D;Date field",
    "T;Time field",
    "DT;Date and time field",
    "Fixed number of bytes (binary storage)",
    "Variable number of bytes (binary storage)",
    "AUTO;Auto-incrementing 32-bit integer counter field",
    "BLOB;Binary Large OBject field",
    "M;Text memo field",
    "Bitmap field",
    "Formatted text memo field",
    "Paradox OLE field",
    "dBASE OLE field",
    "Typed binary field",
    "Output cursor from an Oracle stored procedure (TParam only)",
    "C;Fixed character field",
    "VC;Wide string field",
    "Large integer field",
    "Abstract Data Type field",
    "Array field",
    "REF field",
    "DataSet field",
    "BLOB fields in Oracle 8 tables",
    "CLOB fields in Oracle 8 tables",
    "Data of unknown or undetermined type",
    "References to interfaces (IUnknown)",
    "References to IDispatch interfaces",
    "globally unique identifier (GUID) values",
};

// Copies one column into one memory field by the field's type.
void copyValue(const FbField &source, FbField target, TFieldType type)
{
    // The target is a handle passed by value; the setters still write into the record that the
    // caller has just appended.
    switch (type) {
    case ftString:
    case ftWideString:
        target.setText(TrimBlanks(source.asText()));
        break;
    case ftSmallint:
    case ftInteger:
    case ftWord:
        // NULL stays NULL: an unset id is not the id 0.
        if (source.isNull())
            target.setNull();
        else
            target.setInt(source.asInt());
        break;
    case ftBoolean:
        target.setBool(source.asBool());
        break;
    case ftFloat:
        target.setDouble(source.asDouble());
        break;
    case ftCurrency:
    case ftBCD:
        target.setCurrency(source.asCurrency());
        break;
    case ftDate:
    case ftTime:
    case ftDateTime:
        // Dates follow the same rule as integers: setDateTime is called only when there is a
        // value.
        if (source.isNull())
            target.setNull();
        else
            target.setDateTime(source.asDateTime());
        break;
    case ftMemo:
        target.setText(source.asText());
        break;
    // ftAutoInc ends up here as well, so a query must not return a column with the name of an
    // auto-increment field of the memory table.
    default:
        ShowInternalErrorAbort(Module, QStringLiteral("vzkQuToMemTabeble Der DataType ") + FieldTypeCode(type)
                                           + QStringLiteral(" wird in _QuToMemTable() nicht unterstützt"));
    }
}

void closeMemTablesOf(QObject *owner)
{
    if (!owner)
        return;
    // The list is complete before the first close, so closing a table does not disturb the search.
    // Tables owned by a child of the owner are not reached.
    const QList<TjqnMemTable *> tables = owner->findChildren<TjqnMemTable *>(Qt::FindDirectChildrenOnly);
    for (TjqnMemTable *table : tables)
        table->close();
}

}  // namespace

QString FieldTypeCode(int DataType)
{
    // The check covers negative numbers too, because the value is used as an array index right
    // after it.
    if (DataType < 0 || DataType >= static_cast<int>(std::size(FieldTypeTexts)))
        return QStringLiteral("???");
    const QString entry = QString::fromLatin1(FieldTypeTexts[DataType]);
    // Entries without a semicolon have no short code and are returned whole, as with "Money field"
    // at position 7.
    const qsizetype semicolon = entry.indexOf(u';');
    return semicolon < 0 ? entry : entry.left(semicolon);
}

// Reading starts at the query's current row, with no return to the first, so the query must be
// freshly executed; rows already passed are missing from the table.
void _QuToMemTable(FbQuery &Query, TjqnMemTable &MemTable, const TQuToMemTableFilter &Filter)
{
    MemTable.close();
    MemTable.Reopen();
    MemTable.open();
    // The query column of each memory field, looked up once.
    QList<int> columns;
    // Position i in this list belongs to memory field i. A negative entry marks a field without a
    // query column, which the copy loop skips.
    for (int i = 0; i < MemTable.fieldCount(); ++i)
        columns.append(Query.fieldIndex(MemTable.fieldName(i)));
    while (!Query.eof()) {
        // An empty filter accepts every row. A filter receives the live query and must leave it on
        // its row, because the values are read from there afterwards.
        if (!Filter || Filter(Query)) {
            MemTable.append();
            for (int i = 0; i < MemTable.fieldCount(); ++i) {
                if (columns.at(i) < 0)
                    continue;
                const TFieldType type = MemTable.FieldDataType(i);
                try {
                    copyValue(Query.field(columns.at(i)), MemTable.field(i), type);
                } catch (const std::exception &) {
                    ShowInternalErrorAbort(Module, QStringLiteral("vzkQuToMemTabeble Der mf.DataType ")
                                                       + FieldTypeCode(type)
                                                       + QStringLiteral(" in _QuToMemTable() Feld ")
                                                       + MemTable.objectName() + u'.' + MemTable.fieldName(i)
                                                       + QStringLiteral(" ist ungleich dem qf.Datatype"));
                }
            }
            MemTable.post();
        }
        // This stands outside the filter condition on purpose: a rejected row must be passed too,
        // or the loop would never end.
        Query.next();
    }
    // Appending leaves the table on the last new record, so it is set back for the reader.
    MemTable.first();
}

// No parameter values are handed over, so the SQL must be complete as passed.
void QuToMemTableSQL(FbQuery &Query, const QString &SQL, TjqnMemTable &MemTable, const TQuToMemTableFilter &Filter)
{
    ExecSQLQuery(Query, SQL);
    _QuToMemTable(Query, MemTable, Filter);
}

int AddIntegerField(TjqnMemTable &MemTable, const QString &FieldName, const QString &DisplayLabel, int DisplayWidth)
{
    const int index = MemTable.AddField(FieldName, ftInteger);
    if (!DisplayLabel.isEmpty())
        MemTable.SetDisplayLabel(index, DisplayLabel);
    if (DisplayWidth > 0)
        MemTable.SetDisplayWidth(index, DisplayWidth);
    return index;
}

// Size belongs to the field, DisplayWidth only to its display: with Size 40 and DisplayWidth 15
// both are set separately, and with DisplayWidth 0 the width that AddField left stays.
int AddStringField(TjqnMemTable &MemTable, const QString &FieldName, int Size, const QString &DisplayLabel,
                   int DisplayWidth)
{
    const int index = MemTable.AddField(FieldName, ftString, Size);
    if (!DisplayLabel.isEmpty())
        MemTable.SetDisplayLabel(index, DisplayLabel);
    if (DisplayWidth > 0)
        MemTable.SetDisplayWidth(index, DisplayWidth);
    return index;
}

void CloseMemTablesOfForm(QObject *Form)
{
    closeMemTablesOf(Form);
}

void CloseMemTablesOfDataModule(QObject *DataModule)
{
    closeMemTablesOf(DataModule);
}
