#pragma once

#include <QString>

class FbTransaction;

// The rows of a select on Transaction, columns joined by "|", rows by "; ", NULL as "-", values
// as the data layer writes them as text; the transaction is committed afterwards, so that the
// next statement sees what others committed meanwhile.
QString ZeilenText(FbTransaction &Transaction, const QString &Sql);
