#pragma once

// The camt.052 reader: a zip archive of bank-to-customer account reports (any version of
// camt.052 with Document/.../Rpt/Ntry) read into the memory table mx, one row per transaction:
// every TxDtls of a batch entry gives a row of its own. The XML is read with Qt's stream
// reader, so character references are decoded and the declared encoding is honoured; a file
// with a document type (and so entity declarations) or nested deeper than a report can be is
// refused, and nothing is ever fetched. A file that cannot be read adds no row at all.

#include "Currency.h"
#include "TDateTime.h"
#include "jqn_MemData.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

// One statement line as the booking callback receives it: Betrag is Einnahme minus Ausgabe.
struct TvzkSepaCamtKuBEARecord {
    TDateTime Datum;
    Currency Betrag;
    QString Bez;
    QString GegenIBAN;
    QString GegenBIC;
    QString TxID;  // the transaction id, or the proprietary reference when it is empty
    QString GegenInhaber;
    QString AddtlNtryInf;
};

// One transaction of a report as read, before it goes into mx.
struct TCamtZeile {
    TDateTime Datum;
    Currency Einnahme;
    Currency Ausgabe;
    QString Bez, AddtlNtryInf, GegenInhaber, GegenIBAN, GegenBIC, GegenGlaeubigerID, GegenMandatsreferenz, TxID,
        PrtryRef, AcctSvcrRef;
};

// What one report gives: its transactions, and the lines (in the file) of the entries that
// could not be read, for want of a booking or value date.
struct TCamtBericht {
    std::vector<TCamtZeile> Zeilen;
    QList<int> Unlesbar;
};

// Reads one camt.052 report from its bytes, without files or database. Raises Exception
// (its message says why) when the data is not a readable camt.052 report: not well-formed,
// another document (camt.053, another namespace), a document type, nesting too deep, an entry
// without amount or with an amount that is no decimal-point number or beyond an amount's range.
TCamtBericht CamtBerichtLesen(const QByteArray &Daten);

// An element of a read camt file: its name, its own text and its child elements.
struct TCamtElement {
    QString Name;
    QString Text;
    std::vector<std::unique_ptr<TCamtElement>> Kinder;
    // The first child named Name (case ignored), or nullptr.
    const TCamtElement *Kind(const QString &KindName) const;
};

class TdmSepaCamt {
public:
    TdmSepaCamt();
    ~TdmSepaCamt();

    TjqnMemTable mx;
    // The entries LoadZip and LoadCamtFile could not read, as "<file> Zeile <n>", in file order.
    QStringList Unlesbar;

    // Empties mx and reads every XML file of the archive; false when the archive is missing.
    bool LoadZip(const QString &ZipFileName);
    // Appends the lines of one camt file to mx and sorts it by PrtryRef; a file that cannot
    // be read is reported and adds nothing (false).
    bool LoadCamtFile(const QString &FileName);
    // Hands the rows of mx in table order to Callback; stops at the first false and returns
    // the last result (true for an empty table).
    bool ForEachUmsatz(const std::function<bool(const TvzkSepaCamtKuBEARecord &)> &Callback);

    // The text at Path ("NtryDtls;TxDtls;Refs;TxID;") below Element: the first child of each
    // name, names compared without case; empty when one is missing.
    static void GetPathValue(const TCamtElement *Element, const QString &Path, QString &Value);
    // "2024-07-12" (any separators) as a date, also with a time-zone suffix ("2024-07-12+02:00",
    // "2024-07-12Z") or a time ("2024-07-12T10:15:00.000+02:00"), the date taken as written;
    // 0 for an empty or any other text.
    static TDateTime ISODatum(const QString &Text);
};

TdmSepaCamt &dmSepaCamt();
void FreeDmSepaCamt();
