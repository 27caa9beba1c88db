#pragma once

// The fixture of the staff, school and link-row tests: an installed database (working date
// 15.03.2024) with facility 1, a fixed seed, the demo user, and the module writing in the
// program's transaction, which is rolled back at the end.

#include "DemoZufall.h"
#include "InstalledDatabaseTest.h"
#include "dm_Demo.h"

#include <memory>

class DemoPersonalTest : public InstalledDatabaseTest {
protected:
    void SetUp() override
    {
        InstalledDatabaseTest::SetUp();
        Execute({QStringLiteral("INSERT INTO QJ_KITA (ID, KURZ) VALUES (1, 'Kita Eins')")});
        DemoZufallStarten(5);
        demo = std::make_unique<TdmDemo>(tr());
        demo->_GetDemoBearbeiter();
    }
    void TearDown() override
    {
        demo.reset();
        RollbackIfActive(tr());
        InstalledDatabaseTest::TearDown();
    }
    // The first column of the first row as text ("<keine Zeile>" without a row).
    QString Text(const QString &SQL)
    {
        FbQuery q(tr());
        ExecSQL(q, SQL);
        const QString wert = q.eof() ? QStringLiteral("<keine Zeile>") : q.field(0).asText();
        q.close();
        return wert;
    }
    // The next id drawn from Generator will be Id.
    void NaechsteId(const char *Generator, int Id)
    {
        Execute({QStringLiteral("SET GENERATOR %1 TO %2").arg(QLatin1String(Generator)).arg(Id - 1)});
    }
    std::unique_ptr<TdmDemo> demo;
};
