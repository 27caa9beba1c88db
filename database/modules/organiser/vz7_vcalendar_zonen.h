#pragma once

// The time zones of a calendar libical has read, made ready before any time of it is converted:
// libical expands a zone's rules into every change from the observance's start up to a few
// years after the time asked for, and searches a rule's first occurrence up to the year 20000.
// What decides is the tree libical built, not the text it came from.

#include <QStringList>

#include <libical/ical.h>

// The last year libical expands a zone to; a later time would make it expand the zone anew.
inline constexpr int IcsLetztesZonenjahr = 2582;
// The most changes one rule of a zone may give over its first 28 years; real rules give one a
// year.
inline constexpr int IcsMaxZonenwechsel = 200;

// Goes through the zones the times of a calendar's events (and of the calendar) name, before
// any of them is converted. A rule (RRULE) that is no yearly rule at one time of day, never
// occurs, or gives more than IcsMaxZonenwechsel changes in its first 28 years is removed and
// named in the notes (the first ten of the file, the others counted); the start of the rules is
// moved up to shortly before the earliest time of the zone, which gives the same times and
// spares the centuries before it; and each zone is expanded once to the latest year its times
// need. libical goes through a rule year by year: the years it goes through for all zones of a
// file are bounded by a fixed allowance plus the file's length. A zone that would need more is
// read by its rules only from a later year on (its earlier times at the offset before its first
// change), a rule that cannot start there (COUNT, UNTIL) is left out, and both are named.
class TIcsZonen {
public:
    // Laenge: the length of the file.
    explicit TIcsZonen(qsizetype Laenge);
    void Vorbereiten(icalcomponent *Calendar);
    // German notes on the rules and zones cut short in all calendars so far.
    QStringList Hinweise() const;

    struct Stand {
        QStringList Hinweise;
        int Uebergangen = 0;  // rules left out
        int Gekuerzt = 0;     // zones read by their rules from a later year on
        qsizetype Zonenjahre = 0;  // the years libical may still go through
    };

private:
    Stand FStand;
};
