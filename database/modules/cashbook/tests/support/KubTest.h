#pragma once

#include "FbDataSet.h"
#include "InstalledDatabaseTest.h"
#include "dm_KUB.h"
#include "dm_OT.h"
#include "dm_PAR.h"

// A cash-book test on a copy of a real initialised database (InstalledDatabaseTest) with a
// user of its own logged in.
class KubTest : public InstalledDatabaseTest {
protected:
    void SetUp() override
    {
        InstalledDatabaseTest::SetUp();
        if (HasFatalFailure())
            return;
        FbQuery query(tr());
        Benutzer = dmOT().NeueAdresse(query, QStringLiteral("B"), QStringLiteral("kasse"));
        CommitIfActive(tr());
        Datenbank().SetBearbeiterID(Benutzer);
    }

    int Benutzer = 0;  // the logged-in user's address
};
