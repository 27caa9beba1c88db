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

// A key of the definition or of the database names rows of Table: deleting one of them could
// take or break rows of another table.
bool RowsNamed(TJqnIBDef &Definition, const QString &Table)
{
    const TIBdefTableCollection &tables = Definition.Table();
    for (int t = 0; t < tables.Count(); ++t)
        for (int k = 0; k < tables.Items(t)->ForeignKeys().Count(); ++k)
            if (tables.Items(t)->ForeignKeys().Items(k)->ReferenceTable() == Table)
                return true;
    const QList<TLiveKey> &live = Definition.LiveKeys();
    return std::any_of(live.begin(), live.end(), [&](const TLiveKey &Key) {
        return Key.Type == QLatin1String("FOREIGN KEY") && std::any_of(live.begin(), live.end(), [&](const TLiveKey &Named) {
                   return Named.Name == Key.Referenced && Named.Table == Table;
               });
    });
}

// "1 Zeile nennt", "3 Zeilen nennen".
QString RowsName(int Count)
{
    return Count == 1 ? QStringLiteral("1 Zeile nennt") : QStringLiteral("%1 Zeilen nennen").arg(Count);
}

// Mends the rows that would break Key of Table, or names them; false when the key is left out.
bool MendDanglingRows(QStringList &List, TJqnIBDef &Definition, const TTableItem &Table, const TForeignKeyItem &Key)
{
    const QString table = Table.GetSQLName();
    const TLiveColumn *live = Definition.LiveColumn(table, Key.Field());
    if (!live)
        return true;  // added by this script: it holds nothing yet
    const TDanglingRows rows =
        Definition.RowsNamingNoRow(table, RowKey(Table), Key.Field(), Key.ReferenceTable(), Key.ReferenceField());
    if (rows.Count == 0)
        return true;
    const bool refLive = Definition.LiveColumn(Key.ReferenceTable(), Key.ReferenceField()) != nullptr;
    const TFieldItem *field = Table.Fields().Find(Key.Field());
    const bool mayBeEmpty = field && !field->notNull() && !field->PrimaryIndex() && !live->NotNull;
    const QString where = DanglingRowsWhere(Key.Field(), Key.ReferenceTable(), Key.ReferenceField(), refLive);
    QString first = rows.First.join(QStringLiteral("; "));
    if (rows.Count > rows.First.size())
        first += QStringLiteral("; …");
    const QString named = QStringLiteral("%1.%2: %3 keine Zeile von %4 (%5)")
                              .arg(table, Key.Field(), RowsName(rows.Count), Key.ReferenceTable(), first);
    // A row that the key deletes with the row it names goes as it would have gone with it, but
    // not where the upgrade makes the referenced table (nothing was deleted there) or where
    // other rows name it.
    if (Key.On_Delete() == ibfkaCascade && refLive && !RowsNamed(Definition, table)) {
        List.append(QStringLiteral("DELETE FROM %1 T WHERE %2;").arg(table, where));
        Definition.AddUpgradeNote(named + DanglingRowsDeleted);
    } else if (mayBeEmpty) {
        List.append(QStringLiteral("UPDATE %1 T SET T.%2=NULL WHERE %3;").arg(table, Key.Field(), where));
        Definition.AddUpgradeNote(named + QStringLiteral(", Verweis geleert"));
    } else {
        Definition.AddUpgradeNote(named + QStringLiteral(", Fremdschlüssel %1 ausgelassen").arg(Key.GetSQLName()));
        return false;
    }
    AddCommit(List);
    return true;
}

}  // namespace

QString DanglingRowsWhere(const QString &Field, const QString &RefTable, const QString &RefField, bool RefLive)
{
    if (!RefLive)
        return QStringLiteral("T.%1 IS NOT NULL").arg(Field);
    return QStringLiteral("T.%1 IS NOT NULL AND NOT EXISTS (SELECT 1 FROM %2 R WHERE R.%3=T.%1)").arg(Field, RefTable, RefField);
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
