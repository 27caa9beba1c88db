#pragma once

#include <QList>
#include <QString>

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
