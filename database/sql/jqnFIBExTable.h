#pragma once

#include "jqnFIBMemCustom.h"

#include <QList>
#include <QString>

// One search field of TjqnFIBExTable.
struct TjqnFibTableSearchItem {
    QString FieldName;
    // The field must have a value before a lookup runs.
    bool NotNull = true;
    // Compare upper-cased (string fields only).
    bool Upper = false;

    // FieldName, or the item's default name when empty.
    QString DisplayName() const;
    bool operator==(const TjqnFibTableSearchItem &) const = default;
};

// A Firebird-backed memory table with search items: while a new record is entered, as soon as
// the search fields hold values, the record is looked up in the database by them; when it
// exists, its other columns are loaded and the post becomes an update of that row (an upsert by
// natural key). The lookup runs each time a search field of the new record is written; fields
// written after it overwrite the loaded values.
class TjqnFIBExTable : public TjqnFIBCustomTable {
    Q_OBJECT

public:
    explicit TjqnFIBExTable(QObject *Owner = nullptr);

    const QList<TjqnFibTableSearchItem> &MasterFields() const { return FMasterFields; }
    // Drops the cached statements when the items differ.
    void SetMasterFields(const QList<TjqnFibTableSearchItem> &Items);
    void AddMasterField(const QString &FieldName, bool NotNull = true, bool Upper = false);

protected:
    QString BuildSearchCondition() override;
    bool IsSearchField(const QString &FieldName) override;
    bool SetSearchParams(FbQuery &Query) override;
    void FieldChanged(int Index) override;

private:
    void Lookup();

    QList<TjqnFibTableSearchItem> FMasterFields;
    bool FInLookup = false;
};
