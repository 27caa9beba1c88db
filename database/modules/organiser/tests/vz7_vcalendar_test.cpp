// The iCalendar reader and writer: files in the forms calendar programs write them (folded
// lines, TZID with a VTIMEZONE, UTC times, all-day dates, RRULE, escaped texts), the producer
// table with its UID rule, and the writer's output read back by libical itself.

#include "vz7_vcalendar.h"

#include "Exceptions.h"
#include "QtPrinters.h"
#include "ScopedEnvironment.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimeZone>

#include <libical/ical.h>

#include <gtest/gtest.h>

namespace {

QList<TvzkVCalendarRecord> Read(const QByteArray &Text)
{
    QList<TvzkVCalendarRecord> events;
    ReadVCalendarText(
        Text, [](void *Data, TvzkVCalendarRecord &Record, bool &) {
            static_cast<QList<TvzkVCalendarRecord> *>(Data)->append(Record);
        },
        &events);
    return events;
}

QByteArray Calendar(const QByteArray &ProdId, const QByteArray &Body)
{
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:" + ProdId + "\r\n" + Body + "END:VCALENDAR\r\n";
}

QByteArray Event(const QByteArray &Lines)
{
    return "BEGIN:VEVENT\r\n" + Lines + "END:VEVENT\r\n";
}

const QByteArray Google = "-//Google Inc//Google Calendar 70.9054//EN";

// Local time of a moment given in a named zone, computed by Qt's time-zone data.
TDateTime LocalOf(const QDateTime &Moment)
{
    return TDateTime::fromDateTime(Moment.toLocalTime());
}

TEST(VCalendarReader, ProducerTableAndUidRule)
{
    const QByteArray hex32 = "0123456789abcdef0123456789abcdef";
    struct Case {
        QByteArray prodId;
        QByteArray uid;
        bool unbekannt;
        QString uidAfter;
        QString categoriesAfter;
    };
    const Case cases[] = {
        {Google, "abc", false, "abc", ""},
        {" -//google inc//google calendar 70.9054//en ", "abc", false, "abc", ""},
        {"-//Lotus Development Corporation//NONSGML Notes 8.5.1//EN_C", "x", false, "x", ""},
        {"ownCloud Calendar 0.6.4", "x", false, "x", ""},
        {"-//Microsoft Corporation//Outlook 14.0 MIMEDIR//EN", "x", false, "x", ""},
        {"-//Mozilla.org/NONSGML Mozilla Calendar V1.0//EN", "123456789012345678901234567890123456", false,
         "123456789012345678901234567890123456", ""},
        {"-//Mozilla.org/NONSGML Mozilla Calendar V1.0//EN", "12345", true, "12345", ""},
        {"-//Ensemble Independent//vPim 0.360//EN", "feiertag-" + hex32 + "@host.de", false, QString(hex32),
         "feiertag-"},
        {"-//Mozilla.org/NONSGML Mozilla Calendar V1.1//EN", hex32 + "@h", false, QString(hex32), ""},
        {"-//Ensemble Independent//vPim 0.360//EN", "short@host", true, "short", ""},
        {"-//Orgadesk//Orgadesk 5.2//DE", "x", true, "x", ""},
        {IcsEigeneProdId().toUtf8(), "x", false, "x", ""},  // the program's own calendars come back in
    };
    for (const Case &c : cases) {
        const auto events = Read(Calendar(c.prodId, Event("UID:" + c.uid + "\r\nSUMMARY:S\r\nDTSTART:20260310T090000\r\n")));
        ASSERT_EQ(events.size(), 1) << c.prodId.constData();
        EXPECT_EQ(events[0].Unbekannt, c.unbekannt) << c.prodId.constData() << " " << c.uid.constData();
        EXPECT_EQ(events[0].UID, c.uidAfter) << c.prodId.constData();
        EXPECT_EQ(events[0].CATEGORIES, c.categoriesAfter) << c.prodId.constData();
    }
}

TEST(VCalendarReader, TimesFoldedLinesAndEscapes)
{
    const QByteArray vtimezone =
        "BEGIN:VTIMEZONE\r\nTZID:America/New_York\r\n"
        "BEGIN:DAYLIGHT\r\nTZOFFSETFROM:-0500\r\nTZOFFSETTO:-0400\r\nTZNAME:EDT\r\nDTSTART:19700308T020000\r\n"
        "RRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=2SU\r\nEND:DAYLIGHT\r\n"
        "BEGIN:STANDARD\r\nTZOFFSETFROM:-0400\r\nTZOFFSETTO:-0500\r\nTZNAME:EST\r\nDTSTART:19701101T020000\r\n"
        "RRULE:FREQ=YEARLY;BYMONTH=11;BYDAY=1SU\r\nEND:STANDARD\r\nEND:VTIMEZONE\r\n";
    const QByteArray text = Calendar(
        Google, vtimezone +
                    Event("UID:tz\r\nSUMMARY:Zone\r\nDTSTART;TZID=America/New_York:20260715T090000\r\n"
                          "DTEND;TZID=America/New_York:20260715T103000\r\n") +
                    Event("UID:utc\r\nSUMMARY:Utc\r\nDTSTART:20260110T080000Z\r\nDTEND:20260110T090000Z\r\n") +
                    Event("UID:day\r\nSUMMARY:Ganzt\xC3\xA4gig\r\nDTSTART;VALUE=DATE:20260310\r\n"
                          "DTEND;VALUE=DATE:20260311\r\nRRULE:FREQ=WEEKLY;COUNT=3\r\n") +
                    Event("UID:txt\r\nSUMMARY:Eltern\\, Kinder\\; Team\r\nDESCRIPTION:Zeile eins\\nZeile zwei mit e\r\n"
                          " iner langen Fortsetzung\r\nLOCATION:Saal\\\\1\r\nDTSTART:20260310T180000\r\n"));
    const auto events = Read(text);
    ASSERT_EQ(events.size(), 4);

    const QTimeZone ny("America/New_York");
    EXPECT_EQ(events[0].DTSTART, LocalOf(QDateTime(QDate(2026, 7, 15), QTime(9, 0), ny)));
    EXPECT_EQ(events[0].DTEND, LocalOf(QDateTime(QDate(2026, 7, 15), QTime(10, 30), ny)));
    EXPECT_EQ(events[1].DTSTART, LocalOf(QDateTime(QDate(2026, 1, 10), QTime(8, 0), QTimeZone::utc())));

    EXPECT_EQ(events[2].SUMMARY, QStringLiteral("Ganztägig"));
    EXPECT_EQ(events[2].DTSTART, TDateTime::encodeDate(2026, 3, 10));
    // Google's exclusive end is kept as written.
    EXPECT_EQ(events[2].DTEND, TDateTime::encodeDate(2026, 3, 11));

    EXPECT_EQ(events[3].SUMMARY, QStringLiteral("Eltern, Kinder; Team"));
    EXPECT_EQ(events[3].DESCRIPTION, QStringLiteral("Zeile eins Zeile zwei mit einer langen Fortsetzung"));
    EXPECT_EQ(events[3].LOCATION, QStringLiteral("Saal\\1"));
    EXPECT_TRUE(events[3].HatDescription);
    // No end: the event ends at its start; a floating time is taken as written.
    EXPECT_EQ(events[3].DTSTART, TDateTime::encodeDate(2026, 3, 10) + TDateTime::encodeTime(18, 0, 0).value());
    EXPECT_EQ(events[3].DTEND, events[3].DTSTART);
    EXPECT_FALSE(events[1].HatDescription);
}

TEST(VCalendarReader, ExclusiveAllDayEndOfOutlookOwnCloudAndOwnCalendars)
{
    for (const QByteArray &prodId : {QByteArray("-//Microsoft Corporation//Outlook 14.0 MIMEDIR//EN"),
                                    QByteArray("ownCloud Calendar 0.6.4"), IcsEigeneProdId().toUtf8()}) {
        const auto events =
            Read(Calendar(prodId, Event("UID:a\r\nSUMMARY:A\r\nDTSTART;VALUE=DATE:20260310\r\nDTEND;VALUE=DATE:20260311\r\n")));
        ASSERT_EQ(events.size(), 1);
        EXPECT_EQ(events[0].DTEND, TDateTime::encodeDate(2026, 3, 10)) << prodId.constData();
    }
}

// Control pictures (U+2400 + code) are what the program writes for control characters: only in
// its own files do they become control characters again, and never NUL, which no text holds.
TEST(VCalendarReader, ControlPicturesBecomeControlCharactersOnlyInOwnFiles)
{
    const QByteArray bilder = "a\xE2\x90\x80" "b\xE2\x90\x81" "x\xE2\x90\xA1";  // a␀b␁x␡
    const QString alsBilder = QString::fromUtf8(bilder);
    const struct {
        QByteArray prodId;
        QString erwartet;
    } faelle[] = {
        {Google, alsBilder},
        {"-//Irgendwer//DE", alsBilder},
        {IcsEigeneProdId().toUtf8(), QStringLiteral("a\u2400b\x01x\x7F")},
    };
    for (const auto &f : faelle) {
        const auto events = Read(Calendar(f.prodId, Event("UID:" + bilder + "\r\nSUMMARY:" + bilder + "\r\nDESCRIPTION:" +
                                                          bilder + "\r\nLOCATION:" + bilder + "\r\n")));
        ASSERT_EQ(events.size(), 1);
        EXPECT_EQ(events[0].SUMMARY, f.erwartet) << f.prodId.constData();
        EXPECT_EQ(events[0].DESCRIPTION, f.erwartet) << f.prodId.constData();
        EXPECT_EQ(events[0].LOCATION, f.erwartet) << f.prodId.constData();
        EXPECT_EQ(events[0].UID, f.erwartet) << f.prodId.constData();
    }
}

// A NUL byte, which a C string cannot hold, does not end the file: every event is read, the
// NUL as its picture.
TEST(VCalendarReader, ANulByteLeavesTheRestOfTheFileRead)
{
    const QByteArray nul("\0", 1);
    const auto events = Read(Calendar(Google, Event("UID:a\r\nSUMMARY:vor " + nul + " nach\r\nDTSTART:20260310T090000\r\n") +
                                                  nul + "\r\n" + Event("UID:b\r\nSUMMARY:Zweiter\r\nDTSTART:20260311T090000\r\n")));
    ASSERT_EQ(events.size(), 2);
    EXPECT_EQ(events[0].SUMMARY, QStringLiteral("vor \u2400 nach"));
    EXPECT_EQ(events[1].SUMMARY, QStringLiteral("Zweiter"));
}

// The producer is decided once per calendar: a long PRODID that ends in a blank, which a
// trim must copy, is looked at a few times, not once per property of every event.
TEST(VCalendarReader, TheProducerIsDecidedOncePerCalendar)
{
    const QByteArray prodId = Google + QByteArray(20000, 'x') + "\xC2\xA0";  // ends in a no-break space
    QByteArray events;
    for (int i = 0; i < 500; ++i)
        events += Event("UID:u" + QByteArray::number(i) + "\r\nSUMMARY:T\r\nDTSTART:20260310T090000\r\nDTEND:20260310T100000\r\n");
    const qsizetype vorher = VCalendarProdIdZeichen();
    EXPECT_EQ(Read(Calendar(prodId, events)).size(), 500);
    EXPECT_LE(VCalendarProdIdZeichen() - vorher, 10 * prodId.size());
}

// Files made to break libical, each at two sizes ten times apart: nesting deeper than any
// calendar is refused before libical sees it (freeing the tree would overflow the stack), a
// line of more parameters than any property has is left out, and a time zone's rule that never
// occurs or is no yearly rule is not expanded (libical would search it up to the year 20000 for
// each zone). Each line left out is named, and the rest of the file is read.
TEST(VCalendarReader, HostileFilesAreRefusedOrLeftOutByLine)
{
    const auto verschachtelt = [](int Tiefe) {
        return Calendar(Google, QByteArray("BEGIN:VEVENT\r\n").repeated(Tiefe) + "UID:tief\r\n" +
                                    QByteArray("END:VEVENT\r\n").repeated(Tiefe));
    };
    const auto parameter = [](int Anzahl) {
        return Calendar(Google, Event("UID:p\r\nSUMMARY:Titel\r\nDESCRIPTION" + QByteArray(";P=1").repeated(Anzahl) +
                                      ":x\r\nDTSTART:20260610T080000Z\r\n"));
    };
    // Zones whose summer time begins on the last Sunday of March or on a day no March holds, and an
    // event in June in each of them.
    const auto zonen = [](int Anzahl, const QByteArray &Regel) {
        QByteArray text;
        for (int i = 0; i < Anzahl; ++i)
            text += "BEGIN:VTIMEZONE\r\nTZID:Z" + QByteArray::number(i) +
                    "\r\nBEGIN:DAYLIGHT\r\nTZOFFSETFROM:+0100\r\nTZOFFSETTO:+0200\r\nDTSTART:19700329T020000\r\n"
                    "RRULE:" + Regel + "\r\nEND:DAYLIGHT\r\n"
                    "BEGIN:STANDARD\r\nTZOFFSETFROM:+0200\r\nTZOFFSETTO:+0100\r\nDTSTART:19701025T030000\r\n"
                    "RRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU\r\nEND:STANDARD\r\nEND:VTIMEZONE\r\n";
        for (int i = 0; i < Anzahl; ++i)
            text += Event("UID:z" + QByteArray::number(i) + "\r\nDTSTART;TZID=Z" + QByteArray::number(i) + ":20260610T100000\r\n");
        return Calendar(Google, text);
    };
    const QString zuTief = QStringLiteral("Die Kalenderdatei ist in Zeile 103 mehr als 100 Ebenen tief verschachtelt und wird nicht gelesen.");
    const QString zuVieleParameter = QStringLiteral("Zeile 7 der Datei hat mehr als 100 Parameter und wird übergangen.");
    // The rule as libical writes it.
    const auto nie = [](int Zone) {
        return QStringLiteral("Die Regel FREQ=YEARLY;BYDAY=-11SU;BYMONTH=3 der Zeitzone Z%1 tritt nie ein; die Zeitzone "
                              "wird ohne sie gelesen.")
            .arg(Zone);
    };
    const QDateTime juni(QDate(2026, 6, 10), QTime(10, 0));
    const TDateTime sommerzeit = LocalOf(QDateTime(juni.date(), juni.time(), QTimeZone(2 * 3600)));
    const TDateTime normalzeit = LocalOf(QDateTime(juni.date(), juni.time(), QTimeZone(3600)));
    const struct {
        const char *Name;
        QByteArray Datei;
        QString Fehler;  // the refusal; empty: the file is read
        int Termine;
        QStringList Hinweise;
        QString Beschreibung;
        TDateTime Beginn;  // of every event; unset: not checked
    } faelle[] = {
        {"100 Ebenen", verschachtelt(99), QString(), 1, {}, QString(), TDateTime()},
        {"30.000 Ebenen", verschachtelt(30000), zuTief, 0, {}, QString(), TDateTime()},
        {"300.000 Ebenen (7,8 MB)", verschachtelt(300000), zuTief, 0, {}, QString(), TDateTime()},
        {"100 Parameter", parameter(100), QString(), 1, {}, QStringLiteral("x"), TDateTime()},
        {"3.000 Parameter (12 kB)", parameter(3000), QString(), 1, {zuVieleParameter}, QString(), TDateTime()},
        {"30.000 Parameter (120 kB)", parameter(30000), QString(), 1, {zuVieleParameter}, QString(), TDateTime()},
        {"Zonen mit der echten Regel", zonen(10, "FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU"), QString(), 10, {}, QString(),
         sommerzeit},
        {"10 Zonen mit einer Regel, die nie eintritt", zonen(10, "FREQ=YEARLY;BYMONTH=3;BYDAY=-11SU"), QString(), 10,
         {nie(0), nie(1), nie(2), nie(3), nie(4), nie(5), nie(6), nie(7), nie(8), nie(9)}, QString(), normalzeit},
        {"100 Zonen mit einer Regel, die nie eintritt", zonen(100, "FREQ=YEARLY;BYMONTH=3;BYDAY=-11SU"), QString(), 100,
         {nie(0), nie(1), nie(2), nie(3), nie(4), nie(5), nie(6), nie(7), nie(8), nie(9),
          QStringLiteral("90 weitere Regeln von Zeitzonen werden ebenso übergangen.")},
         QString(), normalzeit},
        {"eine monatliche Regel", zonen(1, "FREQ=MONTHLY;BYDAY=-11SU"), QString(), 1,
         {QStringLiteral("Die Regel FREQ=MONTHLY;BYDAY=-11SU der Zeitzone Z0 ist keine Jahresregel mit einer Uhrzeit; "
                         "die Zeitzone wird ohne sie gelesen.")},
         QString(), normalzeit},
    };
    for (const auto &f : faelle) {
        SCOPED_TRACE(f.Name);
        QList<TvzkVCalendarRecord> events;
        QStringList hinweise;
        try {
            ReadVCalendarText(
                f.Datei, [](void *Data, TvzkVCalendarRecord &Record, bool &) {
                    static_cast<QList<TvzkVCalendarRecord> *>(Data)->append(Record);
                },
                &events, &hinweise);
            EXPECT_TRUE(f.Fehler.isEmpty()) << "not refused";
        } catch (const EFileError &e) {
            EXPECT_EQ(e.message(), f.Fehler);
        }
        EXPECT_EQ(hinweise, f.Hinweise);
        EXPECT_EQ(events.size(), f.Termine);
        for (const TvzkVCalendarRecord &r : std::as_const(events)) {
            EXPECT_EQ(r.DESCRIPTION, f.Beschreibung) << r.UID.toStdString();
            if (f.Beginn.isSet()) {
                EXPECT_EQ(r.DTSTART, f.Beginn) << r.UID.toStdString();
            }
        }
    }
}

// Files whose time zones or lines would make libical work far beyond their length, each at two
// sizes ten times apart: a rule hidden from a reading of the text other than libical's (behind
// an escaped quote, after a parameter that begins with a quote, in a part begun as
// "DAYLIGHT,X", from a second DTSTART), a yearly rule that occurs every day, events after the
// last year libical expands a zone to, and a line whose parameters libical would copy for each of
// its values. Each is read in seconds (libical took minutes or hours, or gigabytes), and each
// rule or line left out is named.
TEST(VCalendarReader, HostileZonesAndLinesCostTheirLength)
{
    const QByteArray jedenTag = "FREQ=YEARLY;BYDAY=MO,TU,WE,TH,FR,SA,SU";
    // Zones whose summer part has the given lines, each with an event in June at the given year.
    const auto zonen = [](int Anzahl, const QByteArray &Sommer, int Jahr = 2026) {
        QByteArray text;
        for (int i = 0; i < Anzahl; ++i)
            text += "BEGIN:VTIMEZONE\r\nTZID:Z" + QByteArray::number(i) + "\r\n" + Sommer +
                    "BEGIN:STANDARD\r\nTZOFFSETFROM:+0200\r\nTZOFFSETTO:+0100\r\nDTSTART:19701025T030000\r\n"
                    "RRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU\r\nEND:STANDARD\r\nEND:VTIMEZONE\r\n";
        for (int i = 0; i < Anzahl; ++i)
            text += Event("UID:z" + QByteArray::number(i) + "\r\nDTSTART;TZID=Z" + QByteArray::number(i) + ":" +
                          QByteArray::number(Jahr) + "0610T100000\r\n");
        return Calendar(Google, text);
    };
    const auto sommer = [](const QByteArray &Zeilen, const QByteArray &Beginn = "BEGIN:DAYLIGHT") {
        return Beginn + "\r\nTZOFFSETFROM:+0100\r\nTZOFFSETTO:+0200\r\n" + Zeilen + "END:DAYLIGHT\r\n";
    };
    const QByteArray echteRegel = "DTSTART:19700329T020000\r\nRRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU\r\n";
    // Events after 2582 in one zone with the real rules.
    const auto spaet = [&](int Anzahl) {
        QByteArray text = zonen(1, sommer(echteRegel), 2590);
        for (int i = 1; i < Anzahl; ++i)
            text.insert(text.lastIndexOf("END:VCALENDAR"), Event("UID:s" + QByteArray::number(i) +
                                                                 "\r\nDTSTART;TZID=Z0:25900610T100000\r\n"));
        return text;
    };
    const auto kategorien = [](int Zeilen) {
        const QByteArray zeile = "CATEGORIES" + QByteArray(";X-P=1").repeated(100) + ":" +
                                 QByteArray("a,").repeated(499) + "a\r\n";
        return Calendar(Google, Event("UID:k\r\n" + zeile.repeated(Zeilen)));
    };
    const QByteArray hinterQuote = sommer("DTSTART:19700329T020000\r\n"
                                          "RRULE;X=\"\\\":FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU\":FREQ=SECONDLY\r\n");
    const QByteArray quoteAmAnfang = sommer("DTSTART:19700329T020000\r\nRRULE;\"A:FREQ=SECONDLY\r\n");
    const QByteArray daylightKomma = sommer("DTSTART:19700329T020000\r\nRRULE:FREQ=SECONDLY\r\n", "BEGIN:DAYLIGHT,X");
    const QByteArray zweitesDtstart =
        sommer("DTSTART:19700101T020000\r\nRRULE:" + jedenTag + "\r\nDTSTART:00010101T020000\r\n");
    const QByteArray ab1601 = sommer("DTSTART:16010101T020000\r\nRRULE:" + jedenTag + "\r\n");
    const auto regel = [](const char *Regel, int Zone, const QString &Grund) {
        return QStringLiteral("Die Regel %1 der Zeitzone Z%2 %3; die Zeitzone wird ohne sie gelesen.")
            .arg(QLatin1String(Regel))
            .arg(Zone)
            .arg(Grund);
    };
    const QString keineJahresregel = QStringLiteral("ist keine Jahresregel mit einer Uhrzeit");
    const QString zuOft = QStringLiteral("tritt in einem Jahr öfter als 12-mal ein");
    const QString sekuendlich = regel("FREQ=SECONDLY", 0, keineJahresregel);
    const QString taeglich = regel("FREQ=YEARLY;BYDAY=MO,TU,WE,TH,FR,SA,SU", 0, zuOft);
    const QString kopien = QStringLiteral("Zeile 6 der Datei gäbe ihre 100 Parameter jedem ihrer bis zu 500 Werte "
                                          "mit und wird übergangen.");
    const QDateTime juni(QDate(2026, 6, 10), QTime(10, 0));
    const TDateTime normalzeit = LocalOf(QDateTime(juni.date(), juni.time(), QTimeZone(3600)));
    // A time after 2582, the last year libical expands a zone to, follows the zone's rules.
    const TDateTime spaeterSommer = LocalOf(QDateTime(QDate(2590, 6, 10), QTime(10, 0), QTimeZone(2 * 3600)));
    const struct {
        const char *Name;
        QByteArray Datei;
        int Termine;
        QString ErsterHinweis;  // empty: none
        int Hinweise;
        TDateTime Beginn;  // of every event
    } faelle[] = {
        {"10 Zonen, Regel hinter \\\"", zonen(10, hinterQuote), 10, sekuendlich, 10, normalzeit},
        {"100 Zonen, Regel hinter \\\"", zonen(100, hinterQuote), 100, sekuendlich, 11, normalzeit},
        {"10 Zonen, Parameter beginnt mit \"", zonen(10, quoteAmAnfang), 10, sekuendlich, 10, normalzeit},
        {"100 Zonen, Parameter beginnt mit \"", zonen(100, quoteAmAnfang), 100, sekuendlich, 11, normalzeit},
        {"10 Zonen, DAYLIGHT,X", zonen(10, daylightKomma), 10, sekuendlich, 10, normalzeit},
        {"100 Zonen, DAYLIGHT,X", zonen(100, daylightKomma), 100, sekuendlich, 11, normalzeit},
        {"10 Zonen, zweites DTSTART im Jahr 1", zonen(10, zweitesDtstart), 10, taeglich, 10, normalzeit},
        {"100 Zonen, zweites DTSTART im Jahr 1", zonen(100, zweitesDtstart), 100, taeglich, 11, normalzeit},
        {"10 Zonen, jeden Tag ab 1601", zonen(10, ab1601), 10, taeglich, 10, normalzeit},
        {"100 Zonen, jeden Tag ab 1601", zonen(100, ab1601), 100, taeglich, 11, normalzeit},
        {"100 Termine nach 2582", spaet(100), 100, QString(), 0, spaeterSommer},
        {"1.000 Termine nach 2582", spaet(1000), 1000, QString(), 0, spaeterSommer},
        {"10 Zeilen mit 100 Parametern und 500 Werten", kategorien(10), 1, kopien, 10, TDateTime()},
        {"100 Zeilen mit 100 Parametern und 500 Werten", kategorien(100), 1, kopien, 11, TDateTime()},
    };
    for (const auto &f : faelle) {
        SCOPED_TRACE(f.Name);
        QList<TvzkVCalendarRecord> events;
        QStringList hinweise;
        QElapsedTimer uhr;
        uhr.start();
        ReadVCalendarText(
            f.Datei, [](void *Data, TvzkVCalendarRecord &Record, bool &) {
                static_cast<QList<TvzkVCalendarRecord> *>(Data)->append(Record);
            },
            &events, &hinweise);
        // libical took from 18 seconds (and 900 MB) to hours for the larger files.
        EXPECT_LT(uhr.elapsed(), 5000);
        EXPECT_EQ(events.size(), f.Termine);
        EXPECT_EQ(hinweise.size(), f.Hinweise);
        EXPECT_EQ(hinweise.value(0), f.ErsterHinweis);
        for (const TvzkVCalendarRecord &r : std::as_const(events))
            EXPECT_EQ(r.DTSTART, f.Beginn) << r.UID.toStdString();
    }
}

TEST(VCalendarReader, StopEndsTheReadingAndSingleLines)
{
    int calls = 0;
    ReadVCalendarText(
        Calendar(Google, Event("UID:1\r\n") + Event("UID:2\r\n")),
        [](void *Data, TvzkVCalendarRecord &, bool &Stop) {
            ++*static_cast<int *>(Data);
            Stop = true;
        },
        &calls);
    EXPECT_EQ(calls, 1);

    TvzkVCalendarRecord record;
    ClearVCalendarRecord(record, true);
    EXPECT_EQ(record.PRODID, QStringLiteral("unbekannt"));
    ParseVCalendarLine(QStringLiteral("SUMMARY;LANGUAGE=de:Sitzung\\, kurz"), record);
    ParseVCalendarLine(QStringLiteral("DTSTART;VALUE=DATE:20260229"), record);
    ParseVCalendarLine(QStringLiteral("X-UNKNOWN:egal"), record);
    EXPECT_EQ(record.SUMMARY, QStringLiteral("Sitzung, kurz"));
    EXPECT_EQ(record.DTSTART, TDateTime());  // 29 February 2026 does not exist
    ParseVCalendarLine(QStringLiteral("DTSTART;VALUE=DATE:20280229"), record);
    EXPECT_EQ(record.DTSTART, TDateTime::encodeDate(2028, 2, 29));
    EXPECT_EQ(ICSDateTime(QStringLiteral("20260310T093000")),
              TDateTime::encodeDate(2026, 3, 10) + TDateTime::encodeTime(9, 30, 0).value());
    EXPECT_EQ(ICSDateTime(QStringLiteral("kein Datum")), TDateTime());
}

TEST(VCalendarWriter, OutputIsFoldedEscapedUtcAndReadBackByLibical)
{
    TvzkVCalendarWriter writer(IcsEigeneProdId());
    TvzkVCalendarWriter::Event e;
    e.UID = QStringLiteral("{1234}");
    e.SUMMARY = QStringLiteral("Sommerfest; Grillen, Spiele – ") + QString(60, QLatin1Char('x'));
    e.DESCRIPTION = QStringLiteral("Zeile\nzwei");
    e.DTSTART = TDateTime::encodeDate(2026, 7, 4) + TDateTime::encodeTime(14, 0, 0).value();
    e.DTEND = TDateTime::encodeDate(2026, 7, 4) + TDateTime::encodeTime(16, 0, 0).value();
    e.DTSTAMP = e.DTSTART;
    writer.AddEvent(e);
    const QByteArray text = writer.Text();

    for (const QByteArray &line : text.split('\n'))
        EXPECT_LE(line.size(), 76) << line.constData();  // 75 octets and the CR
    EXPECT_TRUE(text.contains("\r\n"));
    EXPECT_TRUE(text.contains("Sommerfest\\; Grillen\\, Spiele"));
    const QByteArray utcStart =
        QDateTime(QDate(2026, 7, 4), QTime(14, 0)).toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'")).toLatin1();
    EXPECT_TRUE(text.contains("DTSTART:" + utcStart)) << text.constData();

    icalcomponent *parsed = icalparser_parse_string(text.constData());
    ASSERT_NE(parsed, nullptr);
    icalcomponent *event = icalcomponent_get_first_component(parsed, ICAL_VEVENT_COMPONENT);
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(QString::fromUtf8(icalcomponent_get_summary(event)), e.SUMMARY);
    EXPECT_EQ(QString::fromUtf8(icalcomponent_get_description(event)), e.DESCRIPTION);
    icalcomponent_free(parsed);

    const auto back = Read(text);
    ASSERT_EQ(back.size(), 1);
    EXPECT_EQ(back[0].SUMMARY, e.SUMMARY);
    EXPECT_EQ(back[0].DTSTART, e.DTSTART);
    EXPECT_EQ(back[0].DTEND, e.DTEND);
}

// A calendar of many events (several megabytes) comes out whole and in order, alike in its text
// and its file, with the first day it names in every event; after Clear none of them is left.
TEST(VCalendarWriter, ManyEventsComeOutWholeAndInOrder)
{
    constexpr int anzahl = 12000;
    const TDateTime ab = TDateTime::encodeDate(2026, 1, 1);
    TvzkVCalendarWriter writer(IcsEigeneProdId(), QStringLiteral("DB"), ab);
    TvzkVCalendarWriter::Event e;
    e.DTSTART = TDateTime::encodeDate(2026, 7, 4) + TDateTime::encodeTime(14, 0, 0).value();
    e.DTEND = e.DTSTART + 1.0 / 24;
    e.DTSTAMP = e.DTSTART;
    for (int i = 0; i < anzahl; ++i) {
        e.UID = QStringLiteral("uid-%1").arg(i);
        e.SUMMARY = QStringLiteral("Termin %1 ").arg(i) + QString(100, QLatin1Char('x'));
        writer.AddEvent(e);
    }
    const QByteArray text = writer.Text();
    EXPECT_GT(text.size(), 2 << 20);
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("viele.ics"));
    writer.Save(file);
    QFile saved(file);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_TRUE(saved.readAll() == text);
    const auto back = Read(text);
    ASSERT_EQ(back.size(), anzahl);
    for (int i = 0; i < anzahl; ++i) {
        ASSERT_EQ(back[i].UID, QStringLiteral("uid-%1").arg(i));
        ASSERT_EQ(back[i].Ab, ab);
    }
    writer.Clear();
    writer.AddEvent(e);
    EXPECT_EQ(Read(writer.Text()).size(), 1);
}

