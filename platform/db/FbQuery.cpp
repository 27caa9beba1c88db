/*
 * Runs one statement at a time and presents its result as a single current row. setSql splits the
 * text into engine SQL and parameters, execute prepares it, passes one value per "?" and opens the
 * result, and next overwrites m_row with the following row. Fields are handles into m_row, which
 * is reset to NULLs whenever no row is current. Closing precedes each change of text or
 * transaction and each new execution, so an old cursor never outlives what it was opened for.
 */
#include "FbQuery.h"

#include "FbError.h"
#include "FbParams.h"
#include "FbStatement.h"

#include <QRegularExpression>

namespace {

// A string right truncation with the field named when one text parameter is longer than its
// field (the engine names none).
FbError truncationWithField(const FbError &error, const FbStatement &statement, const FbParams &params,
                            const QList<int> &places, const QList<const FbValue *> &inputs)
{
    // A text parameter holds the column's characters (an emoji one); a UNICODE_FSS column (the
    // database's) also holds no more than three bytes per character, which the engine names
    // when it refuses the text for them.
    static const QRegularExpression expectedLength(QStringLiteral("expected length (\\d+)"));
    // Without a match the captured text is empty and toInt gives 0, which rules out the byte check
    // below.
    const int expected = expectedLength.match(error.message()).captured(1).toInt();
    QStringList fields;
    int limit = 0;
    bool bytes = false;
    QString text;
    for (int i = 0; i < inputs.size(); ++i) {
        const int length = statement.inputTextLength(i);
        const FbValue &value = *inputs.at(i);
        if (length < 0 || value.kind != FbValue::Kind::Text)
            continue;
        // For a field of 10 characters, an expected length of 30 means the limit was 30 bytes, so
        // the text is measured in bytes; any other figure leaves the limit at 10 characters.
        const bool fss = expected > 0 && expected == 3 * length;
        if (FbError::textLength(value.data.toString(), fss) > (fss ? expected : length)) {
            fields << params.name(places.at(i));
            limit = fss ? expected : length;
            bytes = fss;
            text = value.data.toString();
        }
    }
    // With no candidate or several, the field at fault can't be told, and the engine's own error
    // is passed on unchanged.
    if (fields.size() != 1)
        return error;
    // The first line is the message without the field (FbError::isStringTruncation).
    const QString engineText = error.message().section(u'\n', 1);
    const QString explanation = FbError::textTooLongMessage(fields.first(), limit, text, bytes);
    return FbError(explanation + u'\n' + engineText, error.where(), error.sqlCode(), error.statusCodes(), explanation);
}

}  // namespace

FbQuery::FbQuery(FbTransaction &transaction)
    : m_statement(std::make_unique<FbStatement>(transaction)),
      m_params(std::make_unique<FbParams>())
{
    // The callbacks capture this, which stays valid because a query can't be copied and owns the
    // statement that holds them.
    m_statement->onTransactionEnd = [this] { close(); };
    m_statement->onStatementLost = [this] { close(); };
}

// Defined here because the header only forward-declares FbStatement and FbParams, and unique_ptr
// needs the complete types to delete them.
FbQuery::~FbQuery() = default;

FbTransaction &FbQuery::transaction() const
{
    return m_statement->transaction("FbQuery::transaction");
}

// The cursor is closed while the statement still belongs to the old transaction; the row is
// rebuilt afterwards to fit the columns the statement has then.
void FbQuery::setTransaction(FbTransaction &transaction)
{
    close();
    m_statement->setTransaction(transaction);
    resetRow();
}

void FbQuery::setSql(const QString &sql)
{
    close();
    m_sql = sql;
    const FbParsedSql parsed = parseNamedParams(sql, m_paramCheck);
    // The comparison uses the text with "?", so changing only a parameter's name from ":A" to ":B"
    // keeps the prepared statement.
    if (parsed.sql != m_parsedSql)
        m_statement->unprepare();
    m_parsedSql = parsed.sql;
    m_places = parsed.places;
    m_params->setNames(parsed.names);
}

