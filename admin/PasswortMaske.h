#pragma once

#include <QIdentityProxyModel>

// The rows of a developer grid with the passwords hidden: the values of a column whose name
// ends in "PASSWORT" (QJ_ADR.PASSWORT) and the WERT of a row whose NAME, a parameter's key,
// ends in "PASSWORT" (POPPASSWORT, SMTPPASSWORT in QJ_PAR) show as Maske; an empty value
// stays empty. Column names are the source's horizontal header texts.
class TPasswortMaske : public QIdentityProxyModel {
    Q_OBJECT
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    static const QString Maske;

    // A mask over Source, owned by Source: it goes with it.
    static QAbstractItemModel *Ueber(QAbstractItemModel *Source);

    QVariant data(const QModelIndex &Index, int Role = Qt::DisplayRole) const override;

private:
    bool Verdeckt(const QModelIndex &Index) const;
    QString Spalte(int Column) const;
};
