/*
 * Keeps one embedded database per test program behind a plain pointer. The first instance() call
 * creates it, and a GoogleTest environment registered during static initialisation deletes it
 * after the last test.
 */
#include "TestDatabase.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

TestDatabase *g_database = nullptr;

// Detaches before the program's static objects go, while the engine is still up.
class ShutdownEnvironment : public ::testing::Environment {
public:
    void TearDown() override { TestDatabase::shutdown(); }
};

const auto *const g_environment = ::testing::AddGlobalTestEnvironment(new ShutdownEnvironment);

}  // namespace

TestDatabase &TestDatabase::instance()
{
    // If the constructor throws, the pointer stays null and the next call tries again.
    if (!g_database)
        g_database = new TestDatabase;
    return *g_database;
}

void TestDatabase::shutdown()
{
    // Members go in reverse order, so the connection detaches before the folder is removed. A
    // program that did not use the database deletes a null pointer, which does nothing.
    delete g_database;
    g_database = nullptr;
}

FbConnectionParams TestDatabase::embeddedParams(const QString &path, const QString &charset)
{
    FbConnectionParams params;
    params.database = path;
    params.user = QStringLiteral("SYSDBA");
    params.password = QStringLiteral("masterkey");
    params.charset = charset;
    return params;
}

TestDatabase::TestDatabase()
{
    if (!m_folder.isValid())
        throw std::runtime_error("TestDatabase: no temporary folder");
    m_path = m_folder.filePath(QStringLiteral("test.fdb"));
    // params() reads m_path, which must be set by now.
    m_connection = std::make_unique<FbConnection>(params());
    m_connection->create(8192, QStringLiteral("ISO8859_1"));
}

FbConnectionParams TestDatabase::params(const QString &charset) const
{
    return embeddedParams(m_path, charset);
}

void TestDatabase::execute(const QStringList &statements)
{
    for (const QString &sql : statements)
        m_connection->executeImmediate(sql);
}
