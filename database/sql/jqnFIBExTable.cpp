/*
 * Looks for an existing database row while a new record is being entered and takes its values
 * over. FieldChanged starts Lookup, which runs the cached skSelectSearch statement:
 * BuildSearchCondition supplies its WHERE clause and SetSearchParams its values. A hit hands the
 * row's key to SetKeyValue, from which the later post can tell that the row exists. The condition
 * is fixed in the prepared statement, so changed search items call Reset.
 */
#include "jqnFIBExTable.h"

#include "CaseMap.h"
#include "FbQuery.h"

QString TjqnFibTableSearchItem::DisplayName() const
{
    return FieldName.isEmpty() ? QStringLiteral("TjqnFibTableSearchItem") : FieldName;
}

TjqnFIBExTable::TjqnFIBExTable(QObject *Owner) : TjqnFIBCustomTable(Owner) {}

void TjqnFIBExTable::SetMasterFields(const QList<TjqnFibTableSearchItem> &Items)
{
    if (Items == FMasterFields)
        return;
    FMasterFields = Items;
    Reset();
}

void TjqnFIBExTable::AddMasterField(const QString &FieldName, bool NotNull, bool Upper)
{
    FMasterFields.append(TjqnFibTableSearchItem{FieldName, NotNull, Upper});
    Reset();
}

// Items NAME (with Upper) and CITY give "upper(NAME)=:NAME and CITY=:CITY". The parameters bear
// the field names, by which SetSearchParams finds them.
QString TjqnFIBExTable::BuildSearchCondition()
{
    QString condition;
    for (qsizetype i = 0; i < FMasterFields.size(); ++i) {
        const TjqnFibTableSearchItem &item = FMasterFields.at(i);
        const int index = fieldIndex(item.FieldName);
        // A field that is missing or not a string is compared plainly even when Upper is set;
        // SetSearchParams follows the same rule.
        const bool upper = item.Upper && index >= 0 && IsStringType(FieldDataType(index));
        const QString test = upper ? QStringLiteral("upper(%1)=:%1").arg(item.FieldName)
                                   : QStringLiteral("%1=:%1").arg(item.FieldName);
        condition = i == 0 ? test : condition + QStringLiteral(" and ") + test;
    }
    return condition;
}

bool TjqnFIBExTable::IsSearchField(const QString &FieldName)
{
    for (const TjqnFibTableSearchItem &item : FMasterFields) {
        if (item.FieldName.compare(FieldName, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

bool TjqnFIBExTable::SetSearchParams(FbQuery &Query)
{
    bool complete = true;
    for (const TjqnFibTableSearchItem &item : FMasterFields) {
        const int index = fieldIndex(item.FieldName);
        if (index < 0)
            return false;
        const FbField field = this->field(index);
        FbField param = Query.param(item.FieldName);
        // An empty required field makes the result false, which keeps Lookup from running the
        // query, but the loop goes on and sets the remaining parameters.
        if (field.isNull()) {
            if (item.NotNull)
                complete = false;
            else
                param.setNull();
        } else if (item.Upper && IsStringType(FieldDataType(index))) {
            // The condition upper-cases only the column, so the value has to be upper-cased here.
            param.setText(UpperChars(field.asText()));
        } else {
            param.setValue(field.value());
        }
    }
    return complete;
}

void TjqnFIBExTable::FieldChanged(int Index)
{
    // The lookup writes the loaded values through the fields itself: those writes start none.
    if (FInLookup || state() != FbDataSetState::Insert || Index < 0 || !IsSearchField(fieldName(Index)))
        return;
    FInLookup = true;
    // The flag has to fall after an exception too; left set, it would block every later lookup.
    try {
        Lookup();
    } catch (...) {
        FInLookup = false;
        throw;
    }
    FInLookup = false;
}

void TjqnFIBExTable::Lookup()
{
    FbQuery &query = Statement(skSelectSearch);
    if (!SetSearchParams(query))
        return;
    try {
        StartTransaction();
        query.execute();
        const int keyColumn = query.fieldIndex(PrimaryKey());
        // A row counts as found only with a key value, because the update addresses it by that
        // key. Otherwise the record stays as entered.
        if (!query.eof() && keyColumn >= 0 && !query.field(keyColumn).isNull()) {
            SetKeyValue(query.field(keyColumn).asInt());
            for (int c = 0; c < query.fieldCount(); ++c) {
                const FbField column = query.field(c);
                // Search fields keep what was entered: with Upper, "abc" stays "abc" although the
                // row found holds "ABC".
                if (IsSearchField(column.name()))
                    continue;
                // Matched by name, since a column's position in the query may differ from its
                // position in the memory table.
                const int index = fieldIndex(column.name());
                if (index < 0)
                    continue;
                // StoreLoadedValue needs the column's type and size to recognise a GUID.
                FbColumn description;
                description.name = column.name();
                description.type = column.type();
                description.size = column.size();
                description.scale = column.scale();
                StoreLoadedValue(index, column.value(), description);
            }
        }
    } catch (...) {
        query.close();
        throw;
    }
    query.close();
}
