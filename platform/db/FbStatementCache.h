#pragma once

// Internal to the database layer: a statement as the engine prepared it, and the statements a
// connection keeps prepared by their text while a run repeats the same few thousands of times
// (FbConnection::KeepPrepared).

#include "FbField.h"

#include <QHash>
#include <QString>

#include <list>
#include <optional>
#include <vector>

namespace Firebird {
class IStatement;
class IMessageMetadata;
}

// Where one output column lies in the engine's message.
struct FbOutputSlot {
    unsigned type = 0;
    unsigned offset = 0;
    unsigned nullOffset = 0;
    unsigned length = 0;
    int charset = 0;
    int subType = 0;
    int scale = 0;
};

struct FbPrepared {
    Firebird::IStatement *statement = nullptr;
    Firebird::IMessageMetadata *inputMeta = nullptr;
    Firebird::IMessageMetadata *outputMeta = nullptr;
    bool hasCursor = false;
    bool countsRows = false;  // INSERT, UPDATE or DELETE
    // Prepared in full and no DDL: a connection may keep it when it is given up.
    bool keepable = false;
    QList<FbColumn> columns;
    // Names looked up and their column (the first of equal names ignoring case; -1 for none):
    // every column's case-folded name and its engine spelling, made at the first look-up, and
    // each other spelling asked since.
    mutable QHash<QString, int> columnsByName;
    std::vector<FbOutputSlot> places;
    unsigned outputLength = 0;

    // Frees the statement in the engine and releases the metadata; never throws.
    void free();
};

class FbStatementCache {
public:
    FbStatementCache() = default;
    ~FbStatementCache() { clear(); }
    FbStatementCache(const FbStatementCache &) = delete;
    FbStatementCache &operator=(const FbStatementCache &) = delete;

    // The statement kept for this text, now the caller's; none when there is none.
    std::optional<FbPrepared> take(const QString &sql);
    // Keeps the statement; the one used longest ago is freed beyond the capacity, and a
    // second statement of a text already kept is freed at once.
    void put(const QString &sql, FbPrepared prepared);
    void clear();

private:
    // Enough for every statement a sample set or a fee run repeats, few enough that the
    // engine's memory for them stays small.
    static constexpr qsizetype kCapacity = 128;
    using Entries = std::list<std::pair<QString, FbPrepared>>;
    Entries m_entries;  // the latest first
    QHash<QString, Entries::iterator> m_bySql;
};
