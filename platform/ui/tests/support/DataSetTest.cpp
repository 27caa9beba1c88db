/*
 * Sets up the fixture on the shared connection and reads single values back through the fixture's
 * own transaction, so changes not yet committed are seen.
 */
#include "DataSetTest.h"

#include "FbQuery.h"
#include "TestApplication.h"

DataSetTest::DataSetTest(const QString &table) : transaction(TestDatabase::instance().connection()), m_table(table)
{
    TestApplication::instance();
}

QString DataSetTest::stored(const QString &column, int id)
{
    FbQuery query(transaction);
    // Both names are filled in by one arg() call, so a percent sign in one is not taken for a
    // placeholder.
    query.setSql(QStringLiteral("SELECT %1 FROM %2 WHERE ID=%3").arg(column, m_table).arg(id));
    query.execute();
    return query.field(0).asText();
}
