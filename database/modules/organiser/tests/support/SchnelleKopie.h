#pragma once

// The test's copy of the database is written without waiting for the disk. The first look at
// the settings stores their defaults, each in a transaction of its own; with synchronous
// writes on a busy disk that alone took seconds a test.

#include "dm_Datenbank.h"

inline void SchreibenOhneWarten()
{
    FbConnection &connection = Datenbank().dbMandant.Connection();
    FbConnectionParams params = connection.params();
    params.forcedWrites = false;
    connection.detach();
    connection.setParams(params);
    connection.attach();
}
