#pragma once

#include "DefinitionDatabase.h"
#include "FbQuery.h"
#include "SingleInstances.h"
#include "TestDatabase.h"
#include "UserInteraction.h"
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
    QVariant Value(const QString &SQL) { return FirstValue(tr(), SQL); }
    // The same, read in a transaction of its own.
    static QVariant Committed(const QString &SQL)
    {
        FbTransaction own(Datenbank().dbMandant.Connection());
        return FirstValue(own, SQL);
    }
    // One statement in a transaction of its own, committed.
    static void ExecuteCommitted(const QString &SQL)
    {
        FbTransaction own(Datenbank().dbMandant.Connection());
        FbQuery query(own);
        query.setSql(SQL);
        query.execute();
        own.commit();
    }
    // The texts of the messages shown so far to the headless interaction installed now
    // (a ScopedHeadless of the test); empty without one.
    static QStringList Meldungen()
    {
        QStringList texts;
        if (const auto *headless = dynamic_cast<const HeadlessInteraction *>(&UserInteraction::current()))
            for (const UserInteraction::Message &m : headless->messages)
                texts << m.text;
        return texts;
    }
    // Hands the copy from the test's own connection to the program's.
    void OpenAsProgramConnection()
    {
        db.connection->detach();
        FbConnection &connection = Datenbank().dbMandant.Connection();
        connection.setParams(TestDatabase::embeddedParams(db.path));
        connection.attach();
    }

private:
    static QVariant FirstValue(FbTransaction &Transaction, const QString &SQL)
    {
        FbQuery query(Transaction);
        query.setSql(SQL);
        query.execute();
        return query.eof() ? QVariant() : query.field(0).asVariant();
    }
};
