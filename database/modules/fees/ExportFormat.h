#pragma once

// The one fixed form of amounts, numbers and dates in the accounting exports' files, records
// and protocols: German (decimal comma, "." only where a layout asks for thousands), whatever
// the user's locale or LANG says. Every export formats through here; GermanFormat underneath.

#include "Currency.h"
#include "TDateTime.h"

#include <QString>

namespace ExportFormat {

// "1234,56", "-0,50": two decimals, no thousands separator.
QString Betrag(Currency Wert);
// "1.234,56": two decimals with thousands separators (the protocols' amounts).
QString BetragTausender(Currency Wert);
// The absolute amount in whole cents, truncated: 12,349 gives 1234.
qint64 Cent(Currency Wert);
// Cent(Wert) left-padded with "0" to Stellen digits, then "+" or "-" ("00000004550-").
QString CentMitVorzeichen(Currency Wert, int Stellen);

// Dates by pattern, digits only: "dd.mm.yyyy", "dd.mm.yy", "yyyymmdd", "mm/yyyy", "yymm",
// "yyyy" and the like (d, m, y in runs of two or four; other characters are copied). An
// empty date (0) gives the empty text.
QString Datum(TDateTime Wert, const QString &Muster);
// The time of day "hh:nn:ss" (24 hours); an empty date (0) gives the empty text.
QString Uhrzeit(TDateTime Wert);

// The text rules of the record builders: blanks (character 32 only) trimmed at both ends,
// every Trenner inside replaced by a blank, then cut to MaxLaenge (no cut for MaxLaenge < 0).
QString Feld(const QString &Wert, QChar Trenner, int MaxLaenge = -1);
// Exactly Breite characters: left-aligned and padded behind with blanks, or cut.
QString Links(const QString &Wert, int Breite);
// Exactly Breite characters: right-aligned and padded in front with "0"; a longer text keeps
// its last Breite characters.
QString RechtsNull(const QString &Wert, int Breite);

}  // namespace ExportFormat
