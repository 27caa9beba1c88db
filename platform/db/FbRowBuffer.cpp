/*
 * Keeps fetched rows packed in memory and provides a cursor, editing and change notices over them.
 * Moving past the loaded rows fetches more, and moving during an edit posts it first. The record
 * being edited lives unpacked in m_editRow, while m_rows holds its stored form until post packs
 * the edits back; cell access picks between the two by m_state and m_current. Listeners hear of
 * row, cursor and state changes through notify, and the order of those calls matters because they
 * may read the store while being told.
 */
#include "FbRowBuffer.h"

#include "FbError.h"

// Looping over a copy also means that a listener added during a round is first told in the next
// one.
template <class F>
void FbRowBuffer::notify(F call)
{
    // A listener may remove itself, or another one, while it is told: a removed listener
    // (perhaps already destroyed) is not told any more.
    const QList<FbRowListener *> listeners = m_listeners;
    for (FbRowListener *listener : listeners) {
        if (m_listeners.contains(listener))
            call(*listener);
    }
}

FbRowBuffer::~FbRowBuffer()
{
    notifyGoing();
}

void FbRowBuffer::addListener(FbRowListener *listener)
{
    if (!m_listeners.contains(listener))
        m_listeners.append(listener);
}

void FbRowBuffer::removeListener(FbRowListener *listener)
{
    m_listeners.removeAll(listener);
}

void FbRowBuffer::notifyDataChanged()
{
    notify([](FbRowListener &l) { l.dataChanged(); });
}

void FbRowBuffer::notifyOpened()
{
    notify([](FbRowListener &l) { l.opened(); });
}

// Emptying the list afterwards makes a second call, such as the destructor's, reach nobody already
// told.
void FbRowBuffer::notifyGoing()
{
    notify([](FbRowListener &l) { l.storeGoing(); });
    m_listeners.clear();
}

void FbRowBuffer::notifyRowChanged(int row)
{
    notify([row](FbRowListener &l) { l.rowChanged(row); });
}

void FbRowBuffer::notifyStateChanged()
{
    notify([](FbRowListener &l) { l.stateChanged(); });
}

void FbRowBuffer::fieldWritten(const FbColumn &column)
{
    const int index = fieldIndex(column.name);
    notify([index](FbRowListener &l) { l.fieldChanged(index); });
}

// A negative count fetches all remaining rows. The rows are announced as one block: with 50 loaded
// and 20 more fetched, listeners get first row 50 and count 20.
int FbRowBuffer::fetchMore(int count)
{
    const int first = static_cast<int>(m_rows.size());
    int fetched = 0;
    while ((count < 0 || fetched < count) && fetchRow())
        ++fetched;
    if (fetched > 0)
        notify([first, fetched](FbRowListener &l) { l.rowsInserted(first, fetched); });
    return fetched;
}

FbField FbRowBuffer::rowField(int row, int index) const
{
    if (row < 0 || row >= m_rows.size() || index < 0 || index >= fieldCount())
        throw FbError(QStringLiteral("Datensatz %1, Feld %2 existiert nicht.").arg(row + 1).arg(index),
                      where("rowField"));
    // Reading may load a blob into the packed row, so the source has to be non-const although this
    // method is const.
    auto *self = const_cast<FbRowBuffer *>(this);
    return FbField(&fieldColumn(index), static_cast<FbCellSource *>(self), row, index, nullptr);
}

FbValue FbRowBuffer::cellValue(int row, int index)
{
    if (isEditing() && row == m_current)
        return m_editRow.at(index);
    return storedValue(row, index);
}

// Asks the packed layout directly, so a blob's null state is known without loading its content.
bool FbRowBuffer::cellIsNull(int row, int index) const
{
    if (isEditing() && row == m_current)
        return m_editRow.at(index).isNull();
    return m_layout.isNull(m_rows.at(row), index);
}

FbValue *FbRowBuffer::editCell(int row, int index)
{
    return isEditing() && row == m_current ? &m_editRow[index] : nullptr;
}

void FbRowBuffer::appendRow(const Row &row)
{
    m_rows.append(m_layout.pack(row));
}

// A pending blob holds only its id in the packed row. Its content is loaded on first access and
// packed into the row, so later reads need no further load.
FbValue FbRowBuffer::storedValue(int row, int index)
{
    const QByteArray &packed = m_rows.at(row);
    if (!m_layout.isPending(packed, index))
        return m_layout.value(packed, index);
    FbValue content = loadBlob(index, m_layout.blobId(packed, index));
    m_rows[row] = m_layout.replaced(packed, {{index, content}});
    return content;
}

