/*
 * Prepares and runs SQL statements through Firebird's object interface and turns the rows of the
 * output message into values. prepare records type, offset and null flag of each output column;
 * execute then either opens a cursor, from which the fetch methods read row by row, or runs the
 * statement at once and decodes its single row. Rows come out as a list of values with blobs
 * loaded, or packed into bytes with just the blob ids, which readBlob resolves later. The
 * statement is registered as a client of its transaction, which tells it when to close the cursor
 * or give up the prepared handle. Where the connection keeps statements, prepared ones move to
 * that cache instead of being freed and are taken back by their SQL text.
 */
#include "FbStatement.h"

#include "FbApi.h"
#include "FbCallWatch.h"
#include "FbConnection.h"

#include <atomic>
#include <optional>
#include <utility>
#include <ibase.h>


using namespace FbApi;

namespace {

// scale is the engine's power of ten, zero or negative: 1234 with scale -2 stands for 12.34. The
// number itself is stored unscaled.
FbValue makeValue(FbValue::Kind kind, QVariant data, int scale = 0)
{
    FbValue v;
    v.kind = kind;
    v.scale = static_cast<qint8>(scale);
    v.data = std::move(data);
    return v;
}

// Holds the input description for one execution and releases it even when the execution throws.
struct MetadataHolder {
    Firebird::IMessageMetadata *meta = nullptr;
    ~MetadataHolder() { release(meta); }
};

// Reads a blob from start to end within the given transaction. An empty blob gives an empty array.
QByteArray readBlobContent(StatusPtr status, Firebird::IAttachment *attachment, Firebird::ITransaction *transaction,
                    ISC_QUAD id)
{
    QByteArray content;
    Firebird::IBlob *blob = attachment->openBlob(status, transaction, &id, 0, nullptr);
    try {
        char buffer[kBlobSegment];
        for (;;) {
            unsigned length = 0;
            const int result = blob->getSegment(status, sizeof buffer, buffer, &length);
            if (result == Firebird::IStatus::RESULT_NO_DATA)
                break;
            // A segment longer than the buffer arrives in several pieces with a result of its own;
            // since only RESULT_NO_DATA ends the loop, the pieces are simply joined.
            content.append(buffer, length);
        }
        blob->close(status);
    } catch (...) {
        // A successful close has released the blob already. This is reached only when reading or
        // closing failed and the reference is still held.
        blob->release();
        throw;
    }
    return content;
}

// INSERT, UPDATE (also UPDATE OR INSERT), DELETE or MERGE: the engine reports such a
// statement with RETURNING as a procedure call, yet it counts its rows like any change.
bool isChangeStatement(const QString &sql)
{
    qsizetype i = 0;
    const qsizetype n = sql.size();
    for (;;) {
        while (i < n && sql.at(i).isSpace())
            ++i;
        if (sql.mid(i, 2) == u"--") {
            i = sql.indexOf(u'\n', i);
            if (i < 0)
                return false;
        } else if (sql.mid(i, 2) == u"/*") {
            i = sql.indexOf(QStringLiteral("*/"), i + 2);
            if (i < 0)
                return false;
            i += 2;
        } else {
            break;
        }
    }
    qsizetype end = i;
    while (end < n && sql.at(end).isLetter())
        ++end;
    const QString word = sql.mid(i, end - i).toUpper();
    return word == u"INSERT" || word == u"UPDATE" || word == u"DELETE" || word == u"MERGE";
}

}  // namespace

FbStatement::FbStatement(FbTransaction &transaction)
    : m_transaction(&transaction)
{
    // From here on the transaction reports its end and its destruction to this statement, so the
    // statement must sign off before it goes.
    transaction.addClient(this);
}

FbStatement::~FbStatement()
{
    // Comes before signing off, because unprepare reaches the connection's cache through
    // m_transaction.
    unprepare();
    if (m_transaction)
        m_transaction->removeClient(this);
}

// The checked way to the transaction: after transactionGone the pointer is null and this throws,
// naming the caller's where.
FbTransaction &FbStatement::transaction(const char *where) const
{
    if (!m_transaction)
        throw FbError(QStringLiteral("Die Transaktion der Anweisung existiert nicht mehr."), QString::fromLatin1(where));
    return *m_transaction;
}

