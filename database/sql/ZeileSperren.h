#pragma once

#include <QString>

class FbTransaction;

// Holds the row Id of Tabelle for Transaktion until it ends (SELECT … WITH LOCK, so that no
// trigger of the table fires), so that a run of the same kind on another workstation is turned
// away instead of working beside it unseen. False when another transaction holds the row (at
// once with FbLockWait::NoWait, else after the transaction's wait); other engine errors pass
// unchanged.
bool ZeileHalten(FbTransaction &Transaktion, const QString &Tabelle, int Id);
// The same, throwing Exception with Meldung when another transaction holds the row.
void ZeileSperren(FbTransaction &Transaktion, const QString &Tabelle, int Id, const QString &Meldung);
