#include "FbDataSet.h"

#include "FbError.h"
#include "FbParams.h"
#include "FbQuery.h"
#include "FbStatement.h"

FbDataSet::FbDataSet(FbTransaction &transaction)
    : m_statement(std::make_unique<FbStatement>(transaction)),
      m_params(std::make_unique<FbParams>())
{
    m_statement->onTransactionEnd = [this] { close(); };
}

FbDataSet::~FbDataSet() = default;

FbTransaction &FbDataSet::transaction() const
{
    return m_statement->transaction("FbDataSet::transaction");
}

void FbDataSet::setTransaction(FbTransaction &transaction)
{
    close();
    m_statement->setTransaction(transaction);
    for (const std::unique_ptr<FbQuery> *query :
         {&m_insertQuery, &m_updateQuery, &m_deleteQuery, &m_refreshQuery, &m_countQuery}) {
        if (*query)
            (*query)->setTransaction(transaction);
    }
}

void FbDataSet::setSelectSql(const QString &sql)
{
    close();
    m_selectSql = sql;
    const FbParsedSql parsed = parseNamedParams(sql);
    if (parsed.sql != m_parsedSql)
        m_statement->unprepare();
    m_parsedSql = parsed.sql;
    m_places = parsed.places;
    m_params->setNames(parsed.names);
}

bool FbDataSet::trimChar() const
{
    return m_statement->trimChar;
}

void FbDataSet::setTrimChar(bool on)
{
    m_statement->trimChar = on;
}

int FbDataSet::paramCount() const
{
    return m_params->count();
}

int FbDataSet::paramIndex(const QString &name) const
{
    return m_params->indexOf(name);
}

FbField FbDataSet::param(int index)
{
    return m_params->at(index);
}

FbField FbDataSet::param(const QString &name)
{
    return m_params->byName(name, "FbDataSet::param");
}

void FbDataSet::open()
{
    close();
    if (m_parsedSql.trimmed().isEmpty())
        throw FbError(QStringLiteral("Die Datenmenge enthält keine SQL-Anweisung."), QStringLiteral("FbDataSet::open"));
    m_statement->prepare(m_parsedSql, "FbDataSet::open");
    QList<const FbValue *> inputs;
    inputs.reserve(m_places.size());
    for (int place : m_places)
        inputs.append(&m_params->value(place));
    Row output;
    const bool cursor = m_statement->execute(inputs, output, "FbDataSet::open");
    m_emptyRow = Row(m_statement->columns().size());
    m_state = FbDataSetState::Browse;
    if (cursor)
        fetchRow();
    else if (!output.isEmpty())
        m_rows.append(output);
    m_current = m_rows.isEmpty() ? -1 : 0;
    m_bof = true;
    m_eof = m_rows.isEmpty();
}

void FbDataSet::close()
{
    m_statement->closeCursor();
    m_state = FbDataSetState::Inactive;
    m_rows.clear();
    m_editRow.clear();
    m_current = -1;
    m_eof = true;
    m_bof = true;
}

bool FbDataSet::fetchRow()
{
    if (!m_statement->isCursorOpen())
        return false;
    Row row;
    if (!m_statement->fetch(row, "FbDataSet::fetch"))
        return false;
    m_rows.append(std::move(row));
    return true;
}

bool FbDataSet::fetchUpTo(int rowCount)
{
    while (m_rows.size() < rowCount) {
        if (!fetchRow())
            return false;
    }
    return true;
}

void FbDataSet::fetchAll()
{
    checkOpen("FbDataSet::fetchAll");
    while (fetchRow()) {
    }
}

int FbDataSet::fetchMore(int count)
{
    checkOpen("FbDataSet::fetchMore");
    int fetched = 0;
    while (fetched < count && fetchRow())
        ++fetched;
    return fetched;
}

bool FbDataSet::allFetched() const
{
    return !m_statement->isCursorOpen();
}

void FbDataSet::checkOpen(const char *where) const
{
    if (!isOpen())
        throw FbError(QStringLiteral("Die Datenmenge ist nicht geöffnet."), QString::fromLatin1(where));
}

void FbDataSet::checkBrowse()
{
    if (m_state == FbDataSetState::Edit || m_state == FbDataSetState::Insert)
        post();
}

void FbDataSet::first()
{
    checkOpen("FbDataSet::first");
    checkBrowse();
    m_current = m_rows.isEmpty() ? -1 : 0;
    m_bof = true;
    m_eof = m_rows.isEmpty();
}

bool FbDataSet::next()
{
    checkOpen("FbDataSet::next");
    checkBrowse();
    if (m_current + 1 < m_rows.size() || fetchRow()) {
        ++m_current;
        m_bof = false;
        m_eof = false;
        return true;
    }
    m_eof = true;
    return false;
}