// Reads each column through storedValue and therefore loads the row's pending blobs as well.
FbRowBuffer::Row FbRowBuffer::storedRow(int row)
{
    Row values(fieldCount());
    for (int i = 0; i < values.size(); ++i)
        values[i] = storedValue(row, i);
    return values;
}

void FbRowBuffer::setStoredValues(int row, const QList<std::pair<int, FbValue>> &values)
{
    m_rows[row] = m_layout.replaced(m_rows.at(row), values);
}

qint64 FbRowBuffer::rowMemory() const
{
    // Each block is one allocation: Qt's array header, the bytes, a terminating zero, and the
    // allocator's own word, rounded to its 16-byte granularity.
    constexpr qint64 kHeader = 16;
    constexpr qint64 kAllocator = 8;
    qint64 bytes = static_cast<qint64>(m_rows.capacity()) * static_cast<qint64>(sizeof(QByteArray));
    // A row with capacity 100 needs 16 + 100 + 1 + 8 = 125 bytes and counts as 128; adding 15
    // before the division rounds up.
    for (const QByteArray &row : m_rows)
        bytes += (kHeader + row.capacity() + 1 + kAllocator + 15) / 16 * 16;
    return bytes;
}

QString FbRowBuffer::where(const char *routine) const
{
    return QLatin1String(m_className) + QLatin1String("::") + QLatin1String(routine);
}

void FbRowBuffer::checkOpen(const char *routine) const
{
    if (!isOpen())
        throw FbError(QStringLiteral("Die Datenmenge ist nicht geöffnet."), where(routine));
}

// Called before the cursor moves. If post throws, the exception also stops the move, and the
// cursor stays on the record being edited.
void FbRowBuffer::checkBrowse()
{
    if (isEditing())
        post();
}

// Builds the layout from the columns as they are now, so these must be in place before the call;
// rows packed with the old layout are dropped first. Listeners are not told here.
void FbRowBuffer::resetRows(FbDataSetState state)
{
    m_state = state;
    m_rows.clear();
    m_editRow.clear();
    QList<FbColumn> columns;
    for (int i = 0; i < fieldCount(); ++i)
        columns.append(fieldColumn(i));
    m_layout = FbRowLayout(columns);
    m_current = -1;
    m_eof = true;
    m_bof = true;
}

void FbRowBuffer::moveToFirst()
{
    m_current = m_rows.isEmpty() ? -1 : 0;
    m_bof = true;
    m_eof = m_rows.isEmpty();
}

// beforeScroll goes out while m_current is still the old row, the other notices after the change.
// Both end flags are cleared, so first() and last() set theirs after this call.
void FbRowBuffer::moveTo(int row)
{
    notify([](FbRowListener &l) { l.beforeScroll(); });
    m_current = row;
    m_bof = false;
    m_eof = false;
    afterScroll();
    notify([row](FbRowListener &l) {
        l.currentRowChanged(row);
        l.afterScroll();
    });
}

void FbRowBuffer::first()
{
    checkOpen("first");
    checkBrowse();
    if (m_rows.isEmpty()) {
        moveToFirst();
        afterScroll();
        return;
    }
    moveTo(0);
    m_bof = true;
}

bool FbRowBuffer::next()
{
    checkOpen("next");
    checkBrowse();
    // Looks at the loaded rows first and fetches only when they are used up. With no current row,
    // m_current is -1 and row 0 is the one tried.
    if (m_current + 1 < m_rows.size() || fetchNext()) {
        moveTo(m_current + 1);
        return true;
    }
    // The cursor stays on the last row; only the flag shows that the end was hit.
    m_eof = true;
    return false;
}

bool FbRowBuffer::prior()
{
    checkOpen("prior");
    checkBrowse();
    if (m_current > 0) {
        moveTo(m_current - 1);
        return true;
    }
    m_bof = true;
    return false;
}

void FbRowBuffer::last()
{
    checkOpen("last");
    checkBrowse();
    // The last row is known only when everything has been fetched.
    fetchMore(-1);
    if (m_rows.isEmpty()) {
        m_current = -1;
        m_bof = true;
        afterScroll();
    } else {
        moveTo(static_cast<int>(m_rows.size()) - 1);
    }
    m_eof = true;
}

