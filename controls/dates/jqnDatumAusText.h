#pragma once

#include "TDateTime.h"

#include <QString>

// The date-text parser of the date fields: a typed day alone ("15") or a day and a month
// ("15.3") is completed to a full date on one side of today, towards the future for fields
// that ask for a coming date, else towards the past. Today is the real clock's date
// (Clocks::now()), not the working date.

// The completed date (whole day). A day alone takes the first month from today's on, in the
// chosen direction, that has that day and lies on the right side of today; a day and a month
// take today's year, or the next (previous) one when that date would lie on the wrong side.
// A full date is read as it is. A text that cannot be completed is read with the short-date
// conversion as typed; when that fails too, EConvertError naming the text is raised.
TDateTime DatumAusText(const QString &Text, bool InFuture);

// True when the short date format puts the month before the day (never with the German
// format dd.mm.yyyy).
bool MonatVorTag();

// True when Date is today, or lies after today with InFuture, or before today without.
bool DatumAufRichtigerSeite(TDateTime Date, bool InFuture);
