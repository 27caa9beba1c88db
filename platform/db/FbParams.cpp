/*
 * Turns statement text with named parameters into the positional form the engine takes, and holds
 * the values behind those positions. parseNamedParams copies the text piece by piece, skipping
 * over literals, quoted identifiers and comments, and yields the distinct names plus one index per
 * "?". The names then go to setNames, which creates one column and one value at the same index, so
 * an entry of places also addresses the value to send.
 */
#include "FbParams.h"

#include "CaseMap.h"
#include "FbError.h"

namespace {

bool isNameStart(QChar c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_';
}

bool isNamePart(QChar c)
{
    return isNameStart(c) || (c >= u'0' && c <= u'9') || c == u'$';
}

}  // namespace

// "A = :id OR B = :ID OR C = :x" becomes "A = ? OR B = ? OR C = ?" with names ID, X and places 0,
// 0, 1.
FbParsedSql parseNamedParams(const QString &sql, bool parse)
{
    FbParsedSql result;
    if (!parse) {
        result.sql = sql;
        return result;
    }
    result.sql.reserve(sql.size());
    const qsizetype n = sql.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = sql[i];
        qsizetype end = i + 1;  // one past the piece copied unchanged
        if (c == u'\'' || c == u'"') {
            // A doubled quote inside the literal simply ends and restarts it.
            while (end < n && sql[end] != c)
                ++end;
            // Includes the closing quote; for an unterminated literal the bound keeps end from
            // passing the text's length.
            end = qMin(end + 1, n);
        } else if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
            while (end < n && sql[end] != u'\n')
                ++end;
        } else if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            const qsizetype close = sql.indexOf(QStringLiteral("*/"), i + 2);
            // An unclosed comment takes the rest of the text, so no parameter is found in it.
            end = close < 0 ? n : close + 2;
        } else if (c == u':' && i + 1 < n && isNameStart(sql[i + 1])) {
            qsizetype j = i + 2;
            while (j < n && isNamePart(sql[j]))
                ++j;
            // Upper case makes ":id" and ":ID" find the same entry.
            const QString name = UpperChars(sql.mid(i + 1, j - i - 1));
            qsizetype index = result.names.indexOf(name);
            if (index < 0) {
                index = result.names.size();
                result.names.append(name);
            }
            result.places.append(static_cast<int>(index));
            result.sql += u'?';
            i = j;
            continue;
        }
        result.sql += QStringView(sql).mid(i, end - i);
        i = end;
    }
    return result;
}

void FbParams::setNames(const QStringList &names)
{
    m_columns.clear();
    for (const QString &name : names) {
        FbColumn column;
        column.name = name;
        m_columns.append(column);
    }
    // Both lists must keep equal length, since at() uses one index for both.
    m_values = QList<FbValue>(m_columns.size());
}

int FbParams::indexOf(const QString &name) const
{
    for (qsizetype i = 0; i < m_columns.size(); ++i) {
        if (m_columns.at(i).name.compare(name, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    }
    return -1;
}

FbField FbParams::at(int index)
{
    if (index < 0 || index >= count())
        throw FbError(QStringLiteral("Parameterindex %1 außerhalb des gültigen Bereichs.").arg(index),
                      QStringLiteral("FbParams::at"));
    return FbField(&m_columns[index], &m_values[index], this);
}

FbField FbParams::byName(const QString &name, const char *where)
{
    const int index = indexOf(name);
    if (index < 0)
        throw FbError(QStringLiteral("Parameter „%1“ nicht gefunden.").arg(name), QString::fromLatin1(where));
    return at(index);
}