void FbRowBuffer::setRecNo(int recNo)
{
    checkOpen("setRecNo");
    checkBrowse();
    // recNo counts from 1. With 100 rows loaded, 130 asks for 30 more; if only 10 arrive, the
    // bound below selects index 109, the last row. Zero or less selects the first.
    if (m_rows.size() < recNo)
        fetchMore(recNo - static_cast<int>(m_rows.size()));
    if (m_rows.isEmpty())
        return;
    moveTo(qBound(0, recNo - 1, static_cast<int>(m_rows.size()) - 1));
}

// Searches from the first row, not from the current one, and fetches further rows as it goes.
// Without a match the cursor stays where it was, but the rows fetched on the way remain loaded.
bool FbRowBuffer::locate(const QString &keyFields, const QVariantList &keyValues)
{
    checkOpen("locate");
    checkBrowse();
    const QStringList names = keyFields.split(u';', Qt::SkipEmptyParts);
    if (names.size() != keyValues.size())
        throw FbError(QStringLiteral("Die Anzahl der Suchfelder und Suchwerte stimmt nicht überein."), where("locate"));
    QList<int> indexes;
    Row wanted;
    for (qsizetype i = 0; i < names.size(); ++i) {
        const int index = fieldIndex(names.at(i).trimmed());
        if (index < 0)
            throw FbError(QStringLiteral("Feld „%1“ nicht gefunden.").arg(names.at(i).trimmed()), where("locate"));
        // The variant as a value of its own type first, then as the key column stores it.
        struct : FbFieldOwner {
            void prepareFieldWrite(const FbColumn &) override {}
        } owner;
        FbColumn untyped;
        FbValue value;
        FbField(&untyped, &value, &owner).setVariant(keyValues.at(i));
        indexes.append(index);
        // Coercion brings the wanted value into the stored form before comparing, so the text
        // "12,50" matches 12.50 in a NUMERIC column.
        wanted.append(coerceValue(value, fieldColumn(index)));
    }
    for (int row = 0; row < m_rows.size() || fetchNext(); ++row) {
        bool match = true;
        // Stops at the first differing key, which also avoids loading blobs of later key columns.
        for (qsizetype k = 0; k < indexes.size() && match; ++k)
            match = storedValue(row, indexes.at(k)) == wanted.at(k);
        if (match) {
            moveTo(row);
            return true;
        }
    }
    return false;
}

QString FbRowBuffer::fieldName(int index) const
{
    if (index < 0 || index >= fieldCount())
        return QString();
    return fieldColumn(index).name;
}

FbField FbRowBuffer::field(int index)
{
    if (index < 0 || index >= fieldCount()) {
        // A closed data set has no fields: say that rather than "out of range".
        if (fieldCount() == 0)
            checkOpen("field");
        throw FbError(QStringLiteral("Feldindex %1 außerhalb des gültigen Bereichs.").arg(index), where("field"));
    }
    return currentField(index);
}

FbField FbRowBuffer::field(const QString &name)
{
    const int index = fieldIndex(name);
    if (index < 0) {
        if (fieldCount() == 0)
            checkOpen("field");
        throw FbError(QStringLiteral("Feld „%1“ nicht gefunden.").arg(name), where("field"));
    }
    return currentField(index);
}

