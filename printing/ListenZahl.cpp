/*
 * Reads a printed list value in two steps: a pattern checks the German notation, then the number
 * is parsed without its grouping dots.
 */
#include "ListenZahl.h"

#include "GermanFormat.h"

#include <QRegularExpression>

std::optional<ListenZahl> LeseListenZahl(const QString &Text)
{
    static const QRegularExpression Zeichen(QStringLiteral("\\s|€|EUR"),
                                            QRegularExpression::UseUnicodePropertiesOption);
    // Digits are either grouped in threes or not grouped at all, so "1.234" and "1234" match but
    // "1.5" does not.
    static const QRegularExpression Zahl(QStringLiteral("^[+-]?(\\d{1,3}(\\.\\d{3})+|\\d*)(,\\d+)?$"));
    const QString Rein = QString(Text).remove(Zeichen);
    if (!Zahl.match(Rein).hasMatch())
        return std::nullopt;
    ListenZahl Result;
    // The dots can go only after the check: "1.234,50 €" becomes "1.234,50", then "1234,50" and
    // 1234.5.
    if (!GermanFormat::tryParseFloat(QString(Rein).remove(u'.'), Result.Wert))
        return std::nullopt;
    Result.Ganz = !Rein.contains(u',');
    return Result;
}
