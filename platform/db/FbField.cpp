/*
 * Converts field values between the kinds they are held in, the column types and the types callers
 * ask for. Reading goes from value() through one helper per target type; writing wraps the
 * argument in an FbValue and ends in setValue(), which brings it to the column's type with
 * coerceValue() before storing it. Integers carry a scale, so 12.5 can be 1250 with scale -2. Null
 * reads as zero, false or empty, and text is parsed and produced in German notation.
 */
#include "FbField.h"

#include "Exceptions.h"
#include "FbDataSet.h"
#include "FbError.h"
#include "GermanFormat.h"

#include <cmath>
#include <limits>

namespace {

using Kind = FbValue::Kind;

// Fits a qint64 up to exponent 18; the caller has to keep to that. Zero and negative exponents
// give 1.
qint64 powerOfTen(int exponent)
{
    qint64 result = 1;
    for (int i = 0; i < exponent; ++i)
        result *= 10;
    return result;
}

// NUMERIC text without trailing zeros ("12,5", "12").
QString scaledText(qint64 value, int scale)
{
    if (scale >= 0)
        return QString::number(value);
    const qint64 divisor = powerOfTen(-scale);
    // Negating in unsigned arithmetic also works for the smallest qint64, whose positive
    // counterpart a qint64 cannot hold. The sign is put back at the end, because the whole part
    // alone may lose it: -5 with scale -2 becomes "-0,05".
    const quint64 magnitude = value < 0 ? 0 - static_cast<quint64>(value) : static_cast<quint64>(value);
    QString text = QString::number(magnitude / divisor);
    // The padding keeps leading zeros of the fraction: 1205 with scale -2 leaves 5, which must
    // read "05" to give "12,05" and not "12,5".
    QString fraction = QString::number(magnitude % divisor).rightJustified(-scale, u'0');
    while (fraction.endsWith(u'0'))
        fraction.chop(1);
    if (!fraction.isEmpty())
        text += GermanFormat::DecimalSeparator + fraction;
    return value < 0 ? u'-' + text : text;
}

QString textOf(const FbValue &v)
{
    switch (v.kind) {
    case Kind::Null:
        return QString();
    case Kind::Text:
    case Kind::BlobText:
        return v.data.toString();
    case Kind::Bytes:
    case Kind::Blob:
        // Latin-1 maps each byte to one character, so no byte is lost or rejected, but UTF-8
        // content is not decoded here.
        return QString::fromLatin1(v.data.toByteArray());
    case Kind::Integer:
        return scaledText(v.data.toLongLong(), v.scale);
    case Kind::Double:
        return GermanFormat::formatFloatGeneral(v.data.toDouble());
    case Kind::Date:
        return GermanFormat::formatDate(TDateTime(v.data.toDouble()));
    case Kind::Time:
        return GermanFormat::formatTime(TDateTime(v.data.toDouble()));
    // A timestamp at midnight shows its date alone, so the text does not tell it from a plain
    // date.
    case Kind::Timestamp: {
        const TDateTime t(v.data.toDouble());
        return t.timeFraction() == 0 ? GermanFormat::formatDate(t) : GermanFormat::formatDateTime(t);
    }
    case Kind::Boolean:
        return v.data.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    }
    return QString();
}

bool isTextKind(Kind kind)
{
    return kind == Kind::Text || kind == Kind::BlobText || kind == Kind::Bytes || kind == Kind::Blob;
}

Currency currencyOf(const FbValue &v)
{
    switch (v.kind) {
    case Kind::Null:
        return Currency();
    case Kind::Integer: {
        const qint64 raw = v.data.toLongLong();
        // The shift leads from the value's decimals to the four of Currency: 1250 with scale -2 is
        // multiplied by 100 to raw 125000, which is 12.5000.
        const int shift = 4 + v.scale;  // Currency keeps four decimals
        if (shift >= 0) {
            // The product can exceed 64 bits, so it is formed in 128 bits and checked before it is
            // narrowed.
            const __int128 scaled = static_cast<__int128>(raw) * powerOfTen(shift);
            if (scaled > std::numeric_limits<qint64>::max() || scaled < std::numeric_limits<qint64>::min())
                throw EConvertError(QStringLiteral("Der Wert %1 ist kein gültiger Betrag.").arg(textOf(v)));
            return Currency::fromRaw(static_cast<qint64>(scaled));
        }
        // More than four decimals are rounded, a half going to the even neighbour: 12345650 with
        // scale -6 is 123456.5 in Currency units and becomes 123456, or 12.3456.
        return Currency::fromRaw(roundQuotient(raw, powerOfTen(-shift), Currency::Rounding::HalfEven));
    }
    case Kind::Boolean:
        return Currency(v.data.toBool() ? 1 : 0);
    case Kind::Double:
    case Kind::Date:
    case Kind::Time:
    case Kind::Timestamp:
        return Currency::fromDouble(v.data.toDouble());
    default:
        return GermanFormat::parseCurrency(textOf(v));
    }
}

double doubleOf(const FbValue &v)
{
    switch (v.kind) {
    case Kind::Null:
        return 0.0;
    case Kind::Integer:
        // A scale of 0 divides by 1. Large integers lose digits here, since a double is exact only
        // up to 2^53.
        return static_cast<double>(v.data.toLongLong()) / static_cast<double>(powerOfTen(-v.scale));
    case Kind::Boolean:
        return v.data.toBool() ? 1.0 : 0.0;
    case Kind::Double:
    case Kind::Date:
    case Kind::Time:
    case Kind::Timestamp:
        return v.data.toDouble();
    default:
        return GermanFormat::parseFloat(textOf(v));
    }
}

qint64 int64Of(const FbValue &v)
{
    switch (v.kind) {
    case Kind::Null:
        return 0;
    case Kind::Integer:
        if (v.scale == 0)
            return v.data.toLongLong();
        // Halves go away from zero, unlike in currencyOf(): 25 with scale -1 becomes 3. llround()
        // below does the same for doubles.
        return roundQuotient(v.data.toLongLong(), powerOfTen(-v.scale), Currency::Rounding::HalfAwayFromZero);
    case Kind::Boolean:
        return v.data.toBool() ? 1 : 0;
    case Kind::Double:
        return std::llround(v.data.toDouble());
    case Kind::Date:
    case Kind::Time:
    case Kind::Timestamp:
        // Yields the day number; the time of day is dropped.
        return TDateTime(v.data.toDouble()).days();
    default: {
        const QString text = textOf(v);
        qint64 result = 0;
        if (!GermanFormat::tryParseInt64(text, result))
            throw EConvertError(QStringLiteral("'%1' ist kein gültiger Integerwert").arg(text));
        return result;
    }
    }
}

TDateTime dateTimeOf(const FbValue &v)
{
    switch (v.kind) {
    case Kind::Null:
        return TDateTime();
    case Kind::Text:
    case Kind::BlobText:
    case Kind::Bytes:
    case Kind::Blob: {
        const QString text = textOf(v);
        TDateTime result;
        // The second attempt accepts a text that holds only a time.
        if (GermanFormat::tryParseDateTime(text, result) || GermanFormat::tryParseTime(text, result))
            return result;
        throw EConvertError(QStringLiteral("'%1' ist kein gültiges Datum").arg(text));
    }
    default:
        // Numbers are taken as a count of days, with the time of day as the fraction.
        return TDateTime(doubleOf(v));
    }
}

bool boolOf(const FbValue &v)
{
    switch (v.kind) {
    case Kind::Null:
        return false;
    case Kind::Boolean:
        return v.data.toBool();
    case Kind::Integer:
        return v.data.toLongLong() != 0;
    case Kind::Double:
    case Kind::Date:
    case Kind::Time:
    case Kind::Timestamp:
        return v.data.toDouble() != 0.0;
    default: {
        // Surrounding blanks and case do not matter. Other words throw, and so does an empty text,
        // which coerceValue() turns into null before it gets here.
        const QString text = textOf(v).trimmed();
        const QString upper = text.toUpper();  // only ASCII words are compared
        if (upper == u"TRUE" || upper == u"J" || upper == u"1")
            return true;
        if (upper == u"FALSE" || upper == u"N" || upper == u"0")
            return false;
        throw EConvertError(QStringLiteral("'%1' ist kein gültiger boolescher Wert").arg(text));
    }
    }
}

QByteArray bytesOf(const FbValue &v)
{
    if (v.kind == Kind::Bytes || v.kind == Kind::Blob)
        return v.data.toByteArray();
    // Values that are not binary become the UTF-8 bytes of their text: the integer 12 gives the
    // two bytes of "12".
    return textOf(v).toUtf8();
}

// Rescales an exact integer to another scale, rounding half away from zero.
qint64 rescale(qint64 value, int fromScale, int toScale)
{
    if (fromScale == toScale)
        return value;
    if (fromScale > toScale) {
        // More decimals mean a larger number: 1250 from scale -2 to -4 becomes 125000, which may
        // no longer fit.
        const __int128 scaled = static_cast<__int128>(value) * powerOfTen(fromScale - toScale);
        if (scaled > std::numeric_limits<qint64>::max() || scaled < std::numeric_limits<qint64>::min())
            throw EConvertError(QStringLiteral("Der Wert ist zu groß für das Feld."));
        return static_cast<qint64>(scaled);
    }
    // Fewer decimals mean rounding: 123450 from scale -4 to -2 is 1234.5 and becomes 1235.
    return roundQuotient(value, powerOfTen(toScale - fromScale), Currency::Rounding::HalfAwayFromZero);
}

// Brings a value to an integer of the given scale by the most exact route open to it. Integers are
// rescaled directly; other kinds go through Currency as long as its four decimals suffice, which
// avoids binary fractions for text. Text "12,345" for scale -2 is raw 123450 and then 1235.
FbValue scaledOf(const FbValue &v, int scale)
{
    if (v.kind == Kind::Integer)
        return FbValue::of(Kind::Integer, rescale(v.data.toLongLong(), v.scale, scale), scale);
    if (scale == 0)
        return FbValue::of(Kind::Integer, int64Of(v));
    if (scale >= -4)
        return FbValue::of(Kind::Integer, rescale(currencyOf(v).raw(), -4, scale), scale);
    // Currency would cut off the fifth decimal and those after it, so finer scales go through
    // double, at the price of its 15 to 17 significant digits.
    return FbValue::of(Kind::Integer, static_cast<qint64>(std::llround(doubleOf(v) * powerOfTen(-scale))), scale);
}

}  // namespace

