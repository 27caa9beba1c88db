#pragma once

#include "FbDataSet.h"
#include "FbQuery.h"
#include "FbTransaction.h"

#include <QString>

// Gives rows without a GUID one (accessor dmPostausgang3x()).
class TdmPostausgang3x {
public:
    TdmPostausgang3x();

    FbTransaction tr;
    FbQuery qu;
    FbDataSet dt;

    // Every row of Table (a table of the program with ID and GUID) whose GUID is NULL gets a
    // new GUID in its braced form; commits. A failure rolls back and propagates.
    void AssignMissingGUIDs(const QString &Table);
};

TdmPostausgang3x &dmPostausgang3x();
