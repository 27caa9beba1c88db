#pragma once

#include "TDateTime.h"

// Small helpers shared by the date unit's sources; not part of its interface.
namespace vz7_date_intern {

struct YMD {
    int y;
    int m;
    int d;
};

// Year, month and day of the whole-day part.
inline YMD decode(TDateTime date)
{
    const QDate q = date.toDate();
    return {q.year(), q.month(), q.day()};
}

// Moves by whole months keeping the time of day; the day is clamped to the target month.
inline TDateTime incMonth(TDateTime date, int months)
{
    const QDate q = date.toDate().addMonths(months);
    // Raises the conversion error when the move leaves the years 1-9999.
    const double day = TDateTime::encodeDate(q.year(), q.month(), q.day()).value();
    const double time = date.timeFraction();
    // Before the epoch the time of day counts backwards, as TDateTime defines it.
    return TDateTime(day < 0 ? day - time : day + time);
}

}  // namespace vz7_date_intern
