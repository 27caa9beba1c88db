#pragma once

// The windows and dialogs every walk must reach, by object name or class name.

#include <QStringList>

QStringList WalkTargets();
// The cash book of an account the user keeps, reached from the cash book's status card, with
// its dialogs: on a database where the user keeps an account.
//
// Known finding: on the sample databases the status card lists no account for the user the
// walk starts as, so no link leads to an account's cash book and these are not reached there;
// the sample walk leaves them out until the sample sets give the user an account.
QStringList CashBookTargets();