void FbStatement::setTransaction(FbTransaction &transaction)
{
    if (m_transaction == &transaction)
        return;
    // An open cursor belongs to the old transaction and cannot be read on under another one. The
    // prepared statement may stay when both share a connection, and a repeated prepare of the same
    // SQL then costs nothing.
    closeCursor();
    // A prepared statement belongs to the attachment it was prepared on.
    if (!m_transaction || m_transaction->m_connection != transaction.m_connection)
        unprepare();
    // Only now is the old transaction let go, since unprepare above may still need its connection
    // to find the cache.
    if (m_transaction)
        m_transaction->removeClient(this);
    m_transaction = &transaction;
    transaction.addClient(this);
}

void FbStatement::prepare(const QString &sql, const char *where)
{
    // The same text stays prepared, with its column lookup and buffer. An open cursor is not
    // touched here; execute closes it.
    if (m_prepared.statement && sql == m_sql)
        return;
    unprepare();
    FbTransaction &transaction = this->transaction(where);
    FbConnection &connection = transaction.connection();
    if (connection.m_keptStatements) {
        if (std::optional<FbPrepared> kept = connection.m_keptStatements->take(sql)) {
            // Moves the prepared statement out and leaves an empty one behind, so that it has one
            // owner.
            m_prepared = std::exchange(*kept, {});
            // The buffer is not part of what the cache keeps, and unprepare emptied it, so it is
            // sized again from the stored message length.
            m_outputBuffer.assign(m_prepared.outputLength, 0);
            m_sql = sql;
            return;
        }
    }
    Firebird::IAttachment *attachment = connection.attachment(where);
    const QByteArray text = encodeText(sql, connection.charsetId(), where);
    Firebird::ITransaction *handle = transaction.handle(where);
    try {
        watched(connection, where, [&](StatusPtr status) {
            m_prepared.statement = attachment->prepare(status, handle, text.size(), text.constData(),
                                                       connection.params().dialect,
                                                       Firebird::IStatement::PREPARE_PREFETCH_METADATA);
            // Decides in execute between opening a cursor and running the statement at once.
            m_prepared.hasCursor = m_prepared.statement->getFlags(status) & Firebird::IStatement::FLAG_HAS_CURSOR;
            const unsigned type = m_prepared.statement->getType(status);
            // INSERT ... RETURNING arrives with the procedure type and is recognised by its first
            // word; a real EXECUTE PROCEDURE is not counted.
            m_prepared.countsRows = type == isc_info_sql_stmt_insert || type == isc_info_sql_stmt_update
                                 || type == isc_info_sql_stmt_delete
                                 || (type == isc_info_sql_stmt_exec_procedure && isChangeStatement(sql));
            // Kept statements hold their tables in use, which a change of the tables would
            // wait on: they go before any DDL runs.
            const bool ddl = type == isc_info_sql_stmt_ddl;
            if (ddl && connection.m_keptStatements)
                connection.m_keptStatements->clear();
            m_prepared.inputMeta = m_prepared.statement->getInputMetadata(status);
            m_prepared.outputMeta = m_prepared.statement->getOutputMetadata(status);
            const unsigned count = m_prepared.outputMeta->getCount(status);
            for (unsigned i = 0; i < count; ++i) {
                FbOutputSlot slot;
                // The lowest bit of the type only says that the column may be null. SQL_VARYING is
                // 448 and comes as 449 for such a column; without the mask the switches on the
                // type would miss it.
                slot.type = m_prepared.outputMeta->getType(status, i) & ~1u;
                slot.offset = m_prepared.outputMeta->getOffset(status, i);
                slot.nullOffset = m_prepared.outputMeta->getNullOffset(status, i);
                slot.length = m_prepared.outputMeta->getLength(status, i);
                // The low byte is the character set; the bits above it carry the collation, which
                // decoding does not need.
                slot.charset = static_cast<int>(m_prepared.outputMeta->getCharSet(status, i) & 0xFF);
                slot.subType = m_prepared.outputMeta->getSubType(status, i);
                slot.scale = m_prepared.outputMeta->getScale(status, i);
                // places and columns are filled in step, so one index serves both; the decoding
                // loops rely on that.
                m_prepared.places.push_back(slot);

                FbColumn column;
                column.name = QString::fromUtf8(m_prepared.outputMeta->getAlias(status, i));
                // Falls back to the field's own name when the engine reports no alias.
                if (column.name.isEmpty())
                    column.name = QString::fromUtf8(m_prepared.outputMeta->getField(status, i));
                column.relation = QString::fromUtf8(m_prepared.outputMeta->getRelation(status, i));
                column.type = fieldType(slot.type, slot.subType, slot.charset);
                column.scale = slot.scale;
                column.nullable = m_prepared.outputMeta->isNullable(status, i);
                const bool text = slot.type == SQL_TEXT || slot.type == SQL_VARYING;
                // Text lengths come in bytes and are turned into characters: a VARCHAR(20) in
                // UTF-8 reports 80 bytes, and 80 / 4 gives 20. For other types the size stays in
                // bytes.
                column.size = text ? static_cast<int>(slot.length) / bytesPerChar(slot.charset)
                                   : static_cast<int>(slot.length);
                m_prepared.columns.append(column);
            }
            m_prepared.outputLength = m_prepared.outputMeta->getMessageLength(status);
            m_outputBuffer.assign(m_prepared.outputLength, 0);
            // Set last, once all metadata has been read, so that a half-described statement is not
            // marked for the cache. DDL is never marked.
            m_prepared.keepable = !ddl;
        });
    } catch (...) {
        unprepare();
        throw;
    }
    // Set only on success: the early return above compares with it, and unprepare uses it as the
    // key in the cache.
    m_sql = sql;
}

