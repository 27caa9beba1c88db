#pragma once

// Which of two contents of one appointment is the later edit, alike in every database that
// exchanges calendar files. Each edit gets a stamp when a database first exchanges it: its time
// (milliseconds since 1970), raised above every stamp that database has seen, and the id of the
// database. Stamps are ordered by time, then database id, then the content's checksum: two
// edits made apart get the same winner everywhere, and an edit made after a restored backup or
// in a copy of a database file is later than every edit made before it. A stamp also names the
// time of the edit its edit was made on (its basis): an edit later than another's basis was made
// apart from it, and is named where it loses. Kept per row
// (QJ_TERMIN.ICS_ABGLEICH) and carried by each event of the program's own files
// (X-ORGADESK-STEMPEL).

#include <QString>

class TTerminAbgleich {
public:
    // The latest time a stamp may carry (the end of the year 9999): a later one in a file is no
    // stamp, so that raising above it never overflows.
    static constexpr qint64 Spaetestens = 253402300799999;

    // From its text ("<time> <database id> <basis>", in a row followed by the checksum Vorher,
    // "-" for the database of a content no edit is known of); unset when it is no such text or
    // out of range.
    static TTerminAbgleich Lesen(const QString &Text);
    // Its text as files carry it: "<time> <database id> <basis>", "0" for the stamp of a content
    // no edit is known of.
    QString Text() const;
    // Its text as a row keeps it: Text(), then Vorher when known.
    QString ZeilenText() const;
    // A new edit in Datenbank at Jetzt, raised above Gesehen, made on the edit of the time Basis.
    static TTerminAbgleich Neu(qint64 Jetzt, qint64 Gesehen, const QString &Datenbank, qint64 Basis);
    // The wall clock as a stamp's time.
    static qint64 Jetzt();

    // Whether the content Inhalt stamped so comes before (is older than) Andere's AndererInhalt.
    bool Vor(const QString &Inhalt, const TTerminAbgleich &Andere, const QString &AndererInhalt) const;

    bool Gesetzt = false;  // read from a valid text, or made
    qint64 Zeit = 0;
    QString Datenbank;
    qint64 Basis = 0;
    // The checksum of the content this edit replaced as last exchanged (kept in the row only): a
    // file without stamps holding it was written before the edit.
    QString Vorher;
    bool operator==(const TTerminAbgleich &) const = default;
};
