#include "UpdateSqlMitVergleich.h"

QString UpdateSqlMitVergleich(const QString &Table, const QStringList &Columns, const QString &Key)
{
    QStringList sets;
    QStringList vergleiche{Key + QStringLiteral("=:OLD_") + Key};
    for (const QString &column : Columns) {
        if (column.compare(Key, Qt::CaseInsensitive) == 0)
            continue;
        sets << column + QStringLiteral("=:") + column;
        vergleiche << column + QStringLiteral(" IS NOT DISTINCT FROM :OLD_") + column;
    }
    return QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(Table, sets.join(QStringLiteral(", ")),
                                                           vergleiche.join(QStringLiteral(" AND ")));
}
