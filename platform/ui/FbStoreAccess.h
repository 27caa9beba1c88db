#pragma once

#include "FbField.h"
#include "FbRowBuffer.h"

#include <concepts>
#include <functional>

// A row store as views and field links change it. FbRowBuffer reads and moves the rows; the
// writable field of the current record and whether the store takes changes at all are
// offered by each store class on its own (FbDataSet, TjqnMemTable and their descendants), so
// this is made from any of them:  FbTableModel model(dataSet);  FbTableModel model(memTable);
// The store must outlive every access made from it.
class FbStoreAccess {
public:
    template <class Store>
        requires std::derived_from<Store, FbRowBuffer> && requires(Store &s, int i) {
            { s.field(i) } -> std::same_as<FbField>;
        }
    // Implicit, so that a store is passed where an access is asked.
    FbStoreAccess(Store &store)
        : m_store(&store),
          m_field([&store](int index) { return store.field(index); }),
          m_canModify([&store] { return acceptsChanges(store); })
    {
    }

    FbRowBuffer &store() const { return *m_store; }
    // The field of the current record (the record being edited in edit or insert state);
    // writable in edit and insert state.
    FbField field(int index) const { return m_field(index); }
    // True when the store is open and takes changes of its records.
    bool canModify() const { return m_store->isOpen() && m_canModify(); }

private:
    // A memory table says it itself (CanModify); a data set changes records only through its
    // update statement.
    template <class Store>
    static bool acceptsChanges(const Store &store)
    {
        if constexpr (requires { store.CanModify(); })
            return store.CanModify();
        else if constexpr (requires { store.updateSql(); })
            return !store.updateSql().trimmed().isEmpty();
        else
            return true;
    }

    FbRowBuffer *m_store;
    std::function<FbField(int)> m_field;
    std::function<bool()> m_canModify;
};
