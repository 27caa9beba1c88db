#pragma once

#include "FbDataSet.h"
#include "FbQuery.h"
#include "FbTransaction.h"

#include <functional>

class FbDataSource;
class QObject;
class TSchreibAktion;

// How a form's reading ends.
enum TTransactionAction { TARollback, TACommit };

// What the edit forms share (Td_FormFIB, Td_FormFIBMT, Td_FormFIBWizard): a read-only
// transaction trans on the program's connection, a data set dt shown through the data source
// ds, and a query qu, both on trans. A form lists it as its second base, after its form base.
//
// The form reads through trans and never writes there: "Speichern" is one user action,
// SaveAction, whose writes run in a write action of their own (TSchreibAktion) that commits at
// its end. A failed save rolls back everything it wrote and leaves the form with its input.
// The data set may go before the form's controls: they let go of it (FbRowListener::storeGoing).
class TFormTransaction {
public:
    FbTransaction trans;  // the form's reading ("tr" is taken by QObject::tr)
    FbDataSet dt;
    FbDataSource *ds;     // on dt, a child of the form
    FbQuery qu;

    // The one save of an edit form. Write runs with dt's changes and qu (and what
    // BindWrites adds) bound to a write action of its own; the write action commits when Write
    // returns and rolls back when it throws, and the exception goes on to the caller. After the
    // commit the reading ends and trAfterEnd(TACommit) runs. Write is where a form hands its
    // record to its feature's service; dt's pending edit is posted by Write, not here.
    void SaveAction(const std::function<void(TSchreibAktion &Aktion)> &Write);
    // Ends the reading (the form is closed or cancelled), then trAfterEnd(Action).
    void EndTransaction(TTransactionAction Action);

protected:
    // Form owns ds.
    explicit TFormTransaction(QObject *Form);
    ~TFormTransaction();
    TFormTransaction(const TFormTransaction &) = delete;
    TFormTransaction &operator=(const TFormTransaction &) = delete;

    // Binds what the save writes through to Aktion: dt and qu here.
    virtual void BindWrites(TSchreibAktion &Aktion);
    // After the reading ended through EndTransaction or a save; nothing here.
    virtual void trAfterEnd(TTransactionAction Action);
};
