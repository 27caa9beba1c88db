#pragma once

#include "FbConnection.h"

#include <QStringList>
#include <QTemporaryDir>

#include <memory>

// The one embedded database of a test program: created on first use in a temporary folder
// with the default character set ISO8859_1 (as the application's schema has it), removed
// when the program ends. Tests declare UTF8 columns where they need them.
class TestDatabase {
public:
    static TestDatabase &instance();

    // Parameters of the database with the given connection character set.
    FbConnectionParams params(const QString &charset = QStringLiteral("UTF8")) const;
    // A connection (UTF8) shared by the tests of the program.
    FbConnection &connection() { return *m_connection; }
    QString folder() const { return m_folder.path(); }
    // Runs DDL statements, each committed.
    void execute(const QStringList &statements);

    // Detaches and removes the database; called once after the last test.
    static void shutdown();

private:
    TestDatabase();

    QTemporaryDir m_folder;
    QString m_path;
    std::unique_ptr<FbConnection> m_connection;
};
