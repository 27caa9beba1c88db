#include "FormTransaction.h"

#include "FbDataSource.h"
#include "dm_Datenbank.h"

TFormTransaction::TFormTransaction(QObject *Form)
    : trans(Datenbank().dbMandant.Connection()), dt(trans), ds(new FbDataSource(&dt, Form)), qu(trans)
{
    ds->setObjectName(QStringLiteral("ds"));
}

TFormTransaction::~TFormTransaction() = default;

void TFormTransaction::EndTransaction(TTransactionAction Action)
{
    if (!trans.isActive())
        return;
    switch (Action) {
    case TARollback: trans.rollback(); break;
    case TACommit: trans.commit(); break;
    case TARollbackRetaining: trans.rollbackRetaining(); break;
    case TACommitRetaining: trans.commitRetaining(); break;
    }
    trAfterEnd(Action);
}

void TFormTransaction::trAfterEnd(TTransactionAction) {}
