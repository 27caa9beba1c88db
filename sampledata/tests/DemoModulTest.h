#pragma once

// A generator module's sets made in the test's transaction on an installed database, read back
// in that transaction.

#include "InstalledDatabaseTest.h"
#include "vz7_fib.h"

class DemoModulTest : public InstalledDatabaseTest {
protected:
    // The first column of the first row as text, "<keine Zeile>" for none.
    QString Text(const QString &SQL)
    {
        FbQuery q(tr());
        ExecSQL(q, SQL);
        const QString wert = q.eof() ? QStringLiteral("<keine Zeile>") : q.field(0).asText();
        q.close();
        return wert;
    }
    int Zahl(const QString &SQL) { return Text(SQL).toInt(); }
};