// libical's text of the first event's property Kind, as it reads the writer's output.
QString EventProperty(const QByteArray &Text, icalproperty_kind Kind)
{
    icalcomponent *parsed = icalparser_parse_string(Text.constData());
    EXPECT_NE(parsed, nullptr);
    if (!parsed)
        return QString();
    EXPECT_EQ(icalcomponent_count_errors(parsed), 0) << Text.constData();
    icalcomponent *event = icalcomponent_get_first_component(parsed, ICAL_VEVENT_COMPONENT);
    icalproperty *property = event ? icalcomponent_get_first_property(event, Kind) : nullptr;
    QString text;
    if (property) {
        char *s = icalproperty_as_ical_string_r(property);
        text = QString::fromUtf8(s).trimmed();
        icalmemory_free_buffer(s);
    }
    icalcomponent_free(parsed);
    return text;
}

TEST(VCalendarWriter, TimesInTheSpringGapBecomeTheFirstTimeAfterIt)
{
    ScopedEnvironment zone("TZ", "Europe/Berlin");
    // On 29 March 2026 the clocks in Berlin go from 02:00 straight to 03:00 (01:00 UTC).
    const TDateTime tag = TDateTime::encodeDate(2026, 3, 29);
    const struct {
        int VonStunde, VonMinute, BisStunde, BisMinute;
        const char *Start, *Ende;
    } faelle[] = {
        {2, 30, 3, 15, "20260329T010000Z", "20260329T011500Z"},
        {1, 30, 2, 45, "20260329T003000Z", "20260329T010000Z"},
        {2, 0, 2, 59, "20260329T010000Z", "20260329T010000Z"},
    };
    for (const auto &f : faelle) {
        TvzkVCalendarWriter writer(IcsEigeneProdId());
        TvzkVCalendarWriter::Event e;
        e.UID = QStringLiteral("{gap}");
        e.SUMMARY = QStringLiteral("Nachtwanderung");
        e.DTSTART = tag + TDateTime::encodeTime(f.VonStunde, f.VonMinute, 0).value();
        e.DTEND = tag + TDateTime::encodeTime(f.BisStunde, f.BisMinute, 0).value();
        e.DTSTAMP = tag;
        writer.AddEvent(e);
        const QByteArray text = writer.Text();
        EXPECT_EQ(EventProperty(text, ICAL_DTSTART_PROPERTY), QStringLiteral("DTSTART:") + QLatin1String(f.Start));
        EXPECT_EQ(EventProperty(text, ICAL_DTEND_PROPERTY), QStringLiteral("DTEND:") + QLatin1String(f.Ende));
    }
}

