#pragma once

#include <QString>
#include <QStringList>

class FbError;
class FbTransaction;

// The submitter of payment runs (QJ_DTA.EINREICHER_ID) also names a facility (the runs of one
// facility), so no foreign key can keep it; a delete reads it in its own transaction, through
// its index. The German name of that use when a run names AdrID as submitter, else empty.
QString AlsEinreicherVerwendet(FbTransaction &Transaktion, int AdrID);

// What still uses the address AdrID, read in Transaktion through the indexes of the columns of
// AdressVerweise() and of the submitter: the German name of each (the table and the column's
// role), each once. Refusal is the engine's refusal of the delete: the use it names comes first,
// also when the reads do not see it (a row of another workstation).
QStringList AdresseVerwendetVon(FbTransaction &Transaktion, int AdrID, const FbError &Refusal);
