#pragma once

#include "FbDataSet.h"
#include "FbQuery.h"
#include "FbTransaction.h"

class FbDataSource;
class QObject;

// How a form's transaction ends.
enum TTransactionAction { TARollback, TACommit, TARollbackRetaining, TACommitRetaining };

// What the edit forms that work in a transaction of their own share (Td_FormFIB, Td_FormFIBMT,
// Td_FormFIBWizard): the transaction trans on the program's connection, a data set dt shown
// through the data source ds, and a query qu, both on trans. A form lists it as its second
// base, after its form base.
//
// The form ends trans through EndTransaction when it closes: commit (retaining) after
// "Speichern", rollback (retaining) otherwise; trAfterEnd is the form's step after either.
// What is not committed when the form goes is rolled back. The data set may go before the
// form's controls: they let go of it (FbRowListener::storeGoing).
class TFormTransaction {
public:
    FbTransaction trans;  // the form's transaction ("tr" is taken by QObject::tr)
    FbDataSet dt;
    FbDataSource *ds;     // on dt, a child of the form
    FbQuery qu;

    // Ends trans as Action says (nothing when it is not active), then trAfterEnd(Action).
    void EndTransaction(TTransactionAction Action);

protected:
    // Form owns ds.
    explicit TFormTransaction(QObject *Form);
    ~TFormTransaction();
    TFormTransaction(const TFormTransaction &) = delete;
    TFormTransaction &operator=(const TFormTransaction &) = delete;

    // After trans ended through EndTransaction; nothing here.
    virtual void trAfterEnd(TTransactionAction Action);
};
