/*
 * Writes Qt values to GoogleTest's stream as readable text, with strings converted to UTF-8.
 */
#include "QtPrinters.h"

#include <iomanip>

void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

// Pads the code to four hexadecimal digits, so 0xDF gives U+00DF, then resets base, case and fill
// for whatever is printed next.
void PrintTo(QChar c, std::ostream *os)
{
    *os << "U+" << std::hex << std::uppercase << std::setw(4) << std::setfill('0') << unsigned(c.unicode())
        << std::dec << std::nouppercase << std::setfill(' ') << " '" << QString(c).toStdString() << '\'';
}

void PrintTo(const QVariant &value, std::ostream *os)
{
    // Checked first because an invalid QVariant also counts as null.
    if (!value.isValid()) {
        *os << "QVariant(invalid)";
        return;
    }
    *os << "QVariant(" << value.typeName() << ": ";
    if (value.isNull())
        *os << "NULL";
    else if (value.typeId() == QMetaType::QString)
        PrintTo(value.toString(), os);
    else
        *os << value.toString().toStdString();
    *os << ')';
}

void PrintTo(const QDate &date, std::ostream *os)
{
    *os << (date.isValid() ? date.toString(Qt::ISODate).toStdString() : std::string("null"));
}