TEST(VCalendarWriter, ControlCharactersOfAUidComeBackFromTheReader)
{
    const QStringList uids = {QStringLiteral("a\rb"), QStringLiteral("zeile\r\nzwei"), QStringLiteral("x\x01y\x1Fz\x7F"),
                              QStringLiteral("tab\tund\\; ,"), QStringLiteral("  Blanks vorn und hinten  "),
                              QStringLiteral("getippt \u241B, \u2400\u240C und Esc \x1B\u241B")};
    for (const QString &uid : uids) {
        TvzkVCalendarWriter writer(IcsEigeneProdId());
        TvzkVCalendarWriter::Event e;
        e.UID = uid;
        e.SUMMARY = QStringLiteral("Termin");
        e.DTSTART = TDateTime::encodeDate(2026, 7, 4);
        e.DTEND = e.DTSTART + 1;
        e.DTSTAMP = e.DTSTART;
        writer.AddEvent(e);
        const QByteArray text = writer.Text();
        // A text value holds no control character but the tab (RFC 5545, 3.3.11).
        for (const QByteArray &line : text.split('\n'))
            for (char c : line.chopped(line.endsWith('\r') ? 1 : 0))
                EXPECT_TRUE(c == '\t' || (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F))
                    << "control character " << int(c) << " in " << line.constData();
        const auto back = Read(text);
        ASSERT_EQ(back.size(), 1);
        EXPECT_EQ(back[0].UID, uid);
    }
}

