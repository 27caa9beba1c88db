#pragma once

// The one embedded database of a test program of the SQL routines: created on first use in a
// temporary folder (default character set ISO8859_1, as the application's schema has it),
// detached and removed after the last test. Header-only, so that each test program has its own.

#include "FbConnection.h"
#include "FbQuery.h"
#include "FbTransaction.h"
#include "UserInteraction.h"

#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

// Readable QStrings in failure messages.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

class FibTestDatabase {
public:
    static FibTestDatabase &instance()
    {
        if (!current())
            current() = new FibTestDatabase;
        return *current();
    }
    static void shutdown()
    {
        delete current();
        current() = nullptr;
    }

    FbConnectionParams params() const
    {
        FbConnectionParams p;
        p.database = m_path;
        p.user = QStringLiteral("SYSDBA");
        p.password = QStringLiteral("masterkey");
        p.charset = QStringLiteral("UTF8");
        return p;
    }
    FbConnection &connection() { return *m_connection; }
    QString folder() const { return m_folder.path(); }
    QString path() const { return m_path; }
    // DDL statements, each committed.
    void execute(const QStringList &statements)
    {
        for (const QString &sql : statements)
            m_connection->executeImmediate(sql);
    }

private:
    FibTestDatabase()
    {
        m_path = m_folder.filePath(QStringLiteral("test.fdb"));
        m_connection = std::make_unique<FbConnection>(params());
        m_connection->create(8192, QStringLiteral("ISO8859_1"));
    }
    ~FibTestDatabase()
    {
        if (m_connection && m_connection->isConnected())
            m_connection->drop();
    }
    static FibTestDatabase *&current()
    {
        static FibTestDatabase *db = nullptr;
        return db;
    }

    QTemporaryDir m_folder;
    QString m_path;
    std::unique_ptr<FbConnection> m_connection;
};

// Detaches before the program's static objects go, while the engine is still up.
class FibTestDatabaseEnvironment : public ::testing::Environment {
public:
    void TearDown() override { FibTestDatabase::shutdown(); }
};

inline ::testing::Environment *const g_fibTestDatabaseEnvironment =
    ::testing::AddGlobalTestEnvironment(new FibTestDatabaseEnvironment);

// Installs a fresh HeadlessInteraction for the test and gives access to what it recorded.
class HeadlessBoxes {
public:
    HeadlessBoxes()
    {
        auto headless = std::make_unique<HeadlessInteraction>();
        m_headless = headless.get();
        UserInteraction::install(std::move(headless));
    }
    ~HeadlessBoxes() { UserInteraction::install(nullptr); }
    HeadlessInteraction &operator*() { return *m_headless; }
    HeadlessInteraction *operator->() { return m_headless; }

private:
    HeadlessInteraction *m_headless;
};
