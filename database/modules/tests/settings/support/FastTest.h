#pragma once

#include "InstalledDatabaseTest.h"

// A test of the settings cache on a copy of a real initialised database (see
// InstalledDatabaseTest); Fast() creates (and loads) the cache.
class FastTest : public InstalledDatabaseTest {
protected:
    TdmFast &Fast() { return dmFast(); }
    QString Parameter(const QString &Name) { return Value("SELECT WERT FROM QJ_PAR WHERE NAME='" + Name + "'").toString(); }
    bool HasParameter(const QString &Name)
    {
        return Value("SELECT COUNT(*) FROM QJ_PAR WHERE NAME='" + Name + "'").toInt() > 0;
    }
};
