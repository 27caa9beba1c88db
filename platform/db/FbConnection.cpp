/*
 * Opens, closes and drops the connection's one attachment and runs the calls that belong to the
 * connection itself. attach and create both end in open, which builds the parameter block and
 * stores the handle; a null handle means detached. Before the handle goes, in detach and drop, the
 * listed transactions are told first and the kept statements freed next, while the attachment can
 * still serve them. Calls that wait on a running server go through watched(), while open and drop
 * use guarded() alone.
 */
#include "FbConnection.h"

#include "FbApi.h"
#include "FbCallWatch.h"
#include "FbQuery.h"
#include "FbStatementCache.h"
#include "FbTransaction.h"

#include <ibase.h>

using namespace FbApi;

FbConnection::FbConnection(FbConnectionParams params)
    : m_params(std::move(params))
{
}

FbConnection::~FbConnection()
{
    // The loop below runs whether or not detach threw, so every transaction object still listed
    // learns that the connection object itself is going. The generator transaction is a member and
    // is destroyed only after this body.
    try {
        detach();
    } catch (...) {
        // Destruction must not throw; the handle is gone either way.
    }
    for (FbTransaction *transaction : m_transactions)
        transaction->connectionGone();
}

void FbConnection::setParams(const FbConnectionParams &params)
{
    // The parameters are read long after the attach: executeImmediate passes the dialect, and the
    // call watch takes the database and the timeout from them. Changed under an open attachment,
    // they would no longer describe it.
    if (isConnected())
        throw FbError(QStringLiteral("Die Verbindungsdaten können nur ohne Verbindung geändert werden."),
                      QStringLiteral("FbConnection::setParams"));
    m_params = params;
}

void FbConnection::attach()
{
    open(false, 0, QString());
}

void FbConnection::create(int pageSize, const QString &defaultCharset)
{
    open(true, pageSize, defaultCharset);
}

void FbConnection::open(bool createFile, int pageSize, const QString &defaultCharset)
{
    const char *where = createFile ? "FbConnection::create" : "FbConnection::attach";
    if (isConnected())
        throw FbError(QStringLiteral("Die Datenbankverbindung ist bereits geöffnet."), QString::fromLatin1(where));
    // Looked up before anything is sent, so an unknown character set fails without touching the
    // server. A negative id means unknown.
    const int charset = FbApi::charsetId(m_params.charset);
    if (charset < 0)
        throw FbError(QStringLiteral("Der Zeichensatz „%1“ wird nicht unterstützt.").arg(m_params.charset),
                      QString::fromLatin1(where));

    // When the call throws, the assignment does not happen: the handle stays null and the object
    // can be attached again. The disposer frees the builder on both returns and on an exception.
    // There is no attachment yet that a watch could abort, hence guarded() rather than watched().
    m_attachment = guarded(where, [&](StatusPtr status) {
        Firebird::IXpbBuilder *dpb = util()->getXpbBuilder(status, Firebird::IXpbBuilder::DPB, nullptr, 0);
        struct Disposer {
            Firebird::IXpbBuilder *b;
            ~Disposer() { b->dispose(); }
        } disposer{dpb};
        // Names and paths travel as UTF-8 whatever the machine's locale is.
        dpb->insertTag(status, isc_dpb_utf8_filename);
        if (!m_params.user.isEmpty())
            dpb->insertString(status, isc_dpb_user_name, m_params.user.toUtf8().constData());
        if (!m_params.password.isEmpty())
            dpb->insertString(status, isc_dpb_password, m_params.password.toUtf8().constData());
        if (!m_params.role.isEmpty())
            dpb->insertString(status, isc_dpb_sql_role_name, m_params.role.toUtf8().constData());
        // The name is derived from the id found above, so the character set announced to the
        // engine and the one later used to encode statement text are the same.
        dpb->insertString(status, isc_dpb_lc_ctype, charsetName(charset).toLatin1().constData());
        dpb->insertInt(status, isc_dpb_sql_dialect, m_params.dialect);
        if (m_params.connectTimeout > 0)
            dpb->insertInt(status, isc_dpb_connect_timeout, m_params.connectTimeout);
        // This tests whether a value is set, not what it is: false sends 0 and turns forced writes
        // off, while unset sends nothing. In the same way a page buffer count of 0 is still sent.
        if (m_params.forcedWrites)
            dpb->insertInt(status, isc_dpb_force_write, *m_params.forcedWrites ? 1 : 0);
        if (m_params.pageBuffers)
            dpb->insertInt(status, isc_dpb_set_page_buffers, *m_params.pageBuffers);
        if (m_params.noDbTriggers)
            dpb->insertInt(status, isc_dpb_no_db_triggers, 1);
        const QByteArray path = m_params.database.toUtf8();
        // Attaching returns here, since page size and default character set matter only for a new
        // database; attach() can therefore pass 0 and an empty text for them.
        if (!createFile)
            return provider()->attachDatabase(status, path.constData(), dpb->getBufferLength(status),
                                              dpb->getBuffer(status));
        dpb->insertInt(status, isc_dpb_page_size, pageSize);
        if (!defaultCharset.isEmpty())
            dpb->insertString(status, isc_dpb_set_db_charset, defaultCharset.toLatin1().constData());
        return provider()->createDatabase(status, path.constData(), dpb->getBufferLength(status),
                                          dpb->getBuffer(status));
    });
    m_charsetId = charset;
}

