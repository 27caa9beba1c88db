#pragma once

// The former names of TestDatabase and ScopedHeadless, kept only until the tests of the SQL
// routines (database/sql/tests) use those directly; then this header goes.

#include "FbQuery.h"
#include "FbTransaction.h"
#include "QtPrinters.h"
#include "ScopedHeadless.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>

using FibTestDatabase = TestDatabase;
using HeadlessBoxes = ScopedHeadless;
