#pragma once

#include "FbDataSet.h"
#include "FbTransaction.h"
#include "TvzkKeyList.h"

#include <QString>

// The price list's pick lists (accessor dmPreise()): reads through its own read-only
// transaction on the program's connection; keeps no state between calls.
class TdmPreise {
public:
    TdmPreise();

    FbTransaction tr;
    FbDataSet dt;

    // The active prices (QJ_PREISE.AKTIV "J") of the price groups Wofuer1 to Wofuer4 (a group
    // of 0 is left out; all four 0: every group), of the current facility or of none, ordered
    // by KURZ: key ID, text KURZ + " - " + BEZ1. The first entry has the empty key and the
    // text LeerText and is chosen once a box holds the list (with the change event).
    TvzkKeyList FillPreisComboBox(int Wofuer1, const QString &LeerText, int Wofuer2, int Wofuer3, int Wofuer4);
};

TdmPreise &dmPreise();
void FreeDmPreise();
