#pragma once

#include <QString>
#include <QStringList>

class FbError;
class FbTransaction;

// What still uses the address AdrID, read in Transaktion through the indexes of the columns of
// AdressVerweise(): the German name of each (the table and the column's role), each once.
// Refusal is the engine's refusal of the delete: the use it names comes first, also when the
// reads do not see it (a row of another workstation).
QStringList AdresseVerwendetVon(FbTransaction &Transaktion, int AdrID, const FbError &Refusal);
