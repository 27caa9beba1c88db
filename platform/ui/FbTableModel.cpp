/*
 * Presents a row store as a Qt table model and writes edited cells back. The store reports changes
 * through Listener, and the model turns them into Qt's reset, insert, remove and change signals;
 * m_rows is the row count announced to views and changes together with those signals. data() reads
 * a cell through cellData(), while setData() goes through write(), which moves to the record,
 * edits and posts it. A null m_store means the store is gone: columns are then bound to -1, which
 * keeps reads and writes away from it.
 */
#include "FbTableModel.h"

#include "EventGuard.h"
#include "Exceptions.h"
#include "FbFieldText.h"
#include "FbRowListener.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QScopedValueRollback>
#include <QSize>

#include <algorithm>

// The store is given a bare pointer to this object, so a live store must have it removed before
// the model goes; storeGoing() is the case where the store leaves first.
class FbTableModel::Listener final : public FbRowListener {
public:
    explicit Listener(FbTableModel &model) : m_model(model) {}

    void dataChanged() override { m_model.storeReset(); }
    void rowsInserted(int first, int count) override { m_model.storeRowsInserted(first, count); }
    void rowsRemoved(int first, int count) override { m_model.storeRowsRemoved(first, count); }
    void rowChanged(int row) override { m_model.storeRowChanged(row); }
    // Views show the record being edited with its new values.
    void fieldChanged(int) override { m_model.storeRowChanged(m_model.m_store->currentRow()); }
    void storeGoing() override { m_model.dropStore(); }

private:
    FbTableModel &m_model;
};

FbTableModel::FbTableModel(FbRowBuffer &store, QList<FbColumnDesc> columns, QObject *parent)
    : QAbstractTableModel(parent),
      m_store(&store),
      m_descs(std::move(columns)),
      m_listener(std::make_unique<Listener>(*this))
{
    // Columns and row count are in place before the listener is added, so the first notification
    // finds a complete model.
    bindColumns();
    m_rows = m_store->recordCount();
    m_store->addListener(m_listener.get());
}

FbTableModel::~FbTableModel()
{
    if (m_store)
        m_store->removeListener(m_listener.get());
}

// Lets go of a store that lives on, hence the removal first; storeGoing() calls dropStore()
// directly.
void FbTableModel::detach()
{
    if (m_store)
        m_store->removeListener(m_listener.get());
    dropStore();
}

void FbTableModel::dropStore()
{
    m_store = nullptr;
    storeReset();
}

// Reads m_descs without changing it, so each reset finds the fields at their present positions. A
// description whose field the store lacks stays as a column with index -1, empty and not writable.
// Without descriptions the store's fields make the columns, Booleans as check boxes.
void FbTableModel::bindColumns()
{
    m_columns.clear();
    if (!m_descs.isEmpty()) {
        for (const FbColumnDesc &desc : std::as_const(m_descs))
            m_columns.append({desc, m_store ? m_store->fieldIndex(desc.fieldName) : -1});
        return;
    }
    for (int i = 0; m_store && i < m_store->fieldCount(); ++i) {
        const FbColumn &column = m_store->column(i);
        FbColumnDesc desc;
        desc.fieldName = column.name;
        desc.caption = column.name;
        if (column.type == FbFieldType::Boolean)
            desc.checkBox = FbCheckBox::Boolean;
        m_columns.append({desc, i});
    }
}

void FbTableModel::setColumns(QList<FbColumnDesc> columns)
{
    m_descs = std::move(columns);
    storeReset();
}

void FbTableModel::setColumnReadOnly(int column, bool readOnly)
{
    Column &target = m_columns[column];
    if (target.desc.readOnly == readOnly)
        return;
    target.desc.readOnly = readOnly;
    // The descriptions as given keep the flag over the next reset as well.
    for (FbColumnDesc &desc : m_descs) {
        if (desc.fieldName == target.desc.fieldName)
            desc.readOnly = readOnly;
    }
    if (m_rows > 0)
        emit dataChanged(index(0, column), index(m_rows - 1, column));
}

