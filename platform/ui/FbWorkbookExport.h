#pragma once

#include <QString>

class QTableView;

// Writes what a grid shows into a workbook (.xlsx): one sheet, the shown columns in their
// order on screen with their titles (lines joined by blanks) in the first row, then every
// row of the model (a data set is fetched to its end first).
//
// Native: numbers as numbers (NUMERIC with their decimals and thousands separators), dates,
// times and timestamps as dates in German formats (a date before 01.03.1900, which has no
// serial number that every program reads alike, as its German text), Booleans and check-box columns as TRUE
// and FALSE, texts as texts; otherwise every cell is the text the grid shows. NULL stays an
// empty cell; a text longer than a cell holds is cut with a note (XlsxWorkbook). False when the
// grid has no model. Throws EFileError with the reason when the file or a cell could not be
// written; a file of that name stays as it was.
bool WriteGridWorkbook(const QString &FileName, QTableView &Grid, bool Native);
