/*
 * Holds rows in memory under a list of typed field definitions and plugs into the row buffer,
 * which supplies navigation and the edit states. Field positions index both the definitions and
 * the values of a record, so the list can change only while the table is closed. The buffer's
 * callbacks are turned into the virtual hooks that descendants override and into the optional
 * event functions. A post runs BeforePost and InternalPost, and once the row is stored it is
 * sorted into place before AfterPost runs. Sorting reorders the stored rows themselves and carries
 * the current position along.
 */
#include "jqn_MemData.h"

#include "FbError.h"

#include <algorithm>

namespace {

// How a memory field stores its values: the data layer's column description.
FbColumn columnFor(const QString &name, TFieldType dataType, int size)
{
    FbColumn column;
    column.name = name;
    column.size = size;
    switch (dataType) {
    case ftString:
    case ftWideString:
        column.type = FbFieldType::VarChar;
        break;
    case ftFixedChar:
        column.type = FbFieldType::Char;
        break;
    case ftGuid:
        column.type = FbFieldType::Char;
        // The caller's Size is ignored here: a GUID field is 38 characters wide even when AddField
        // got the default 0.
        column.size = 38;
        break;
    case ftSmallint:
    case ftWord:
        column.type = FbFieldType::SmallInt;
        break;
    case ftInteger:
    case ftAutoInc:
        column.type = FbFieldType::Integer;
        break;
    case ftLargeint:
        column.type = FbFieldType::BigInt;
        break;
    case ftBoolean:
        column.type = FbFieldType::Boolean;
        break;
    case ftFloat:
        column.type = FbFieldType::Double;
        break;
    case ftCurrency:
    case ftBCD:
        // Exact amounts with four decimals, as the currency type keeps them.
        column.type = FbFieldType::BigInt;
        // The integer counts ten-thousandths, so 1234,5678 is held as 12345678 without binary
        // rounding.
        column.scale = -4;
        break;
    case ftDate:
        column.type = FbFieldType::Date;
        break;
    case ftTime:
        column.type = FbFieldType::Time;
        break;
    case ftDateTime:
        column.type = FbFieldType::Timestamp;
        break;
    case ftMemo:
    case ftFmtMemo:
        column.type = FbFieldType::BlobText;
        break;
    case ftBytes:
    case ftVarBytes:
        column.type = FbFieldType::Octets;
        break;
    case ftBlob:
    case ftGraphic:
    case ftTypedBinary:
    case ftOraBlob:
    case ftOraClob:
        column.type = FbFieldType::Blob;
        break;
    default:
        // Types without a storage form, such as ftCursor or ftVariant, do not throw; AddField
        // accepts them with an Unknown column.
        column.type = FbFieldType::Unknown;
        break;
    }
    return column;
}

// Three-way comparison for applySort: negative, 0 or positive. The kind of the first value decides
// how both are read, so both must come from the same column. Two NULLs count as equal, which keeps
// the ordering consistent for the sort.
int compareValues(const FbValue &a, const FbValue &b, bool caseInsensitive)
{
    // NULL sorts first, as the memory data does.
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull() ? 0 : (a.isNull() ? -1 : 1);
    switch (a.kind) {
    case FbValue::Kind::Text:
    case FbValue::Kind::BlobText:
        return QString::compare(a.data.toString(), b.data.toString(),
                                caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive);
    case FbValue::Kind::Integer: {
        // Compared as 64-bit integers, since a double cannot tell neighbours above 2^53 apart, and
        // without subtracting, which could overflow.
        const qint64 x = a.data.toLongLong();
        const qint64 y = b.data.toLongLong();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    case FbValue::Kind::Boolean:
        return int(a.data.toBool()) - int(b.data.toBool());
    case FbValue::Kind::Bytes:
    case FbValue::Kind::Blob:
        return a.data.toByteArray().compare(b.data.toByteArray());
    default: {
        const double x = a.data.toDouble();
        const double y = b.data.toDouble();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    }
}

}  // namespace

TjqnMemTable::TjqnMemTable(QObject *Owner) : QObject(Owner), FbRowBuffer("TjqnMemTable") {}

TjqnMemTable::~TjqnMemTable()
{
    // Called here because this class's overrides, such as fieldCount(), still answer; from the
    // base destructor virtual calls would no longer reach them.
    notifyGoing();
}

// The returned index is the field's position and stays valid until ClearFields; the first field
// gets 0. A name that already exists is refused, because fields are also looked up by name.
int TjqnMemTable::AddField(const QString &FieldName, TFieldType DataType, int Size)
{
    if (isOpen())
        throw FbError(QStringLiteral("Felder können nur bei geschlossener Tabelle angelegt werden."),
                      QStringLiteral("TjqnMemTable::AddField"));
    if (fieldIndex(FieldName) >= 0)
        throw FbError(QStringLiteral("Das Feld „%1“ ist bereits vorhanden.").arg(FieldName),
                      QStringLiteral("TjqnMemTable::AddField"));
    FieldDef def;
    def.column = columnFor(FieldName, DataType, Size);
    def.dataType = DataType;
    m_fields.append(def);
    return static_cast<int>(m_fields.size()) - 1;
}

void TjqnMemTable::ClearFields()
{
    if (isOpen())
        throw FbError(QStringLiteral("Felder können nur bei geschlossener Tabelle entfernt werden."),
                      QStringLiteral("TjqnMemTable::ClearFields"));
    m_fields.clear();
}

void TjqnMemTable::checkFieldIndex(int Index) const
{
    // QList checks its bounds only by assertion, so a bad index is turned into an FbError before
    // the list is touched.
    if (Index < 0 || Index >= m_fields.size())
        throw FbError(QStringLiteral("Feldindex %1 außerhalb des gültigen Bereichs.").arg(Index),
                      QStringLiteral("TjqnMemTable"));
}

const TjqnMemTable::FieldDef &TjqnMemTable::fieldDef(int Index) const
{
    checkFieldIndex(Index);
    return m_fields.at(Index);
}

TjqnMemTable::FieldDef &TjqnMemTable::fieldDef(int Index)
{
    checkFieldIndex(Index);
    return m_fields[Index];
}

void TjqnMemTable::SetFieldRequired(int Index, bool Required)
{
    FieldDef &def = fieldDef(Index);
    def.required = Required;
    // The row buffer gets only the column through fieldColumn(), never the required flag, so both
    // must change together.
    def.column.nullable = !Required;
}

QString TjqnMemTable::DisplayLabel(int Index) const
{
    const FieldDef &def = fieldDef(Index);
    return def.displayLabel.isEmpty() ? def.column.name : def.displayLabel;
}

bool TjqnMemTable::IsStringType(TFieldType DataType)
{
    // Memo types are not included, so InternalPost leaves an empty memo text as it is.
    return DataType == ftString || DataType == ftFixedChar || DataType == ftWideString;
}

void TjqnMemTable::SetShadowTable(bool On)
{
    if (isOpen())
        throw FbError(QStringLiteral("ShadowTable kann nur bei geschlossener Tabelle geändert werden."),
                      QStringLiteral("TjqnMemTable::SetShadowTable"));
    m_shadowTable = On;
}

void TjqnMemTable::CheckOpen(const char *Where) const
{
    if (!isOpen())
        throw FbError(QStringLiteral("Die Datenmenge ist nicht geöffnet."), QString::fromLatin1(Where));
}

void TjqnMemTable::open()
{
    if (isOpen())
        return;
    // Runs while the table still counts as closed: a descendant can define its fields here, and an
    // exception leaves the table closed.
    InternalOpen();
    resetRows(FbDataSetState::Browse);
    notifyDataChanged();
    notifyStateChanged();
    notifyOpened();
}

void TjqnMemTable::close()
{
    if (!isOpen())
        return;
    // The rows go first, so InternalClose already finds the table inactive and may clear the
    // fields.
    resetRows(FbDataSetState::Inactive);
    InternalClose();
    notifyDataChanged();
    notifyStateChanged();
}

void TjqnMemTable::Reopen()
{
    if (!isOpen())
        return;
    // Must come before close(), which would discard a pending change instead of posting it. If the
    // post fails, the exception leaves the table open with its rows.
    checkBrowse();
    close();
    open();
}

void TjqnMemTable::prepareFieldWrite(const FbColumn &)
{
    if (!isEditing())
        throw FbError(QStringLiteral("Die Datenmenge ist nicht im Bearbeitungsmodus."), where("field"));
}

void TjqnMemTable::fieldWritten(const FbColumn &column)
{
    // Descendants react before the base class does its own handling of the write, so values they
    // derive from this field are already in the record by then.
    FieldChanged(fieldIndex(column.name));
    FbRowBuffer::fieldWritten(column);
}

void TjqnMemTable::beforeChange(Change change, const char *)
{
    if (change == Change::Edit)
        DoBeforeEdit();
    else if (change == Change::Insert)
        DoBeforeInsert();
}

void TjqnMemTable::afterScroll()
{
    if (AfterScroll)
        AfterScroll(*this);
}

void TjqnMemTable::afterNewRecord()
{
    if (OnNewRecord)
        OnNewRecord(*this);
}

void TjqnMemTable::storeRow(const Row &)
{
    // Runs before InternalPost so that empty texts set by the handler become NULL too. An
    // exception from the handler keeps InternalPost from running.
    if (BeforePost)
        BeforePost(*this);
    InternalPost();
}

// Overrides have to call this version to keep the NULL rule for empty texts. It changes the edit
// row in place, before the row is stored.
void TjqnMemTable::InternalPost()
{
    for (qsizetype i = 0; i < m_fields.size(); ++i) {
        FbValue &value = m_editRow[i];
        if (IsStringType(m_fields.at(i).dataType) && value.kind == FbValue::Kind::Text
            && value.data.toString().isEmpty())
            value = FbValue();
    }
}

void TjqnMemTable::afterPost(const Row &)
{
    // Sorting comes before AfterPost, so the handler finds the record at its final position.
    if (applySort())
        notifyDataChanged();
    if (AfterPost)
        AfterPost(*this);
}

void TjqnMemTable::removeRow()
{
    if (BeforeDelete)
        BeforeDelete(*this);
    InternalDelete();
}

void TjqnMemTable::afterDelete()
{
    if (AfterDelete)
        AfterDelete(*this);
}

// The settings are kept even while closed and apply to later posts. They are set before
// checkBrowse(), so a post triggered there already sorts by the new field. A name that matches no
// field switches sorting off.
void TjqnMemTable::SortBy(const QString &FieldName, bool CaseInsensitive, bool Descending)
{
    m_sortCaseInsensitive = CaseInsensitive;
    m_sortDescending = Descending;
    m_sortField = FieldName;
    if (isOpen()) {
        checkBrowse();
        applySort();
        moveToFirst();
        notifyDataChanged();
    }
}

bool TjqnMemTable::applySort()
{
    const int index = fieldIndex(m_sortField);
    if (index < 0 || m_rows.size() < 2)
        return false;
    // The current record stays current after the rows move.
    const qsizetype currentPos = m_current;
    // Row numbers are sorted instead of the rows, with each key read once beforehand. Names Anna,
    // Bert, Carl in descending order give 2, 1, 0.
    QList<qsizetype> order(m_rows.size());
    QList<FbValue> keys(m_rows.size());
    for (qsizetype i = 0; i < order.size(); ++i) {
        order[i] = i;
        keys[i] = storedValue(static_cast<int>(i), index);
    }
    // Equal keys keep their order in both directions, because descending tests for c > 0 rather
    // than reversing the result; it also puts NULLs last.
    std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
        const int c = compareValues(keys.at(a), keys.at(b), m_sortCaseInsensitive);
        return m_sortDescending ? c > 0 : c < 0;
    });
    QList<QByteArray> sorted;
    sorted.reserve(m_rows.size());
    for (qsizetype i : order) {
        // Compares with the saved position, since m_current changes inside the loop. With order 2,
        // 1, 0 and row 2 current, m_current becomes 0; testing against m_current would then match
        // row 0 as well and end at 2.
        if (i == currentPos)
            m_current = static_cast<int>(sorted.size());
        sorted.append(m_rows.at(i));
    }
    m_rows = std::move(sorted);
    return true;
}
