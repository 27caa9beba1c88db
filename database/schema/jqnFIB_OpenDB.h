#pragma once

// The small module behind the schema check: a connection of its own to create a database
// file, and the data set on JQN$UPDATE that stores the applied script.

#include "FbConnection.h"
#include "FbDataSet.h"
#include "FbTransaction.h"

#include <memory>

class TdmTest {
public:
    TdmTest();
    ~TdmTest();

    // SQL dialect 3; parameters set by the caller before create() or attach().
    FbConnection dbTest;
    // On dbTest; rolled back when the module goes.
    FbTransaction trTest;
    // The data set on JQN$UPDATE, made by BindUpdate for the caller's transaction.
    std::unique_ptr<FbDataSet> qUpdate;

    // Makes qUpdate on Transaction with its select, insert, update and delete statements.
    void BindUpdate(FbTransaction &Transaction);
};
