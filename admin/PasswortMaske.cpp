/*
 * Swaps password texts for a fixed mask while a view reads them: data() fetches the source value,
 * and Verdeckt decides by the column's header text or, in a WERT column, by the NAME cell of the
 * same row.
 */
#include "PasswortMaske.h"

namespace {

const QString kPasswortEnde = QStringLiteral("PASSWORT");

bool EndetAufPasswort(const QString &Text)
{
    return Text.trimmed().endsWith(kPasswortEnde, Qt::CaseInsensitive);
}

}  // namespace

const QString TPasswortMaske::Maske = QStringLiteral("••••••••");

QAbstractItemModel *TPasswortMaske::Ueber(QAbstractItemModel *Source)
{
    auto *maske = new TPasswortMaske(Source);
    maske->setSourceModel(Source);
    return maske;
}

QString TPasswortMaske::Spalte(int Column) const
{
    return headerData(Column, Qt::Horizontal, Qt::DisplayRole).toString();
}

bool TPasswortMaske::Verdeckt(const QModelIndex &Index) const
{
    const QString spalte = Spalte(Index.column());
    if (EndetAufPasswort(spalte))
        return true;
    if (spalte.compare(QLatin1String("WERT"), Qt::CaseInsensitive) != 0)
        return false;
    // The key is read through the base class, so this lookup does not run back into data() and
    // Verdeckt.
    for (int c = 0; c < columnCount(); ++c)
        if (Spalte(c).compare(QLatin1String("NAME"), Qt::CaseInsensitive) == 0)
            return EndetAufPasswort(QIdentityProxyModel::data(Index.siblingAtColumn(c), Qt::DisplayRole).toString());
    return false;
}

QVariant TPasswortMaske::data(const QModelIndex &Index, int Role) const
{
    const QVariant value = QIdentityProxyModel::data(Index, Role);
    // Other roles pass unchanged, and an empty value returns before any header is searched.
    if ((Role != Qt::DisplayRole && Role != Qt::EditRole && Role != Qt::ToolTipRole) || !Index.isValid()
        || value.toString().isEmpty() || !Verdeckt(Index))
        return value;
    return Maske;
}