TEST(VCalendarWriter, OrganizerOnlyAsAMailAddress)
{
    const struct {
        const char *Email, *CN, *Erwartet;
    } faelle[] = {
        {"kita@example.org", "Kita Sonnenschein", "ORGANIZER;CN=Kita Sonnenschein:mailto:kita@example.org"},
        {" leitung@example.org ", "", "ORGANIZER:mailto:leitung@example.org"},
        {"", "Kita Sonnenschein", ""},
        {"   ", "", ""},
        {"keine Adresse", "Kita", ""},
    };
    for (const auto &f : faelle) {
        TvzkVCalendarWriter writer(IcsEigeneProdId());
        TvzkVCalendarWriter::Event e;
        e.UID = QStringLiteral("{org}");
        e.SUMMARY = QStringLiteral("Elternabend");
        e.OrganizerEmail = QString::fromUtf8(f.Email);
        e.OrganizerCN = QString::fromUtf8(f.CN);
        e.DTSTART = TDateTime::encodeDate(2026, 7, 4);
        e.DTEND = e.DTSTART + 1;
        e.DTSTAMP = e.DTSTART;
        writer.AddEvent(e);
        EXPECT_EQ(EventProperty(writer.Text(), ICAL_ORGANIZER_PROPERTY), QString::fromUtf8(f.Erwartet)) << f.Email;
    }
}

