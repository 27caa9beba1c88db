#pragma once

#include "TDateTime.h"

#include <functional>

// The two clocks of the system. The real clock is wall time; the working date is the
// program's "today" for business rules ("/Systemdatum=" sets it). Both are replaceable so
// tests run on fixed days.
namespace Clocks {

// Wall time now, from the installed source (the system clock by default).
TDateTime now();
// The working date: the date set with setWorkingDate, else the real clock's date.
TDateTime workingDate();

// Installs a source for the real clock; an empty function restores the system clock.
void setRealClock(std::function<TDateTime()> source);
// Fixes the working date (its date part); a value not above 0 makes it follow the real clock.
void setWorkingDate(TDateTime date);

}  // namespace Clocks
