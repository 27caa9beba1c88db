#pragma once

#include "Currency.h"
#include "TDateTime.h"

#include <QString>

// The one fixed German formatter for numbers, amounts and dates in files, protocols,
// templates and SQL: thousands ".", decimals ",", dates dd.mm.yyyy. It never looks at the
// machine's locale. The parse routines read numbers as the program's files and input fields
// hold them: leading and trailing blanks are allowed, anything else that is not part of the
// number fails.
namespace GermanFormat {

inline constexpr QChar DecimalSeparator = u',';
inline constexpr QChar ThousandSeparator = u'.';
inline constexpr QChar DateSeparator = u'.';

QString formatInteger(qint64 value, bool thousands = false);
// Fixed number of decimals, rounded half away from zero.
QString formatFloat(double value, int decimals, bool thousands = false);
// Exact: the decimals are cut from the fixed-point value after rounding half away from zero.
QString formatCurrency(Currency value, int decimals = 2, bool thousands = true);
// The shortest text that reads back as the same value, with "," as decimal separator
// ("1,5", "0,1", "12"), as the program writes numbers without a fixed number of decimals.
QString formatFloatGeneral(double value);

// Integer conversion: optional sign, decimal digits, or hex after "$" or "0x"; 32 bits.
bool tryParseInt(const QString &text, int &value);
bool tryParseInt64(const QString &text, qint64 &value);
// Float conversion with "," as decimal separator and an optional exponent; no thousands.
bool tryParseFloat(const QString &text, double &value);
// Amount with "," as decimal separator; up to four decimals exact, more rounded half to even.
bool tryParseCurrency(const QString &text, Currency &value);
// The number without its thousands points when they group its whole digits in threes, as
// people type amounts ("1.234.567,89" gives "1234567,89", "-1.000" gives "-1000"); any other
// text unchanged ("12.5", "1.2345,00").
QString withoutThousands(const QString &text);

// Strict conversions raising EConvertError with a German message.
int parseInt(const QString &text);
double parseFloat(const QString &text);
Currency parseCurrency(const QString &text);

QString formatDate(TDateTime value);      // dd.mm.yyyy
QString formatTime(TDateTime value);      // hh:mm:ss
QString formatDateTime(TDateTime value);  // dd.mm.yyyy hh:mm:ss
// Short-date conversion: day.month.year or day.month (the current year of the real clock);
// a one- or two-digit year is put into the 100 years around the current year (window 50);
// years beyond 1 to 9999 are refused.
bool tryParseDate(const QString &text, TDateTime &value);
TDateTime parseDate(const QString &text);
// Time hh:mm or hh:mm:ss.
bool tryParseTime(const QString &text, TDateTime &value);
// A date, optionally followed by a blank and a time.
bool tryParseDateTime(const QString &text, TDateTime &value);

}  // namespace GermanFormat
