#pragma once

// The program's whole database for the tests of its definition.
//
// The database is built once for all test programs of a run: the stored definition (":/schema")
// is read with TJqnIBDefReader into a TJqnFIBDef, which creates an embedded Firebird file through
// OpenDatabase in the temporary folder, named by a hash of the creation script (the first test
// program builds it under a lock, the others wait for it). Every test then works on a copy of
// that file of its own, so tests never see each other's rows.
//
//   class KinderTest : public DefinitionTest {};     // db: a fresh copy per test
//
//   TEST_F(KinderTest, Status)
//   {
//       db.execute("insert into QJ_KIND (ID, KURZ) values (1, 'Anna')");
//       EXPECT_EQ(db.value("select STATUS from QJ_KIND where ID=1").toString(), "0");
//   }
//
// When the definition cannot be built (malformed definition, a statement the engine refuses),
// every test that asks for a copy fails with the reader's or the engine's message; the build is
// tried only once per test program. The messages the engine shows during the build are read
// from the installed HeadlessInteraction (a ScopedHeadless of the test, or the default).
// Readable Qt values in failures (QtPrinters.h) come with this header.

#include "Exceptions.h"
#include "FbConnection.h"
#include "FbTransaction.h"
#include "QtPrinters.h"

#include <QString>
#include <QTemporaryDir>
#include <QVariant>

#include <gtest/gtest.h>

#include <memory>

// The database could not be built from the definition; the message says why.
class EDefinitionDatabase : public Exception {
public:
    using Exception::Exception;
};

// One test's own copy of the built database, attached.
struct DefinitionCopy {
    std::unique_ptr<QTemporaryDir> folder;
    QString path;                                // the copy's file (embedded connection string)
    std::unique_ptr<FbConnection> connection;    // SYSDBA, connection character set UTF8
    std::unique_ptr<FbTransaction> transaction;  // read committed, wait; starts when needed

    // One statement without parameters in `transaction` (not committed).
    void execute(const QString &sql);
    // The first column of the first row of a select (or the values of an EXECUTE PROCEDURE)
    // in `transaction`; an invalid QVariant for NULL or no row. Dates come as QDate, times as
    // QTime, timestamps as QDateTime, CHAR text without trailing blanks (FbField::asVariant).
    QVariant value(const QString &sql);
    // Commits `transaction` (a later statement starts a new one).
    void commit();
};

class DefinitionDatabase {
public:
    // The built database's file (building it on the first call). Throws EDefinitionDatabase.
    static QString templatePath();
    // A copy of the built database for this test program alone, to attach and read: the embedded
    // engine locks an attached file for its process, so a template attached by one test program
    // would refuse every other. Throws EDefinitionDatabase.
    static QString readablePath();
    // A new copy of the built database in a temporary folder of its own, attached, with a
    // transaction. Throws EDefinitionDatabase.
    static DefinitionCopy freshCopy();
};

// Base of the tests that need the database: SetUp puts a fresh copy into db, or fails the test
// with the message of the failed build (the test body then does not run).
class DefinitionTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    DefinitionCopy db;
};
