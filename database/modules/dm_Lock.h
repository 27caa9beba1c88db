#pragma once

// The household lock: marks a household (parents and children) as being edited by one
// workstation, through the procedures QJ_ELTHAUS_SPERREN and QJ_ELTHAUS_FREIGEBEN and the table
// QJ_LOCK of the database.

#include "FbDataSet.h"
#include "FbQuery.h"
#include "FbTransaction.h"

#include <QString>

class FbConnection;

class TdmLock {
public:
    // tr, dt and qu on Database; the accessor's module uses the program's connection.
    explicit TdmLock(FbConnection &Database);
    TdmLock();
    ~TdmLock();

    // True when this workstation may edit the household (EltID, or the household of the
    // child KindID when EltID is 0). Another holder is named in an information box. Both 0:
    // true without anything else. Errors are shown (ShowFIBError) and pass on.
    bool Lock(int EltID, int KindID);
    bool LockKind(int KindID) { return Lock(0, KindID); }
    // Releases the household's lock; with Ask, a lock row is shown first and the user may
    // keep it. Both 0: nothing.
    void Release(int EltID, int KindID, bool Ask);
    void ReleaseKind(int KindID) { Release(0, KindID, false); }
    // For the administrator: removes the household locks held under Who (all when Who is
    // empty), e.g. those of a workstation that ended without releasing them. Returns how many
    // were removed; commits.
    int ReleaseAllLocks(const QString &Who = QString());

    // The holder text written as DURCHWEN: computer name + " " + user name.
    QString Who;

    FbTransaction tr;
    FbDataSet dt;
    FbQuery qu;
};

// The module on the program's connection (Datenbank().dbMandant), created on first use.
TdmLock *dmLock();
// Frees the module (at program end or when the connection goes).
void ReleasedmLock();
