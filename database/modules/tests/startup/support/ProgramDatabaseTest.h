#pragma once

#include "DefinitionDatabase.h"
#include "FbQuery.h"
#include "SingleInstances.h"
#include "TestDatabase.h"
#include "dm_Datenbank.h"

// A test on a copy of the program's whole database opened as the program's own connection
// (Datenbank().dbMandant, as after the start-up). Every single instance is released after the
// test. A test that fills the copy first overrides SetUp: DefinitionTest::SetUp(), its rows
// through db, then OpenAsProgramConnection().
class ProgramDatabaseTest : public DefinitionTest {
protected:
    void SetUp() override
    {
        DefinitionTest::SetUp();
        OpenAsProgramConnection();
    }
    void TearDown() override
    {
        SingleInstances::releaseAll();
        DefinitionTest::TearDown();
    }
    // The program's start-up transaction, on which the modules under test work.
    FbTransaction &tr() { return Datenbank().trMandant; }
    // The first column of the first row of a select in tr(); invalid for NULL or no row.
    QVariant Value(const QString &SQL)
    {
        FbQuery query(tr());
        query.setSql(SQL);
        query.execute();
        return query.eof() ? QVariant() : query.field(0).asVariant();
    }
    // Hands the copy from the test's own connection to the program's.
    void OpenAsProgramConnection()
    {
        db.connection->detach();
        FbConnection &connection = Datenbank().dbMandant.Connection();
        connection.setParams(TestDatabase::embeddedParams(db.path));
        connection.attach();
    }
};