void FbConnection::detach()
{
    if (!m_attachment)
        return;
    // Walks a copy, so the loop holds even if a transaction takes itself off the list while it is
    // being closed.
    for (FbTransaction *transaction : QList<FbTransaction *>(m_transactions))
        transaction->connectionClosing();
    freeKeptStatements();
    try {
        watched(*this, "FbConnection::detach", [&](StatusPtr status) {
            m_attachment->detach(status);
            m_attachment = nullptr;  // detach released the interface
        });
    } catch (const FbError &) {
        // A failed detach has not given up the interface, so the reference is released here before
        // the error goes on to the caller.
        release(m_attachment);
        throw;
    }
}

void FbConnection::drop()
{
    // Unlike detach, this throws when there is no connection. If the drop itself fails, the handle
    // stays and the connection is still attached, but its transactions have already been told to
    // close.
    Firebird::IAttachment *attachment = this->attachment("FbConnection::drop");
    for (FbTransaction *transaction : QList<FbTransaction *>(m_transactions))
        transaction->connectionClosing();
    freeKeptStatements();
    guarded("FbConnection::drop", [&](StatusPtr status) {
        attachment->dropDatabase(status);
        m_attachment = nullptr;  // dropping released the interface
    });
}

Firebird::IAttachment *FbConnection::attachment(const char *where) const
{
    if (!m_attachment)
        throw FbError(QStringLiteral("Keine Verbindung zur Datenbank."), QString::fromLatin1(where));
    return m_attachment;
}

qint64 FbConnection::genId(const QString &generator, qint64 step)
{
    if (!m_generatorTransaction)
        m_generatorTransaction = std::make_unique<FbTransaction>(*this, FbIsolation::ReadCommitted, FbLockWait::Default,
                                                                 FbAccess::ReadOnly);
    FbQuery query(*m_generatorTransaction);
    // A generator name cannot be a query parameter, so it becomes part of the text: genId("GEN_X",
    // 1) runs SELECT GEN_ID(GEN_X, 1) FROM RDB$DATABASE. That table holds exactly one row, so the
    // generator advances once per call.
    query.setSql(QStringLiteral("SELECT GEN_ID(%1, %2) FROM RDB$DATABASE").arg(generator).arg(step));
    query.execute();
    const qint64 value = query.field(0).asInt64();
    query.close();
    return value;
}

QString FbConnection::serverVersion()
{
    Firebird::IAttachment *attachment = this->attachment("FbConnection::serverVersion");
    return watched(*this, "FbConnection::serverVersion", [&](StatusPtr status) {
        const unsigned char items[] = {isc_info_firebird_version, isc_info_end};
        unsigned char buffer[512] = {};
        attachment->getInfo(status, sizeof items, items, sizeof buffer, buffer);
        // tag, 2-byte length, count of texts, then each text as length byte and characters
        if (buffer[0] != isc_info_firebird_version)
            return QString();
        // For the text "LI-V3.0.11.33637 Firebird 3.0" this byte is 29 and the characters fill
        // buffer[5] to buffer[33]. One byte gives at most 255, so the read ends well inside the
        // 512 bytes. If the server reports several texts, just the first is used.
        const int textLength = buffer[4];
        return QString::fromUtf8(reinterpret_cast<const char *>(buffer + 5), textLength);
    });
}

void FbConnection::executeImmediate(const QString &sql)
{
    Firebird::IAttachment *attachment = this->attachment("FbConnection::executeImmediate");
    // A statement kept prepared can hold the objects it uses and so block DDL on them. The text is
    // encoded before the transaction is made, so an encoding error leaves nothing to undo.
    freeKeptStatements();
    const QByteArray text = encodeText(sql, m_charsetId, "FbConnection::executeImmediate");
    FbTransaction transaction(*this);
    Firebird::ITransaction *handle = transaction.handle("FbConnection::executeImmediate");
    watched(*this, "FbConnection::executeImmediate", [&](StatusPtr status) {
        attachment->execute(status, handle, text.size(), text.constData(), m_params.dialect, nullptr,
                            nullptr, nullptr, nullptr);
    });
    transaction.commit();
}

int FbConnection::activeWriteTransactions() const
{
    // Read-only transactions are left out, so the generator transaction, which stays open between
    // calls of genId, does not count.
    int count = 0;
    for (const FbTransaction *transaction : m_transactions)
        if (transaction->isActive() && transaction->access() == FbAccess::ReadWrite)
            ++count;
    return count;
}

void FbConnection::freeKeptStatements()
{
    // Empties the cache but leaves it in place, so an open KeepPrepared scope goes on keeping
    // statements afterwards. Outside such a scope there is no cache.
    if (m_keptStatements)
        m_keptStatements->clear();
}

FbConnection::KeepPrepared::KeepPrepared(FbConnection &connection)
    : m_connection(connection)
{
    // Scopes nest by counting: the first (0 to 1) makes the cache, a second (1 to 2) shares it,
    // and only the step from 1 back to 0 frees it. The connection must outlive the scope, which
    // holds a reference to it.
    if (m_connection.m_keepPreparedScopes++ == 0)
        m_connection.m_keptStatements = std::make_unique<FbStatementCache>();
}

FbConnection::KeepPrepared::~KeepPrepared()
{
    if (--m_connection.m_keepPreparedScopes == 0)
        m_connection.m_keptStatements.reset();
}