// Compares the representation, not the amount: 125 with scale -1 and 1250 with scale -2 are both
// 12.5 but unequal. Coerce both sides to the same column before comparing.
bool FbValue::operator==(const FbValue &other) const
{
    return kind == other.kind && scale == other.scale && data == other.data;
}

// Gives a value the kind and scale of its column, so that stored values of one column are
// comparable and ready for the statement. Null and values for a column of unknown type pass
// unchanged. Text that cannot be read as the target type throws.
FbValue coerceValue(const FbValue &value, const FbColumn &column)
{
    if (column.type == FbFieldType::Unknown || value.isNull())
        return value;
    // In text and blob columns an empty text stays an empty text and does not become null.
    const bool textTarget = column.type == FbFieldType::Char || column.type == FbFieldType::VarChar
                         || column.type == FbFieldType::BlobText || column.type == FbFieldType::Blob
                         || column.type == FbFieldType::Octets;
    // An empty text clears a number or date field.
    if (!textTarget && isTextKind(value.kind) && textOf(value).isEmpty())
        return FbValue();

    switch (column.type) {
    case FbFieldType::Char:
    case FbFieldType::VarChar:
        return FbValue::of(Kind::Text, textOf(value));
    case FbFieldType::BlobText:
        return FbValue::of(Kind::BlobText, textOf(value));
    case FbFieldType::Octets:
        return FbValue::of(Kind::Bytes, bytesOf(value));
    case FbFieldType::Blob:
        return FbValue::of(Kind::Blob, bytesOf(value));
    case FbFieldType::SmallInt:
    case FbFieldType::Integer:
    case FbFieldType::BigInt:
        return scaledOf(value, column.scale);
    case FbFieldType::Float:
    case FbFieldType::Double:
        return FbValue::of(Kind::Double, doubleOf(value));
    case FbFieldType::Date:
        // A date column drops the time of day and a time column drops the day; only a timestamp
        // keeps both.
        return FbValue::of(Kind::Date, dateTimeOf(value).datePart().value());
    case FbFieldType::Time:
        return FbValue::of(Kind::Time, dateTimeOf(value).timePart().value());
    case FbFieldType::Timestamp:
        return FbValue::of(Kind::Timestamp, dateTimeOf(value).value());
    case FbFieldType::Boolean:
        return FbValue::of(Kind::Boolean, boolOf(value));
    case FbFieldType::Unknown:
        break;
    }
    return value;
}

