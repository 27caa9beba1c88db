#pragma once

// A bank statement as its readers give it to the cash book: the online-banking CSV file and the
// camt.052 archive each read into the same record, which TdmKUB::KontoauszugBuchen books. The
// readers know nothing of the database; every rule about booking lives in the booking.

#include "Currency.h"
#include "TDateTime.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// The file a statement came from: it decides the import key of a line (CSV: its purpose text,
// camt: the bank's transaction reference) and so how a line imported before is recognised.
enum class TKontoauszugFormat { CSV, Camt };

struct TKontoauszugZeile {
    TDateTime Datum;        // value date, booked as the entry's date; unset when the file gave none
    TDateTime Buchungstag;  // the bank's booking day
    Currency Betrag;        // income positive
    QString GegenInhaber, GegenKonto, GegenBLZ, GegenIBAN, GegenBIC;
    QString Zweck;     // purpose text, whole
    QString Referenz;  // the bank's transaction reference (camt), else empty
    QString Info;      // the bank's additional entry information (camt), else empty

    bool operator==(const TKontoauszugZeile &) const = default;
};

struct TKontoauszug {
    TKontoauszugFormat Format = TKontoauszugFormat::CSV;
    QList<TKontoauszugZeile> Zeilen;
    // The lines the reader could not read (no date, no amount, an amount it refuses), in file
    // order: "Zeile 7" (CSV), "<report> Zeile 12" (camt).
    QStringList Unlesbar;
};

// The CSV file (";"-separated, first line the column names, columns found by name, a quoted
// field may hold line breaks); Utf8: the counterparty and the purpose are UTF-8. False, with one
// message naming the columns the import reads and that nothing was booked, when the file lacks
// "Buchungstag", "Betrag" or all of the counterparty's columns "Zahlungsgegner", "Konto-Nr." and
// "BLZ" (a line without a counterparty is never booked); false with a message saying so for an
// empty file. A quoted field that is never closed raises Exception naming the line where it began.
bool KontoauszugAusCSV(const QString &FileName, bool Utf8, TKontoauszug &Auszug);
// The same from the file's bytes, without files or database: false when they hold no line or
// lack the columns; Fehlende then names the missing columns ("Zahlungsgegner, Konto-Nr. oder
// BLZ" for the counterparty).
bool KontoauszugAusCSVDaten(const QByteArray &Daten, bool Utf8, TKontoauszug &Auszug, QStringList &Fehlende);

// One record of a statement CSV file: a quoted field may hold line breaks, so a record may span
// lines.
struct TCsvSatz {
    QString Text;        // its lines joined by "\n"
    qsizetype Zeile = 0;  // the number of its first line in the file (the header is line 1)
};
// The records of the lines after the header (Zeilen[0]) in one pass, each character looked at
// once; Gelesen, when given, counts the characters looked at. A field opened by a quote and
// never closed raises Exception naming the line where it began.
QList<TCsvSatz> KontoauszugCsvSaetze(const QStringList &Zeilen, qsizetype *Gelesen = nullptr);
// The zip archive of camt.052 reports (TdmSepaCamt); false when the archive is missing. A report
// that cannot be read is named in a message and adds no line.
bool KontoauszugAusCamt(const QString &ZipFileName, TKontoauszug &Auszug);

// Text as an exact amount: digits with at most one decimal mark Komma, an optional sign in
// front, rounded half away from zero to the fourth decimal; false for anything else and for an
// amount beyond Currency's range.
bool DezimalBetrag(const QString &Text, QChar Komma, Currency &Betrag);
