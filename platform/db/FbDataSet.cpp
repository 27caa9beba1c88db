/*
 * Runs a select through one FbStatement and hands its rows to the inherited row buffer. open binds
 * the parameters, executes and fetches the first row; further rows come through fetchRow for as
 * long as the cursor is open. The statement reports back through two callbacks: the end of its
 * transaction only sets a flag and keeps the rows, while the loss of the statement closes the data
 * set. That flag later decides which transaction reads a blob.
 */
#include "FbDataSet.h"

#include "FbError.h"
#include "FbParams.h"
#include "FbQuery.h"
#include "FbStatement.h"
#include "FbTransaction.h"

FbDataSet::FbDataSet(FbTransaction &transaction)
    : FbRowBuffer("FbDataSet"),
      m_statement(std::make_unique<FbStatement>(transaction)),
      m_params(std::make_unique<FbParams>())
{
    m_statement->onTransactionEnd = [this] { m_transactionEnded = true; };
    m_statement->onStatementLost = [this] { close(); };
}

FbDataSet::~FbDataSet()
{
    // Told from here, while the statement and the parameters still exist.
    notifyGoing();
}

FbTransaction &FbDataSet::transaction() const
{
    return m_statement->transaction("FbDataSet::transaction");
}

void FbDataSet::setTransaction(FbTransaction &transaction)
{
    close();
    m_statement->setTransaction(transaction);
    // Queries not made yet are null and are skipped.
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
    // Compares the parsed text, not the text as given, so a select that parses to the same
    // statement keeps its preparation even though its parameters are set up anew.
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
    // Closing comes first, so a failure up to and including execute leaves the data set inactive
    // rather than showing old rows.
    close();
    if (m_parsedSql.trimmed().isEmpty())
        throw FbError(QStringLiteral("Die Datenmenge enthält keine SQL-Anweisung."), QStringLiteral("FbDataSet::open"));
    m_statement->prepare(m_parsedSql, "FbDataSet::open");
    QList<const FbValue *> inputs;
    inputs.reserve(m_places.size());
    // Each place holds the index of its parameter: places 0, 1, 0 bind value 0, value 1 and value
    // 0 again, so one parameter can fill several places.
    for (int place : m_places)
        inputs.append(&m_params->value(place));
    Row output;
    const bool cursor = m_statement->execute(inputs, output, "FbDataSet::open");
    m_transactionEnded = false;
    resetRows(FbDataSetState::Browse);
    // Without a cursor the statement may still have returned a single row directly, as an INSERT
    // with RETURNING does; it becomes the only row.
    if (cursor)
        fetchRow();
    else if (!output.isEmpty())
        appendRow(output);
    moveToFirst();
    // Sent once row and position are set, so listeners see the finished state.
    notifyDataChanged();
    notifyStateChanged();
    notifyOpened();
}

void FbDataSet::close()
{
    m_statement->closeCursor();
    // Remembered before the reset changes the state, so closing a closed data set notifies nobody.
    const bool wasOpen = isOpen();
    resetRows(FbDataSetState::Inactive);
    if (wasOpen) {
        notifyDataChanged();
        notifyStateChanged();
    }
}

bool FbDataSet::fetchRow()
{
    if (!m_statement->isCursorOpen())
        return false;
    QByteArray row;
    if (!m_statement->fetch(layout(), row, "FbDataSet::fetch"))
        return false;
    appendPacked(std::move(row));
    return true;
}

void FbDataSet::fetchAll()
{
    checkOpen("fetchAll");
    fetchMore(-1);
}

bool FbDataSet::allFetched() const
{
    // Also true for a closed data set, which is why canFetchMore() tests isOpen() as well.
    return !m_statement->isCursorOpen();
}

int FbDataSet::fieldCount() const
{
    // The statement can stay prepared after close, so its columns do not tell whether the data set
    // is open.
    return isOpen() ? static_cast<int>(m_statement->columns().size()) : 0;
}

const FbColumn &FbDataSet::fieldColumn(int index) const
{
    return m_statement->columns().at(index);
}

int FbDataSet::fieldIndex(const QString &name) const
{
    return m_statement->columnIndex(name);
}

int FbDataSet::blobReads() const
{
    return m_statement->blobsRead();
}

FbValue FbDataSet::loadBlob(int index, quint64 blobId)
{
    FbTransaction &own = transaction();
    // The data set's own transaction serves the read when it is active, even if it was started
    // again after ending. The short reader is used only when the transaction has ended since the
    // rows were fetched and is not running now.
    if (own.isActive() || !m_transactionEnded)
        return m_statement->readBlob(index, blobId, own, "FbDataSet::field");
    // A list that outlives its transaction must not start a long one just to show a text.
    FbTransaction reader(own.connection(), FbIsolation::ReadCommitted, FbLockWait::NoWait, FbAccess::ReadOnly);
    // The content is read in full before the commit ends the reader.
    const FbValue content = m_statement->readBlob(index, blobId, reader, "FbDataSet::field");
    reader.commit();
    return content;
}

void FbDataSet::prepareFieldWrite(const FbColumn &)
{
    if (!isEditing())
        throw FbError(QStringLiteral("Die Datenmenge befindet sich nicht im Bearbeitungs- oder Einfügemodus."),
                      where("field"));
}
