#pragma once

// Base of the grid view tests (FbGridView and its workbook export): the test application is
// up, a data set of the shared test database with its data source, rolled back after each
// test, and messages going to a headless scope.

#include "FbDataSet.h"
#include "FbDataSource.h"
#include "FbTransaction.h"
#include "QtPrinters.h"
#include "ScopedHeadless.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>

class GridViewTest : public ::testing::Test {
protected:
    GridViewTest();

    FbTransaction transaction;
    FbDataSet ds{transaction};
    FbDataSource source{&ds};
    ScopedHeadless ui;
};
