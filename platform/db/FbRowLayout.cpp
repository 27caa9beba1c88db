/*
 * Packs field values into byte blocks and reads single cells back out of them without decoding the
 * rest. The constructor sorts the columns into three bit masks by slot size; present() combines
 * them with a row's null bits, slotOffset() counts the result to find a slot, and dataRange()
 * turns the stored end offsets into a byte range for the variable-length cells. FbRowWriter fills
 * three buffers for bits, slots and data, which finish() joins. Reader and writer share no other
 * description of a block, so both must agree on slot sizes and on NULL cells having no slot.
 */
#include "FbRowLayout.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace {

using Kind = FbValue::Kind;

// Copies the bytes instead of casting the pointer, because slots follow each other without padding
// and a qint64 or double can start at any address.
template <typename T>
T readAt(const char *block, unsigned offset)
{
    T value;
    std::memcpy(&value, block + offset, sizeof value);
    return value;
}

// Writes the value in the machine's own byte order, the order in which readAt takes it back.
template <typename T>
void append(std::vector<char> &buffer, const T &value)
{
    const char *bytes = reinterpret_cast<const char *>(&value);
    buffer.insert(buffer.end(), bytes, bytes + sizeof value);
}

bool bitAt(const QByteArray &row, unsigned bitmapOffset, int index)
{
    return (static_cast<unsigned char>(row.at(bitmapOffset + index / 8)) >> (index % 8)) & 1u;
}

// The bits of the columns before Bit within its word.
quint64 below(int Bit)
{
    // A shift by 64 is undefined for a 64-bit value, so a whole word is a case of its own.
    // below(3) is binary 111 and below(0) is 0.
    return Bit >= 64 ? ~quint64(0) : (quint64(1) << Bit) - 1;
}

bool isTextKind(Kind kind)
{
    return kind == Kind::Text || kind == Kind::BlobText;
}

bool isBytesKind(Kind kind)
{
    return kind == Kind::Bytes || kind == Kind::Blob;
}

}  // namespace

FbRowLayout::FbRowLayout(const QList<FbColumn> &columns)
{
    // Rounded up to whole words: 64 columns need one word, 65 need two.
    const std::size_t words = (static_cast<std::size_t>(columns.size()) + 63) / 64;
    m_wide.assign(words, 0);
    m_byte.assign(words, 0);
    m_data.assign(words, 0);
    for (qsizetype i = 0; i < columns.size(); ++i) {
        const FbColumn &column = columns.at(i);
        Cell cell;
        cell.type = column.type;
        cell.scale = static_cast<qint8>(column.scale);
        switch (column.type) {
        case FbFieldType::Char:
        case FbFieldType::VarChar:
            cell.storage = Storage::Data;
            cell.kind = Kind::Text;
            break;
        case FbFieldType::BlobText:
            cell.storage = Storage::Data;
            cell.kind = Kind::BlobText;
            break;
        case FbFieldType::Octets:
            cell.storage = Storage::Data;
            cell.kind = Kind::Bytes;
            break;
        case FbFieldType::Blob:
            cell.storage = Storage::Data;
            cell.kind = Kind::Blob;
            break;
        case FbFieldType::SmallInt:
        case FbFieldType::Integer:
        case FbFieldType::BigInt:
            cell.storage = Storage::Integer;
            cell.kind = Kind::Integer;
            break;
        case FbFieldType::Float:
        case FbFieldType::Double:
            cell.storage = Storage::Real;
            cell.kind = Kind::Double;
            break;
        case FbFieldType::Date:
            cell.storage = Storage::Real;
            cell.kind = Kind::Date;
            break;
        case FbFieldType::Time:
            cell.storage = Storage::Real;
            cell.kind = Kind::Time;
            break;
        case FbFieldType::Timestamp:
            cell.storage = Storage::Real;
            cell.kind = Kind::Timestamp;
            break;
        case FbFieldType::Boolean:
            cell.storage = Storage::Boolean;
            cell.kind = Kind::Boolean;
            break;
        case FbFieldType::Unknown:
            // The kind stays Null here, since an untyped cell carries the kind of its value in its
            // own data.
            cell.storage = Storage::Untyped;
            break;
        }
        const quint64 bit = quint64(1) << (i % 64);
        // Each column goes into exactly one mask, which is what makes the bit counts in
        // slotOffset() add up. Untyped cells share m_data because their slot is a 4-byte data end
        // too.
        switch (cell.storage) {
        case Storage::Integer:
        case Storage::Real:
            m_wide[i / 64] |= bit;
            break;
        case Storage::Boolean:
            m_byte[i / 64] |= bit;
            break;
        case Storage::Data:
        case Storage::Untyped:
            m_data[i / 64] |= bit;
            break;
        }
        m_cells.push_back(cell);
    }
}

