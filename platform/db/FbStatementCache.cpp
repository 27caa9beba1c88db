/*
 * Moves prepared statements into and out of a least-recently-used store: the list holds them
 * newest first, and the map leads from the SQL text to the list node. Both change together in each
 * method, and a statement handed out by take() is in neither.
 */
#include "FbStatementCache.h"

#include "FbApi.h"

using namespace FbApi;

void FbPrepared::free()
{
    release(inputMeta);
    release(outputMeta);
    if (statement) {
        try {
            Status status;
            statement->free(status.get());
            statement = nullptr;  // freeing released the interface
        } catch (const Firebird::FbException &) {
            release(statement);
        }
    }
    columns.clear();
    columnsByName.clear();
    places.clear();
    hasCursor = false;
    countsRows = false;
    keepable = false;
    outputLength = 0;
}

std::optional<FbPrepared> FbStatementCache::take(const QString &sql)
{
    const auto found = m_bySql.constFind(sql);
    if (found == m_bySql.constEnd())
        return std::nullopt;
    FbPrepared prepared = std::move(found.value()->second);
    m_entries.erase(found.value());
    m_bySql.erase(found);
    return prepared;
}

void FbStatementCache::put(const QString &sql, FbPrepared prepared)
{
    if (m_bySql.contains(sql)) {
        prepared.free();
        return;
    }
    m_entries.emplace_front(sql, std::move(prepared));
    m_bySql.insert(sql, m_entries.begin());
    if (m_entries.size() > static_cast<std::size_t>(kCapacity)) {
        // The map entry goes before the node, since its key is read from that node and its
        // iterator would otherwise point to an erased one.
        m_bySql.remove(m_entries.back().first);
        m_entries.back().second.free();
        m_entries.pop_back();
    }
}

void FbStatementCache::clear()
{
    for (auto &entry : m_entries)
        entry.second.free();
    m_entries.clear();
    m_bySql.clear();
}
