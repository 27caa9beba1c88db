#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class FbError;
class FbTransaction;

// A column that names an address and keeps it: a foreign key of the program's definition on
// QJ_ADR.ID without cascade or set null, or the submitter of the payment runs.
struct TAdressVerweis {
    QString Tabelle;
    QString Spalte;
    QString Was;         // the German name of what uses the address through it
    QString Constraint;  // the engine's name of its foreign key; empty for the submitter
};

// Every such column, read once from the program's definition; the submitter last.
const QList<TAdressVerweis> &AdressVerweise();

// The submitter of payment runs (QJ_DTA.EINREICHER_ID) also names a facility (the runs of one
// facility), so no foreign key can keep it; a delete reads it in its own transaction, through
// its index. The German name of that use when a run names AdrID as submitter, else empty.
QString AlsEinreicherVerwendet(FbTransaction &Transaktion, int AdrID);

// What still uses the address AdrID, read in Transaktion through the columns' indexes: the
// German name of each (the table and the column's role), each once. Refusal is the engine's
// refusal of the delete: the use it names comes first, also when the reads do not see it (a
// row of another workstation).
QStringList AdresseVerwendetVon(FbTransaction &Transaktion, int AdrID, const FbError &Refusal);