// Needs a prepared statement, as it asks the handle directly. The text is copied, since the
// engine's string belongs to the statement.
QString FbStatement::plan(const char *where) const
{
    QString text;
    watched(transaction(where).connection(), where, [&](StatusPtr status) {
        text = QString::fromUtf8(m_prepared.statement->getPlan(status, false)).trimmed();
    });
    return text;
}

int FbStatement::columnIndex(const QString &name) const
{
    // Forms and template variables read many fields by name, of rows up to hundreds of columns,
    // mostly in the engine's own spelling, which then needs no case folding.
    QHash<QString, int> &byName = m_prepared.columnsByName;
    if (byName.isEmpty()) {
        // Runs backwards so that the first of several equal names wins, as a later insert
        // overwrites: with "ID" at 0 and "Id" at 3, the folded name ends at 0.
        for (qsizetype i = m_prepared.columns.size() - 1; i >= 0; --i)
            byName.insert(m_prepared.columns.at(i).name.toCaseFolded(), static_cast<int>(i));
        // Adds the engine's spelling with the index its folded form has, so "Id" in that example
        // also leads to 0 and both ways of asking agree.
        for (const FbColumn &column : std::as_const(m_prepared.columns))
            byName.insert(column.name, byName.value(column.name.toCaseFolded()));
    }
    const auto exact = byName.constFind(name);
    if (exact != byName.cend())
        return *exact;
    // Remembered also when it is no column: a variable tries one row after another.
    const int index = byName.value(name.toCaseFolded(), -1);
    byName.insert(name, index);
    return index;
}

void FbStatement::unprepare()
{
    // The cursor has to go first: a statement in the cache may be taken by another owner, and must
    // not have a cursor of this one open.
    closeCursor();
    FbStatementCache *kept = m_transaction && m_prepared.keepable ? m_transaction->connection().m_keptStatements.get()
                                                                   : nullptr;
    // Must run before m_sql is cleared below, as the text is the key. m_prepared is left empty, so
    // this object no longer has a hold on the handle.
    if (kept)
        kept->put(m_sql, std::exchange(m_prepared, {}));
    else
        m_prepared.free();
    m_sql.clear();
    m_outputBuffer.clear();
    // -1 means that no count is known, unlike 0 for a change that met no rows.
    m_rowsAffected = -1;
}

namespace {
// Shared by all statements on all threads. Relaxed order is enough, because no other data depends
// on the number.
std::atomic<quint64> g_executions{0};
}

quint64 FbStatement::executions()
{
    return g_executions.load(std::memory_order_relaxed);
}

