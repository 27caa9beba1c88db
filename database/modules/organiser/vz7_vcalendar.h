#pragma once

#include "TDateTime.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// iCalendar files (RFC 5545) read and written through libical, which unfolds and folds lines,
// escapes and unescapes texts and resolves time zones. Times come out as the local clock time
// of this computer: a UTC time ("Z") and a time with a TZID (from the file's VTIMEZONE, else
// the zone's name) are converted; a floating time is taken as written. Dates (VALUE=DATE) are
// whole days.

// One event as the reader hands it on. PRODID, Unbekannt and VERSION belong to the calendar
// and survive from event to event; the other fields are cleared after each event.
struct TvzkVCalendarRecord {
    QString PRODID;
    // True while the producer is not accepted, or the UID does not follow the producer's rule.
    bool Unbekannt = true;
    QString VERSION;
    TDateTime DTSTAMP;
    TDateTime DTSTART;  // 0 when missing
    TDateTime DTEND;    // 0 when missing
    QString SUMMARY;
    QString DESCRIPTION;
    QString CATEGORIES;
    QString LOCATION;
    QString URL;
    QString UID;
    // Which optional texts the event carried (an import changes only what the file names).
    bool HatDescription = false;
    bool HatLocation = false;
    // The event carries RECURRENCE-ID: it is one moved or changed occurrence of the series
    // with the same UID, not the series itself.
    bool Verschoben = false;
    // The producer, decided once when the calendar's PRODID is read (not per property): its
    // entry in the accepted list (-1: none), whether it is this program and whether its
    // all-day end dates are exclusive. They survive from event to event like PRODID.
    int Produzent = -1;
    bool Eigen = false;
    bool EndeExklusiv = false;
    // Only in this program's own calendars: the appointment's kind ("E", "Z", "J", "M"; IcsXArt)
    // and that it has no end (IcsXOhneEnde; DTEND then says one day, for other readers).
    QString Art;
    bool OhneEnde = false;
    // Only in this program's own calendars: the id of the database that wrote the calendar
    // (IcsXDatenbank; empty in files written before it was carried), which survives from event
    // to event; the id of the multi-date appointment a date belongs to (IcsXTermin; 0: not
    // given); and that DESCRIPTION is the age the export wrote for a yearly date without text
    // (IcsXAlterstext), not a text of the appointment.
    QString Datenbank;
    int Termin = 0;
    bool Alterstext = false;
    // Only in this program's own calendars: the identity of a yearly date or multi-date
    // appointment (IcsXKennung), kept where it travels, beside the UID made of its row's id;
    // empty in files written before it was carried.
    QString Kennung;
    // Only in this program's own calendars: the stamp of the content's last edit (IcsXStempel,
    // TTerminAbgleich's text); HatAbgleich false in files written before it was carried.
    QString Abgleich;
    bool HatAbgleich = false;
    // Only in this program's own calendars: the first day of the dates of multi-date appointments
    // the calendar carries (IcsXAb; unset in files written before it was carried), which
    // survives from event to event.
    TDateTime Ab;
};

// The properties with which this program's own calendars carry what iCalendar has no word for;
// and the parameter of a text whose line breaks stand for CR LF.
inline constexpr char IcsXArt[] = "X-ORGADESK-ART";
inline constexpr char IcsXOhneEnde[] = "X-ORGADESK-OHNE-ENDE";
inline constexpr char IcsXZeilenende[] = "X-ORGADESK-ZEILENENDE";
inline constexpr char IcsXDatenbank[] = "X-ORGADESK-DATENBANK";
inline constexpr char IcsXTermin[] = "X-ORGADESK-TERMIN";
inline constexpr char IcsXAlterstext[] = "X-ORGADESK-ALTERSTEXT";
inline constexpr char IcsXKennung[] = "X-ORGADESK-KENNUNG";
inline constexpr char IcsXStempel[] = "X-ORGADESK-STEMPEL";
inline constexpr char IcsXAb[] = "X-ORGADESK-AB";

// Called once per event; Stop starts false for each event, setting it ends the reading.
using TvzkVCalendarEvent = std::function<void(void *Data, TvzkVCalendarRecord &Record, bool &Stop)>;

// Reads FileName and calls Callback per VEVENT of every VCALENDAR in it, after
// CheckVCalendarRecord. False (without a message) when the file does not exist or holds no
// calendar libical can read. The file is handed to libical line by line, so that reading costs
// the file's length. A NUL byte, which no text holds, is dropped from names and read as its
// picture (U+2400) in values; Hinweise (when given) gets German notes naming the lines that held
// one (the first ten by number, the others counted).
bool ReadVCalendarFile(const QString &FileName, const TvzkVCalendarEvent &Callback, void *Data,
                       QStringList *Hinweise = nullptr);
// The same for a text in memory.
bool ReadVCalendarText(const QByteArray &Text, const TvzkVCalendarEvent &Callback, void *Data,
                       QStringList *Hinweise = nullptr);