bool FbRowLayout::isNull(const QByteArray &row, int index) const
{
    return bitAt(row, 0, index);
}

bool FbRowLayout::isPending(const QByteArray &row, int index) const
{
    return bitAt(row, bitmapBytes(), index);
}

quint64 FbRowLayout::present(const QByteArray &row, int Word) const
{
    quint64 nulls = 0;
    const unsigned first = static_cast<unsigned>(Word) * 8;
    // The last word may have fewer than 8 bitmap bytes: with 70 columns the bitmap has 9 bytes, so
    // word 1 copies only one. Reading 8 would take in bits of the pending bitmap.
    const unsigned count = std::min(8u, bitmapBytes() - first);
    std::memcpy(&nulls, row.constData() + first, count);  // little-endian, as the bits are set
    // Bits past the last column are 0 in the bitmap and would look like present cells; the masks
    // remove them, having no bits there.
    return ~nulls & (m_wide[Word] | m_byte[Word] | m_data[Word]);
}

// Starts after both bitmaps and adds the slot sizes of the present cells before index. With an
// integer, a boolean and a text, all present, the slots lie at 2, 10 and 11 and the data begins at
// 15; if the integer is NULL, the text's slot moves to 3. For a NULL cell the result is where a
// later slot or the data begins, so callers check isNull() first.
unsigned FbRowLayout::slotOffset(const QByteArray &row, int index) const
{
    unsigned offset = 2 * bitmapBytes();
    for (int word = 0; word * 64 < index; ++word) {
        const quint64 bits = present(row, word) & below(index - word * 64);
        offset += 8 * std::popcount(bits & m_wide[word]) + std::popcount(bits & m_byte[word])
                  + 4 * std::popcount(bits & m_data[word]);
    }
    return offset;
}

// Valid only for a data or untyped cell that is not NULL, since it reads that cell's slot.
std::pair<unsigned, unsigned> FbRowLayout::dataRange(const QByteArray &row, int index) const
{
    // The data starts where the data of the nearest data cell before it that is not NULL ends.
    unsigned start = 0;
    // Goes back word by word, as the nearest earlier data cell may be more than 64 columns away.
    // When none is found, start stays 0.
    for (int word = index / 64; word >= 0; --word) {
        const quint64 before = present(row, word) & m_data[word] & below(index - word * 64);
        if (before) {
            // The highest set bit is the nearest cell: for bits 0 and 2 in word 0, countl_zero
            // gives 61 and previous is 63 - 61 = 2.
            const int previous = word * 64 + 63 - std::countl_zero(before);
            start = readAt<quint32>(row.constData(), slotOffset(row, previous));
            break;
        }
    }
    const unsigned base = slotOffset(row, columnCount());
    return {base + start, base + readAt<quint32>(row.constData(), slotOffset(row, index))};
}

// Meaningful only while isPending() holds; otherwise the same bytes are the content itself.
quint64 FbRowLayout::blobId(const QByteArray &row, int index) const
{
    return readAt<quint64>(row.constData(), dataRange(row, index).first);
}