// A column of unknown type takes its type from the value it holds, so the answer can change with
// each write, and a null leaves it unknown. Integers are reported as BigInt whatever their size.
FbFieldType FbField::type() const
{
    if (m_column->type != FbFieldType::Unknown)
        return m_column->type;
    switch (value().kind) {
    case Kind::Null: return FbFieldType::Unknown;
    case Kind::Text: return FbFieldType::VarChar;
    case Kind::BlobText: return FbFieldType::BlobText;
    case Kind::Bytes: return FbFieldType::Octets;
    case Kind::Blob: return FbFieldType::Blob;
    case Kind::Integer: return FbFieldType::BigInt;
    case Kind::Double: return FbFieldType::Double;
    case Kind::Date: return FbFieldType::Date;
    case Kind::Time: return FbFieldType::Time;
    case Kind::Timestamp: return FbFieldType::Timestamp;
    case Kind::Boolean: return FbFieldType::Boolean;
    }
    return FbFieldType::Unknown;
}

// Null when the field belongs to something other than a data set, or to no owner at all.
FbDataSet *FbField::dataSet() const
{
    return dynamic_cast<FbDataSet *>(m_owner);
}

QString FbField::asText() const
{
    return textOf(value());
}

int FbField::asInt() const
{
    const qint64 number = int64Of(value());
    // Values outside the int range throw and are not cut to 32 bits.
    if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max())
        throw EConvertError(QStringLiteral("'%1' ist kein gültiger Integerwert").arg(number));
    return static_cast<int>(number);
}

