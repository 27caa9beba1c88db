#pragma once

// A step of a fees test made in another process of this test program (another workstation, or
// the program started again) on the test's database file, which this process leaves meanwhile.
// The other process may be killed at a step of giving a bank file its name, as a program ended
// there (killed, power lost) is.

#include <QString>
#include <QStringList>

#include <functional>

// Runs Test (the full name of a disabled test of this program that calls AndererProzessLaufen)
// with Auftrag on the database file DatenbankDatei, killed where Ende says: "Name" as a bank
// file is about to take its name (written under its temporary name, no place holder yet),
// "Platzhalter" as soon as its place holder has its name (before the commit), "Umbenennen" at
// the rename that moves it onto its place holder (after the commit), "Leer" on a share that
// knows neither a rename that never replaces nor hard links, as soon as its place holder is
// made under its name and still empty; empty nowhere. Its output lines that begin with
// "PROZESS ", without the prefix.
QStringList AndererProzess(const QString &Test, const QString &DatenbankDatei, const QString &Ende,
                           const QStringList &Auftrag);

// The body of such a disabled test: when this is the other process, runs Schritt with the
// Auftrag (the program's connection on its database, working date 15.03.2024, the kill in
// place, the messages recorded) and writes the messages shown, a failure and Schritt's result as
// "PROZESS " lines. False when this is not the other process.
bool AndererProzessLaufen(const std::function<bool(const QStringList &Auftrag)> &Schritt);
