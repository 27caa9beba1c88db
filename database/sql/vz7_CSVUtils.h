#pragma once

#include "Currency.h"
#include "TDateTime.h"

#include <QChar>
#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>

// Delimiter-separated text lines for every CSV file of the program: a line splitter, a line
// joiner, and TvzkCSVHandler, which pairs a header line with a data line and gives values by
// column name. The quote character QChar() (#0) means that values are not quoted.

// Clears List and adds the fields of Line, each trimmed (TrimBlanks). An empty line gives no
// fields; n delimiters outside quotes give n + 1 fields. Inside a quoted field delimiters are
// text and a doubled quote stands for one quote; a quote inside an unquoted field is text;
// after a closing quote, text up to the next quote is skipped (that quote joins the field).
// Returns false when the line ended inside an open quoted field or right after a closing quote
// followed by text: its last field is then added as far as it was read.
bool SplitCSVLine(const QString &Line, QStringList &List, QChar Delimiter, QChar Quote);

// Joins the values with Delimiter (none at the end). With a quote character every value is
// enclosed in it and a quote inside a value is doubled, so that SplitCSVLine reads the value
// back; without one, a Delimiter inside a value is written as "_vzk_csvErsatz_Delim_" (a value
// cannot hold the delimiter in an unquoted line).
void StringsToCSVLine(const QStringList &Values, QChar Delimiter, QChar Quote, QString &Line);

class TvzkCSVHandler {
public:
    TvzkCSVHandler() = default;

    QChar Delimiter = u',';
    QChar Quote = u'"';
    // The header's column names and the current line's values.
    QStringList Columns;
    QStringList Values;
    int ColumnCount = 0;
    // 1 after the header line was read, then the number of the current line (header = 1).
    int LineNo = 0;
    // True when the last header or line had malformed quoting (see SplitCSVLine).
    bool Malformed = false;

    void SetDelimiter(QChar C) { Delimiter = C; }
    void SetQuoteChar(QChar C) { Quote = C; }
    // Splits the header into Columns; returns the number of columns.
    int SetHeader(const QString &HeaderLine);
    // Splits the line (a Delimiter appended unless it ends with one) into Values; returns the
    // number of values.
    int SetLine(const QString &Line);
    // SetHeader, then true when SetLine gives at least one value.
    bool SetHeaderAndLine(const QString &HeaderLine, const QString &DataLine);
    // Whether the header has the named column (exact name, case ignored).
    bool HasColumn(const QString &ColumnName) const;
    // The value of the named column (exact name, case ignored; the first of equal names) in the
    // current line, trimmed; empty when the column is unknown or the line is too short.
    void GetValue(const QString &ColumnName, QString &Value) const;
    QString GetValue(const QString &ColumnName) const;
    // The value in German notation ("1.234,56") as an amount; 0 for empty or invalid texts.
    Currency GetCurrency(const QString &ColumnName) const;
    // The value as a date; 0 for empty or invalid texts.
    TDateTime GetDate(const QString &ColumnName) const;

    // Reads the file: the first line is the header; RequiredColumns is a ";"-terminated list of
    // names that must be in it. When one is missing: false and, with ShowMessages, the error
    // box "In der Datei\r<name>\rfehlen die Spalten <names>". Otherwise OnLine is called for
    // every further line (empty ones too) after SetLine; true. A missing file gives false (with
    // its message when ShowMessages), an empty file false without one. Windows-1252 unless a
    // byte-order mark says UTF-8 or UTF-16. Raises EFileError when the file cannot be read.
    bool ReadFile(const QString &FileName, bool ShowMessages, const QString &RequiredColumns,
                  const std::function<void(TvzkCSVHandler &)> &OnLine);

private:
    // The index of the named column, -1 when unknown; every lookup of a column goes through it.
    qsizetype ColumnIndex(const QString &ColumnName) const;

    // Each column's index by its case-folded name, made when the header is set.
    QHash<QString, qsizetype> FColumnIndex;
};

// Test seam: the work of this thread's column lookups. Every lookup of a column (GetValue,
// HasColumn and what uses them) counts in Lookups, and every header name looked at counts in
// NamesLookedAt: each name once when a header is set, and the one name a lookup finds in the
// index. A lookup that searched the header's names would count them all.
struct CsvLookupSteps {
    qsizetype Lookups = 0;
    qsizetype NamesLookedAt = 0;
};
CsvLookupSteps &CsvSteps();