// Needs a successful prepare. Returns true when a cursor is open and the rows are to be fetched,
// leaving outputRow as it was; returns false when the statement is done, with outputRow holding
// its one row, or empty when it has no columns.
bool FbStatement::execute(const QList<const FbValue *> &inputs, QList<FbValue> &outputRow, const char *where)
{
    // Counted before the run, so executions that fail are included.
    g_executions.fetch_add(1, std::memory_order_relaxed);
    closeCursor();
    // Reset first, so a failed execution does not leave the count of the one before.
    m_rowsAffected = -1;
    FbTransaction &transaction = this->transaction(where);
    Firebird::ITransaction *handle = transaction.handle(where);
    return watched(transaction.connection(), where, [&](StatusPtr status) {
        // The input message and its description have to outlive the engine call, so both are local
        // to this block.
        std::vector<unsigned char> buffer;
        MetadataHolder input;
        input.meta = buildInput(status, inputs, buffer, where);
        if (m_prepared.hasCursor) {
            m_cursor = m_prepared.statement->openCursor(status, handle, input.meta, buffer.data(), m_prepared.outputMeta, 0);
            return true;
        }
        // A statement without a cursor returns at most one row, for example from RETURNING, and
        // writes it straight into the output buffer.
        m_prepared.statement->execute(status, handle, input.meta, buffer.data(), m_prepared.outputMeta, m_outputBuffer.data());
        if (m_prepared.countsRows)
            m_rowsAffected = static_cast<qint64>(m_prepared.statement->getAffectedRecords(status));
        outputRow.clear();
        if (!m_prepared.columns.isEmpty())
            decodeRow(outputRow, where);
        return false;
    });
}

// Brings the next row into m_outputBuffer, overwriting the last one. At the end it closes the
// cursor, so further calls return false without asking the engine; an error leaves the cursor to
// the next execute or unprepare.
bool FbStatement::fetchMessage(const char *where)
{
    if (!m_cursor)
        return false;
    const bool fetched = watched(transaction(where).connection(), where, [&](StatusPtr status) {
        return m_cursor->fetchNext(status, m_outputBuffer.data()) == Firebird::IStatus::RESULT_OK;
    });
    if (!fetched)
        closeCursor();
    return fetched;
}

// Gives independent values: text is copied and blobs are read in full, so the row outlives the
// next fetch.
bool FbStatement::fetch(QList<FbValue> &row, const char *where)
{
    if (!fetchMessage(where))
        return false;
    decodeRow(row, where);
    return true;
}

// Packs the row into one byte array as layout describes. Unlike the other fetch it reads no blob
// contents, which saves a round of calls per blob for rows nobody looks at.
bool FbStatement::fetch(const FbRowLayout &layout, QByteArray &row, const char *where)
{
    if (!fetchMessage(where))
        return false;
    const unsigned char *data = m_outputBuffer.data();
    FbRowWriter &writer = m_rowWriter;
    writer.begin(layout);
    for (int i = 0; i < static_cast<int>(m_prepared.places.size()); ++i) {
        const FbOutputSlot &slot = m_prepared.places.at(i);
        // The null flag is a short apart from the value; anything but 0 means null, and the
        // value's bytes are then not read.
        if (readAt<short>(data, slot.nullOffset) != 0) {
            writer.setNull(i);
            continue;
        }
        const unsigned offset = slot.offset;
        switch (slot.type) {
        case SQL_TEXT:
        case SQL_VARYING: {
            const bool varying = slot.type == SQL_VARYING;
            // A VARYING value starts with a two-byte length: at offset 8 the length is in bytes 8
            // and 9 and the text begins at 10. A CHAR has no prefix and fills its whole slot.
            const char *bytes = reinterpret_cast<const char *>(data + offset + (varying ? 2 : 0));
            qsizetype length = varying ? readAt<unsigned short>(data, offset) : slot.length;
            const bool utf8 = slot.charset == Charset::Utf8 || slot.charset == Charset::UnicodeFss;
            // Bytes that are already as the row wants them skip the decoding. A UTF-8 CHAR that
            // keeps its blanks cannot, because its padding has to be counted in characters.
            if (slot.charset == Charset::Octets || (utf8 && (varying || trimChar))) {
                // UTF-8 pads CHAR with blanks to its byte length; a blank is never part of a
                // longer sequence, so cutting bytes cuts characters.
                if (!varying && slot.charset != Charset::Octets) {
                    while (length > 0 && bytes[length - 1] == ' ')
                        --length;
                }
                writer.setData(i, bytes, length);
                break;
            }
            // fromRawData borrows the output buffer without copying, which holds as long as the
            // buffer is not fetched into again; the decoded text is separate.
            QString text = decodeText(QByteArray::fromRawData(bytes, length), slot.charset);
            if (!varying) {
                qsizetype end = text.size();
                // A CHAR(5) in UTF-8 holding "ab" fills 20 bytes and decodes to 20 characters. It
                // is cut to "ab" and, unless trimChar is set, filled up to 5 again.
                while (end > 0 && text.at(end - 1) == u' ')
                    --end;
                text.truncate(end);
                if (!trimChar)
                    text = text.leftJustified(m_prepared.columns.at(i).size, u' ');
            }
            const QByteArray packed = text.toUtf8();
            writer.setData(i, packed.constData(), packed.size());
            break;
        }
        case SQL_SHORT:
            // Only the unscaled number is stored; the scale is the same for the whole column and
            // stands in its FbColumn.
            writer.setInteger(i, readAt<short>(data, offset));
            break;
        case SQL_LONG:
            writer.setInteger(i, readAt<ISC_LONG>(data, offset));
            break;
        case SQL_INT64:
            writer.setInteger(i, readAt<ISC_INT64>(data, offset));
            break;
        case SQL_FLOAT:
            writer.setReal(i, readAt<float>(data, offset));
            break;
        case SQL_DOUBLE:
        case SQL_D_FLOAT:
            writer.setReal(i, readAt<double>(data, offset));
            break;
        case SQL_TYPE_DATE:
            writer.setReal(i, fromIscDate(readAt<ISC_DATE>(data, offset)).value());
            break;
        case SQL_TYPE_TIME:
            writer.setReal(i, fromIscTime(readAt<ISC_TIME>(data, offset)).value());
            break;
        case SQL_TIMESTAMP: {
            const auto stamp = readAt<ISC_TIMESTAMP>(data, offset);
            writer.setReal(i, fromIscTimestamp(stamp.timestamp_date, stamp.timestamp_time).value());
            break;
        }
        case SQL_BOOLEAN:
            writer.setBoolean(i, readAt<FB_BOOLEAN>(data, offset) != FB_FALSE);
            break;
        case SQL_BLOB:
            // The eight bytes of the id are kept as one number, which readBlob turns back.
            writer.setBlobId(i, readAt<quint64>(data, offset));
            break;
        default:
            writer.setNull(i);  // arrays and other kinds the layer does not read
            break;
        }
    }
    row = writer.finish();
    return true;
}

