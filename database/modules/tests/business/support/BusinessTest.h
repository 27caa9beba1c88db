#pragma once

#include "FbDataSet.h"
#include "InstalledDatabaseTest.h"
#include "dm_OT.h"

// A test of the shared operations on a copy of a real initialised database (see
// InstalledDatabaseTest).
using BusinessTest = InstalledDatabaseTest;
