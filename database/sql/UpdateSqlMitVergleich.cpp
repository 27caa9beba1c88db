#include "UpdateSqlMitVergleich.h"

QString UpdateSqlMitVergleich(const QString &Table, const QStringList &Columns, const QString &Key)
{
    QStringList sets;
    QStringList vergleiche{Key + QStringLiteral("=:OLD_") + Key};
    for (const QString &column : Columns) {
        if (column.compare(Key, Qt::CaseInsensitive) == 0)
            continue;
        sets << column + QStringLiteral("=:") + column;
        // The value as read is compared in the column's own type: a text column of the
        // database's UNICODE_FSS does not equal the same text in the connection's UTF8 when it
        // holds a letter outside the Basic Multilingual Plane.
        vergleiche << QStringLiteral("%2 IS NOT DISTINCT FROM CAST(:OLD_%2 AS TYPE OF COLUMN %1.%2)").arg(Table, column);
    }
    return QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(Table, sets.join(QStringLiteral(", ")),
                                                           vergleiche.join(QStringLiteral(" AND ")));
}