// A description of nothing but blanks, line breaks and control characters is left out.
TEST(VCalendarWriter, DescriptionOnlyWhenItSaysSomething)
{
    const struct {
        QString Beschreibung;
        bool Geschrieben;
    } faelle[] = {
        {QString(), false},
        {QStringLiteral("   "), false},
        {QStringLiteral(" \t\r\n "), false},
        {QStringLiteral("\x01"), false},
        {QStringLiteral(" \x02\x7F "), false},
        {QStringLiteral("x"), true},
        {QStringLiteral(" \x01x"), true},
    };
    for (const auto &f : faelle) {
        TvzkVCalendarWriter writer(IcsEigeneProdId());
        TvzkVCalendarWriter::Event e;
        e.UID = QStringLiteral("{leer}");
        e.SUMMARY = QStringLiteral("Termin");
        e.DESCRIPTION = f.Beschreibung;
        e.DTSTART = TDateTime::encodeDate(2026, 7, 4);
        e.DTEND = e.DTSTART + 1;
        e.DTSTAMP = e.DTSTART;
        writer.AddEvent(e);
        EXPECT_EQ(!EventProperty(writer.Text(), ICAL_DESCRIPTION_PROPERTY).isEmpty(), f.Geschrieben)
            << f.Beschreibung.toStdString();
    }
}