void FbTableModel::storeReset()
{
    // Views may ask for more rows while they take in the reset; canFetchMore() refuses during that
    // time, so no insertion starts inside it.
    const QScopedValueRollback<bool> resetting(m_resetting, true);
    beginResetModel();
    bindColumns();
    m_rows = m_store ? m_store->recordCount() : 0;
    endResetModel();
}

void FbTableModel::storeRowsInserted(int first, int count)
{
    // The store already holds the new rows, while views handling rowsAboutToBeInserted still ask
    // by the old numbers; m_shift translates until beginInsertRows() returns. m_rows must grow
    // before endInsertRows(), when views count the new rows.
    m_shift = {first, count};
    beginInsertRows(QModelIndex(), first, first + count - 1);
    m_shift = {};
    m_rows += count;
    endInsertRows();
}

void FbTableModel::storeRowsRemoved(int first, int count)
{
    m_shift = {first, -count};
    beginRemoveRows(QModelIndex(), first, first + count - 1);
    m_shift = {};
    m_rows -= count;
    endRemoveRows();
}

// Maps a view's row to the store's while a change is being announced. Two rows inserted at 2 send
// old row 3 to 5; two removed at 2 leave old rows 2 and 3 without a store row (-1) and send old
// row 4 to 2. Rows before the change keep their numbers.
int FbTableModel::storeRow(int row) const
{
    if (row < m_shift.first || m_shift.shift == 0)
        return row;
    if (m_shift.shift < 0 && row < m_shift.first - m_shift.shift)
        return -1;
    return row + m_shift.shift;
}

bool FbTableModel::isCell(const QModelIndex &index) const
{
    return index.isValid() && index.model() == this && index.row() < m_rows && index.column() < m_columns.size();
}

void FbTableModel::storeRowChanged(int row)
{
    if (row < 0 || row >= m_rows || m_columns.isEmpty())
        return;
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

int FbTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int FbTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_columns.size());
}

QVariant FbTableModel::data(const QModelIndex &index, int role) const
{
    if (!isCell(index))
        return QVariant();
    const Column &column = m_columns.at(index.column());
    const FbRowBuffer *store = m_store;
    const int row = storeRow(index.row());
    // The order matters: without a store column.field is -1, which ends the test before store is
    // followed. The row can be -1 while a removal is announced.
    if (column.field < 0 || row < 0 || row >= store->recordCount())
        return QVariant();
    if (role == Qt::TextAlignmentRole)
        return alignment(column);
    // Reading may fail (a blob is read when first shown). A view asks while it paints and
    // cannot show a message box there, so the cell shows the message.
    try {
        return cellData(store->rowField(row, column.field), column.desc, role);
    } catch (const Exception &e) {
        return role == Qt::DisplayRole ? QVariant(e.message()) : QVariant();
    }
}

QVariant FbTableModel::cellData(const FbField &field, const FbColumnDesc &desc, int role)
{
    // A check box column answers only for the check state, so views draw no text beside the box.
    // For JaNein anything but exactly "J" is unchecked.
    switch (desc.checkBox) {
    case FbCheckBox::Boolean:
        if (role == Qt::CheckStateRole)
            return field.asBool() ? Qt::Checked : Qt::Unchecked;
        return QVariant();
    case FbCheckBox::JaNein:
        if (role == Qt::CheckStateRole)
            return field.asText() == u"J" ? Qt::Checked : Qt::Unchecked;
        return QVariant();
    case FbCheckBox::None:
        break;
    }
    // desc.text replaces the shown text only; an editor still starts with the field's own value.
    if (role == Qt::DisplayRole)
        return desc.text ? desc.text(field) : FbFieldText::display(field, desc.displayFormat);
    if (role == Qt::EditRole)
        return FbFieldText::edit(field);
    return QVariant();
}

QVariant FbTableModel::alignment(const Column &column) const
{
    // Only the horizontal part of a description counts; 0 means none was given, and the type of
    // the store's column decides.
    Qt::Alignment horizontal = column.desc.alignment & Qt::AlignHorizontal_Mask;
    if (!horizontal) {
        switch (m_store->column(column.field).type) {
        case FbFieldType::SmallInt:
        case FbFieldType::Integer:
        case FbFieldType::BigInt:
        case FbFieldType::Float:
        case FbFieldType::Double:
            horizontal = Qt::AlignRight;
            break;
        default:
            horizontal = Qt::AlignLeft;
        }
    }
    return QVariant::fromValue(horizontal | Qt::AlignVCenter);
}

