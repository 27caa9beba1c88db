#pragma once

#include <QString>

#include <span>

// IBAN and BIC routines of the bank connections in SEPA form. The unit sits in the foundation
// (not with the payment runs) because the data modules check IBANs with the same routine.

// One country whose BICs are accepted in SEPA payments.
struct TSEPA_Laender_Record {
    const char16_t *Land;          // country name, German
    const char16_t *Waehrung;      // currency name, German
    const char16_t *WaehrungCode;  // ISO currency code
    const char16_t *LaenderCode;   // two-letter country code of IBAN and BIC
    int IBANLaenge;                // length of the country's IBAN
};

// The member countries of the SEPA schemes, in German alphabetical order.
std::span<const TSEPA_Laender_Record> SEPA_Laender();
// The entry of a country code (exact case), or nullptr.
const TSEPA_Laender_Record *SEPALand(const QString &LaenderCode);

// ISO 7064 MOD 97-10 check digits of a text of digits and capital letters: 98 minus the text
// read as a number (a letter counting as its two-digit value 10..35) modulo 97, so 2..98.
// Raises EConvertError "Ungültiges Zeichen: <text>" for any other character (blanks and
// lower-case letters included).
int IBANCheckDigits(const QString &Text);

// The German IBAN of a bank code (up to 8 digits, padded with leading zeros) and an account
// number (up to 10 digits, padded likewise); empty when either is blank after trimming.
// A bank code longer than 8 or an account number longer than 10 characters is refused with an
// Exception (cutting would give a valid IBAN of another account); other characters than digits
// raise the error of IBANCheckDigits.
QString IBANFromBLZKonto(const QString &BLZ, const QString &Konto);
// The same from the digits of both inputs only; empty when either has no digit.
QString IBANFromBLZKontoDigits(const QString &BLZ, const QString &Konto);

// True when the trimmed IBAN has at least 5 characters and its check digits (characters 3-4)
// are right. The length is not compared with the country table. An IBAN with characters
// outside the check-digit alphabet (blanks, lower case) raises the error of IBANCheckDigits.
bool IsValidIBAN(const QString &IBAN);

// The IBAN as the check routines take it: blanks (of the print form in groups of four)
// removed, letters upper-cased.
QString NormalizeIBAN(const QString &IBAN);
// Empty when the IBAN's country is in the SEPA table and the IBAN has that country's length;
// else the German reason.
QString IBANLaengenFehler(const QString &IBAN);

// True when the BIC has the form of the payment schemas: four letters for the bank, two for
// the country, two letters or digits for the location (the first not 0 or 1, the second not
// the letter O) and optionally three letters or digits for the branch; no blanks, upper case.
bool IsBICForm(const QString &BIC);

// True when the SEPA creditor identifier ("DE98ZZZ09999999999": country, check digits, a
// business code of three characters, the national identifier of up to 28 characters) has
// the right ISO 7064 MOD 97-10 check digits; the business code does not count. Letters of any
// case; no blanks.
bool IsValidGlaeubigerID(const QString &ID);

// 0 valid, 1 empty, 2 neither 8 nor 11 characters, 3 country code (characters 5-6) not in
// the SEPA table. The BIC is trimmed first.
int BICStatus(const QString &BIC);
// Like BICStatus, but 0 for an empty BIC together with a German IBAN.
int BICStatusDE(const QString &BIC, const QString &IBAN);
// The check of a submitter's or payer's BIC: true when valid; else false with the German
// reason in Fehler. An empty BIC passes with a German IBAN when AllowEmptyForDE is set. The
// BIC must have 8 or 11 characters, its country code must be the IBAN's and be in the table.
bool CheckBIC(const QString &BIC, const QString &IBAN, bool AllowEmptyForDE, QString &Fehler);

// A mandate reference in the SEPA set without blank: other characters become "-", the result
// is cut to 35 characters.
QString CleanMandatsreferenz(const QString &Text);
// True for at most 35 characters of the mandate-reference set (the empty text is valid).
bool IsValidMandatsreferenz(const QString &Text);

// Free text in the SEPA character set: umlauts become "AE", "oe", ..., "ß" becomes "sz",
// other letters are written the usual way ("ë" as "e", "Ł" as "L", "Ø" as "O", "æ" as "ae"),
// every other character outside the set becomes a blank. Neither trimmed nor cut.
QString SEPAText(const QString &Text);
// True for a character of the SEPA character set (blank, ' ( ) + , - . / : ?, digits, A-Z, a-z).
bool IsSEPAChar(QChar c);
