#pragma once

// Internal to the database layer: named parameters of a statement text.

#include "FbField.h"

#include <QList>
#include <QString>
#include <QStringList>

// A statement text with its ":NAME" parameters replaced by the engine's "?".
struct FbParsedSql {
    QString sql;
    QStringList names;    // upper case, each once, in order of first appearance
    QList<int> places;    // for each "?" in sql: its index in names
};

// Finds ":NAME" outside '...' literals, "..." identifiers and comments. With parse false the
// text is taken as it is (PSQL bodies, whose ":variables" are no parameters).
FbParsedSql parseNamedParams(const QString &sql, bool parse = true);

// The values of a statement's named parameters; each name has one value for all its places.
class FbParams : public FbFieldOwner {
public:
    // Sets the names of a new statement text; every value starts as NULL.
    void setNames(const QStringList &names);

    int count() const { return static_cast<int>(m_columns.size()); }
    // Case-insensitive; -1 when the statement has no such parameter.
    int indexOf(const QString &name) const;
    FbField at(int index);
    // Throws FbError naming where when the parameter does not exist.
    FbField byName(const QString &name, const char *where);
    const FbValue &value(int index) const { return m_values.at(index); }
    const QString &name(int index) const { return m_columns.at(index).name; }

    void prepareFieldWrite(const FbColumn &) override {}

private:
    QList<FbColumn> m_columns;
    QList<FbValue> m_values;
};
