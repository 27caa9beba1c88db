#pragma once

#include "Currency.h"
#include "Exceptions.h"
#include "TDateTime.h"

#include <QStringList>

// A payment file in the German banks' DTAUS exchange format: one A record (header), one C
// record per payment (two blocks of 128 characters), one E record (trailer with check sums),
// written as one block of fixed-width text without line breaks.

// A value the file refuses; the message names the record concerned.
class DTAFehler : public Exception {
public:
    using Exception::Exception;
};

class TjqnDTA {
public:
    // Empty, "dtaus1.txt", then Reset.
    TjqnDTA();

    // Empties the list: DM, credit transfers, the default own name, no own bank code and
    // account, today (the working date) as date, sums and count 0; builds the A and E records.
    void Reset();

    // Own fields; each checks and formats its value and rebuilds the A record, raising
    // DTAFehler "Beim Absender ..." for an empty name, an invalid bank code or account.
    void SetName(const QString &Value);
    void SetBLZ(const QString &Value);
    void SetKonto(const QString &Value);
    void SetDatum(TDateTime Value);
    void SetLastschrift(bool Value);
    // 0 DM, 1 Euro.
    void SetWaehrung(quint8 Value);

    // Adds one payment. Raises DTAFehler ("Beim Empfänger '<name>', ..." or "Beim <n>.
    // Datensatz, ..." when the name is empty) for an invalid bank code, account number or
    // text key (two to five digits, the first two 04 or 05 in a direct-debit file, 51-59 in a
    // credit-transfer file; written as those two and the rest zero-padded to three), an empty
    // payee name, an amount of 0 or wider than its 11 digits or sums wider than the E
    // record's fields; the file then stays exactly as before.
    void AddC(const QString &Name, const QString &BLZ, const QString &Konto, Currency Betrag,
              const QString &Zweck1, const QString &Zweck2, const QString &Textschluessel);

    // All records joined without line breaks.
    QString Text() const { return Saetze.join(QString()); }
    // Writes Text to Folder + Dateiname as 8-bit text. Raises DTAFehler when the own bank code
    // or account is invalid or there is no payment, EFileError when the file cannot be written.
    void SaveToFile(const QString &Folder) const;

    // The records: A first, E last, each C record as its two blocks in between.
    QStringList Saetze;
    Currency Summe;
    qint64 BLZSumme = 0;
    qint64 KontoSumme = 0;
    int Anzahl = 0;
    quint8 Waehrung = 0;
    QString Name, BLZ, Konto;  // formatted to 27, 8 and 10 characters
    TDateTime Datum;
    bool Lastschrift = false;
    QString Empfaenger;  // the payee of the payment being added
    QString Dateiname;

private:
    qint64 CentSumme = 0;  // the written (absolute) amounts, for the E record
    void RebuildA();
    void RebuildE();
    QString ARecord() const;
    QString ERecord() const;
};

// A text in the DTAUS character set (blank, $ % & * + , - . / digits, A-Z), upper-cased with
// umlauts spelt out, cut to Width and padded with blanks.
QString DTAText(const QString &Text, int Width);
