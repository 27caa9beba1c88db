/*
 * Keeps one list of borrowed pointers for two kinds of component; the public overloads only wrap
 * their argument, and add and remove do the work for both.
 */
#include "TFibComponents.h"

void TFibComponents::Add(FbQuery &Query, int Tag)
{
    add(TEntry{&Query, nullptr, Tag});
}

void TFibComponents::Add(FbDataSet &DataSet, int Tag)
{
    add(TEntry{nullptr, &DataSet, Tag});
}

void TFibComponents::Remove(const FbQuery &Query)
{
    remove(&Query);
}

void TFibComponents::Remove(const FbDataSet &DataSet)
{
    remove(&DataSet);
}

void TFibComponents::add(const TEntry &Entry)
{
    for (TEntry &entry : FComponents) {
        if (entry.Query == Entry.Query && entry.DataSet == Entry.DataSet) {
            entry.Tag = Entry.Tag;
            return;
        }
    }
    FComponents.append(Entry);
}

void TFibComponents::remove(const void *Component)
{
    // Component comes from a reference and is not null, so the unset pointer of an entry cannot
    // match it.
    FComponents.removeIf([Component](const TEntry &entry) {
        return static_cast<const void *>(entry.Query) == Component
            || static_cast<const void *>(entry.DataSet) == Component;
    });
}
