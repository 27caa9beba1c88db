#pragma once

#include <QList>

class FbDataSet;
class FbQuery;

// The queries and data sets that a data module or window holds as members, each with its Tag,
// so that AssignTransactionToComponents and AssignDatabaseToComponents (vz7_fib) can put them
// all on one transaction. The holder registers its members once after creating them. The list
// does not own them: a member freed before its holder is removed first.
class TFibComponents {
public:
    // Exactly one of Query and DataSet is set.
    struct TEntry {
        FbQuery *Query = nullptr;
        FbDataSet *DataSet = nullptr;
        int Tag = 0;
    };

    // Registers the component; one registered before keeps its place and takes the new Tag.
    void Add(FbQuery &Query, int Tag = 0);
    void Add(FbDataSet &DataSet, int Tag = 0);
    void Remove(const FbQuery &Query);
    void Remove(const FbDataSet &DataSet);

    // In the order of registration.
    const QList<TEntry> &Components() const { return FComponents; }

private:
    void add(const TEntry &Entry);
    void remove(const void *Component);

    QList<TEntry> FComponents;
};
