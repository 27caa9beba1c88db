/*
 * Gives a list card a read-only transaction with a dataset and two queries, and ends that
 * transaction between two layouts of the card.
 */
#include "am_rvGrundlisteFIB.h"

#include "dm_Datenbank.h"
#include "vz7_fib.h"

#include <QAction>

// dt, qu and qu2 are built on trans, which must stay declared before them.
Tam_rvGrundlisteFIB::Tam_rvGrundlisteFIB(QWidget *Panel)
    : Tam_rvGrundListe(Panel),
      trans(Datenbank().dbMandant.Connection(), FbIsolation::ReadCommitted, FbLockWait::Default, FbAccess::ReadOnly),
      dt(trans),
      qu(trans),
      qu2(trans)
{
    setObjectName(QStringLiteral("am_rvGrundlisteFIB"));
    disconnect(ax_Druck, nullptr, this, nullptr);
}

void Tam_rvGrundlisteFIB::FormatDocument()
{
    Tam_rvGrundListe::FormatDocument();
    RollbackIfActive(trans);
    Tam_rvGrundListe::FormatDocument();
}
