#pragma once

// The id of a database: a random text made once, when the database is made (for a database made
// before there was one: by its upgrade, or at its first use when it has had no upgrade since),
// and never changed afterwards. It tells two databases apart where their paths do not (two
// computers, each with its database in the same place), and which database wrote a calendar file
// where row ids do not (two facilities, a new installation). A copy of the database file holds the
// same id.

#include <QString>

class FbConnection;
class FbTransaction;

// The QJ_PAR row that holds it.
inline const QString DatenbankKennungParameter = QStringLiteral("DATENBANKKENNUNG");

// Writes a new id in Transaction, unless the database has one.
void DatenbankKennungAnlegen(FbTransaction &Transaction);
// The id. A database without one gets it first, in a transaction of its own that is committed
// at once, so that a rolled-back caller does not take it back.
QString DatenbankKennung(FbConnection &Connection);

// The latest time of an appointment's edit stamp (TTerminAbgleich) the database has seen, kept
// in QJ_PAR; 0 when none.
qint64 AbgleichGesehen(FbTransaction &Transaction);
// Keeps Zeit as the latest seen, when it is later.
void AbgleichGesehenMerken(FbTransaction &Transaction, qint64 Zeit);
