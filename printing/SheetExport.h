#pragma once

#include <QList>
#include <QString>

class TvzkBlattObject;

// The exports of the sheets of a printed list. Nothing is written without a sheet; a file
// that cannot be written raises EFileError.

// Every grid row of every sheet becomes one line: the stored texts of all columns, each in
// double quotes (a double quote inside becomes "_vzk_csvErsatz_Quote_"), separated by ";";
// Windows-1252, CR LF. One sheet goes to FileName; with several, sheet i goes to FileName's
// folder and name + "_" + i in two digits + its extension.
void WriteSheetsCSV(const QList<TvzkBlattObject *> &Sheets, const QString &FileName);

// One workbook (.xlsx) with a worksheet per sheet: the title in row 2, column 1, the cell of
// grid column k and row j in row j + 4, column k + 1 (counting from 1) by its type: amounts
// and integers (3 to 6) as numbers read as lists print them (LeseListenZahl) and rounded to
// four decimals, an empty text as 0, 4 and 6 left empty for 0; a text that is no number and
// everything else as text.
void WriteSheetsWorkbook(const QList<TvzkBlattObject *> &Sheets, const QString &FileName);