// Compares in column order without regard to case; when two columns share a name, the first wins.
int FbRowBuffer::fieldIndex(const QString &name) const
{
    const int count = fieldCount();
    for (int i = 0; i < count; ++i) {
        if (fieldColumn(i).name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

FbField FbRowBuffer::currentField(int index)
{
    const FbColumn *column = &fieldColumn(index);
    // A field of a current row goes through the cell source and so follows the edit copy during an
    // edit.
    if (m_current >= 0 && m_current < m_rows.size())
        return FbField(column, static_cast<FbCellSource *>(this), m_current, index, this);
    // Without a current row the field points into a row of NULLs, rebuilt only when the number of
    // columns has changed.
    if (m_nullRow.size() != fieldCount())
        m_nullRow = Row(fieldCount());
    return FbField(column, &m_nullRow[index], this);
}

void FbRowBuffer::edit()
{
    checkOpen("edit");
    if (isEditing())
        return;
    // An empty store has no record to edit, so editing starts a new one.
    if (m_rows.isEmpty()) {
        insert();
        return;
    }
    // Runs before anything is changed, so an exception from it leaves the store in its browse
    // state.
    beforeChange(Change::Edit, "edit");
    m_editRow = storedRow(m_current);
    m_state = FbDataSetState::Edit;
    notifyStateChanged();
}

void FbRowBuffer::insert()
{
    checkOpen("insert");
    checkBrowse();
    beforeChange(Change::Insert, "insert");
    // The new row takes the current position and pushes the current record down: at row 4 the new
    // one is 4 and the old one becomes 5. In an empty store it is row 0.
    const int row = qMax(m_current, 0);
    m_rows.insert(row, m_layout.pack(Row(fieldCount())));
    startInsert(row);
}

void FbRowBuffer::append()
{
    checkOpen("append");
    checkBrowse();
    beforeChange(Change::Insert, "append");
    // The remaining rows must be loaded first, otherwise later fetches would land behind the new
    // record.
    fetchMore(-1);
    appendRow(Row(fieldCount()));
    startInsert(static_cast<int>(m_rows.size()) - 1);
}

// Expects the blank row to be in m_rows already. The first round of notices runs before the cursor
// and state change, the second after it, when the row reads from m_editRow. afterNewRecord comes
// last, so it finds the store in insert state.
void FbRowBuffer::startInsert(int row)
{
    notify([row](FbRowListener &l) {
        l.rowsInserted(row, 1);
        l.beforeScroll();
    });
    m_current = row;
    m_editRow = Row(fieldCount());
    m_state = FbDataSetState::Insert;
    m_bof = false;
    m_eof = false;
    notify([row](FbRowListener &l) {
        l.currentRowChanged(row);
        l.afterScroll();
        l.stateChanged();
    });
    afterNewRecord();
}

void FbRowBuffer::post()
{
    if (!isEditing())
        return;
    notify([](FbRowListener &l) { l.beforePost(); });
    // The old values are read before the packed row is overwritten; a new record has none and
    // passes a row of NULLs.
    const Row oldRow = m_state == FbDataSetState::Insert ? Row(fieldCount()) : storedRow(m_current);
    // If storing throws, neither m_editRow nor the state has been touched, and the user can
    // correct the record and post again.
    storeRow(oldRow);
    m_rows[m_current] = m_layout.pack(m_editRow);
    m_editRow.clear();
    m_state = FbDataSetState::Browse;
    // Remembered because afterPost may change m_current, and announce compares the two.
    const int row = m_current;
    const auto announce = [this, row] {
        // afterPost may have moved the row (a sorted memory table announces that itself).
        if (row == m_current)
            notifyRowChanged(row);
        notify([](FbRowListener &l) {
            l.stateChanged();
            l.afterPost();
        });
    };
    try {
        afterPost(oldRow);
    } catch (...) {
        // The record is stored (a refresh after it failed): views must still hear of it.
        announce();
        throw;
    }
    announce();
}

// State and edit copy are reset before any notice, so listeners that read the row get its stored
// values.
void FbRowBuffer::cancel()
{
    if (!isEditing())
        return;
    const bool inserting = m_state == FbDataSetState::Insert;
    const int row = m_current;
    m_state = FbDataSetState::Browse;
    m_editRow.clear();
    if (inserting) {
        m_rows.removeAt(row);
        // The record that moves up becomes current, or the new last one: removing index 2 of three
        // rows gives 1, removing the only row gives -1.
        m_current = qMin(row, static_cast<int>(m_rows.size()) - 1);
        m_eof = m_rows.isEmpty();
        m_bof = m_rows.isEmpty();
        const int current = m_current;
        notify([row, current](FbRowListener &l) {
            l.rowsRemoved(row, 1);
            l.currentRowChanged(current);
        });
    } else {
        notifyRowChanged(row);
    }
    notifyStateChanged();
}

void FbRowBuffer::deleteRecord()
{
    checkOpen("deleteRecord");
    // A record still being inserted was never stored, so dropping its row is enough.
    if (m_state == FbDataSetState::Insert) {
        cancel();
        return;
    }
    beforeChange(Change::Delete, "deleteRecord");
    if (m_current < 0)
        throw FbError(QStringLiteral("Es ist kein Datensatz zum Löschen vorhanden."), where("deleteRecord"));
    // The edits are dropped only once the record is gone: a refused delete keeps what was typed.
    removeRow();
    // Ends a running edit without removing the row, as insert state was handled above; in browse
    // state it does nothing.
    cancel();
    const int row = m_current;
    m_rows.removeAt(row);
    notify([row](FbRowListener &l) { l.rowsRemoved(row, 1); });
    // The following record becomes current; after the last one, the one before.
    if (m_current >= m_rows.size() && !fetchNext())
        m_current = static_cast<int>(m_rows.size()) - 1;
    m_eof = m_rows.isEmpty();
    m_bof = m_rows.isEmpty();
    const int current = m_current;
    notify([current](FbRowListener &l) { l.currentRowChanged(current); });
    // Called last, when rows, cursor and end flags already describe the store without the record.
    afterDelete();
}
