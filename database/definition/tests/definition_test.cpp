// The database as a whole: what a database created from the program's definition holds,
// counted from the system tables, and that checking it again finds nothing to change.

#include "DefinitionDatabase.h"

#include "TDateTime.h"
#include "jqnFIBDef.h"
#include "ProgramDefinition.h"
#include "jqnIBDefReader.h"

#include <gtest/gtest.h>

namespace {

// Reads counts from the Firebird system tables of the database that the base fixture supplies and
// holds them against the definition read from the schema folder. One test compares object and
// grant counts; the other drops the fixture's connection and lets the definition check the same
// database file through a connection of its own.
class DefinitionCountsTest : public DefinitionTest {
protected:
    int count(const char *sql) { return db.value(QString::fromLatin1(sql)).toInt(); }
};

TEST_F(DefinitionCountsTest, DatabaseHoldsEveryObjectOfTheDefinition)
{
    TJqnFIBDef def;
    TJqnIBDefReader::Read(def, ProgramSchemaFolder);
    // The count is the expected value of two checks below. Stopping here keeps a definition that
    // was read empty from lowering that expectation to 0.
    ASSERT_EQ(def.StoredProcedure().Count(), 180);

    // A NULL system flag is not equal to 0, so COALESCE keeps such rows in the count. Adding a
    // table to the definition changes 168 here and again in the grant check below.
    const struct {
        const char *what;
        const char *sql;
        int expected;
    } cases[] = {
        {"tables", "SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$SYSTEM_FLAG = 0 AND RDB$VIEW_BLR IS NULL "
                   "AND RDB$RELATION_NAME STARTING WITH 'QJ_'",
         168},
        {"views", "SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$SYSTEM_FLAG = 0 AND RDB$VIEW_BLR IS NOT NULL", 0},
        {"generators", "SELECT COUNT(*) FROM RDB$GENERATORS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0", 147},
        {"domains", "SELECT COUNT(*) FROM RDB$FIELDS WHERE RDB$FIELD_NAME STARTING WITH 'QJ_'", 41},
        {"exceptions", "SELECT COUNT(*) FROM RDB$EXCEPTIONS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0", 1},
        {"table triggers", "SELECT COUNT(*) FROM RDB$TRIGGERS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 "
                           "AND RDB$RELATION_NAME STARTING WITH 'QJ_'",
         67},
        {"foreign keys", "SELECT COUNT(*) FROM RDB$RELATION_CONSTRAINTS WHERE RDB$CONSTRAINT_TYPE = 'FOREIGN KEY' "
                         "AND RDB$RELATION_NAME STARTING WITH 'QJ_'",
         287},
        // Every procedure the definition declares is in the database and compiled.
        {"procedures", "SELECT COUNT(*) FROM RDB$PROCEDURES WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 "
                       "AND RDB$PROCEDURE_BLR IS NOT NULL",
         def.StoredProcedure().Count()},
    };
    for (const auto &c : cases)
        EXPECT_EQ(count(c.sql), c.expected) << c.what;

    // Both users may do everything on every table and run every procedure.
    for (const char *user : {"QJADMIN", "QJUSER"}) {
        const QString who = QString::fromLatin1(user);
        // Object type 0 is a table and 'D' the delete privilege. DISTINCT counts a table once even
        // if it was granted several times.
        EXPECT_EQ(db.value(QStringLiteral("SELECT COUNT(DISTINCT RDB$RELATION_NAME) FROM RDB$USER_PRIVILEGES "
                                          "WHERE RDB$USER = '%1' AND RDB$OBJECT_TYPE = 0 AND RDB$PRIVILEGE = 'D'")
                               .arg(who))
                      .toInt(),
                  168)
            << user;
        // Object type 5 is a procedure and 'X' the right to execute it; the procedure's name
        // stands in RDB$RELATION_NAME.
        EXPECT_EQ(db.value(QStringLiteral("SELECT COUNT(DISTINCT RDB$RELATION_NAME) FROM RDB$USER_PRIVILEGES "
                                          "WHERE RDB$USER = '%1' AND RDB$OBJECT_TYPE = 5 AND RDB$PRIVILEGE = 'X'")
                               .arg(who))
                      .toInt(),
                  def.StoredProcedure().Count())
            << user;
    }
}

// A database made from this definition is up to date: the next start changes nothing.
TEST_F(DefinitionCountsTest, SecondCheckFindsNoChange)
{
    // The second connection sees committed work only. The transaction is released before the
    // connection it belongs to.
    db.commit();
    db.transaction.reset();
    db.connection.reset();

    TJqnFIBDef def;
    TJqnIBDefReader::Read(def, ProgramSchemaFolder);
    FbConnectionParams params;
    params.database = db.path;
    params.user = QStringLiteral("SYSDBA");
    params.password = QStringLiteral("masterkey");
    FbConnection connection(params);
    FbTransaction transaction(connection);
    // The definition receives plain pointers and, being declared first, is destroyed after both
    // objects. CloseDatabase therefore runs while they still exist.
    def.SetDatabase(&connection);
    def.SetTransaction(&transaction);
    // EXPECT lets CloseDatabase run even if the result differs.
    EXPECT_EQ(def.OpenDatabase(false, TDateTime::encodeDate(2023, 6, 30)), iboNone);
    def.CloseDatabase();
}

}  // namespace
