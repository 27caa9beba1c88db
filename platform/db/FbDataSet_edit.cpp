// FbDataSet: changing records through the given statements, refresh and the server count.

#include "FbDataSet.h"

#include "FbError.h"
#include "FbParams.h"
#include "FbQuery.h"

#include <QRegularExpression>

// The open check comes first, so a closed data set is not reported as one that cannot be changed.
// A statement of blanks counts as none.
void FbDataSet::requireSql(const QString &sql, const char *routine) const
{
    checkOpen(routine);
    if (sql.trimmed().isEmpty())
        throw FbError(QStringLiteral("Die Datenmenge kann nicht geändert werden."), where(routine));
}

void FbDataSet::beforeChange(Change change, const char *routine)
{
    switch (change) {
    case Change::Edit:
        requireSql(m_updateSql, routine);
        break;
    case Change::Insert:
        requireSql(m_insertSql, routine);
        break;
    case Change::Delete:
        requireSql(m_deleteSql, routine);
        break;
    }
}

// Writes m_editRow through the update or the insert statement, with oldRow answering the OLD_
// parameters. Only the update passes a routine name, which makes runChange() throw when no row was
// hit.
void FbDataSet::storeRow(const Row &oldRow)
{
    const Values edited = [this](int i) { return m_editRow.at(i); };
    const Values old = [&oldRow](int i) { return oldRow.at(i); };
    if (m_state == FbDataSetState::Edit)
        runChange(m_updateQuery, m_updateSql, edited, old, "post");
    else
        runChange(m_insertQuery, m_insertSql, edited, old, nullptr);
}

// Reads the record back, so that values the server set itself, by a trigger for instance, reach
// the buffer. Plain parameters take the values now stored, OLD_ parameters those from before the
// post.
void FbDataSet::afterPost(const Row &oldRow)
{
    if (!m_refreshSql.trimmed().isEmpty())
        refreshRow(m_current, [&oldRow](int i) { return oldRow.at(i); });
}

void FbDataSet::removeRow()
{
    // Only the values the statement names are decoded (a blob it does not name stays unread).
    const Values stored = [this](int i) { return storedValue(m_current, i); };
    runChange(m_deleteQuery, m_deleteSql, stored, stored, "deleteRecord");
}

void FbDataSet::refresh()
{
    checkOpen("refresh");
    checkBrowse();
    if (!m_refreshSql.trimmed().isEmpty()) {
        if (m_current >= 0) {
            refreshRow(m_current, [this](int i) { return storedValue(m_current, i); });
            notifyRowChanged(m_current);
        }
        return;
    }
    // The position is read before open() and restored as a number, not by key: after inserts or
    // deletes elsewhere another record may stand there.
    const int position = recNo();
    open();
    if (position > 0)
        setRecNo(position);
}

