#pragma once

// The one empty embedded database of a test program: created on first use in a temporary
// folder with the default character set ISO8859_1 (as the program's database has it), and
// detached and removed with its folder after the last test, while the engine is still up.
// Tests create the tables they need (declaring UTF8 columns where they need them) and share
// the database within the program.
//
//   TestDatabase::instance().execute({"CREATE TABLE T (ID INTEGER NOT NULL, TXT VARCHAR(20))"});
//   FbTransaction transaction(TestDatabase::instance().connection());

#include "FbConnection.h"

#include <QStringList>
#include <QTemporaryDir>

#include <memory>

class TestDatabase {
public:
    static TestDatabase &instance();

    // Embedded access to the database file at Path: SYSDBA, the given connection character set.
    static FbConnectionParams embeddedParams(const QString &path, const QString &charset = QStringLiteral("UTF8"));

    // Parameters of this database with the given connection character set.
    FbConnectionParams params(const QString &charset = QStringLiteral("UTF8")) const;
    // A connection (UTF8) shared by the tests of the program.
    FbConnection &connection() { return *m_connection; }
    // The temporary folder (tests may put files of their own there) and the database file in it.
    QString folder() const { return m_folder.path(); }
    QString path() const { return m_path; }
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
