#pragma once

#include <QString>

class FbTransaction;

// The one rule of every folder kept in the global parameters (QJ_PAR): the incoming-mail
// folder, the print-template folders, the data and export folders. A folder is stored only when
// its path fits the column QJ_PAR.WERT; a longer one is stored as no value, never cut and never
// refused by the engine half-way through an action. No value (no row, NULL or blank) reads as
// the folder's default, so that a folder that could not be stored leaves the default in force.
namespace OrdnerParameter {

// The characters QJ_PAR.WERT holds, read from the catalogue through Transaction.
int Laenge(FbTransaction &Transaction);
// Ordner when it fits the column, else the empty text (stored as NULL).
QString Speicherbar(FbTransaction &Transaction, const QString &Ordner);
// The folder a stored value stands for: Default for a blank value.
QString Gelesen(const QString &Gespeichert, const QString &Default);

}  // namespace OrdnerParameter
