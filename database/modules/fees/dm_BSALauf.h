#pragma once

#include "FbQuery.h"
#include "FbTransaction.h"

#include <QString>

class ReportWriter;

// The items of run :ID as the protocol's table lists them.
extern const QString BSAPostenSql;

// The protocol of a BSA run (accessor dmBSALauf()): a payment-receipt run whose receipts the
// youth welfare office (DTAART "J") or the parents ("E") paid, printed onto a page of the run
// print. Reads only, on a read-only transaction of its own. Main thread only.
class TdmBSALauf {
public:
    TdmBSALauf();
    ~TdmBSALauf();
    TdmBSALauf(const TdmBSALauf &) = delete;
    TdmBSALauf &operator=(const TdmBSALauf &) = delete;

    // Prints the protocol of run DtaID at the report's current line: the title bar with the
    // run's name, the head lines (voucher number and date, who paid, month, total), then the
    // table of the items ordered by personal account and child, numbered from 1, a new page
    // where the page is full. Nothing for a run that does not exist. The report's tabs are
    // left as the table set them. True when at least one item was printed.
    bool DruckeProtokoll(int DtaID, ReportWriter &Report);

private:
    FbTransaction trans;
    FbQuery qu;
};

// The module, created on first use.
TdmBSALauf &dmBSALauf();
// Frees the module; the next dmBSALauf() creates it anew.
void FreeDmBSALauf();