void FbQuery::setParamCheck(bool on)
{
    // An unchanged setting must return early, since the setSql call below closes the query and
    // sets the parameters to NULL.
    if (on == m_paramCheck)
        return;
    m_paramCheck = on;
    setSql(m_sql);
}

bool FbQuery::trimChar() const
{
    return m_statement->trimChar;
}

void FbQuery::setTrimChar(bool on)
{
    m_statement->trimChar = on;
}

int FbQuery::paramCount() const
{
    return m_params->count();
}

int FbQuery::paramIndex(const QString &name) const
{
    return m_params->indexOf(name);
}

FbField FbQuery::param(int index)
{
    return m_params->at(index);
}

FbField FbQuery::param(const QString &name)
{
    return m_params->byName(name, "FbQuery::param");
}

void FbQuery::prepare()
{
    if (m_parsedSql.trimmed().isEmpty())
        throw FbError(QStringLiteral("Die Abfrage enthält keine SQL-Anweisung."), QStringLiteral("FbQuery::prepare"));
    m_statement->prepare(m_parsedSql, "FbQuery::prepare");
    // Gives field() a NULL row matching the columns when the statement is prepared but not yet
    // executed.
    if (m_row.size() != m_statement->columns().size())
        resetRow();
}

QString FbQuery::plan()
{
    prepare();
    return m_statement->plan("FbQuery::plan");
}

void FbQuery::execute()
{
    close();
    prepare();
    // One pointer per "?", not per name: places 0, 0, 1 pass the first value twice. They point
    // into m_params, so its values must stay put until the call is over.
    QList<const FbValue *> inputs;
    inputs.reserve(m_places.size());
    for (int place : m_places)
        inputs.append(&m_params->value(place));
    QList<FbValue> output;
    bool cursor = false;
    try {
        cursor = m_statement->execute(inputs, output, "FbQuery::execute");
    } catch (const FbError &e) {
        if (!e.isStringTruncation())
            throw;
        throw truncationWithField(e, *m_statement, *m_params, m_places, inputs);
    }
    resetRow();
    // With m_fetchFirstRow off the query is open and not at its end, yet the fields read NULL
    // until the caller's first next().
    if (cursor) {
        m_open = true;
        m_eof = false;
        if (m_fetchFirstRow)
            next();
    } else if (!output.isEmpty()) {
        // Values returned without a cursor are already the whole result and count as one fetched
        // row.
        m_open = true;
        m_eof = false;
        m_row = output;
        m_rowsFetched = 1;
    }
}

qint64 FbQuery::rowsAffected() const
{
    return m_statement->rowsAffected();
}

bool FbQuery::next()
{
    if (!m_open || m_eof)
        return false;
    if (m_statement->fetch(m_row, "FbQuery::next")) {
        ++m_rowsFetched;
        return true;
    }
    // Only the end is marked here; m_open stays true until close().
    m_eof = true;
    resetRow();
    return false;
}

void FbQuery::close()
{
    m_statement->closeCursor();
    m_open = false;
    m_eof = true;
    m_rowsFetched = 0;
    resetRow();
}

void FbQuery::resetRow()
{
    m_row = QList<FbValue>(m_statement->columns().size());
}

int FbQuery::fieldCount() const
{
    return static_cast<int>(m_statement->columns().size());
}

int FbQuery::fieldIndex(const QString &name) const
{
    return m_statement->columnIndex(name);
}

FbField FbQuery::field(int index) const
{
    // The check against m_row covers a moment when the statement's columns and the row differ in
    // length.
    if (index < 0 || index >= fieldCount() || index >= m_row.size())
        throw FbError(QStringLiteral("Feldindex %1 außerhalb des gültigen Bereichs.").arg(index),
                      QStringLiteral("FbQuery::field"));
    // FbField takes a non-const pointer even for reading; the null owner is what makes the field
    // read-only.
    auto *row = const_cast<QList<FbValue> *>(&m_row);
    return FbField(&m_statement->columns().at(index), &(*row)[index], nullptr);
}

FbField FbQuery::field(const QString &name) const
{
    const int index = fieldIndex(name);
    if (index < 0)
        throw FbError(QStringLiteral("Feld „%1“ nicht gefunden.").arg(name), QStringLiteral("FbQuery::field"));
    return field(index);
}
