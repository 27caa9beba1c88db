#pragma once

// Base of the tests that bind controls and views to a data set of the shared test database:
// the test application is up, the data set's transaction is rolled back after each test (so
// tests never see each other's edits) and messages go to a headless scope.
//
//   class FbFieldLinkTest : public DataSetTest {
//   protected:
//       FbFieldLinkTest() : DataSetTest(QStringLiteral("FL")) {}
//       static void SetUpTestSuite() { TestDatabase::instance().execute({"CREATE TABLE FL (...)", ...}); }
//       void SetUp() override { ds.setSelectSql("SELECT ... FROM FL"); ds.open(); }
//   };

#include "FbDataSet.h"
#include "FbTransaction.h"
#include "QtPrinters.h"
#include "ScopedHeadless.h"
#include "TestDatabase.h"

#include <QString>

#include <gtest/gtest.h>

class DataSetTest : public ::testing::Test {
protected:
    // Table: the table whose rows stored() reads. Makes sure the test application exists.
    explicit DataSetTest(const QString &table);

    // The value of Column in the row with ID Id as the test's transaction sees it now, as text.
    QString stored(const QString &column, int id);

    FbTransaction transaction;
    FbDataSet ds{transaction};
    ScopedHeadless ui;

private:
    QString m_table;
};
