#pragma once

#include "FbField.h"

#include <QString>

// The texts of a field in views and edit controls, German and fixed (never the machine's
// locale). NULL is the empty text.
namespace FbFieldText {

// The text a view shows: integers plain; NUMERIC/DECIMAL with the decimals of their scale and
// thousands separators ("1.234,50"); floats in general notation; dates dd.mm.yyyy; times
// hh:mm and timestamps dd.mm.yyyy hh:mm, each with :ss when the seconds are not 0; Booleans
// "J" or "N"; text as stored.
//
// displayFormat, when not empty, replaces the standard text of numbers and dates:
// - numbers: "0" and "#" after "." for required and optional decimals, "," anywhere for
//   thousands separators, literal text before and after; up to three sections separated by
//   ";" for positive, negative and zero values (",0.00;-,0.00", "#,##0.00", "0.00 €");
// - dates and times: d, dd, m, mm, yy, yyyy, h, hh, n, nn, s, ss, and m or mm right after an
//   hour for minutes ("dd.mm.yyyy hh:mm"); other characters as they are.
QString display(const FbField &field, const QString &displayFormat = QString());

// The text an edit control starts with, readable back by FbField::setText: as display()
// without thousands separators and without display format ("1234,50" for NUMERIC(15,2)).
QString edit(const FbField &field);

// A number in a display format of display() (",0.00;-,0.00"); an empty format gives two
// decimals with thousands separators.
QString numberText(double value, const QString &displayFormat);

}  // namespace FbFieldText
