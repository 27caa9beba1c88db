#pragma once

// The columns that hold ids of a table's rows: a new row of that table must get an id that none
// of them names (the generators are raised above them before an upgrade writes its first row).

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

class TJqnIBDef;

// A column holding ids of a table, in every row or only in the rows of some kinds.
struct TIdSpalte {
    QString Tabelle;
    QString Feld;
    QString ArtFeld;  // the column telling which table a row names; empty: every row names it
    QString Arten;    // those kinds (SQL literals separated by commas) whose rows name the table

    // What MAX takes: the column, or its value in the rows of those kinds only.
    QString Ausdruck() const;
};

// A column of the definition that names rows without a key, with the tables it names (none: it
// holds a number the program fixes, a kind or a number drawn by no generator). A column naming
// different tables by a kind column is listed once per kind.
struct TSpalteOhneSchluessel {
    TIdSpalte Spalte;
    QStringList Ziele;
};

// Every such column: the only list of them.
const QList<TSpalteOhneSchluessel> &SpaltenOhneSchluessel();
// The other integer columns of the definition without a key, "TABLE.FIELD": they name no row.
// A test holds both lists against the definition: every integer column without a key is in
// one of them.
const QStringList &ZahlenspaltenOhneZiel();

// Per table of the definition, every column that holds its ids: its ID first, then every column
// whose key names its ID and the columns of SpaltenOhneSchluessel that name it.
QHash<QString, QList<TIdSpalte>> SpaltenMitIds(const TJqnIBDef &Definition);
