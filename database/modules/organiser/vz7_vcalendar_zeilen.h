#pragma once

// The content lines of an iCalendar text, found in one pass and handed to libical one by one:
// libical's own reader of a text looks for a line's end again for every 80 bytes of it, so a
// long line would cost the square of its length.

#include <QByteArray>
#include <QList>

#include <optional>
#include <utility>

// Splits a text (without byte-order mark) into content lines: a line that begins with a blank
// or a tab continues the one before, without that character; lines end with LF (the CR before
// it dropped), or with CR in a text without any LF.
class TIcsZeilen {
public:
    explicit TIcsZeilen(QByteArrayView Text);
    // The next content line, without its line ends, and the number of its first line in the
    // text (from 1); false at the end.
    bool Naechste(QByteArray &Zeile, int &Nummer);
    // The lines read so far that hold NUL bytes: each line's number and its count of them.
    const QList<std::pair<int, qsizetype>> &NulZeilen() const { return FNulZeilen; }

private:
    QByteArrayView FText;
    char FEnde;
    qsizetype FPos = 0;
    int FNummer = 0;
    QList<std::pair<int, qsizetype>> FNulZeilen;
};

// A content line made ready for libical, which reads C strings: NUL bytes of the name, the
// parameters, the name of a component (BEGIN, END) and the producer id (PRODID) are dropped; in
// any other value each becomes the picture of NUL (U+2400), doubled in the program's own files
// (Eigen), where a picture after the picture of NUL stands for itself. Blanks at the ends of a
// text value are escaped, as libical would cut them; so are the commas of CATEGORIES, which the
// reader takes as one text, and of every other property whose values libical would make a
// property each (IcsMehrereWerte) but RDATE and X- properties; white space at the line's end is
// cut. A TZOFFSETFROM or TZOFFSETTO whose value is no sign and four or six digits goes to libical
// as an X- property of the same name after IcsXVersatz ("X-ORGADESK-TZOFFSETTO"), its text
// unread: libical would read any text as some number of seconds (a value of eleven digits as
// years), where the zones read it as other readers do (IcsVersatzLesen).
struct TIcsZeile {
    QByteArray Text;  // the line as libical gets it
    QByteArray Name;  // the property name in capitals ("DTSTART" of "dtstart;TZID=...")
    QByteArray Wert;  // the value as the line gives it, after the first colon outside quotes
    // As libical's parser reads Text: +1 a component begins (BEGIN), -1 one ends (END), else 0;
    // the number of parameters it goes through (at least that many), and their bytes up to the
    // value (at most that many; a TZID parameter may take the line up to its last colon, as
    // libical reads "GMT+05:30").
    int Ebene = 0;
    qsizetype Parameter = 0;
    qsizetype ParameterBytes = 0;
    // Whether libical splits the value at commas and gives each value a copy of the parameters
    // (IcsMehrereWerte).
    bool Mehrwertig = false;
    // The commas of Text: libical splits a value at them (at most one more value than commas)
    // and gives each value a copy of the property's parameters.
    qsizetype Kommas = 0;
};
TIcsZeile IcsZeileFuerParser(const QByteArray &Zeile, bool Eigen);

// Put before the name of an offset that libical would not read as written (IcsZeileFuerParser).
inline constexpr char IcsXVersatz[] = "X-ORGADESK-";

// Whether libical makes a property of each value of the property Name (as the line spells it),
// split at commas, as libical itself shows: tried once per kind of property on a line of two
// values (CATEGORIES, RESOURCES, RDATE, EXDATE, FREEBUSY, ACCEPT-RESPONSE and POLL-PROPERTIES in
// libical 3.0).
bool IcsMehrereWerte(QByteArrayView Name);

// An offset from UTC (TZOFFSETFROM, TZOFFSETTO) as python-icalendar and ical.js read its text
// alike: a sign, two digits of hours and two of minutes, then seconds of one or two digits
// (ical.js leaves seconds out); what follows is not read. Seconds; none for another text.
std::optional<int> IcsVersatzLesen(QByteArrayView Text);

