#pragma once

// Internal to the database layer: the compact form of a buffered row.
//
// A row is one byte block: a null bit per column, a pending bit per column (a blob whose
// content has not been read: the block holds its id), then a slot per column that is not NULL,
// in column order (8 bytes for integers with their column's scale, for floats and for dates and
// times as TDateTime days; 1 byte for booleans; for texts, bytes, blobs and untyped values the
// 4-byte end of their data, counted from the start of the data), then that data: texts as
// UTF-8, bytes and blob contents as they are, blob ids as 8 bytes, untyped values with their
// kind. A NULL cell takes no room but its bit: list rows are mostly NULL. Where a slot lies
// follows from the null bits before it, counted a word of 64 columns at a time. Values are
// converted to what their column stores when they are packed, so a cell always reads back in
// its column's type.

#include "FbField.h"

#include <QByteArray>
#include <QList>

#include <utility>
#include <vector>

class FbRowLayout {
public:
    FbRowLayout() = default;
    explicit FbRowLayout(const QList<FbColumn> &columns);

    int columnCount() const { return static_cast<int>(m_cells.size()); }

    // A block of the values (one per column, converted to the column's type; EConvertError
    // when one cannot be).
    QByteArray pack(const QList<FbValue> &values) const;
    // The block with some cells replaced (index, value); the other cells are copied as they are.
    QByteArray replaced(const QByteArray &row, const QList<std::pair<int, FbValue>> &changes) const;

    bool isNull(const QByteArray &row, int index) const;
    // A blob whose content has not been read yet.
    bool isPending(const QByteArray &row, int index) const;
    quint64 blobId(const QByteArray &row, int index) const;
    // The value of a cell; a pending blob reads as NULL, so callers load it first.
    FbValue value(const QByteArray &row, int index) const;

private:
    friend class FbRowWriter;

    enum class Storage : quint8 { Integer, Real, Boolean, Data, Untyped };
    struct Cell {
        Storage storage = Storage::Untyped;
        FbValue::Kind kind = FbValue::Kind::Null;  // what the cell reads as (fixed storage and data)
        qint8 scale = 0;
        FbFieldType type = FbFieldType::Unknown;
    };

    unsigned bitmapBytes() const { return (static_cast<unsigned>(m_cells.size()) + 7) / 8; }
    // The columns 64 * Word to 64 * Word + 63 that are not NULL in the row, as bits.
    quint64 present(const QByteArray &row, int Word) const;
    // Where the slot of a cell lies in the block; index columnCount() gives the first byte of
    // the data.
    unsigned slotOffset(const QByteArray &row, int index) const;
    // Where the data of a data or untyped cell lies in the block.
    std::pair<unsigned, unsigned> dataRange(const QByteArray &row, int index) const;

    std::vector<Cell> m_cells;
    // Per word of 64 columns, the columns of each slot size (8 bytes, 1 byte, 4-byte data end).
    std::vector<quint64> m_wide, m_byte, m_data;
};

// Builds blocks of one layout cell by cell. Every cell is written once, in column order;
// the writer's buffer is reused from row to row.
class FbRowWriter {
public:
    void begin(const FbRowLayout &layout);
    void setNull(int index);
    void setInteger(int index, qint64 value);       // the column's scale
    void setReal(int index, double value);          // floats, dates and times (TDateTime days)
    void setBoolean(int index, bool value);
    void setData(int index, const char *data, qsizetype size);  // UTF-8 text, bytes, blob content
    void setBlobId(int index, quint64 id);
    // Any value, converted to the column's type first.
    void setValue(int index, const FbValue &value);
    // The cell as it is in another block of the same layout.
    void copyCell(int index, const QByteArray &from);
    QByteArray finish() const;

private:
    void setBit(unsigned bitmap, int index);
    void closeData();

    const FbRowLayout *m_layout = nullptr;
    std::vector<char> m_bits, m_slots, m_dataBytes;
};
