#include "GridTest.h"

#include "TestApplication.h"

GridTest::GridTest() : transaction((TestApplication::instance(), TestDatabase::instance().connection())) {}
