#pragma once

#include "FbQuery.h"
#include "FbTransaction.h"

#include <QString>

// The BIC check before an address with bank data is saved (accessor dmBIC()): a BIC must
// follow the SEPA rules and be known, either from the bank-code file or from the BICs the
// users recorded in QJ_BIC; an unknown one is recorded after the user confirmed it.
class TdmBIC {
public:
    TdmBIC();

    FbTransaction tr;
    FbQuery qu;

    // True when the BIC may be saved with the IBAN (an empty BIC with a German IBAN too);
    // a rule failure is shown and gives false; an unknown BIC is asked and, on Yes, stored
    // in QJ_BIC with itself as name.
    bool CheckAndRecordBIC(const QString &BIC, const QString &IBAN);
};

TdmBIC &dmBIC();
