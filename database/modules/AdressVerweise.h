#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// A column that names an address and keeps it: a foreign key of the program's definition on
// QJ_ADR.ID without cascade or set null.
struct TAdressVerweis {
    QString Tabelle;
    QString Spalte;
    QString Was;           // the German name of what uses the address through it
    QString Constraint;    // the engine's name of its foreign key; empty where there is none
    bool Pflicht = false;  // the column must hold a value (NOT NULL)
};

// Every such column, read once from the program's definition.
const QList<TAdressVerweis> &AdressVerweise();

// The columns ("TABLE.FIELD") that hold address ids without a key on QJ_ADR: the log book keeps
// its user after the address is gone; planner, resubmission and youth-office rows name
// addresses among others.
const QStringList &AdressSpaltenOhneSchluessel();