FbValue FbRowLayout::value(const QByteArray &row, int index) const
{
    // The pending test has to come before decoding, or the eight id bytes would be returned as the
    // blob's content.
    if (isNull(row, index) || isPending(row, index))
        return FbValue();
    const Cell &cell = m_cells.at(index);
    const char *block = row.constData();
    switch (cell.storage) {
    case Storage::Integer:
        return FbValue::of(Kind::Integer, readAt<qint64>(block, slotOffset(row, index)), cell.scale);
    case Storage::Real:
        return FbValue::of(cell.kind, readAt<double>(block, slotOffset(row, index)));
    case Storage::Boolean:
        return FbValue::of(Kind::Boolean, block[slotOffset(row, index)] != 0);
    case Storage::Data: {
        const auto [start, end] = dataRange(row, index);
        const qsizetype size = end - start;
        // Both branches build a string or array with its own copy of the bytes, so the value does
        // not depend on the block staying alive.
        if (isTextKind(cell.kind))
            return FbValue::of(cell.kind, QString::fromUtf8(block + start, size));
        return FbValue::of(cell.kind, QByteArray(block + start, size));
    }
    case Storage::Untyped: {
        const auto [start, end] = dataRange(row, index);
        // Two bytes, kind and scale, precede the payload, as setValue() writes them; the sizes
        // below leave them out.
        const auto kind = static_cast<Kind>(block[start]);
        const int scale = block[start + 1];
        const char *payload = block + start + 2;
        const qsizetype size = end - start - 2;
        if (isTextKind(kind))
            return FbValue::of(kind, QString::fromUtf8(payload, size));
        if (isBytesKind(kind))
            return FbValue::of(kind, QByteArray(payload, size));
        if (kind == Kind::Integer)
            return FbValue::of(kind, readAt<qint64>(payload, 0), scale);
        if (kind == Kind::Boolean)
            return FbValue::of(kind, payload[0] != 0);
        // The remaining kinds, floats, dates and times, are all stored as a double.
        return FbValue::of(kind, readAt<double>(payload, 0));
    }
    }
    return FbValue();
}

// Needs at least columnCount() values. If a conversion throws, no block results.
QByteArray FbRowLayout::pack(const QList<FbValue> &values) const
{
    FbRowWriter writer;
    writer.begin(*this);
    for (int i = 0; i < columnCount(); ++i)
        writer.setValue(i, values.at(i));
    return writer.finish();
}

// Builds a new block and leaves row as it was, also when a conversion throws. If an index occurs
// twice in changes, the first entry counts; an index outside the columns is ignored. Unchanged
// cells are copied undecoded, so a pending blob stays pending.
QByteArray FbRowLayout::replaced(const QByteArray &row, const QList<std::pair<int, FbValue>> &changes) const
{
    FbRowWriter writer;
    writer.begin(*this);
    for (int i = 0; i < columnCount(); ++i) {
        auto change = std::find_if(changes.begin(), changes.end(), [i](const auto &c) { return c.first == i; });
        if (change != changes.end())
            writer.setValue(i, change->second);
        else
            writer.copyCell(i, row);
    }
    return writer.finish();
}

// Must come before the cells of each row; it also clears what an abandoned row left behind. Only a
// pointer to the layout is kept, so the layout must live and stay unchanged while cells are
// written.
void FbRowWriter::begin(const FbRowLayout &layout)
{
    m_layout = &layout;
    // Both bitmaps in one buffer, null bits first. Zero means present and not pending, so setters
    // of ordinary values touch no bits.
    m_bits.assign(2 * layout.bitmapBytes(), 0);
    m_slots.clear();
    m_dataBytes.clear();
}

// bitmap is the byte offset of the bitmap, 0 for null bits and bitmapBytes() for pending bits.
// Index 10 sets bit 2 of the bitmap's byte 1.
void FbRowWriter::setBit(unsigned bitmap, int index)
{
    m_bits[bitmap + index / 8] |= static_cast<char>(1u << (index % 8));
}

// Called after the cell's bytes are appended, since the size reached is the cell's end. An empty
// text repeats the previous end and differs from NULL by its null bit alone.
void FbRowWriter::closeData()
{
    append(m_slots, static_cast<quint32>(m_dataBytes.size()));
}

void FbRowWriter::setNull(int index)
{
    setBit(0, index);
}

// The index is unused here and in the setters below: the slot lands wherever the buffer ends. A
// skipped cell, a changed order or a setter that doesn't fit the column's storage would shift
// every later slot away from where slotOffset() looks.
void FbRowWriter::setInteger(int, qint64 value)
{
    append(m_slots, value);
}

void FbRowWriter::setReal(int, double value)
{
    append(m_slots, value);
}

void FbRowWriter::setBoolean(int, bool value)
{
    m_slots.push_back(value ? 1 : 0);
}

void FbRowWriter::setData(int, const char *data, qsizetype size)
{
    m_dataBytes.insert(m_dataBytes.end(), data, data + size);
    closeData();
}

// The null bit stays clear, so the cell counts as present and has a data slot like a blob that was
// read.
void FbRowWriter::setBlobId(int index, quint64 id)
{
    setBit(m_layout->bitmapBytes(), index);
    append(m_dataBytes, id);
    closeData();
}

