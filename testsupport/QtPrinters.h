#pragma once

// Readable Qt values in GoogleTest failure messages. GoogleTest finds these PrintTo overloads
// by argument-dependent lookup, so a test file includes this header before it compares such
// values; without it a QString prints as a dump of bytes.
//
//   QString  "Müller"            (UTF-8, in double quotes)
//   QChar    U+00DF 'ß'
//   QVariant QVariant(int: 5), QVariant(QString: "a"), QVariant(QDate: NULL), QVariant(invalid)
//   QDate    2024-03-05, or null

#include <QChar>
#include <QDate>
#include <QString>
#include <QVariant>

#include <ostream>

void PrintTo(const QString &text, std::ostream *os);
void PrintTo(QChar c, std::ostream *os);
void PrintTo(const QVariant &value, std::ostream *os);
void PrintTo(const QDate &date, std::ostream *os);
