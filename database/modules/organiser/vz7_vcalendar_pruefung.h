#pragma once

// What the calendar reader learns from a first pass over a file's content lines, before libical
// sees any of them: files libical cannot read safely are refused, lines that would cost it more
// than their length are left out, and each calendar's producer is known before its events are
// read, whatever the order of its lines. Time zones are judged on the tree libical builds
// (vz7_vcalendar_zonen).

#include <QByteArrayView>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

// Components nest in real calendars at most four deep (calendar, event, alarm or participant,
// location); libical frees a component tree recursively, so a file nested deeper than this is
// refused.
inline constexpr int IcsMaxTiefe = 100;
// libical goes through a property's parameters at a cost that grows with the square of their
// number; real properties have a handful. A line with more is left out.
inline constexpr int IcsMaxParameter = 100;
// libical gives each value of a line (CATEGORIES:a,b,c; IcsMehrereWerte) a copy of the line's
// parameters: their bytes and, for each, about IcsParameterKopie bytes of its own. A line whose
// copies would take more than IcsKopienJeByte times its length is left out; real lines (a TZID
// or LANGUAGE and a list of dates or words) take a few times theirs.
inline constexpr qsizetype IcsParameterKopie = 128;
inline constexpr qsizetype IcsKopienJeByte = 32;
// Notes name the first so many lines or rules of a kind one by one and count the others.
inline constexpr int IcsEinzelneHinweise = 10;

struct TIcsVorpruefung {
    // Per component at the top of the file, in order: whether its lines are read as the
    // program's own (its last PRODID, else the one of the calendar before).
    QList<bool> Eigen;
    // The content lines (by the number of their first line) not handed to libical: more
    // parameters than IcsMaxParameter, or parameters whose copies for each of the line's values
    // would take more than IcsKopienJeByte times the line's length.
    QSet<int> Uebergehen;
    // German notes naming those lines (the first ten by number, the others counted).
    QStringList Hinweise;
};

struct TIcsZeile;

// The German note on a line (numbered Nummer) that is not handed to libical; empty when it is.
QString IcsZeileUebergehen(const TIcsZeile &Z, int Nummer);

// The first pass over Text (without byte-order mark). EFileError with a German message when
// the components nest deeper than IcsMaxTiefe.
TIcsVorpruefung IcsVorpruefung(QByteArrayView Text);
