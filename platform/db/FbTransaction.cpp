/*
 * Runs a database transaction from its parameter block to commit or rollback and tells the
 * registered clients beforehand. A statement obtains the engine's handle through handle(), which
 * may start the transaction on the way; commit and rollback first have the clients close up, then
 * end it in the engine. The object and its connection know each other by plain pointers, so
 * construction, rebinding and destruction keep the connection's list in step. A non-null handle
 * pointer is what counts as active.
 */
#include "FbTransaction.h"

#include "FbApi.h"
#include "FbCallWatch.h"
#include "FbConnection.h"

#include <ibase.h>

using namespace FbApi;

FbTransaction::FbTransaction(FbConnection &connection, FbIsolation isolation, FbLockWait lockWait,
                             FbAccess access)
    : m_connection(&connection), m_isolation(isolation), m_lockWait(lockWait), m_access(access)
{
    connection.m_transactions.append(this);
}

void FbTransaction::rollbackQuietly() noexcept
{
    try {
        if (isActive())
            rollback();
    } catch (...) {
        release(m_transaction);
    }
}

FbTransaction::~FbTransaction()
{
    // For an active transaction the clients hear transactionEnding from this rollback first and
    // transactionGone after it; the connection's list is left last.
    rollbackQuietly();
    for (FbTransactionClient *client : QList<FbTransactionClient *>(m_clients))
        client->transactionGone();
    if (m_connection)
        m_connection->m_transactions.removeOne(this);
}

FbConnection &FbTransaction::connection() const
{
    if (!m_connection)
        throw FbError(QStringLiteral("Die Datenbankverbindung der Transaktion existiert nicht mehr."),
                      QStringLiteral("FbTransaction::connection"));
    return *m_connection;
}

void FbTransaction::setConnection(FbConnection &connection)
{
    if (m_connection == &connection)
        return;
    // Checked before any client is told, so a refused change leaves the prepared statements as
    // they were.
    if (isActive())
        throw FbError(QStringLiteral("Die Datenbankverbindung einer aktiven Transaktion kann nicht geändert werden."),
                      QStringLiteral("FbTransaction::setConnection"));
    // A prepared statement belongs to the attachment it was prepared on.
    for (FbTransactionClient *client : QList<FbTransactionClient *>(m_clients))
        client->connectionClosing();
    if (m_connection)
        m_connection->m_transactions.removeOne(this);
    m_connection = &connection;
    connection.m_transactions.append(this);
}

void FbTransaction::start()
{
    if (isActive())
        throw FbError(QStringLiteral("Die Transaktion ist bereits aktiv."), QStringLiteral("FbTransaction::start"));
    Firebird::IAttachment *attachment = connection().attachment("FbTransaction::start");
    m_transaction = watched(connection(), "FbTransaction::start", [&](StatusPtr status) {
        Firebird::IXpbBuilder *tpb = util()->getXpbBuilder(status, Firebird::IXpbBuilder::TPB, nullptr, 0);
        // Frees the parameter block builder on every way out, also when a tag or the start itself
        // throws.
        struct Disposer {
            Firebird::IXpbBuilder *b;
            ~Disposer() { b->dispose(); }
        } disposer{tpb};
        tpb->insertTag(status, m_access == FbAccess::ReadWrite ? isc_tpb_write : isc_tpb_read);
        if (m_isolation == FbIsolation::ReadCommitted) {
            tpb->insertTag(status, isc_tpb_read_committed);
            // Readers see the last committed version instead of waiting for writers.
            tpb->insertTag(status, isc_tpb_rec_version);
        } else {
            tpb->insertTag(status, isc_tpb_concurrency);
        }
        tpb->insertTag(status, m_lockWait.waits() ? isc_tpb_wait : isc_tpb_nowait);
        // Default gives wait plus a lock timeout of 10, Wait gives wait alone, and NoWait gives
        // nowait alone, because timeout() is 0 for both.
        if (m_lockWait.timeout() > 0)
            tpb->insertInt(status, isc_tpb_lock_timeout, m_lockWait.timeout());
        return attachment->startTransaction(status, tpb->getBufferLength(status), tpb->getBuffer(status));
    });
}

void FbTransaction::commit()
{
    if (!isActive())
        throw FbError(QStringLiteral("Die Transaktion ist nicht aktiv."), QStringLiteral("FbTransaction::commit"));
    endClients();
    watched(connection(), "FbTransaction::commit", [&](StatusPtr status) {
        // If this throws, the pointer stays set and isActive() remains true, so the caller can
        // still roll back.
        m_transaction->commit(status);
        m_transaction = nullptr;  // a successful commit released the interface
    });
}

void FbTransaction::rollback()
{
    if (!isActive())
        throw FbError(QStringLiteral("Die Transaktion ist nicht aktiv."), QStringLiteral("FbTransaction::rollback"));
    endClients();
    watched(connection(), "FbTransaction::rollback", [&](StatusPtr status) {
        m_transaction->rollback(status);
        m_transaction = nullptr;
    });
}

Firebird::ITransaction *FbTransaction::handle(const char *where)
{
    if (!isActive()) {
        if (!m_startWhenNeeded)
            throw FbError(QStringLiteral("Die Transaktion ist nicht aktiv."), QString::fromLatin1(where));
        start();
    }
    return m_transaction;
}

void FbTransaction::addClient(FbTransactionClient *client)
{
    // A client registered twice is listed once, so a single removeClient is enough.
    if (!m_clients.contains(client))
        m_clients.append(client);
}

void FbTransaction::removeClient(FbTransactionClient *client)
{
    m_clients.removeOne(client);
}

void FbTransaction::endClients()
{
    // Runs over a copy, so that a client may remove itself from m_clients during the call.
    for (FbTransactionClient *client : QList<FbTransactionClient *>(m_clients))
        client->transactionEnding();
}

void FbTransaction::connectionClosing()
{
    // The rollback comes first, so cursors are closed and the transaction ended before the clients
    // free their statements.
    rollbackQuietly();
    for (FbTransactionClient *client : QList<FbTransactionClient *>(m_clients))
        client->connectionClosing();
}
