#include "FbRowBuffer.h"

#include "FbError.h"

QString FbRowBuffer::where(const char *routine) const
{
    return QLatin1String(m_className) + QLatin1String("::") + QLatin1String(routine);
}

void FbRowBuffer::checkOpen(const char *routine) const
{
    if (!isOpen())
        throw FbError(QStringLiteral("Die Datenmenge ist nicht geöffnet."), where(routine));
}

void FbRowBuffer::checkBrowse()
{
    if (isEditing())
        post();
}

void FbRowBuffer::resetRows(FbDataSetState state)
{
    m_state = state;
    m_rows.clear();
    m_editRow.clear();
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

void FbRowBuffer::moveTo(int row)
{
    m_current = row;
    m_bof = false;
    m_eof = false;
    afterScroll();
}

void FbRowBuffer::first()
{
    checkOpen("first");
    checkBrowse();
    moveToFirst();
    afterScroll();
}

bool FbRowBuffer::next()
{
    checkOpen("next");
    checkBrowse();
    if (m_current + 1 < m_rows.size() || fetchRow()) {
        moveTo(m_current + 1);
        return true;
    }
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
    while (fetchRow()) {
    }
    m_current = static_cast<int>(m_rows.size()) - 1;
    m_eof = true;
    m_bof = m_rows.isEmpty();
    afterScroll();
}

void FbRowBuffer::setRecNo(int recNo)
{
    checkOpen("setRecNo");
    checkBrowse();
    while (m_rows.size() < recNo && fetchRow()) {
    }
    if (m_rows.isEmpty())
        return;
    moveTo(qBound(0, recNo - 1, static_cast<int>(m_rows.size()) - 1));
}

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
        wanted.append(coerceValue(value, fieldColumn(index)));
    }
    for (int row = 0; row < m_rows.size() || fetchRow(); ++row) {
        bool match = true;
        for (qsizetype k = 0; k < indexes.size() && match; ++k)
            match = m_rows.at(row).at(indexes.at(k)) == wanted.at(k);
        if (match) {
            moveTo(row);
            return true;
        }
    }
    return false;
}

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
    if (isEditing())
        return FbField(column, &m_editRow[index], this);
    if (m_current >= 0 && m_current < m_rows.size())
        return FbField(column, &m_rows[m_current][index], this);
    if (m_nullRow.size() != fieldCount())
        m_nullRow = Row(fieldCount());
    return FbField(column, &m_nullRow[index], this);
}

void FbRowBuffer::edit()
{
    checkOpen("edit");
    if (isEditing())
        return;
    if (m_rows.isEmpty()) {
        insert();
        return;
    }
    beforeChange(Change::Edit, "edit");
    m_editRow = m_rows.at(m_current);
    m_state = FbDataSetState::Edit;
}

void FbRowBuffer::insert()
{
    checkOpen("insert");
    checkBrowse();
    beforeChange(Change::Insert, "insert");
    const int row = qMax(m_current, 0);
    m_rows.insert(row, Row(fieldCount()));
    startInsert(row);
}

void FbRowBuffer::append()
{
    checkOpen("append");
    checkBrowse();
    beforeChange(Change::Insert, "append");
    while (fetchRow()) {
    }
    m_rows.append(Row(fieldCount()));
    startInsert(static_cast<int>(m_rows.size()) - 1);
}

void FbRowBuffer::startInsert(int row)
{
    m_current = row;
    m_editRow = Row(fieldCount());
    m_state = FbDataSetState::Insert;
    m_bof = false;
    m_eof = false;
    afterNewRecord();
}

void FbRowBuffer::post()
{
    if (!isEditing())
        return;
    const Row oldRow = m_state == FbDataSetState::Insert ? Row(fieldCount()) : m_rows.at(m_current);
    storeRow(oldRow);
    m_rows[m_current] = m_editRow;
    m_editRow.clear();
    m_state = FbDataSetState::Browse;
    afterPost(oldRow);
}

void FbRowBuffer::cancel()
{
    if (m_state == FbDataSetState::Insert) {
        m_rows.removeAt(m_current);
        m_current = qMin(m_current, static_cast<int>(m_rows.size()) - 1);
        m_eof = m_rows.isEmpty();
        m_bof = m_rows.isEmpty();
    }
    if (isEditing())
        m_state = FbDataSetState::Browse;
    m_editRow.clear();
}

void FbRowBuffer::deleteRecord()
{
    checkOpen("deleteRecord");
    if (m_state == FbDataSetState::Insert) {
        cancel();
        return;
    }
    beforeChange(Change::Delete, "deleteRecord");
    if (m_current < 0)
        throw FbError(QStringLiteral("Es ist kein Datensatz zum Löschen vorhanden."), where("deleteRecord"));
    cancel();
    removeRow();
    m_rows.removeAt(m_current);
    // The following record becomes current; after the last one, the one before.
    if (m_current >= m_rows.size() && !fetchRow())
        m_current = static_cast<int>(m_rows.size()) - 1;
    m_eof = m_rows.isEmpty();
    m_bof = m_rows.isEmpty();
    afterDelete();
}
