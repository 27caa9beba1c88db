#pragma once

#include <QAbstractTableModel>

class FbDataSet;

// A read-only table over the buffered rows of a data set: one column per field, the field
// names as header, values shown in German notation (dates dd.mm.yyyy, NUMERIC amounts with
// two decimals). Further rows are fetched when a view asks for them. Call reload() after the
// data set was opened, closed or changed.
class FbDataSetModel : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit FbDataSetModel(FbDataSet *dataSet, QObject *parent = nullptr);

    FbDataSet *dataSet() const { return m_dataSet; }
    void reload();

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;

private:
    FbDataSet *m_dataSet;
    int m_rows = 0;  // rows the views know of
};
