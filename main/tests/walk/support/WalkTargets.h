#pragma once

// The windows and dialogs every walk must reach, by object name or class name.

#include <QStringList>

QStringList WalkTargets();
// The cash book of an account the user keeps, reached from the cash book's status card, with
// its dialogs: on a database where the user keeps an account.
QStringList CashBookTargets();
// What only the sample databases offer: the cash book (CashBookTargets) of a bank account that
// imports statements, with its statement import, and the sample chooser.
QStringList SampleTargets();
