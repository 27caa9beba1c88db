// FbDataSet: changing records through the given statements, refresh and the server count.

#include "FbDataSet.h"

#include "FbError.h"
#include "FbParams.h"
#include "FbQuery.h"
#include "FbStatement.h"

void FbDataSet::requireSql(const QString &sql, const char *where) const
{
    checkOpen(where);
    if (sql.trimmed().isEmpty())
        throw FbError(QStringLiteral("Die Datenmenge kann nicht geändert werden."), QString::fromLatin1(where));
}

void FbDataSet::edit()
{
    checkOpen("FbDataSet::edit");
    if (m_state == FbDataSetState::Edit || m_state == FbDataSetState::Insert)
        return;
    if (m_rows.isEmpty()) {
        insert();
        return;
    }
    requireSql(m_updateSql, "FbDataSet::edit");
    m_editRow = m_rows.at(m_current);
    m_state = FbDataSetState::Edit;
}

void FbDataSet::insert()
{
    checkOpen("FbDataSet::insert");
    checkBrowse();
    requireSql(m_insertSql, "FbDataSet::insert");
    const int index = qMax(m_current, 0);
    m_rows.insert(index, m_emptyRow);
    m_current = index;
    m_editRow = m_emptyRow;
    m_state = FbDataSetState::Insert;
    m_bof = false;
    m_eof = false;
}

void FbDataSet::append()
{
    checkOpen("FbDataSet::append");
    checkBrowse();
    requireSql(m_insertSql, "FbDataSet::append");
    fetchAll();
    m_rows.append(m_emptyRow);
    m_current = static_cast<int>(m_rows.size()) - 1;
    m_editRow = m_emptyRow;
    m_state = FbDataSetState::Insert;
    m_bof = false;
    m_eof = false;
}

void FbDataSet::post()
{
    if (m_state == FbDataSetState::Edit) {
        const Row oldRow = m_rows.at(m_current);
        runChange(m_updateQuery, m_updateSql, m_editRow, oldRow);
        m_rows[m_current] = m_editRow;
        m_state = FbDataSetState::Browse;
        if (!m_refreshSql.trimmed().isEmpty())
            refreshRow(m_current, oldRow);
    } else if (m_state == FbDataSetState::Insert) {
        runChange(m_insertQuery, m_insertSql, m_editRow, m_emptyRow);
        m_rows[m_current] = m_editRow;
        m_state = FbDataSetState::Browse;
        if (!m_refreshSql.trimmed().isEmpty())
            refreshRow(m_current, m_emptyRow);
    }
    m_editRow.clear();
}

void FbDataSet::cancel()
{
    if (m_state == FbDataSetState::Insert) {
        m_rows.removeAt(m_current);
        m_current = qMin(m_current, static_cast<int>(m_rows.size()) - 1);
        m_eof = m_rows.isEmpty();
        m_bof = m_rows.isEmpty();
    }
    if (m_state == FbDataSetState::Edit || m_state == FbDataSetState::Insert)
        m_state = FbDataSetState::Browse;
    m_editRow.clear();
}

void FbDataSet::deleteRecord()
{
    checkOpen("FbDataSet::deleteRecord");
    if (m_state == FbDataSetState::Insert) {
        cancel();
        return;
    }
    requireSql(m_deleteSql, "FbDataSet::deleteRecord");
    if (m_current < 0)
        throw FbError(QStringLiteral("Es ist kein Datensatz zum Löschen vorhanden."),
                      QStringLiteral("FbDataSet::deleteRecord"));
    cancel();
    const Row row = m_rows.at(m_current);
    runChange(m_deleteQuery, m_deleteSql, row, row);
    m_rows.removeAt(m_current);
    // The following record becomes current; after the last one, the one before.
    if (m_current >= m_rows.size() && !fetchRow())
        m_current = static_cast<int>(m_rows.size()) - 1;
    m_eof = m_rows.isEmpty();
    m_bof = m_rows.isEmpty();
}

void FbDataSet::refresh()
{
    checkOpen("FbDataSet::refresh");
    checkBrowse();
    if (!m_refreshSql.trimmed().isEmpty()) {
        if (m_current >= 0)
            refreshRow(m_current, m_rows.at(m_current));
        return;
    }
    const int position = recNo();
    open();
    if (position > 0)
        setRecNo(position);
}

qint64 FbDataSet::serverRecordCount()
{
    const QString sql = QStringLiteral("Select Count(*) from (") + m_selectSql + u')';
    FbQuery &query = changeQuery(m_countQuery, sql);
    for (int i = 0; i < query.paramCount(); ++i)
        query.param(i).setValue(m_params->value(m_params->indexOf(query.param(i).name())));
    query.execute();
    const qint64 count = query.eof() ? 0 : query.field(0).asInt64();
    query.close();
    return count;
}

FbQuery &FbDataSet::changeQuery(std::unique_ptr<FbQuery> &query, const QString &sql)
{
    if (!query) {
        query = std::make_unique<FbQuery>(transaction());
        query->setTrimChar(trimChar());
    }
    // The same text keeps its prepared statement.
    if (query->sql() != sql)
        query->setSql(sql);
    return *query;
}

void FbDataSet::runChange(std::unique_ptr<FbQuery> &query, const QString &sql, const Row &newRow, const Row &oldRow)
{
    FbQuery &change = changeQuery(query, sql);
    fillParams(change, newRow, oldRow);
    change.execute();
    change.close();
}

void FbDataSet::fillParams(FbQuery &query, const Row &newRow, const Row &oldRow)
{
    for (int i = 0; i < query.paramCount(); ++i) {
        FbField param = query.param(i);
        const QString &name = param.name();
        int index = -1;
        if (name.startsWith(QLatin1String("OLD_")) && (index = fieldIndex(name.mid(4))) >= 0) {
            param.setValue(oldRow.at(index));
        } else if ((index = fieldIndex(name)) >= 0) {
            param.setValue(newRow.at(index));
        } else if ((index = m_params->indexOf(name)) >= 0) {
            param.setValue(m_params->value(index));
        } else {
            throw FbError(QStringLiteral("Der Parameter „%1“ passt zu keinem Feld der Datenmenge.").arg(name),
                          QStringLiteral("FbDataSet::post"));
        }
    }
}

void FbDataSet::refreshRow(int index, const Row &oldRow)
{
    FbQuery &query = changeQuery(m_refreshQuery, m_refreshSql);
    fillParams(query, m_rows.at(index), oldRow);
    query.execute();
    if (!query.eof()) {
        Row &row = m_rows[index];
        for (int i = 0; i < query.fieldCount(); ++i) {
            const FbField source = query.field(i);
            const int target = fieldIndex(source.name());
            if (target >= 0)
                row[target] = coerceValue(source.value(), m_statement->columns().at(target));
        }
    }
    query.close();
}
