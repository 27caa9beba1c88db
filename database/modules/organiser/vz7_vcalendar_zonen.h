#pragma once

// The time zones of a calendar libical has read (VTIMEZONE), each read by its own rules: the
// offset of a time is that of the latest change before it, searched in the time's year and the
// years before it, so that a time costs the same in any year and no zone is expanded from its
// start. What decides is the tree libical built, not the text it came from.

#include <QByteArray>
#include <QHash>
#include <QStringList>
#include <QTimeZone>

#include <libical/ical.h>

#include <memory>
#include <optional>

// The most changes one rule of a zone may give in a year; real rules give one.
inline constexpr int IcsMaxZonenwechsel = 12;

// A local time (date and time of day, no zone) as seconds since 1 January 1970 00:00 of the
// same clock; libical's year 0 is the year before 1.
qint64 IcsLokaleSekunden(const icaltimetype &Zeit);

// No name of the computer's zone data (a file below its zone folder, a POSIX rule, an offset from
// UTC) is longer than this many bytes or has more parts separated by "/" than this.
inline constexpr qsizetype IcsMaxZonenname = 255;
inline constexpr int IcsZonenPfadteile = 4;

// A zone the calendar does not hold, by its name in the computer's zone data: the name, else the
// name at the end of a path, as libical and Mozilla write zones
// ("/freeassociation.sourceforge.net/Tzfile/Europe/Berlin"), of at most IcsZonenPfadteile parts;
// invalid when none is known. It costs the name's length.
QTimeZone IcsBenannteZone(QByteArrayView Tzid);

// The work of the zones on this thread so far: the bytes of names looked up in the zone data and
// the parts of zones looked at for an offset, which grow with the file's length.
qsizetype IcsZonenArbeit();

// The notes of the zones on parts and rules left out and offsets read from less than was written:
// the first IcsEinzelneHinweise of each kind one by one, the others counted.
class TIcsZonenHinweise {
public:
    void Teil(const QString &Hinweis) { Einer(Hinweis, FTeile); }
    void Regel(const QString &Hinweis) { Einer(Hinweis, FRegeln); }
    void Versatz(const QString &Hinweis) { Einer(Hinweis, FVersaetze); }
    QStringList Alle() const;

private:
    QStringList FHinweise;
    int FTeile = 0;
    int FRegeln = 0;
    int FVersaetze = 0;

    void Einer(const QString &Hinweis, int &Anzahl);
};

// The zones of the calendars read from one file. A zone is looked up by its TZID byte for byte,
// as the file spells it (whatever its character set), and read when a time first names it.
// Each STANDARD or DAYLIGHT part with a DTSTART and a TZOFFSETTO changes the offset at its
// DTSTART, at each RDATE and at each occurrence of a yearly RRULE at one time of day (its
// BYMONTH, BYYEARDAY, BYMONTHDAY, BYDAY and BYSETPOS, its INTERVAL, COUNT and UNTIL). A local
// time that a change skips or repeats counts as before the change, as Python's zoneinfo reads it
// (fold 0). Before its first change a zone has the offset that change starts from. A rule that
// is no such rule, names weeks of the year (BYWEEKNO), never occurs or gives more than
// IcsMaxZonenwechsel changes in a year is left out and named (the first ten of the file, the
// others counted); so is a part that cannot be read as written: one of whose values libical
// could not read (it leaves an X-LIC-ERROR in the part), one without DTSTART or TZOFFSETTO, one
// whose DTSTART, RDATE or UNTIL names no day of the calendar or no time of a day (hour 25), and
// one whose offset is no offset or reaches 24 hours. An offset written with more digits than
// RFC 5545 has is read as python-icalendar and ical.js read it (IcsVersatzLesen) and named.
// A time's offset is searched among the changes of its year, which are sorted once per zone and
// year from the sources of its parts (a part's DTSTART and RDATEs, each rule) whose years reach
// it; a source that ended years before gives its last change from a list by end year, and rules
// without end of the same days, steps and offsets are one source, whose changes count for the
// first of their parts that has begun by then (found by binary search). Past every
// part's first year, its last RDATE and the end of every rule that ends, a zone with a rule that
// occurs in every year shares them among years alike (the kinds of a year and the two before it,
// and its place among the steps of the rules without end), so that times in many years cost no
// more than those in a few.
class TIcsZonen {
public:
    TIcsZonen();
    ~TIcsZonen();
    TIcsZonen(const TIcsZonen &) = delete;
    TIcsZonen &operator=(const TIcsZonen &) = delete;

    // The calendar whose zones the following times name (its VTIMEZONE components).
    void Kalender(icalcomponent *Calendar);
    // The offset from UTC in seconds of the local time Zeit in the calendar's zone Tzid; none
    // when the calendar has no zone of that name or the zone no part.
    std::optional<int> Versatz(const QByteArray &Tzid, const icaltimetype &Zeit);
    // IcsBenannteZone, looked up once per name.
    QTimeZone Benannt(const QByteArray &Tzid);
    // German notes on the rules left out in all calendars so far.
    QStringList Hinweise() const;

    class Zone;
    struct Muster;

private:
    QHash<QByteArray, icalcomponent *> FKomponenten;
    QHash<QByteArray, std::shared_ptr<Zone>> FZonen;
    QHash<QByteArray, QTimeZone> FBenannt;
    // The days and times a rule gives in each kind of year, shared by rules alike.
    QHash<QByteArray, std::shared_ptr<const Muster>> FMuster;
    TIcsZonenHinweise FHinweise;
};
