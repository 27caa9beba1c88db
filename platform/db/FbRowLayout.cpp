#include "FbRowLayout.h"

#include <algorithm>
#include <cstring>

namespace {

using Kind = FbValue::Kind;

template <typename T>
T readAt(const char *block, unsigned offset)
{
    T value;
    std::memcpy(&value, block + offset, sizeof value);
    return value;
}

template <typename T>
void writeAt(std::vector<char> &buffer, unsigned offset, const T &value)
{
    std::memcpy(buffer.data() + offset, &value, sizeof value);
}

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
    const unsigned bitmaps = 2 * ((static_cast<unsigned>(columns.size()) + 7) / 8);
    unsigned offset = bitmaps;
    int lastData = -1;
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
            cell.storage = Storage::Untyped;
            break;
        }
        cell.offset = offset;
        switch (cell.storage) {
        case Storage::Integer:
        case Storage::Real:
            offset += 8;
            break;
        case Storage::Boolean:
            offset += 1;
            break;
        case Storage::Data:
        case Storage::Untyped:
            cell.previousData = lastData;
            lastData = static_cast<int>(i);
            offset += 4;
            break;
        }
        m_cells.push_back(cell);
    }
    m_fixedEnd = offset;
}

bool FbRowLayout::isNull(const QByteArray &row, int index) const
{
    return bitAt(row, 0, index);
}

bool FbRowLayout::isPending(const QByteArray &row, int index) const
{
    return bitAt(row, bitmapBytes(), index);
}

std::pair<unsigned, unsigned> FbRowLayout::dataRange(const QByteArray &row, int index) const
{
    const Cell &cell = m_cells.at(index);
    const unsigned start =
        cell.previousData < 0 ? m_fixedEnd : readAt<quint32>(row.constData(), m_cells.at(cell.previousData).offset);
    return {start, readAt<quint32>(row.constData(), cell.offset)};
}

quint64 FbRowLayout::blobId(const QByteArray &row, int index) const
{
    return readAt<quint64>(row.constData(), dataRange(row, index).first);
}

FbValue FbRowLayout::value(const QByteArray &row, int index) const
{
    if (isNull(row, index) || isPending(row, index))
        return FbValue();
    const Cell &cell = m_cells.at(index);
    const char *block = row.constData();
    switch (cell.storage) {
    case Storage::Integer:
        return FbValue::of(Kind::Integer, readAt<qint64>(block, cell.offset), cell.scale);
    case Storage::Real:
        return FbValue::of(cell.kind, readAt<double>(block, cell.offset));
    case Storage::Boolean:
        return FbValue::of(Kind::Boolean, block[cell.offset] != 0);
    case Storage::Data: {
        const auto [start, end] = dataRange(row, index);
        const qsizetype size = end - start;
        if (isTextKind(cell.kind))
            return FbValue::of(cell.kind, QString::fromUtf8(block + start, size));
        return FbValue::of(cell.kind, QByteArray(block + start, size));
    }
    case Storage::Untyped: {
        const auto [start, end] = dataRange(row, index);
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
        return FbValue::of(kind, readAt<double>(payload, 0));
    }
    }
    return FbValue();
}

QByteArray FbRowLayout::pack(const QList<FbValue> &values) const
{
    FbRowWriter writer;
    writer.begin(*this);
    for (int i = 0; i < columnCount(); ++i)
        writer.setValue(i, values.at(i));
    return writer.finish();
}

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

void FbRowWriter::begin(const FbRowLayout &layout)
{
    m_layout = &layout;
    m_buffer.assign(layout.m_fixedEnd, 0);
}

void FbRowWriter::setBit(unsigned bitmap, int index)
{
    m_buffer[bitmap + index / 8] |= static_cast<char>(1u << (index % 8));
}

void FbRowWriter::closeData(int index)
{
    writeAt<quint32>(m_buffer, m_layout->m_cells.at(index).offset, static_cast<quint32>(m_buffer.size()));
}

void FbRowWriter::setNull(int index)
{
    setBit(0, index);
    const auto storage = m_layout->m_cells.at(index).storage;
    if (storage == FbRowLayout::Storage::Data || storage == FbRowLayout::Storage::Untyped)
        closeData(index);
}

void FbRowWriter::setInteger(int index, qint64 value)
{
    writeAt(m_buffer, m_layout->m_cells.at(index).offset, value);
}

void FbRowWriter::setReal(int index, double value)
{
    writeAt(m_buffer, m_layout->m_cells.at(index).offset, value);
}

void FbRowWriter::setBoolean(int index, bool value)
{
    m_buffer[m_layout->m_cells.at(index).offset] = value ? 1 : 0;
}

void FbRowWriter::setData(int index, const char *data, qsizetype size)
{
    m_buffer.insert(m_buffer.end(), data, data + size);
    closeData(index);
}

void FbRowWriter::setBlobId(int index, quint64 id)
{
    setBit(m_layout->bitmapBytes(), index);
    append(m_buffer, id);
    closeData(index);
}

void FbRowWriter::setValue(int index, const FbValue &value)
{
    using Storage = FbRowLayout::Storage;
    if (value.isNull()) {
        setNull(index);
        return;
    }
    const FbRowLayout::Cell &cell = m_layout->m_cells.at(index);
    if (cell.storage == Storage::Untyped) {
        m_buffer.push_back(static_cast<char>(value.kind));
        m_buffer.push_back(static_cast<char>(value.scale));
        if (isTextKind(value.kind)) {
            const QByteArray text = value.data.toString().toUtf8();
            m_buffer.insert(m_buffer.end(), text.constData(), text.constData() + text.size());
        } else if (isBytesKind(value.kind)) {
            const QByteArray bytes = value.data.toByteArray();
            m_buffer.insert(m_buffer.end(), bytes.constData(), bytes.constData() + bytes.size());
        } else if (value.kind == Kind::Integer) {
            append(m_buffer, static_cast<qint64>(value.data.toLongLong()));
        } else if (value.kind == Kind::Boolean) {
            m_buffer.push_back(value.data.toBool() ? 1 : 0);
        } else {
            append(m_buffer, value.data.toDouble());
        }
        closeData(index);
        return;
    }
    FbValue converted;
    const FbValue *v = &value;
    if (value.kind != cell.kind || (cell.kind == Kind::Integer && value.scale != cell.scale)) {
        FbColumn column;
        column.type = cell.type;
        column.scale = cell.scale;
        converted = coerceValue(value, column);
        v = &converted;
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
    case Storage::Real:
        std::memcpy(m_buffer.data() + cell.offset, from.constData() + cell.offset, 8);
        break;
    case Storage::Boolean:
        m_buffer[cell.offset] = from.at(cell.offset);
        break;
    case Storage::Data:
    case Storage::Untyped: {
        if (m_layout->isPending(from, index))
            setBit(m_layout->bitmapBytes(), index);
        const auto [start, end] = m_layout->dataRange(from, index);
        setData(index, from.constData() + start, end - start);
        break;
    }
    }
}

QByteArray FbRowWriter::finish() const
{
    return QByteArray(m_buffer.data(), static_cast<qsizetype>(m_buffer.size()));
}
