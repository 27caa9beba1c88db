#pragma once

#include "Currency.h"
#include "TDateTime.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

class FbDataSet;

// The column types as the layer reports them. NUMERIC and DECIMAL are SmallInt, Integer or
// BigInt with a negative scale.
enum class FbFieldType {
    Unknown,  // a parameter before its first value
    Char,
    VarChar,
    SmallInt,
    Integer,
    BigInt,
    Float,
    Double,
    Date,
    Time,
    Timestamp,
    Boolean,
    BlobText,
    Blob,     // binary blob (and other blob sub-types)
    Octets,   // CHAR/VARCHAR CHARACTER SET OCTETS
};

// One column of a result, or one named parameter.
struct FbColumn {
    QString name;      // alias when the statement gives one, otherwise the field name
    QString relation;  // table of the field, empty for expressions
    FbFieldType type = FbFieldType::Unknown;
    int scale = 0;     // Firebird's scale: 0, or -decimals for NUMERIC/DECIMAL
    int size = 0;      // characters for CHAR/VARCHAR, bytes for everything else
    bool nullable = true;  // false for NOT NULL columns (and required memory-table fields)
};

// One value as read from or written to the engine. Integers keep their scale so that
// NUMERIC/DECIMAL values stay exact.
struct FbValue {
    enum class Kind : quint8 { Null, Text, BlobText, Bytes, Blob, Integer, Double, Date, Time, Timestamp, Boolean };

    Kind kind = Kind::Null;
    qint8 scale = 0;  // Integer: the value is data / 10^-scale
    QVariant data;    // QString, QByteArray, qint64, double (also dates as TDateTime days) or bool

    static FbValue of(Kind kind, QVariant data, int scale = 0)
    {
        return FbValue{kind, static_cast<qint8>(scale), std::move(data)};
    }

    bool isNull() const { return kind == Kind::Null; }
    bool operator==(const FbValue &other) const;
};

// The holder of a field's value (data set, parameters, memory table).
class FbFieldOwner {
public:
    // Notified before a field is written; throws when the owner's state forbids it.
    virtual void prepareFieldWrite(const FbColumn &column) = 0;
    // Notified after the new value is stored (so that the owner can react to the change).
    virtual void fieldWritten(const FbColumn & /*column*/) {}

protected:
    ~FbFieldOwner() = default;
};

// A row store that keeps its rows packed (FbRowBuffer): a field of a stored row reads its
// value from the store each time, so that a blob is loaded only when it is read, and a
// field of the record being edited reads and writes the store's edit copy.
class FbCellSource {
public:
    // The value of a cell, decoded (a blob not read yet is read now).
    virtual FbValue cellValue(int row, int index) = 0;
    // Without decoding or reading anything.
    virtual bool cellIsNull(int row, int index) const = 0;
    // The value being edited when row is the record in edit or insert state, else nullptr.
    virtual FbValue *editCell(int row, int index) = 0;

protected:
    ~FbCellSource() = default;
};

// A handle on one field of the current row (or one parameter). It is valid until the row
// moves or the statement changes; keep the owner, not the handle.
//
// Reads convert as the data modules expect: NULL reads as "", 0, 0.0 or no date; text
// converts with the German formats; NUMERIC values read exactly as Currency. Writes are
// allowed on parameters and on data set fields in edit or insert state; a field keeps its
// column's type (writing "12,50" to a NUMERIC field stores 12.50, "" stores NULL).
class FbField {
public:
    // owner nullptr: a read-only field.
    FbField(const FbColumn *column, FbValue *value, FbFieldOwner *owner)
        : m_column(column), m_value(value), m_owner(owner) {}
    // A field of a row of a row store (row and index from 0); owner nullptr: read-only.
    FbField(const FbColumn *column, FbCellSource *source, int row, int index, FbFieldOwner *owner)
        : m_column(column), m_owner(owner), m_source(source), m_row(row), m_index(index) {}

    const QString &name() const { return m_column->name; }
    const QString &relation() const { return m_column->relation; }
    FbFieldType type() const;
    int size() const { return m_column->size; }
    int scale() const { return m_column->scale; }
    // The holder of the value; nullptr for a read-only field.
    FbFieldOwner *owner() const { return m_owner; }
    // The data set whose record the field belongs to; nullptr for parameters, query rows and
    // fields of other owners.
    FbDataSet *dataSet() const;

    bool isNull() const;
    // Text of any type (CHAR values come trimmed when the statement's trim option is on).
    QString asText() const;
    int asInt() const;
    qint64 asInt64() const;
    double asDouble() const;
    // Exact for NUMERIC/DECIMAL (more than four decimals rounded half to even), rounded for floats.
    Currency asCurrency() const;
    TDateTime asDateTime() const;
    bool asBool() const;
    // Binary blobs and OCTETS as they are; text as UTF-8.
    QByteArray asBytes() const;
    // The value as a QVariant (invalid for NULL): QString, QByteArray, qint64, double, bool;
    // NUMERIC as double, dates as QDate/QTime/QDateTime.
    QVariant asVariant() const;

    void setNull();
    void setText(const QString &value);
    void setInt(int value) { setInt64(value); }
    void setInt64(qint64 value);
    void setDouble(double value);
    void setCurrency(Currency value);
    void setDate(TDateTime value);
    void setTime(TDateTime value);
    void setDateTime(TDateTime value);
    void setBool(bool value);
    // Text and binary content for BLOB columns (no length limit).
    void setBlobText(const QString &value);
    void setBlob(const QByteArray &value);
    // A QVariant by its type: strings, integers, doubles, bools, QDate/QTime/QDateTime,
    // QByteArray; an invalid or null variant writes NULL.
    void setVariant(const QVariant &value);

    // The stored value, for the layer's own copying between fields and parameters (valid
    // until the next read through this handle).
    const FbValue &value() const;
    void setValue(const FbValue &value);

private:
    const FbColumn *m_column;
    FbValue *m_value = nullptr;
    FbFieldOwner *m_owner;
    FbCellSource *m_source = nullptr;
    int m_row = -1;
    int m_index = -1;
    mutable FbValue m_read;  // the last value decoded from the source
};

// Converts a value to what a column of the given description stores; a column of unknown
// type (a parameter) takes the value as it is. Throws EConvertError for unreadable text.
FbValue coerceValue(const FbValue &value, const FbColumn &column);
