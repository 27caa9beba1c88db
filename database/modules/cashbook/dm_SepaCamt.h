#pragma once

// The camt.052 reader: a zip archive of bank-to-customer account reports (any version with
// Document/.../Rpt/Ntry) read into the memory table mx, one row per transaction: every
// TxDtls of a batch entry gives a row of its own. The XML is read with Qt's stream reader,
// so every character reference and entity is decoded and the declared encoding is honoured.
// A file that cannot be read adds no row at all.

#include "Currency.h"
#include "TDateTime.h"
#include "jqn_MemData.h"

#include <QString>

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
    // "2024-07-12" (any separators) as a date; 0 for an empty text or another length.
    static TDateTime ISODatum(const QString &Text);
};

TdmSepaCamt &dmSepaCamt();
void FreeDmSepaCamt();
