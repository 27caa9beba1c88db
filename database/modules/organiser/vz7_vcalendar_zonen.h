#pragma once

// The time zones of a calendar libical has read, made ready before any time of it is converted:
// libical expands a zone's rules into every change from the observance's start up to a few
// years after the time asked for, and searches a rule's first occurrence up to the year 20000.
// What decides is the tree libical built, not the text it came from.

#include <QStringList>

#include <libical/ical.h>

// The last year libical expands a zone to; a later time would make it expand the zone anew.
inline constexpr int IcsLetztesZonenjahr = 2582;
// The most changes one rule of a zone may give over the years the calendar's times need; real
// rules give one a year.
inline constexpr int IcsMaxZonenwechsel = 200;

// Goes through the zones the times of a calendar's events (and of the calendar) name, before
// any of them is converted. A rule (RRULE) that is no yearly rule at one time of day, never
// occurs, or gives more than IcsMaxZonenwechsel changes is removed and named in the notes (the
// first ten of the file, the others counted); the start of a rule is moved up to shortly before
// the earliest time of the zone, which gives the same times and spares the centuries before it;
// and each zone is expanded once to the latest year its times need.
class TIcsZonen {
public:
    void Vorbereiten(icalcomponent *Calendar);
    // German notes on the rules removed from all calendars so far.
    QStringList Hinweise() const;

private:
    QStringList FHinweise;
    int FUebergangen = 0;
};
