#pragma once

#include <QString>

class FbConnection;

// Which transactions write a table: a trigger notes the number of the writing transaction on
// every insert, update and delete of the table in a log table, so that a test can tell whether
// a user action wrote in one transaction or in several.
//
//   const Schreibprotokoll protokoll(Datenbank().dbMandant.Connection(), "QJ_PAR");
//   ... the action ...
//   EXPECT_EQ(protokoll.Transaktionen(), 1);
class Schreibprotokoll {
public:
    // Creates the log table (once per database) and the trigger on Tabelle, both committed.
    Schreibprotokoll(FbConnection &Connection, const QString &Tabelle);

    // The number of committed transactions that wrote the table since the trigger was made.
    int Transaktionen() const;

private:
    FbConnection &FConnection;
    QString FTabelle;
};
