// An upgrade as a start that nobody watches meets it ("/HALT"): the program's database made
// older by the test before the start.

#include "support/UnattendedProgram.h"

#include "FbConnection.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>

namespace {

// A date of an appointment that is gone, in a database that lacks the key which would have
// deleted it with the appointment: the upgrade deletes it as the key would have, adds the key
// and ends the start as usual.
TEST(UnattendedUpgrade, ARowNamingAMissingRowStopsNoStart)
{
    UnattendedProgram program;
    ASSERT_EQ(program.run({QStringLiteral("/InstallTest"), QStringLiteral("/HALT")}), 0) << program.errors.toStdString();
    {
        FbConnection connection(TestDatabase::embeddedParams(program.path(UnattendedProgram::Datenbank)));
        connection.attach();
        for (const char *sql : {"UPDATE JQN$UPDATE SET SQL='alt'", "ALTER TABLE QJ_TERMINX DROP CONSTRAINT FK_QJ_TERMINX_TERMIN",
                                "INSERT INTO QJ_TERMINX (ID, TERMIN_ID) VALUES (5, 999999)"})
            connection.executeImmediate(QString::fromLatin1(sql));
    }
    program.errors.clear();
    EXPECT_EQ(program.run({QStringLiteral("/HALT")}), 0) << program.errors.toStdString();
    EXPECT_EQ(program.value(QStringLiteral("SELECT COUNT(*) FROM QJ_TERMINX")).toInt(), 0);
    EXPECT_EQ(program.value(QStringLiteral("SELECT COUNT(*) FROM RDB$RELATION_CONSTRAINTS "
                                           "WHERE RDB$CONSTRAINT_NAME='FK_QJ_TERMINX_TERMIN'"))
                  .toInt(),
              1);
    EXPECT_TRUE(program.errors.contains(QStringLiteral("Quendel_Korrektur_Struktur.txt"))) << program.errors.toStdString();
}

}  // namespace
