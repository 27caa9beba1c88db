#include "jqnIBDef_references.h"

#include "jqnIBDef.h"

#include <algorithm>

namespace {

// The columns that name a row of Table: its primary key, else its first column.
QStringList RowKey(const TTableItem &Table)
{
    QStringList key;
    const auto &fields = Table.Fields();
    for (int i = 0; i < fields.Count(); ++i)
        if (fields.Items(i)->PrimaryIndex())
            key << fields.Items(i)->Name();
    if (key.isEmpty() && fields.Count() > 0)
        key << fields.Items(0)->Name();
    return key;
}

// An exact number with decimals: an amount of money, a share, hours.
bool IsAmount(const TDomainItem &Domain)
{
    const QString type = IBDefTypeName(Domain.TypeIndex());
    return (type == QLatin1String("NUMERIC") || type == QLatin1String("DECIMAL")) && Domain.Decimal() > 0;
}

bool IsDate(const TDomainItem &Domain)
{
    const QString type = IBDefTypeName(Domain.TypeIndex());
    return type == QLatin1String("DATE") || type == QLatin1String("TIMESTAMP");
}

bool HasKey(const TTableItem &Table, const QString &Field)
{
    for (int k = 0; k < Table.ForeignKeys().Count(); ++k)
        if (Table.ForeignKeys().Items(k)->Field() == Field)
            return true;
    return false;
}

// What identifies a row of Table in a note beside its value of Field: its key, then in the
// table's order the columns of the live table that hold a date or an amount or name another
// row (the payer, the child, the clerk).
QStringList RowColumns(const TJqnIBDef &Definition, const TTableItem &Table, const QString &Field)
{
    const QString table = Table.GetSQLName();
    QStringList columns;
    for (const QString &column : RowKey(Table))
        if (Definition.LiveColumn(table, column))
            columns << column;
    const auto &fields = Table.Fields();
    for (int i = 0; i < fields.Count(); ++i) {
        const TFieldItem *field = fields.Items(i);
        const QString name = field->Name();
        if (name == Field || columns.contains(name) || !Definition.LiveColumn(table, name))
            continue;
        const TDomainItem *domain = field->GetDomain();
        if ((domain && (IsAmount(*domain) || IsDate(*domain))) || HasKey(Table, name)
            || Definition.KeylessReferences.contains(table + u'.' + name))
            columns << name;
    }
    return columns;
}

// "1 Zeile nennt", "3 Zeilen nennen".
QString RowsName(qsizetype Count)
{
    return Count == 1 ? QStringLiteral("1 Zeile nennt") : QStringLiteral("%1 Zeilen nennen").arg(Count);
}

QString RowsNote(const QString &Table, const TForeignKeyItem &Key, const QList<TDanglingRow> &Rows, const QString &What)
{
    return DanglingRowsNote(Table, Key.Field(), Key.ReferenceTable(), Rows, What);
}

// Mends the rows that would break Key of Table, or names them; false when the key is left out.
bool MendDanglingRows(QStringList &List, TJqnIBDef &Definition, const TTableItem &Table, const TForeignKeyItem &Key)
{
    const QString table = Table.GetSQLName();
    const TLiveColumn *live = Definition.LiveColumn(table, Key.Field());
    if (!live)
        return true;  // added by this script: it holds nothing yet
    QList<TDanglingRow> rows = Definition.RowsNamingNoRow(table, RowColumns(Definition, Table, Key.Field()), Key.Field(),
                                                          Key.ReferenceTable(), Key.ReferenceField());
    if (rows.isEmpty())
        return true;
    const bool refLive = Definition.LiveColumn(Key.ReferenceTable(), Key.ReferenceField()) != nullptr;
    const TFieldItem *field = Table.Fields().Find(Key.Field());
    const bool mayBeEmpty = field && !field->notNull() && !field->PrimaryIndex() && !live->NotNull;
    const bool bookings = HoldsBookings(Definition, Table);
    const QString where = DanglingRowsWhere(Key.Field(), Key.ReferenceTable(), Key.ReferenceField(), refLive);
    // A row that the key deletes with the row it names goes as it would have gone with it, but
    // not where the upgrade makes the referenced table (nothing was deleted there), where it
    // holds what a user booked, or where other rows may name it.
    if (Key.On_Delete() == ibfkaCascade && refLive && !bookings && ColumnsNaming(Definition, table).isEmpty()) {
        List.append(QStringLiteral("DELETE FROM %1 T WHERE %2;").arg(table, where));
        Definition.AddUpgradeNote(RowsNote(table, Key, rows, DanglingRowsDeleted));
        AddCommit(List);
        return true;
    }
    if (mayBeEmpty) {
        // Rows holding bookings lose no value but where the key would have emptied it, and 0,
        // which names no row.
        const bool onlyZero = bookings && Key.On_Delete() != ibfkaSet_Null;
        QList<TDanglingRow> emptied;
        for (qsizetype i = rows.size() - 1; i >= 0; --i)
            if (!onlyZero || rows.at(i).Value == u'0')
                emptied.prepend(rows.takeAt(i));
        if (!emptied.isEmpty()) {
            List.append(QStringLiteral("UPDATE %1 T SET T.%2=NULL WHERE %3%4;")
                            .arg(table, Key.Field(), where, onlyZero ? QStringLiteral(" AND T.%1=0").arg(Key.Field()) : QString()));
            AddCommit(List);
            Definition.AddUpgradeNote(RowsNote(table, Key, emptied, QStringLiteral(", Verweis geleert")));
        }
        if (rows.isEmpty())
            return true;
    }
    Definition.AddUpgradeNote(RowsNote(table, Key, rows, QStringLiteral(", Fremdschlüssel %1 ausgelassen").arg(Key.GetSQLName())));
    return false;
}

}  // namespace