namespace {

// The select without the ORDER BY of plain column names that ends it: the count is the same,
// and unordered Firebird reads the rows as stored instead of walking an index over all of them.
// An order followed by a row limit or a lock stays.
QString WithoutFinalOrder(const QString &Select)
{
    // The character class has no brackets, so an ORDER BY inside a subselect or over a function
    // call does not match and stays. "from T order by NAME desc" is cut after T; "order by NAME
    // rows 10" matches as well and is kept by the limit test.
    static const QRegularExpression order(QStringLiteral("\\s+ORDER\\s+BY\\s+[\\w$.\\\",\\s]+$"),
                                          QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression limit(QStringLiteral("\\b(ROWS|FETCH|OFFSET|FOR|WITH)\\b"),
                                          QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = order.match(Select);
    if (!match.hasMatch() || limit.match(match.captured()).hasMatch())
        return Select;
    return Select.left(match.capturedStart());
}

}  // namespace

qint64 FbDataSet::serverRecordCount()
{
    // The closing bracket on a line of its own: the select may end in a "--" comment.
    const QString sql = QStringLiteral("Select Count(*) from (") + WithoutFinalOrder(m_selectSql) + QStringLiteral("\n)");
    FbQuery &query = changeQuery(m_countQuery, sql);
    for (int i = 0; i < query.paramCount(); ++i)
        query.param(i).setValue(m_params->value(m_params->indexOf(query.param(i).name())));
    query.execute();
    const qint64 count = query.eof() ? 0 : query.field(0).asInt64();
    query.close();
    return count;
}

// Null leads back to the data set's own transaction. Change queries not created yet need nothing
// here, since changeQuery() picks the transaction when it makes them.
void FbDataSet::setWriteTransaction(FbTransaction *transaction)
{
    m_writeTransaction = transaction;
    FbTransaction &target = transaction ? *transaction : this->transaction();
    for (std::unique_ptr<FbQuery> *query : {&m_insertQuery, &m_updateQuery, &m_deleteQuery, &m_refreshQuery})
        if (*query)
            (*query)->setTransaction(target);
}

FbQuery &FbDataSet::changeQuery(std::unique_ptr<FbQuery> &query, const QString &sql)
{
    if (!query) {
        query = std::make_unique<FbQuery>(m_writeTransaction ? *m_writeTransaction : transaction());
        query->setTrimChar(trimChar());
    }
    // The same text keeps its prepared statement.
    if (query->sql() != sql)
        query->setSql(sql);
    return *query;
}

void FbDataSet::runChange(std::unique_ptr<FbQuery> &query, const QString &sql, const Values &newValues,
                          const Values &oldValues, const char *routine)
{
    FbQuery &change = changeQuery(query, sql);
    fillParams(change, newValues, oldValues);
    change.execute();
    // The count is taken before close(). Zero rows means the WHERE clause found no match, for
    // instance because it compares OLD_ values that another user has changed since.
    const qint64 rows = change.rowsAffected();
    change.close();
    if (routine && rows == 0)
        throw FbError(QStringLiteral("Der Datensatz wurde inzwischen von einem anderen Benutzer geändert oder gelöscht."),
                      where(routine));
}

// Fills each parameter by name. OLD_NAME takes the old value of the field NAME; without such a
// field the full OLD_NAME is tried as a field. A field hides a data set parameter of the same
// name, and a name that fits nothing throws before the statement runs. Values are asked for only
// when a parameter names them.
void FbDataSet::fillParams(FbQuery &query, const Values &newValues, const Values &oldValues)
{
    for (int i = 0; i < query.paramCount(); ++i) {
        FbField param = query.param(i);
        const QString &name = param.name();
        int index = -1;
        if (name.startsWith(QLatin1String("OLD_")) && (index = fieldIndex(name.mid(4))) >= 0) {
            param.setValue(oldValues(index));
        } else if ((index = fieldIndex(name)) >= 0) {
            param.setValue(newValues(index));
        } else if ((index = m_params->indexOf(name)) >= 0) {
            param.setValue(m_params->value(index));
        } else {
            throw FbError(QStringLiteral("Der Parameter „%1“ passt zu keinem Feld der Datenmenge.").arg(name),
                          QStringLiteral("FbDataSet::post"));
        }
    }
}

// Takes over the first row the statement returns. Fields it does not return keep their stored
// values, columns the data set does not know are skipped, and an empty result leaves the record as
// it was.
void FbDataSet::refreshRow(int index, const Values &oldValues)
{
    FbQuery &query = changeQuery(m_refreshQuery, m_refreshSql);
    fillParams(query, [this, index](int i) { return storedValue(index, i); }, oldValues);
    query.execute();
    if (!query.eof()) {
        QList<std::pair<int, FbValue>> values;
        for (int i = 0; i < query.fieldCount(); ++i) {
            const FbField source = query.field(i);
            const int target = fieldIndex(source.name());
            if (target >= 0)
                values.append({target, coerceValue(source.value(), fieldColumn(target))});
        }
        setStoredValues(index, values);
    }
    query.close();
}
