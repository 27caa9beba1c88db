#pragma once

// The id of a database: a random text made once, at the database's first use that asks for it,
// stored in QJ_PAR and never changed afterwards. It tells which database wrote a file where
// row ids do not (two facilities, a new installation). A copy of the database file holds the
// same id.

#include <QString>

class FbConnection;

// The QJ_PAR row that holds it.
inline const QString DatenbankKennungParameter = QStringLiteral("DATENBANKKENNUNG");

// The id. A database without one gets it first, in a transaction of its own that is committed
// at once, so that a rolled-back caller does not take it back.
QString DatenbankKennung(FbConnection &Connection);