void FbRowWriter::setValue(int index, const FbValue &value)
{
    using Storage = FbRowLayout::Storage;
    if (value.isNull()) {
        setNull(index);
        return;
    }
    const FbRowLayout::Cell &cell = m_layout->m_cells.at(index);
    // Untyped columns take the value in its own kind without conversion.
    if (cell.storage == Storage::Untyped) {
        m_dataBytes.push_back(static_cast<char>(value.kind));
        m_dataBytes.push_back(static_cast<char>(value.scale));
        if (isTextKind(value.kind)) {
            const QByteArray text = value.data.toString().toUtf8();
            m_dataBytes.insert(m_dataBytes.end(), text.constData(), text.constData() + text.size());
        } else if (isBytesKind(value.kind)) {
            const QByteArray bytes = value.data.toByteArray();
            m_dataBytes.insert(m_dataBytes.end(), bytes.constData(), bytes.constData() + bytes.size());
        } else if (value.kind == Kind::Integer) {
            append(m_dataBytes, static_cast<qint64>(value.data.toLongLong()));
        } else if (value.kind == Kind::Boolean) {
            m_dataBytes.push_back(value.data.toBool() ? 1 : 0);
        } else {
            append(m_dataBytes, value.data.toDouble());
        }
        closeData();
        return;
    }
    FbValue converted;
    const FbValue *v = &value;
    // The slot holds no scale and value() attaches the column's, so an integer of scale 0 bound
    // for a column of scale 2 must be converted even though the kinds match.
    if (value.kind != cell.kind || (cell.kind == Kind::Integer && value.scale != cell.scale)) {
        FbColumn column;
        column.type = cell.type;
        column.scale = cell.scale;
        converted = coerceValue(value, column);
        v = &converted;
        // A conversion can itself yield NULL, which must then take no slot.
        if (v->isNull()) {
            setNull(index);
            return;
        }
    }
    switch (cell.storage) {
    case Storage::Integer:
        setInteger(index, v->data.toLongLong());
        break;
    case Storage::Real:
        setReal(index, v->data.toDouble());
        break;
    case Storage::Boolean:
        setBoolean(index, v->data.toBool());
        break;
    case Storage::Data: {
        const QByteArray bytes = isTextKind(v->kind) ? v->data.toString().toUtf8() : v->data.toByteArray();
        setData(index, bytes.constData(), bytes.size());
        break;
    }
    case Storage::Untyped:
        break;
    }
}

// The block from must have been packed with the same layout, since its offsets are worked out with
// this one.
void FbRowWriter::copyCell(int index, const QByteArray &from)
{
    using Storage = FbRowLayout::Storage;
    if (m_layout->isNull(from, index)) {
        setNull(index);
        return;
    }
    const FbRowLayout::Cell &cell = m_layout->m_cells.at(index);
    switch (cell.storage) {
    case Storage::Integer:
    case Storage::Real: {
        const char *slot = from.constData() + m_layout->slotOffset(from, index);
        m_slots.insert(m_slots.end(), slot, slot + 8);
        break;
    }
    case Storage::Boolean:
        m_slots.push_back(from.at(m_layout->slotOffset(from, index)));
        break;
    case Storage::Data:
    case Storage::Untyped: {
        if (m_layout->isPending(from, index))
            setBit(m_layout->bitmapBytes(), index);
        const auto [start, end] = m_layout->dataRange(from, index);
        // The bytes are copied but the end is computed anew, because an earlier cell may have
        // changed length. With texts of 3 and 2 bytes the ends are 3 and 5; after the first grows
        // to 10 bytes, the copied second one ends at 12.
        setData(index, from.constData() + start, end - start);
        break;
    }
    }
}

// Data ends count from the start of the data, so the buffers are joined without adjusting any
// offset. The buffers are left as they are; begin() empties them for the next row.
QByteArray FbRowWriter::finish() const
{
    QByteArray row;
    row.reserve(static_cast<qsizetype>(m_bits.size() + m_slots.size() + m_dataBytes.size()));
    row.append(m_bits.data(), static_cast<qsizetype>(m_bits.size()));
    row.append(m_slots.data(), static_cast<qsizetype>(m_slots.size()));
    row.append(m_dataBytes.data(), static_cast<qsizetype>(m_dataBytes.size()));
    return row;
}
