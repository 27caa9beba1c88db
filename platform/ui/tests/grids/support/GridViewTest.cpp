/*
 * Brings up the test application before the fixture's transaction asks for the database
 * connection.
 */
#include "GridViewTest.h"

#include "TestApplication.h"

// The comma operator discards its first operand but runs it first; in the constructor body the
// call would come after the members.
GridViewTest::GridViewTest() : transaction((TestApplication::instance(), TestDatabase::instance().connection())) {}
