#pragma once

#include <QChar>
#include <QString>

#include <ostream>

// Readable QString and QChar values in GoogleTest failure messages.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

inline void PrintTo(QChar c, std::ostream *os)
{
    *os << "U+" << std::hex << unsigned(c.unicode()) << std::dec;
}
