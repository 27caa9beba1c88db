#pragma once

#include "FbDataSet.h"
#include "FbQuery.h"
#include "FbTransaction.h"

#include <QString>
#include <QStringList>

// Writes addresses as comma- and semicolon-separated text files (accessor dmCSVTools()).
// Files are Windows-1252 with CR LF lines (UTF-8 with its mark when a text needs it).
class TdmCSVTools {
public:
    TdmCSVTools();

    FbTransaction tr;
    FbQuery qu;
    FbDataSet dt_Adr;
    QStringList sl_Zeile;  // the current output row
    QChar Delimiter = u',';
    QChar QuoteChar = u'"';

    // The comma format: the 14 ADR_ columns of each address of DataSet (by its ID), every
    // value in double quotes with a double quote inside doubled; returns the rows written.
    int WriteAddressCSV(FbDataSet &DataSet, const QString &FileName, int Count, bool WithHeader);
    // The semicolon format: every non-memo field of DataSet, ";" inside a value made a blank,
    // trimmed and followed by ";"; no quoting. Returns the rows written.
    int WriteDataSetCSV(FbDataSet &DataSet, const QString &FileName, int Count, bool WithHeader);

    // The columns of the comma format.
    static const QStringList &AdressSpalten();
    // Values quoted with QuoteChar (one inside doubled) and joined by Delimiter.
    QString CSVZeile(const QStringList &Werte) const;
};

TdmCSVTools &dmCSVTools();
