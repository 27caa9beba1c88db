#pragma once

#include <QStringList>

class FbTransaction;

// What still uses the address AdrID through a column without a foreign key, read in
// Transaktion: a German name for each (the table and the column's role), each once; empty when
// nothing does. The engine checks the columns with a foreign key itself, and the delete trigger
// of QJ_ADR clears or deletes the rows of the others.
QStringList AdresseVerwendetVon(FbTransaction &Transaktion, int AdrID);
