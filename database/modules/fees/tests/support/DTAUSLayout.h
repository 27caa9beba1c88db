#pragma once

// A DTAUS file read back by the record layout of the banks' exchange format (A record of 128
// characters, C records of 256, E record of 128 with the count and the sums of the accounts,
// bank codes and amounts recomputed from the C records), independent of the writer.

#include <QByteArray>
#include <QList>
#include <QString>

struct DTAUSZahlung {
    QString Name, BLZ, Konto, Schluessel, Zweck1, Zweck2;
    qint64 Cent = 0;
};

struct DTAUSDatei {
    QString Art;  // "LK" direct debits, "GK" credit transfers
    QString BLZ, Konto, Name, Datum;  // own bank code, account, name (trimmed), ddmmyy
    QList<DTAUSZahlung> Zahlungen;
};

// Empty when Bytes is a well-formed DTAUS file (read into Datei), else the first fault found.
QString DTAUSFehler(const QByteArray &Bytes, DTAUSDatei &Datei);
// DTAUSFehler of the file's bytes; a missing file is a fault.
QString DTAUSDateiFehler(const QString &Pfad, DTAUSDatei &Datei);