QString FbTableModel::caption(const FbColumnDesc &desc)
{
    return desc.caption.isEmpty() ? desc.fieldName : desc.caption;
}

bool FbTableModel::isWritable(const Column &column) const
{
    return !column.desc.readOnly && column.field >= 0 && m_store->canModify();
}

Qt::ItemFlags FbTableModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (!isCell(index))
        return flags;
    const Column &column = m_columns.at(index.column());
    if (!isWritable(column))
        return flags;
    // ItemIsEditable would let a view open a text editor; a check box is toggled in place instead.
    return flags | (column.desc.checkBox == FbCheckBox::None ? Qt::ItemIsEditable : Qt::ItemIsUserCheckable);
}

bool FbTableModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!isCell(index))
        return false;
    // A copy: moving to the record may post another one and reset the columns.
    const Column column = m_columns.at(index.column());
    const int wanted = column.desc.checkBox == FbCheckBox::None ? Qt::EditRole : Qt::CheckStateRole;
    if (role != wanted || !isWritable(column))
        return false;
    // A view hands back an unchanged cell when the user leaves its editor: nothing to store.
    if (data(index, role) == value)
        return true;
    bool stored = false;
    runGuarded([&] {
        write(index.row(), column, value);
        // Reached only when write() returns normally, so a write that breaks off does not count as
        // stored.
        stored = true;
    });
    return stored;
}

// The order is fixed: store.field() means the current record and is writable only in edit or
// insert state, so the move and edit() come first. An exception over a refused value skips post().
void FbTableModel::write(int row, const Column &column, const QVariant &value)
{
    FbRowBuffer &store = *m_store;
    if (store.currentRow() != row)
        store.setRecNo(row + 1);
    store.edit();
    FbField field = store.field(column.field);
    const bool checked = value.toInt() == Qt::Checked;
    switch (column.desc.checkBox) {
    case FbCheckBox::None: {
        // No text is no value (NULL for numbers and dates, and for texts in memory tables):
        // a NOT NULL column refuses it here, in German, rather than the engine at the post.
        const QString text = value.toString();
        if (text.isEmpty() && !store.column(column.field).nullable)
            throw Exception(QStringLiteral("Das Feld „%1“ muss einen Wert haben.").arg(caption(column.desc)));
        field.setText(text);
        break;
    }
    case FbCheckBox::Boolean:
        field.setBool(checked);
        break;
    case FbCheckBox::JaNein:
        field.setText(checked ? QStringLiteral("J") : QStringLiteral("N"));
        break;
    }
    store.post();
}

QVariant FbTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_columns.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    const FbColumnDesc &desc = m_columns.at(section).desc;
    if (role == Qt::DisplayRole)
        return caption(desc);
    // Ten characters at 7 pixels a digit give 10 * 7 + 12 = 82. The application's font is used, as
    // the model knows no view.
    if (role == Qt::SizeHintRole && desc.width > 0) {
        const QFontMetrics metrics(QGuiApplication::font());
        // Characters of the width of a digit plus the header's margins.
        return QSize(desc.width * metrics.horizontalAdvance(u'0') + 12, metrics.height() + 8);
    }
    return QVariant();
}

bool FbTableModel::canFetchMore(const QModelIndex &parent) const
{
    return !parent.isValid() && !m_resetting && m_store && m_store->canFetchMore();
}

// Asks for as many rows as are already there, kept between FetchStep and MaxFetchStep: within
// these bounds a full step doubles the count, and beyond the upper one the steps stay equal. The
// canFetchMore() test also ensures that m_store is not null.
void FbTableModel::fetchMore(const QModelIndex &parent)
{
    if (!canFetchMore(parent))
        return;
    // Growing steps: a grid scrolled to the end of many rows fetches and repaints a few times,
    // not once every FetchStep rows.
    const int step = std::clamp(m_store->recordCount(), FetchStep, MaxFetchStep);
    runGuarded([this, step] { m_store->fetchMore(step); });
}