// Stores one unfolded property line ("SUMMARY:Text", "DTSTART;TZID=Europe/Berlin:...") in
// Record; unknown properties are ignored. Text values are unescaped; line breaks become blanks
// but in the program's own calendars (Record.Eigen).
void ParseVCalendarLine(const QString &Line, TvzkVCalendarRecord &Record);
// The end-of-event rules: an end before the start becomes the start; the producer table
// decides Unbekannt (and applies the producer's UID and summary rules).
void CheckVCalendarRecord(TvzkVCalendarRecord &Record);
// Clears the event fields; with Complete also PRODID and VERSION ("unbekannt") and sets
// Unbekannt.
void ClearVCalendarRecord(TvzkVCalendarRecord &Record, bool Complete);
// A DATE-TIME or DATE value ("20260310T093000Z", "20260310T093000", "20260310") as local time;
// 0 when it is no valid value.
TDateTime ICSDateTime(const QString &Text);
// The characters of PRODID values the producer check has looked at on this thread so far: its
// work, which grows with the PRODID's length once per calendar, not once per property.
qsizetype VCalendarProdIdZeichen();

// The producer id of the calendars this program writes; the reader accepts them.
QString IcsEigeneProdId();

// A UID as it stands in a file: a line feed as "\n" (escaped by the writer), every other
// control character but the tab as its Unicode control picture (U+2400 + code, DEL U+2421).
// A picture that stands for itself (one the user typed) gets the picture of NUL (U+2400)
// before it, and so does NUL, which comes back as its picture.
QString IcsUidText(const QString &Uid);
// The reverse of IcsUidText for a UID read from one of the program's own files: a picture
// after the picture of NUL is that picture, any other picture its control character; the
// picture of NUL alone stays. Pictures in other files are kept as they are.
QString IcsUidAusText(const QString &Text);
// A text (SUMMARY, DESCRIPTION) as it stands in a file: tabs as they are; line breaks as line
// breaks (the writer escapes them), every other control character as its control picture,
// pictures that stand for themselves as in IcsUidText. In a text with CR LF (CrLf, when given,
// is set; the property then carries IcsXZeilenende) each CR LF is written as a line break and a
// lone LF as its picture; a lone CR is always its picture.
QString IcsTextWert(const QString &Text, bool *CrLf = nullptr);
// The reverse of IcsTextWert for a text read from one of the program's own files; CrLf: the
// property carried IcsXZeilenende.
QString IcsTextAusWert(const QString &Text, bool CrLf);

// The producers whose all-day end dates are exclusive and turned into the last day (the
// program's own calendars among them).
bool ICSEndeExklusiv(const QString &ProdId);

// A calendar being written (METHOD:PUBLISH, VERSION:2.0; the id of the database that writes it
// as IcsXDatenbank and the first day of its multi-date appointments' dates as IcsXAb, when
// given): its events are added one by one and
// the whole is saved as UTF-8 with CR LF, folded lines and escaped texts. Beyond a megabyte the
// events' text waits in a temporary file, so that a calendar of many costs little memory. Date-times are
// written in UTC ("Z"), converted from the local times the program stores; a local time the
// clock skips when summer time begins counts as the first time after the skip. Control
// characters of a UID, which a text value cannot hold, are written so that the reader gives
// the same UID back (IcsUidText, IcsUidAusText).
class TvzkVCalendarWriter {
public:
    struct Event {
        QString UID;
        QString SUMMARY;
        QString DESCRIPTION;  // left out when made only of blanks, line breaks and control characters
        QString LOCATION;     // likewise
        QString OrganizerEmail;  // written as "mailto:" address; no ORGANIZER without an address
        QString OrganizerCN;     // the organizer's common name; left out when empty
        TDateTime DTSTART;
        TDateTime DTEND;
        bool GanzerTag = false;  // DTSTART and DTEND as dates (the end exclusive)
        QString RRULE;           // a recurrence rule ("FREQ=YEARLY;BYMONTH=3;BYMONTHDAY=15"); empty: none
        TDateTime DTSTAMP;
        QString Art;             // the appointment's kind (IcsXArt); empty: not written
        bool OhneEnde = false;   // the appointment has no end (IcsXOhneEnde)
        int Termin = 0;          // the multi-date appointment of this date (IcsXTermin); 0: not written
        bool Alterstext = false; // DESCRIPTION is the age of a yearly date (IcsXAlterstext)
        QString Kennung;         // the appointment's identity (IcsXKennung, written as a UID); empty: not written
        std::optional<QString> Abgleich;  // the stamp of its last edit (IcsXStempel); unset: not written
    };

    explicit TvzkVCalendarWriter(const QString &ProdId, const QString &Datenbank = QString(), TDateTime Ab = TDateTime());
    ~TvzkVCalendarWriter();
    TvzkVCalendarWriter(const TvzkVCalendarWriter &) = delete;
    TvzkVCalendarWriter &operator=(const TvzkVCalendarWriter &) = delete;

    // Starts a new, empty calendar.
    void Clear();
    void AddEvent(const Event &E);
    int Count() const { return FCount; }
    QByteArray Text() const;
    // Writes the calendar into FileName (replaced); EFileError when it cannot be written.
    void Save(const QString &FileName) const;

private:
    // The calendar's lines before its events.
    QByteArray Kopf() const;
    QString FProdId;
    QString FDatenbank;
    TDateTime FAb;
    struct Impl;
    Impl *FImpl;
    int FCount = 0;
};
