#pragma once

#include "Currency.h"

#include <QString>

// Number, amount, size and yes/no texts. Formats are the fixed German ones (thousands ".",
// decimals ","), never the machine's locale; the export variants write a decimal point.

// --- Amounts and numbers ----------------------------------------------------------------

// Two decimals with thousands separators: 1234.5 gives "1.234,50".
QString FormatNumber(double X);
// FormatNumber + " EUR".
QString FormatEuro(double X);
// Empty for 0, else FormatNumber.
QString FormatNumberOrEmpty(double X);
// FormatNumber when X > 0, else empty (the credit column of print lists).
QString PositiveNumberText(double X);
// FormatNumber of -X when X < 0, else empty (the debit column).
QString NegativeNumberText(double X);
// FormatNumber right-aligned in ten characters.
QString FormatNumber10(double X);
// Two decimals without thousands separators, right-aligned in ten characters.
QString FloatToStr10(double X);
// FloatToStr10 with a decimal point: 3 gives "      3.00".
QString FloatToPointStr10(double X);
// Two decimals, decimal point, no thousands separators (CSV and accounting exports).
QString FloatToPointStr2(double X);
// The shortest text of the amount with a decimal point ("12.5").
QString CurrToPointStr(Currency C);
// The money-to-text conversion of the typed edits and key combo boxes: "," as decimal
// separator, up to four decimals, no trailing zeros, no thousands separators ("12,5", "7",
// "-0,0001").
QString CurrToStr(Currency Value);
// FormatNumber of C when C >= 0, else Count copies of FillChar.
QString CurrTextOrFill(QChar FillChar, int Count, Currency C);
// The point-syntax number text (TextToFloatDef, 0 when unreadable) rounded to four
// decimals, then formatted like FormatNumber.
QString TextToNumberText(const QString &Text);
// "1 " + Singular for 1; else the count with thousands separators, a blank and Plural.
QString CountWithNoun(int Count, const QString &Singular, const QString &Plural);
// "1023 Byte", "1,50 KB", "1,00 MB", "2,00 GB"; "??? Byte" for a negative size.
QString ByteSizeText(qint64 Size);

double MaxFloat(double A, double B);
double MaxFloatB(double A, double B);
double MinFloat(double A, double B);
// The smaller of two values where 0 means unset: a zero argument yields the other.
double MinNonZero(double A, double B);
int MaxInteger(int A, int B);
int MinInteger(int A, int B);

// --- Number texts -----------------------------------------------------------------------

// The decimal text zero-padded to the width in the name; a longer number is not cut. A
// negative number keeps its sign in front ("-05" at width 3).
QString IntToStrZ2(qint64 N);
QString IntToStrZ3(qint64 N);
QString IntToStrZ4(qint64 N);
QString IntToStrZ5(qint64 N);
QString IntToStrZ6(qint64 N);
QString IntToStrZ7(qint64 N);
QString IntToStrZ8(qint64 N);
QString IntToStrZ10(qint64 N);
QString IntToStrZ11(qint64 N);
QString IntToStrZ12(qint64 N);
// Empty for 0, else the decimal text.
QString IntToStrOrEmpty(qint64 N);
QString IntToStrOrEmptyB(qint64 N);
// The text before position Index (1-based), Value zero-padded to Count, then the text
// behind the Count characters at Index.
QString ReplaceNumberAt(const QString &Text, int Index, int Count, int Value);
// The Count characters at Index read as a number (0 when none) plus 1, written back with
// ReplaceNumberAt; the field grows past 9999 in four places.
QString IncrementNumberAt(const QString &Text, int Index, int Count);
// IncrementNumberAt on the last four characters ("Vorlage0009" gives "Vorlage0010").
QString IncrementLastNumber(const QString &Text);
// GS1 (EAN/GTIN) check digit over the whole text, weight 3 on the rightmost digit; -1 when a
// character is not a digit, 0 for an empty text.
int EanCheckDigit(const QString &Digits);
// The seven-digit number followed by its modulus-11 check digit (weights 8 to 2); empty when
// the remainder is 1 (the number has no valid check digit).
QString AddPruefziffer11(int N);
// Groups of four for print: "DE89 3704 0044 0532 0130 00". Not trimmed: a short text gets
// trailing blanks.
QString FormatIBAN(const QString &Text);
// SEPA creditor identifier in groups 4, 3, 3, 4, 4, then the rest; trimmed.
QString FormatGlaeubigerID(const QString &Text);

// --- Yes/no texts -----------------------------------------------------------------------

// True for "J", "JA", "TRUE", "WAHR", "YES", "1" (ASCII upper-cased, not trimmed).
bool IsJaText(const QString &Text);
bool StrToBoolJa(const QString &Text);
// "J", "JA", "TRUE", "WAHR" give true; "N", "NEIN", "FALSE", "FALSCH" false; anything else
// (also "YES" and "1") Default.
bool StrToBoolDef(const QString &Text, bool Default);
// "Ja" for a yes text, else "Nein".
QString JaNeinFromText(const QString &Text);
QString BoolToJaNein(bool B);
QString JaNeinText(bool B);
QString BoolToJaOrEmpty(bool B);
QString BoolToWahrFalsch(bool B);
// "J" or "N", the flag columns of the database.
QString BoolToJN(bool B);
int BoolToInt(bool B);
int BoolToInteger(bool B);
QString TrueIntText();
QString FalseIntText();
bool IntToBool(int N);
bool IntegerToBool(int N);