QString DanglingRowsWhere(const QString &Field, const QString &RefTable, const QString &RefField, bool RefLive)
{
    if (!RefLive)
        return QStringLiteral("T.%1 IS NOT NULL").arg(Field);
    return QStringLiteral("T.%1 IS NOT NULL AND NOT EXISTS (SELECT 1 FROM %2 R WHERE R.%3=T.%1)").arg(Field, RefTable, RefField);
}

QString DanglingRowsNote(const QString &Table, const QString &Field, const QString &RefTable,
                         const QList<TDanglingRow> &Rows, const QString &What)
{
    QStringList named;
    for (const TDanglingRow &row : Rows)
        named << (row.Row.isEmpty() ? row.Value : row.Row + QStringLiteral(": ") + row.Value);
    return QStringLiteral("%1.%2: %3 keine Zeile von %4 (%5)")
               .arg(Table, Field, RowsName(Rows.size()), RefTable, named.join(QStringLiteral("; ")))
           + What;
}

QStringList ColumnsNaming(const TJqnIBDef &Definition, const QString &Table)
{
    QStringList columns;
    const TIBdefTableCollection &tables = Definition.Table();
    for (int t = 0; t < tables.Count(); ++t)
        for (int k = 0; k < tables.Items(t)->ForeignKeys().Count(); ++k)
            if (const TForeignKeyItem *key = tables.Items(t)->ForeignKeys().Items(k); key->ReferenceTable() == Table)
                columns << tables.Items(t)->GetSQLName() + u'.' + key->Field();
    const QList<TLiveKey> &live = Definition.LiveKeys();
    for (const TLiveKey &key : live)
        if (key.Type == QLatin1String("FOREIGN KEY") && std::any_of(live.begin(), live.end(), [&](const TLiveKey &Named) {
                return Named.Name == key.Referenced && Named.Table == Table;
            }))
            columns << key.Table + u'.' + key.Fields.join(u',');
    for (auto it = Definition.KeylessReferences.cbegin(); it != Definition.KeylessReferences.cend(); ++it)
        if (it.value() == Table)
            columns << it.key();
    columns.removeDuplicates();
    return columns;
}

bool HoldsBookings(const TJqnIBDef &Definition, const TTableItem &Table)
{
    const auto &fields = Table.Fields();
    for (int i = 0; i < fields.Count(); ++i) {
        const TDomainItem *domain = fields.Items(i)->GetDomain();
        if (domain
            && (IsAmount(*domain) || IBDefTypeName(domain->TypeIndex()) == QLatin1String("TIME")
                || Definition.TimeDomains.contains(domain->Name(), Qt::CaseInsensitive)))
            return true;
    }
    return false;
}

void AddLiveTableForeignKeysSQL(QStringList &List, TTableItem &Table)
{
    TJqnIBDef &definition = *Table.Definition();
    QStringList live;
    definition.GetObjectNames(TForeignKeyItem::Kind, Table.GetSQLName(), live);
    for (int i = 0; i < Table.ForeignKeys().Count(); ++i) {
        TForeignKeyItem *key = Table.ForeignKeys().Items(i);
        const QString name = key->GetSQLName();
        if (live.contains(name, Qt::CaseInsensitive) || definition.LeftOutOfUpgrade.contains(name, Qt::CaseInsensitive))
            continue;
        if (MendDanglingRows(List, definition, Table, *key))
            key->AddCreateSQL(List);
    }
}
