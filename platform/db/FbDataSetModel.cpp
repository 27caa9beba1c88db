/*
 * Shows the buffered records of a data set to Qt views as text, keeping its own row count in
 * m_rows. That count changes only in reload(), which resets the views, and in fetchMore(), which
 * announces the new rows. Records the data set buffers in between stay unseen until a view asks
 * through canFetchMore() and fetchMore().
 */
#include "FbDataSetModel.h"

#include "FbDataSet.h"
#include "GermanFormat.h"

namespace {

constexpr int kFetchStep = 256;

QString displayText(const FbField &field)
{
    if (field.isNull())
        return QString();
    switch (field.type()) {
    case FbFieldType::SmallInt:
    case FbFieldType::Integer:
    case FbFieldType::BigInt:
        // A negative scale means decimals: raw 1250 with scale -2 is 12.5 and is shown with two
        // decimals.
        if (field.scale() < 0)
            return GermanFormat::formatCurrency(field.asCurrency(), 2);
        return QString::number(field.asInt64());
    case FbFieldType::Float:
    case FbFieldType::Double:
        return GermanFormat::formatFloatGeneral(field.asDouble());
    default:
        // Dates, times and texts read in German notation already.
        return field.asText();
    }
}

}  // namespace

FbDataSetModel::FbDataSetModel(FbDataSet *dataSet, QObject *parent)
    : QAbstractTableModel(parent), m_dataSet(dataSet)
{
}

void FbDataSetModel::reload()
{
    beginResetModel();
    m_rows = m_dataSet->isOpen() ? m_dataSet->recordCount() : 0;
    endResetModel();
}

int FbDataSetModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int FbDataSetModel::columnCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    return m_dataSet->fieldCount();
}

QVariant FbDataSetModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return QVariant();
    // m_rows is out of date when the data set was closed or reopened before reload(), so the
    // current buffer bounds the row too.
    if (index.row() >= m_rows || index.row() >= m_dataSet->recordCount() || index.column() >= columnCount())
        return QVariant();
    // Model rows count from 0, records from 1: row 0 reads record 1.
    return displayText(m_dataSet->recordField(index.row() + 1, index.column()));
}

QVariant FbDataSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QVariant();
    if (orientation == Qt::Vertical)
        return section + 1;
    return m_dataSet->fieldName(section);
}

bool FbDataSetModel::canFetchMore(const QModelIndex &parent) const
{
    if (parent.isValid() || !m_dataSet->isOpen())
        return false;
    return m_dataSet->recordCount() > m_rows || !m_dataSet->allFetched();
}

void FbDataSetModel::fetchMore(const QModelIndex &parent)
{
    if (!canFetchMore(parent))
        return;
    // Rows the data set fetched while moving come first; otherwise one more step.
    if (m_dataSet->recordCount() == m_rows)
        m_dataSet->fetchMore(kFetchStep);
    const int count = m_dataSet->recordCount();
    if (count <= m_rows)
        return;
    // The range includes its last row: growing from 256 to 300 rows inserts 256 to 299. m_rows has
    // to change between the two calls.
    beginInsertRows(QModelIndex(), m_rows, count - 1);
    m_rows = count;
    endInsertRows();
}