// Texts keep the blanks that begin and end them, their line breaks (CR LF, LF, CR) and their
// control characters: written and read back, and read from a file whose value begins with blanks
// (also after a folded line's break).
TEST(VCalendarWriter, TextsComeBackAsWritten)
{
    const QStringList texte = {QStringLiteral(" ein Blank vorn"), QStringLiteral("  zwei"), QStringLiteral("\tTab vorn"),
                               QStringLiteral("Seite\fzwei"), QStringLiteral("x\x01y\x7F"), QStringLiteral("Ende "),
                               QStringLiteral("getippt \u241B und \u240C"), QStringLiteral("\u2400\u2400 und \x1B\u241B\x1B"),
                               QStringLiteral("Zeile 1\r\nZeile 2"), QStringLiteral("nur\neine"), QStringLiteral("a\nb\r\nc\rd"),
                               QStringLiteral("getippt \u240A\u240D\r\nzwei\r")};
    for (const QString &text : texte) {
        TvzkVCalendarWriter writer(IcsEigeneProdId());
        TvzkVCalendarWriter::Event e;
        e.UID = QStringLiteral("{text}");
        e.SUMMARY = text;
        e.DESCRIPTION = text;
        e.DTSTART = TDateTime::encodeDate(2026, 7, 4);
        e.DTEND = e.DTSTART + 1;
        e.DTSTAMP = e.DTSTART;
        writer.AddEvent(e);
        const QByteArray ics = writer.Text();
        for (const QByteArray &line : ics.split('\n'))
            for (char c : line.chopped(line.endsWith('\r') ? 1 : 0))
                EXPECT_TRUE(c == '\t' || (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F)) << line.constData();
        const auto back = Read(ics);
        ASSERT_EQ(back.size(), 1);
        EXPECT_EQ(back[0].SUMMARY, text);
        EXPECT_EQ(back[0].DESCRIPTION, text);
    }
    const auto gelesen = Read(Calendar(Google, Event("UID:a1\r\nSUMMARY:  zwei Blanks\r\nDESCRIPTION;LANGUAGE=de:\r\n  "
                                                     "gefaltet\r\nLOCATION;ALTREP=\"cid:a:b\": Raum\r\n")));
    ASSERT_EQ(gelesen.size(), 1);
    EXPECT_EQ(gelesen[0].SUMMARY, QStringLiteral("  zwei Blanks"));
    EXPECT_EQ(gelesen[0].DESCRIPTION, QStringLiteral(" gefaltet"));
    EXPECT_EQ(gelesen[0].LOCATION, QStringLiteral(" Raum"));
}

}  // namespace
