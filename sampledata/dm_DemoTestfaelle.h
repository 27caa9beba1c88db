#pragma once

#include "dm_Demo.h"

// The test cases and the additional-data sets, which add to the data there is: the two
// sample cash books (sets 79 and 80) and the note tree (set 81). Writes in the caller's
// transaction like every sample module.
class TdmDemoTestfaelle : public TdmDemo {
public:
    explicit TdmDemoTestfaelle(FbTransaction &Transaction);

    // By set id; false for a set this module does not make.
    bool Erzeugen(const TDemodaten_Record &Set) override;
};