// column refers to the statement prepared now, so the id must come from a row of the same
// statement. The transaction is passed in, as it need not be the one the statement runs in.
FbValue FbStatement::readBlob(int column, quint64 blobId, FbTransaction &transaction, const char *where)
{
    const FbOutputSlot &slot = m_prepared.places.at(column);
    Firebird::IAttachment *attachment = transaction.connection().attachment(where);
    Firebird::ITransaction *handle = transaction.handle(where);
    ISC_QUAD id;
    // Copies the bytes unchanged, the reverse of reading the id as one number, so the order of its
    // two halves does not matter.
    std::memcpy(&id, &blobId, sizeof id);
    const QByteArray content =
        watched(transaction.connection(), where,
                [&](StatusPtr status) { return readBlobContent(status, attachment, handle, id); });
    ++m_blobsRead;
    // Subtype 1 is text and is decoded with the column's character set; any other subtype stays
    // bytes.
    return slot.subType == 1 ? makeValue(FbValue::Kind::BlobText, decodeText(content, slot.charset))
                             : makeValue(FbValue::Kind::Blob, content);
}

void FbStatement::decodeRow(QList<FbValue> &row, const char *where)
{
    using Kind = FbValue::Kind;
    // Checked up front, as blob columns need the attachment and a transaction while the row is
    // being decoded.
    FbTransaction &transaction = this->transaction(where);
    Firebird::IAttachment *attachment = transaction.connection().attachment(where);
    const unsigned char *data = m_outputBuffer.data();
    // Reuses the caller's list; each element is assigned below, so nothing of an earlier row
    // remains.
    row.resize(m_prepared.columns.size());
    for (qsizetype i = 0; i < m_prepared.columns.size(); ++i) {
        const FbOutputSlot &slot = m_prepared.places.at(i);
        FbValue &value = row[i];
        if (readAt<short>(data, slot.nullOffset) != 0) {
            value = FbValue();
            continue;
        }
        const unsigned offset = slot.offset;
        switch (slot.type) {
        case SQL_TEXT:
        case SQL_VARYING: {
            const bool varying = slot.type == SQL_VARYING;
            const unsigned length = varying ? readAt<unsigned short>(data, offset) : slot.length;
            const QByteArray bytes(reinterpret_cast<const char *>(data + offset + (varying ? 2 : 0)), length);
            // OCTETS is binary data: neither decoded nor trimmed, as a trailing 0x20 may belong to
            // the value.
            if (slot.charset == Charset::Octets) {
                value = makeValue(Kind::Bytes, bytes);
                break;
            }
            QString text = decodeText(bytes, slot.charset);
            if (!varying) {
                // Multi-byte sets pad to the byte length: cut back to the declared characters.
                qsizetype end = text.size();
                while (end > 0 && text.at(end - 1) == u' ')
                    --end;
                text.truncate(end);
                if (!trimChar)
                    text = text.leftJustified(m_prepared.columns.at(i).size, u' ');
            }
            value = makeValue(Kind::Text, text);
            break;
        }
        case SQL_SHORT:
            // Here the scale travels with each value, since the list has no layout beside it.
            value = makeValue(Kind::Integer, static_cast<qint64>(readAt<short>(data, offset)), slot.scale);
            break;
        case SQL_LONG:
            value = makeValue(Kind::Integer, static_cast<qint64>(readAt<ISC_LONG>(data, offset)), slot.scale);
            break;
        case SQL_INT64:
            value = makeValue(Kind::Integer, static_cast<qint64>(readAt<ISC_INT64>(data, offset)), slot.scale);
            break;
        case SQL_FLOAT:
            value = makeValue(Kind::Double, static_cast<double>(readAt<float>(data, offset)));
            break;
        case SQL_DOUBLE:
        case SQL_D_FLOAT:
            value = makeValue(Kind::Double, readAt<double>(data, offset));
            break;
        case SQL_TYPE_DATE:
            value = makeValue(Kind::Date, fromIscDate(readAt<ISC_DATE>(data, offset)).value());
            break;
        case SQL_TYPE_TIME:
            value = makeValue(Kind::Time, fromIscTime(readAt<ISC_TIME>(data, offset)).value());
            break;
        case SQL_TIMESTAMP: {
            const auto stamp = readAt<ISC_TIMESTAMP>(data, offset);
            value = makeValue(Kind::Timestamp, fromIscTimestamp(stamp.timestamp_date, stamp.timestamp_time).value());
            break;
        }
        case SQL_BOOLEAN:
            value = makeValue(Kind::Boolean, readAt<FB_BOOLEAN>(data, offset) != FB_FALSE);
            break;
        case SQL_BLOB: {
            Firebird::ITransaction *handle = transaction.handle(where);
            const QByteArray content = watched(transaction.connection(), where, [&](StatusPtr status) {
                // Read at once, because the id is of use only while a transaction can open it.
                // Each blob costs its own calls to the server.
                return readBlobContent(status, attachment, handle, readAt<ISC_QUAD>(data, offset));
            });
            ++m_blobsRead;
            value = slot.subType == 1 ? makeValue(Kind::BlobText, decodeText(content, slot.charset))
                                      : makeValue(Kind::Blob, content);
            break;
        }
        default:
            value = FbValue();  // arrays and other kinds the layer does not read
            break;
        }
    }
}

// Does nothing without a cursor, so it can be called at any time. Errors are swallowed, because it
// also runs from the destructor and while another error is being handled.
void FbStatement::closeCursor()
{
    if (!m_cursor)
        return;
    try {
        Status status;
        m_cursor->close(status.get());
        m_cursor = nullptr;  // closing released the interface
    } catch (const Firebird::FbException &) {
        // A failed close does not release the interface, so the reference is given up here.
        release(m_cursor);
    }
}

void FbStatement::notify(const std::function<void()> &callback)
{
    if (callback)
        callback();
}

// Only the cursor ends with the transaction; the prepared statement stays and can be executed
// again. The callback comes last and finds the cursor closed.
void FbStatement::transactionEnding()
{
    closeCursor();
    notify(onTransactionEnd);
}

// The prepared handle cannot outlive the connection. m_transaction stays set, as the transaction
// object still exists.
void FbStatement::connectionClosing()
{
    unprepare();
    notify(onStatementLost);
}

void FbStatement::transactionGone()
{
    // Comes before the pointer is cleared, as unprepare looks for the cache through it. With the
    // pointer null the destructor does not sign off from an object that has gone.
    unprepare();
    m_transaction = nullptr;
    notify(onStatementLost);
}