bool FbDataSet::prior()
{
    checkOpen("FbDataSet::prior");
    checkBrowse();
    if (m_current > 0) {
        --m_current;
        m_bof = false;
        m_eof = false;
        return true;
    }
    m_bof = true;
    return false;
}

void FbDataSet::last()
{
    checkOpen("FbDataSet::last");
    checkBrowse();
    fetchAll();
    m_current = static_cast<int>(m_rows.size()) - 1;
    m_eof = true;
    m_bof = m_rows.isEmpty();
}

void FbDataSet::setRecNo(int recNo)
{
    checkOpen("FbDataSet::setRecNo");
    checkBrowse();
    fetchUpTo(recNo);
    if (m_rows.isEmpty())
        return;
    m_current = qBound(0, recNo - 1, static_cast<int>(m_rows.size()) - 1);
    m_bof = false;
    m_eof = false;
}

bool FbDataSet::locate(const QString &keyFields, const QVariantList &keyValues)
{
    checkOpen("FbDataSet::locate");
    checkBrowse();
    const QStringList names = keyFields.split(u';', Qt::SkipEmptyParts);
    if (names.size() != keyValues.size())
        throw FbError(QStringLiteral("Die Anzahl der Suchfelder und Suchwerte stimmt nicht überein."),
                      QStringLiteral("FbDataSet::locate"));
    // The search values converted to each key column's type, so that 5 finds NUMERIC 5.00.
    QList<int> indexes;
    Row wanted;
    for (qsizetype i = 0; i < names.size(); ++i) {
        const int index = fieldIndex(names.at(i).trimmed());
        if (index < 0)
            throw FbError(QStringLiteral("Feld „%1“ nicht gefunden.").arg(names.at(i).trimmed()),
                          QStringLiteral("FbDataSet::locate"));
        struct : FbFieldOwner {
            void prepareFieldWrite(const FbColumn &) override {}
        } owner;
        FbColumn untyped;
        FbValue value;
        FbField(&untyped, &value, &owner).setVariant(keyValues.at(i));
        indexes.append(index);
        wanted.append(coerceValue(value, m_statement->columns().at(index)));
    }
    for (int row = 0; row < m_rows.size() || fetchRow(); ++row) {
        bool match = true;
        for (qsizetype k = 0; k < indexes.size() && match; ++k)
            match = m_rows.at(row).at(indexes.at(k)) == wanted.at(k);
        if (match) {
            m_current = row;
            m_bof = false;
            m_eof = false;
            return true;
        }
    }
    return false;
}

int FbDataSet::fieldCount() const
{
    return isOpen() ? static_cast<int>(m_statement->columns().size()) : 0;
}

int FbDataSet::fieldIndex(const QString &name) const
{
    if (!isOpen())
        return -1;
    const QList<FbColumn> &columns = m_statement->columns();
    for (qsizetype i = 0; i < columns.size(); ++i) {
        if (columns.at(i).name.compare(name, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    }
    return -1;
}

QString FbDataSet::fieldName(int index) const
{
    if (index < 0 || index >= fieldCount())
        return QString();
    return m_statement->columns().at(index).name;
}

FbField FbDataSet::field(int index)
{
    checkOpen("FbDataSet::field");
    if (index < 0 || index >= fieldCount())
        throw FbError(QStringLiteral("Feldindex %1 außerhalb des gültigen Bereichs.").arg(index),
                      QStringLiteral("FbDataSet::field"));
    const FbColumn *column = &m_statement->columns().at(index);
    if (m_state == FbDataSetState::Edit || m_state == FbDataSetState::Insert)
        return FbField(column, &m_editRow[index], this);
    if (m_current < 0)
        return FbField(column, &m_emptyRow[index], this);
    return FbField(column, &m_rows[m_current][index], this);
}

FbField FbDataSet::field(const QString &name)
{
    const int index = fieldIndex(name);
    if (index < 0) {
        checkOpen("FbDataSet::field");
        throw FbError(QStringLiteral("Feld „%1“ nicht gefunden.").arg(name), QStringLiteral("FbDataSet::field"));
    }
    return field(index);
}

FbField FbDataSet::recordField(int recNo, int index) const
{
    if (recNo < 1 || recNo > recordCount() || index < 0 || index >= fieldCount())
        throw FbError(QStringLiteral("Datensatz %1, Feld %2 existiert nicht.").arg(recNo).arg(index),
                      QStringLiteral("FbDataSet::recordField"));
    auto *rows = const_cast<QList<Row> *>(&m_rows);
    return FbField(&m_statement->columns().at(index), &(*rows)[recNo - 1][index], nullptr);
}

void FbDataSet::prepareFieldWrite(const FbColumn &)
{
    if (m_state != FbDataSetState::Edit && m_state != FbDataSetState::Insert)
        throw FbError(QStringLiteral("Die Datenmenge befindet sich nicht im Bearbeitungs- oder Einfügemodus."),
                      QStringLiteral("FbDataSet::field"));
}
