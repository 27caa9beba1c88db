/*
 * Builds handlers that turn a field's stored key into a display text by a database query. Each
 * handler owns a Lookup with its own read-only transaction, prepared statement and cache, so a
 * grid repainting the same keys queries each key once. ByValue covers the lookups that use the
 * stored value unchanged; the two by short text or status convert it to upper case first. A NULL
 * field gives an empty text without a query.
 */
#include "FeldLookup.h"

#include "CaseMap.h"
#include "FbQuery.h"
#include "FbTransaction.h"

#include <QHash>

#include <memory>

namespace {

// One statement with the parameter :KEY whose first field is the text, and the texts found
// so far.
class Lookup {
public:
    Lookup(FbConnection &Connection, const QString &Sql)
        : m_transaction(Connection, FbIsolation::ReadCommitted, FbLockWait::Default, FbAccess::ReadOnly),
          m_query(m_transaction)
    {
        m_query.setSql(Sql);
    }

    QString Text(const QString &Key)
    {
        // Cached texts are never refreshed, and an empty result is cached too: a row changed or
        // added later does not show in a handler that has already looked up its key.
        const auto found = m_texts.constFind(Key);
        if (found != m_texts.cend())
            return *found;
        m_query.param(QStringLiteral("KEY")).setText(Key);
        m_query.execute();
        const QString text = m_query.eof() ? QString() : m_query.field(0).asText();
        // Committed at once: a list window may stay open for hours.
        m_transaction.commit();
        m_texts.insert(Key, text);
        return text;
    }

private:
    // Declared before m_query, which is constructed on it and must be destroyed first.
    FbTransaction m_transaction;
    FbQuery m_query;
    QHash<QString, QString> m_texts;
};

// The looked-up text of the stored value as it is.
FeldLookup::TextHandler ByValue(FbConnection &Connection, const QString &Sql)
{
    // Shared ownership lets copies of the handler use one Lookup and one cache.
    auto lookup = std::make_shared<Lookup>(Connection, Sql);
    return [lookup](const FbField &Field) { return Field.isNull() ? QString() : lookup->Text(Field.asText()); };
}

}  // namespace

namespace FeldLookup {

TextHandler KitaKurz(FbConnection &Connection)
{
    return ByValue(Connection, QStringLiteral("SELECT KURZ FROM QJ_KITA WHERE ID=:KEY"));
}

TextHandler BearbeiterKurz(FbConnection &Connection)
{
    return ByValue(Connection, QStringLiteral("SELECT KURZ FROM QJ_ADR WHERE ART='B' AND ID=:KEY"));
}

TextHandler AdresseKurz(FbConnection &Connection)
{
    return ByValue(Connection, QStringLiteral("SELECT KURZ FROM QJ_ADR WHERE ID=:KEY"));
}

TextHandler UniversKurzBez(FbConnection &Connection)
{
    // Joining with NULL would make the whole text NULL; with COALESCE a row without KURZ still
    // shows " - " and its BEZ.
    return ByValue(Connection,
                   QStringLiteral("SELECT COALESCE(KURZ, '') || ' - ' || COALESCE(BEZ, '') FROM QJ_UNIVERS WHERE ID=:KEY"));
}

TextHandler UniversKurzBezByKurz(FbConnection &Connection, int TitelId)
{
    // Several rows may share a KURZ; the first BEZ in sort order wins. TitelId is fixed in the
    // statement, so the cache needs only KURZ as its key.
    auto lookup = std::make_shared<Lookup>(
        Connection, QStringLiteral("SELECT FIRST 1 BEZ FROM QJ_UNIVERS WHERE TITEL_ID=%1 AND UPPER(TRIM(KURZ))=:KEY "
                                   "ORDER BY BEZ")
                        .arg(TitelId));
    return [lookup](const FbField &Field) {
        if (Field.isNull())
            return QString();
        const QString kurz = Field.asText();
        // " ab" is looked up as "AB" but shown as stored, in front of the BEZ found.
        const QString bez = lookup->Text(UpperChars(kurz.trimmed()));
        return bez.isEmpty() ? QString() : kurz + QStringLiteral(" - ") + bez;
    };
}

TextHandler RolleKurz(FbConnection &Connection)
{
    return ByValue(Connection, QStringLiteral("SELECT KURZ FROM QJ_ROLLE WHERE ID=:KEY"));
}

TextHandler StatusBez(FbConnection &Connection, int TitelId)
{
    auto lookup = std::make_shared<Lookup>(
        Connection,
        QStringLiteral("SELECT FIRST 1 BEZ FROM QJ_STATUS WHERE TITEL_ID=%1 AND UPPER(STATUS)=:KEY ORDER BY BEZ").arg(TitelId));
    // Only case is levelled here; blanks are not trimmed as in UniversKurzBezByKurz.
    return [lookup](const FbField &Field) { return Field.isNull() ? QString() : lookup->Text(UpperChars(Field.asText())); };
}

}  // namespace FeldLookup