qint64 FbField::asInt64() const
{
    return int64Of(value());
}

double FbField::asDouble() const
{
    return doubleOf(value());
}

Currency FbField::asCurrency() const
{
    return currencyOf(value());
}

TDateTime FbField::asDateTime() const
{
    return dateTimeOf(value());
}

bool FbField::asBool() const
{
    return boolOf(value());
}

QByteArray FbField::asBytes() const
{
    return bytesOf(value());
}

QVariant FbField::asVariant() const
{
    const FbValue &v = value();
    switch (v.kind) {
    case Kind::Null:
        return QVariant();
    case Kind::Integer:
        // A scaled integer becomes a double, 1250 with scale -2 giving 12.5; use asCurrency()
        // where an amount has to stay exact.
        return v.scale == 0 ? v.data : QVariant(doubleOf(v));
    case Kind::Date:
        return TDateTime(v.data.toDouble()).toDate();
    case Kind::Time:
        return TDateTime(v.data.toDouble()).toTime();
    case Kind::Timestamp:
        return TDateTime(v.data.toDouble()).toDateTime();
    default:
        return v.data;
    }
}

// Looks in the same places and the same order as value(), but asks the source only whether the
// stored cell is null, without fetching its content.
bool FbField::isNull() const
{
    if (m_value)
        return m_value->isNull();
    if (const FbValue *edited = m_source->editCell(m_row, m_index))
        return edited->isNull();
    return m_source->cellIsNull(m_row, m_index);
}

