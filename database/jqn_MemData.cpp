/*
 * Keeps a table of typed rows in memory and offers it as a dataset with a cursor, edit states,
 * sorting and searching. Fields are defined while the table is closed; opening starts without
 * rows. Changes are made in a separate edit row that post() writes back, after which the sort
 * order is restored. Moving the cursor, searching and sorting post a pending change first. State,
 * cursor and the two end flags are shared by nearly all methods and have to be kept in step.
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
    // The size is fixed here and replaces whatever the caller passed to AddField().
    case ftGuid:
        column.type = FbFieldType::Char;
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
    // A type without a case above raises no error but gets an unknown column, so a newly supported
    // type has to be added to this switch.
    default:
        column.type = FbFieldType::Unknown;
        break;
    }
    return column;
}

// Returns a negative, zero or positive number, and applySort() looks only at the sign. The kind of
// the first value decides how both are compared, which relies on both coming from the same column.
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
        const qint64 x = a.data.toLongLong();
        const qint64 y = b.data.toLongLong();
        // Compared rather than subtracted, because the difference of two large 64-bit numbers can
        // overflow and turn the order round.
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

TjqnMemTable::TjqnMemTable(QObject *Owner) : QObject(Owner) {}

TjqnMemTable::~TjqnMemTable() = default;

// Returns the position of the new field, which the index-based methods expect: the third field
// gets 2. A name that differs only in case counts as a duplicate, since fieldIndex() ignores case.
int TjqnMemTable::AddField(const QString &FieldName, TFieldType DataType, int Size)
{
    // Every row holds one value per field, so the field list may not change while rows exist.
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
    // Kept as long as the field list, so field() has a value to point to when there is no current
    // record.
    m_nullRow = Row(m_fields.size());
    return static_cast<int>(m_fields.size()) - 1;
}

void TjqnMemTable::ClearFields()
{
    if (isOpen())
        throw FbError(QStringLiteral("Felder können nur bei geschlossener Tabelle entfernt werden."),
                      QStringLiteral("TjqnMemTable::ClearFields"));
    m_fields.clear();
    m_nullRow.clear();
}

// Guards the index-based accessors: a wrong index ends in an FbError with a message before the
// list is touched.
void TjqnMemTable::checkFieldIndex(int Index) const
{
    if (Index < 0 || Index >= m_fields.size())
        throw FbError(QStringLiteral("Feldindex %1 außerhalb des gültigen Bereichs.").arg(Index),
                      QStringLiteral("TjqnMemTable"));
}

TFieldType TjqnMemTable::FieldDataType(int Index) const
{
    checkFieldIndex(Index);
    return m_fields.at(Index).dataType;
}

QString TjqnMemTable::DisplayLabel(int Index) const
{
    checkFieldIndex(Index);
    const FieldDef &def = m_fields.at(Index);
    // The field name stands in until a label is set; setting an empty label brings it back.
    return def.displayLabel.isEmpty() ? def.column.name : def.displayLabel;
}

void TjqnMemTable::SetDisplayLabel(int Index, const QString &Label)
{
    checkFieldIndex(Index);
    m_fields[Index].displayLabel = Label;
}

int TjqnMemTable::DisplayWidth(int Index) const
{
    checkFieldIndex(Index);
    return m_fields.at(Index).displayWidth;
}

void TjqnMemTable::SetDisplayWidth(int Index, int Width)
{
    checkFieldIndex(Index);
    m_fields[Index].displayWidth = Width;
}

bool TjqnMemTable::FieldVisible(int Index) const
{
    checkFieldIndex(Index);
    return m_fields.at(Index).visible;
}

void TjqnMemTable::SetFieldVisible(int Index, bool Visible)
{
    checkFieldIndex(Index);
    m_fields[Index].visible = Visible;
}

bool TjqnMemTable::FieldRequired(int Index) const
{
    checkFieldIndex(Index);
    return m_fields.at(Index).required;
}

void TjqnMemTable::SetFieldRequired(int Index, bool Required)
{
    checkFieldIndex(Index);
    m_fields[Index].required = Required;
}

bool TjqnMemTable::FieldReadOnly(int Index) const
{
    checkFieldIndex(Index);
    return m_fields.at(Index).readOnly;
}

void TjqnMemTable::SetFieldReadOnly(int Index, bool ReadOnly)
{
    checkFieldIndex(Index);
    m_fields[Index].readOnly = ReadOnly;
}

// Memo types are left out on purpose of InternalPost(), which turns empty text into NULL only for
// the types named here.
bool TjqnMemTable::IsStringType(TFieldType DataType)
{
    return DataType == ftString || DataType == ftFixedChar || DataType == ftWideString;
}

void TjqnMemTable::SetShadowTable(bool On)
{
    if (isOpen())
        throw FbError(QStringLiteral("ShadowTable kann nur bei geschlossener Tabelle geändert werden."),
                      QStringLiteral("TjqnMemTable::SetShadowTable"));
    m_shadowTable = On;
}

// The caller passes its own name, which becomes the origin given in the error.
void TjqnMemTable::CheckOpen(const char *Where) const
{
    if (!isOpen())
        throw FbError(QStringLiteral("Die Datenmenge ist nicht geöffnet."), QString::fromLatin1(Where));
}

void TjqnMemTable::open()
{
    if (isOpen())
        return;
    // Runs before anything else changes, so if it throws, the table remains closed.
    InternalOpen();
    // Comes after InternalOpen(), so rows that an override placed in m_rows would be dropped here.
    m_rows.clear();
    m_editRow.clear();
    m_current = -1;
    // Both ends are true at once; this is how an empty table is recognised.
    m_eof = true;
    m_bof = true;
    m_state = FbDataSetState::Browse;
    emit dataSetChanged();
}

void TjqnMemTable::close()
{
    if (!isOpen())
        return;
    // Switches to Inactive without posting, so an edit in progress is lost. Code that wants to
    // keep it calls checkBrowse() first, as Reopen() does.
    m_state = FbDataSetState::Inactive;
    m_rows.clear();
    m_editRow.clear();
    m_current = -1;
    m_eof = true;
    m_bof = true;
    InternalClose();
    emit dataSetChanged();
}

void TjqnMemTable::Reopen()
{
    if (!isOpen())
        return;
    // Posts a pending change before the rows are dropped, so the post handlers still run and can
    // object by throwing.
    checkBrowse();
    close();
    open();
    emit dataSetChanged();
}

// Called before the cursor moves. If a handler throws during the post, the exception leaves the
// calling method as well and the cursor stays on the record being edited.
void TjqnMemTable::checkBrowse()
{
    if (m_state == FbDataSetState::Edit || m_state == FbDataSetState::Insert)
        post();
}

void TjqnMemTable::scrolled()
{
    if (AfterScroll)
        AfterScroll(*this);
    emit recordChanged();
}

// Sets the begin flag even when rows exist, while the end flag is set only for an empty table. A
// loop can therefore start with first() and run until the end flag is set by next().
void TjqnMemTable::first()
{
    CheckOpen("TjqnMemTable::first");
    checkBrowse();
    m_current = m_rows.isEmpty() ? -1 : 0;
    m_bof = true;
    m_eof = m_rows.isEmpty();
    scrolled();
}

bool TjqnMemTable::next()
{
    CheckOpen("TjqnMemTable::next");
    checkBrowse();
    // On the last row the cursor stays where it is, only the end flag changes and no scroll is
    // reported. With three rows and index 2, 3 < 3 fails and the method returns false.
    if (m_current + 1 < m_rows.size()) {
        ++m_current;
        m_bof = false;
        m_eof = false;
        scrolled();
        return true;
    }
    m_eof = true;
    return false;
}

bool TjqnMemTable::prior()
{
    CheckOpen("TjqnMemTable::prior");
    checkBrowse();
    // Covers both the first row and the empty table, where the index is -1.
    if (m_current > 0) {
        --m_current;
        m_bof = false;
        m_eof = false;
        scrolled();
        return true;
    }
    m_bof = true;
    return false;
}

void TjqnMemTable::last()
{
    CheckOpen("TjqnMemTable::last");
    checkBrowse();
    // For an empty table this gives -1, the value for no current record.
    m_current = static_cast<int>(m_rows.size()) - 1;
    m_eof = true;
    m_bof = m_rows.isEmpty();
    scrolled();
}

void TjqnMemTable::setRecNo(int recNo)
{
    CheckOpen("TjqnMemTable::setRecNo");
    checkBrowse();
    // Has to come before qBound(), whose upper limit would be -1 and so below the lower one.
    if (m_rows.isEmpty())
        return;
    // Record numbers start at 1 and are pulled into the valid range: with three rows, 10 leads to
    // index 2 and 0 to index 0.
    m_current = qBound(0, recNo - 1, static_cast<int>(m_rows.size()) - 1);
    m_bof = false;
    m_eof = false;
    scrolled();
}

// Searches from the first row and stops at the first one where all named fields equal their
// values. Without a match the cursor stays put, though a pending edit has been posted by then.
bool TjqnMemTable::locate(const QString &keyFields, const QVariantList &keyValues)
{
    CheckOpen("TjqnMemTable::locate");
    checkBrowse();
    const QStringList names = keyFields.split(u';', Qt::SkipEmptyParts);
    // Names and values are paired by position, so the counts have to agree.
    if (names.size() != keyValues.size())
        throw FbError(QStringLiteral("Die Anzahl der Suchfelder und Suchwerte stimmt nicht überein."),
                      QStringLiteral("TjqnMemTable::locate"));
    QList<int> indexes;
    Row wanted;
    for (qsizetype i = 0; i < names.size(); ++i) {
        const int index = fieldIndex(names.at(i).trimmed());
        if (index < 0)
            throw FbError(QStringLiteral("Feld „%1“ nicht gefunden.").arg(names.at(i).trimmed()),
                          QStringLiteral("TjqnMemTable::locate"));
        // An owner whose write check does nothing. It lets a temporary field accept the search
        // value although the table itself is in browse state and would refuse a write.
        struct : FbFieldOwner {
            void prepareFieldWrite(const FbColumn &) override {}
        } owner;
        FbColumn untyped;
        FbValue value;
        FbField(&untyped, &value, &owner).setVariant(keyValues.at(i));
        indexes.append(index);
        // The search value is brought to the column's own type, because the loop below compares
        // with == and expects both sides in the same form.
        wanted.append(coerceValue(value, m_fields.at(index).column));
    }
    for (int row = 0; row < m_rows.size(); ++row) {
        bool match = true;
        for (qsizetype k = 0; k < indexes.size() && match; ++k)
            match = m_rows.at(row).at(indexes.at(k)) == wanted.at(k);
        if (match) {
            m_current = row;
            m_bof = false;
            m_eof = false;
            scrolled();
            return true;
        }
    }
    return false;
}

// Ignores case and returns -1 for an unknown name. Callers rely on this: locate() and field() turn
// it into an error, applySort() into no sorting.
int TjqnMemTable::fieldIndex(const QString &name) const
{
    for (qsizetype i = 0; i < m_fields.size(); ++i) {
        if (m_fields.at(i).column.name.compare(name, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    }
    return -1;
}

QString TjqnMemTable::fieldName(int index) const
{
    checkFieldIndex(index);
    return m_fields.at(index).column.name;
}

// The field returned points directly into the edit row, the current row or the null row, depending
// on state. Fetch it again after a post, move or sort instead of keeping it, since those rows are
// replaced or shifted.
FbField TjqnMemTable::field(int index)
{
    checkFieldIndex(index);
    const FbColumn *column = &m_fields.at(index).column;
    if (m_state == FbDataSetState::Edit || m_state == FbDataSetState::Insert)
        return FbField(column, &m_editRow[index], this);
    if (m_current >= 0 && m_current < m_rows.size())
        return FbField(column, &m_rows[m_current][index], this);
    // Without a current record every field reads NULL (the row is never written: browse state).
    if (m_nullRow.size() != m_fields.size())
        m_nullRow = Row(m_fields.size());
    return FbField(column, &m_nullRow[index], this);
}

FbField TjqnMemTable::field(const QString &name)
{
    const int index = fieldIndex(name);
    if (index < 0)
        throw FbError(QStringLiteral("Feld „%1“ nicht gefunden.").arg(name), QStringLiteral("TjqnMemTable::field"));
    return field(index);
}

// Rejects writes in every state but Edit and Insert. In browse state field() points at stored
// rows, which would otherwise be changed past post() and its handlers.
void TjqnMemTable::prepareFieldWrite(const FbColumn &)
{
    if (m_state != FbDataSetState::Edit && m_state != FbDataSetState::Insert)
        throw FbError(QStringLiteral("Die Datenmenge ist nicht im Bearbeitungsmodus."),
                      QStringLiteral("TjqnMemTable::field"));
}

void TjqnMemTable::fieldWritten(const FbColumn &column)
{
    FieldChanged(fieldIndex(column.name));
}

void TjqnMemTable::edit()
{
    CheckOpen("TjqnMemTable::edit");
    // A second call keeps the edit row; copying again would discard what was already entered.
    if (m_state == FbDataSetState::Edit || m_state == FbDataSetState::Insert)
        return;
    // There is no record to change, so the call starts a new one instead.
    if (m_rows.isEmpty()) {
        insert();
        return;
    }
    // Called while still in browse state, so a refusal by exception leaves the table untouched.
    DoBeforeEdit();
    // Works on a copy. The stored row keeps its old values until post(), so cancel() only has to
    // drop the copy.
    m_editRow = m_rows.at(m_current);
    m_state = FbDataSetState::Edit;
}

void TjqnMemTable::insert()
{
    CheckOpen("TjqnMemTable::insert");
    // Has to come before the position is read, because posting can re-sort the rows and move the
    // cursor.
    checkBrowse();
    DoBeforeInsert();
    // The new row goes in front of the current one. In an empty table the index is -1 and becomes
    // 0.
    const int index = qMax(m_current, 0);
    // An empty placeholder that reserves the position. The values collect in m_editRow, and
    // cancel() takes the placeholder out again.
    m_rows.insert(index, Row(m_fields.size()));
    m_current = index;
    m_editRow = Row(m_fields.size());
    m_state = FbDataSetState::Insert;
    m_bof = false;
    m_eof = false;
    // Called once the state is Insert, so the handler can fill in default values through field().
    if (OnNewRecord)
        OnNewRecord(*this);
}

void TjqnMemTable::append()
{
    CheckOpen("TjqnMemTable::append");
    checkBrowse();
    DoBeforeInsert();
    // Differs from insert() only in the position: the placeholder goes behind the last row.
    m_rows.append(Row(m_fields.size()));
    m_current = static_cast<int>(m_rows.size()) - 1;
    m_editRow = Row(m_fields.size());
    m_state = FbDataSetState::Insert;
    m_bof = false;
    m_eof = false;
    if (OnNewRecord)
        OnNewRecord(*this);
}

void TjqnMemTable::post()
{
    if (m_state != FbDataSetState::Edit && m_state != FbDataSetState::Insert)
        return;
    // Still in edit state, so the handler can correct fields, or throw and leave the edit open for
    // the user.
    if (BeforePost)
        BeforePost(*this);
    InternalPost();
    m_rows[m_current] = m_editRow;
    m_editRow.clear();
    m_state = FbDataSetState::Browse;
    // Needs the row already stored, since sorting reads m_rows. AfterPost then finds the record at
    // its final position.
    applySort();
    if (AfterPost)
        AfterPost(*this);
    emit recordChanged();
}

// Turns empty text in string fields into NULL, so a cleared input and one never filled are stored
// alike. An empty memo stays as it is.
void TjqnMemTable::InternalPost()
{
    for (qsizetype i = 0; i < m_fields.size(); ++i) {
        FbValue &value = m_editRow[i];
        if (IsStringType(m_fields.at(i).dataType) && value.kind == FbValue::Kind::Text
            && value.data.toString().isEmpty())
            value = FbValue();
    }
}

void TjqnMemTable::cancel()
{
    if (m_state == FbDataSetState::Insert) {
        // Removes the placeholder of the new row. After an append to three rows the index is 3 and
        // falls back to 2; after an insert the index stays and is again the row that was current
        // before.
        m_rows.removeAt(m_current);
        m_current = qMin(m_current, static_cast<int>(m_rows.size()) - 1);
        m_eof = m_rows.isEmpty();
        m_bof = m_rows.isEmpty();
    }
    if (m_state == FbDataSetState::Edit || m_state == FbDataSetState::Insert)
        m_state = FbDataSetState::Browse;
    m_editRow.clear();
}

void TjqnMemTable::deleteRecord()
{
    CheckOpen("TjqnMemTable::deleteRecord");
    // A record that was never posted is simply withdrawn, without the delete handlers.
    if (m_state == FbDataSetState::Insert) {
        cancel();
        return;
    }
    if (m_current < 0)
        throw FbError(QStringLiteral("Es ist kein Datensatz zum Löschen vorhanden."),
                      QStringLiteral("TjqnMemTable::deleteRecord"));
    // Ends an edit in progress, so the handlers see the stored values of the record.
    cancel();
    if (BeforeDelete)
        BeforeDelete(*this);
    // Runs while the row is still in place, so an override can read the record that is about to
    // go.
    InternalDelete();
    m_rows.removeAt(m_current);
    // The following row moves up to the same index. Only after deleting the last row does the
    // cursor step back, to -1 if the table is now empty.
    if (m_current >= m_rows.size())
        m_current = static_cast<int>(m_rows.size()) - 1;
    m_eof = m_rows.isEmpty();
    m_bof = m_rows.isEmpty();
    if (AfterDelete)
        AfterDelete(*this);
    emit recordChanged();
}

// On a closed table the order is only remembered and takes effect with later posts. On an open one
// the rows are sorted at once and the cursor goes to the first row.
void TjqnMemTable::SortBy(const QString &FieldName, bool CaseInsensitive, bool Descending)
{
    m_sortCaseInsensitive = CaseInsensitive;
    m_sortDescending = Descending;
    // Stored before checkBrowse(), so a record posted there is already placed by the new order.
    m_sortField = FieldName;
    if (isOpen()) {
        checkBrowse();
        applySort();
        m_current = m_rows.isEmpty() ? -1 : 0;
        m_bof = true;
        m_eof = m_rows.isEmpty();
        emit dataSetChanged();
    }
}

void TjqnMemTable::applySort()
{
    const int index = fieldIndex(m_sortField);
    // An unknown field name leaves the rows in their present order, and fewer than two rows need
    // no sorting.
    if (index < 0 || m_rows.size() < 2)
        return;
    // The current record stays current after the rows move.
    const qsizetype currentPos = m_current;
    // Sorts row numbers instead of the rows, so the new place of the current record can be found.
    // With the order 2, 0, 1 and row 2 current, the cursor becomes 0.
    QList<qsizetype> order(m_rows.size());
    for (qsizetype i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
        const int c = compareValues(m_rows.at(a).at(index), m_rows.at(b).at(index), m_sortCaseInsensitive);
        // Descending order tests for greater rather than reversing the result, so rows with equal
        // values keep their relative order in both directions.
        return m_sortDescending ? c > 0 : c < 0;
    });
    QList<Row> sorted;
    sorted.reserve(m_rows.size());
    for (qsizetype i : order) {
        if (i == currentPos)
            m_current = static_cast<int>(sorted.size());
        sorted.append(m_rows.at(i));
    }
    // Replaced only at the end, because the comparison and the loop above still read the old rows.
    m_rows = std::move(sorted);
}
