#pragma once

#include "FbQuery.h"
#include "FbTransaction.h"

#include <QString>

// The facilities that a household's children attend, as one line. The text of the last
// household is kept for as long as the program runs.
class TdmGetEltern {
public:
    TdmGetEltern();

    FbTransaction tr;  // read-only, on the program's connection
    FbQuery qu;

    // "carrier / facility" per facility, joined by " | " and ordered by carrier and facility:
    // of the contracts running today; else of every contract that is not cancelled, in
    // parentheses; else of the facilities the children are registered for, in parentheses.
    void GetEinrichtungenText(int EltId, QString &Text);

private:
    // False when the statement gave no row.
    bool Lies(const QString &SQL, int EltId);

    int FEltId = 0;
    bool FGeladen = false;
    QString FText;
};

TdmGetEltern &dmGetEltern();
void FreeDmGetEltern();