// A directly attached value comes first, then the cell being edited, then the stored cell. The
// last is kept in m_read, so the reference returned is overwritten by the next such read through
// this field object and ends with the object.
const FbValue &FbField::value() const
{
    if (m_value)
        return *m_value;
    if (const FbValue *edited = m_source->editCell(m_row, m_index))
        return *edited;
    m_read = m_source->cellValue(m_row, m_index);
    return m_read;
}

void FbField::setValue(const FbValue &value)
{
    if (!m_owner)
        throw FbError(QStringLiteral("Das Feld „%1“ kann nicht geändert werden.").arg(name()),
                      QStringLiteral("FbField::setValue"));
    // Converting comes before the owner is told of the write: a value that does not fit the column
    // throws while the target still has its old content.
    FbValue converted = coerceValue(value, *m_column);
    m_owner->prepareFieldWrite(*m_column);
    // Looked up after prepareFieldWrite(), so that a cell the owner sets up or replaces in that
    // call is the one written to.
    FbValue *target = m_value ? m_value : m_source->editCell(m_row, m_index);
    if (!target)
        throw FbError(QStringLiteral("Das Feld „%1“ kann nicht geändert werden.").arg(name()),
                      QStringLiteral("FbField::setValue"));
    *target = std::move(converted);
    // Reported only once the new value is in place, so the owner can already read it.
    m_owner->fieldWritten(*m_column);
}

void FbField::setNull()
{
    setValue(FbValue());
}

void FbField::setText(const QString &value)
{
    // The text is parsed for the column: "12,5" in a number column with scale -2 is stored as
    // 1250, and an empty text clears it.
    setValue(FbValue::of(Kind::Text, value));
}

void FbField::setInt64(qint64 value)
{
    setValue(FbValue::of(Kind::Integer, value));
}

void FbField::setDouble(double value)
{
    setValue(FbValue::of(Kind::Double, value));
}

void FbField::setCurrency(Currency value)
{
    // Passes the raw number with its four decimals, so no double is involved: 12.5 goes in as
    // 125000 with scale -4 and is rescaled to the column.
    setValue(FbValue::of(Kind::Integer, value.raw(), -4));
}

void FbField::setDate(TDateTime value)
{
    // The time is cut off here already, so a timestamp column receives midnight of that day.
    setValue(FbValue::of(Kind::Date, value.datePart().value()));
}

void FbField::setTime(TDateTime value)
{
    setValue(FbValue::of(Kind::Time, value.timePart().value()));
}

void FbField::setDateTime(TDateTime value)
{
    setValue(FbValue::of(Kind::Timestamp, value.value()));
}

void FbField::setBool(bool value)
{
    setValue(FbValue::of(Kind::Boolean, value));
}

void FbField::setBlobText(const QString &value)
{
    setValue(FbValue::of(Kind::BlobText, value));
}

void FbField::setBlob(const QByteArray &value)
{
    setValue(FbValue::of(Kind::Blob, value));
}

// Chooses the setter by the type the variant holds; the column's own type comes into play only in
// setValue().
void FbField::setVariant(const QVariant &value)
{
    if (!value.isValid() || value.isNull()) {
        setNull();
        return;
    }
    switch (value.typeId()) {
    case QMetaType::QString:
        setText(value.toString());
        break;
    case QMetaType::QByteArray:
        // For a text column the bytes are read as Latin-1, so text encoded in UTF-8 should be
        // passed as a QString.
        setBlob(value.toByteArray());
        break;
    case QMetaType::Bool:
        setBool(value.toBool());
        break;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
        setInt64(value.toLongLong());
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        setDouble(value.toDouble());
        break;
    case QMetaType::QDate:
        setDate(TDateTime::fromDate(value.toDate()));
        break;
    case QMetaType::QTime:
        setTime(TDateTime::fromTime(value.toTime()));
        break;
    case QMetaType::QDateTime:
        setDateTime(TDateTime::fromDateTime(value.toDateTime()));
        break;
    default:
        // Types not listed, an unsigned 64-bit integer among them, travel as text and are parsed
        // again if the column is not a text column.
        setText(value.toString());
        break;
    }
}
