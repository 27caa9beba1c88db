/*
 * Gives a form one read-only transaction for its data and sends each save through a separate write
 * action that commits before the reading ends.
 */
#include "FormTransaction.h"

#include "FbDataSource.h"
#include "SchreibAktion.h"
#include "dm_Datenbank.h"

TFormTransaction::TFormTransaction(QObject *Form)
    : trans(Datenbank().dbMandant.Connection(), FbIsolation::ReadCommitted, FbLockWait::Default, FbAccess::ReadOnly),
      dt(trans), ds(new FbDataSource(&dt, Form)), qu(trans)
{
    ds->setObjectName(QStringLiteral("ds"));
}

TFormTransaction::~TFormTransaction() = default;

void TFormTransaction::SaveAction(const std::function<void(TSchreibAktion &Aktion)> &Write)
{
    {
        TSchreibAktion aktion(trans.connection());
        BindWrites(aktion);
        Write(aktion);
        aktion.Commit();
    }
    // Reached only after a successful commit. An exception from Write or Commit skips the rest, so
    // the reading stays open and trAfterEnd does not run.
    if (trans.isActive())
        trans.commit();
    trAfterEnd(TACommit);
}

void TFormTransaction::EndTransaction(TTransactionAction Action)
{
    if (trans.isActive()) {
        if (Action == TACommit)
            trans.commit();
        else
            trans.rollback();
    }
    trAfterEnd(Action);
}

void TFormTransaction::BindWrites(TSchreibAktion &Aktion)
{
    Aktion.Bind(dt);
    Aktion.Bind(qu);
}

void TFormTransaction::trAfterEnd(TTransactionAction) {}
