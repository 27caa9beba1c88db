// Time zones of calendars read through libical: a time is what outside readers give, whatever
// years the calendar's times span, a zone whose rules libical would go through year by year over
// centuries costs what its length costs, and the import reads a file once.

#include "dm_Termin.h"
#include "vz7_vcalendar.h"
#include "vz7_vcalendar_zonen.h"

#include "ScopedEnvironment.h"
#include "support/OrganiserTest.h"

#include <QDateTime>
#include <QFile>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>

#include <malloc.h>
#include <time.h>

namespace {

struct ZonenGelesen {
    QList<TvzkVCalendarRecord> Termine;
    QStringList Hinweise;
};

ZonenGelesen ZonenLesen(const QByteArray &Text)
{
    ZonenGelesen g;
    ReadVCalendarText(
        Text, [](void *Data, TvzkVCalendarRecord &Record, bool &) {
            static_cast<QList<TvzkVCalendarRecord> *>(Data)->append(Record);
        },
        &g.Termine, &g.Hinweise);
    return g;
}

QByteArray ZonenKalender(const QByteArray &Inhalt)
{
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Google Inc//Google Calendar 70.9054//EN\r\n" + Inhalt +
           "END:VCALENDAR\r\n";
}

QByteArray ZonenTermin(const QByteArray &Uid, const QByteArray &Zone, const QByteArray &Zeit)
{
    return "BEGIN:VEVENT\r\nUID:" + Uid + "\r\nSUMMARY:" + Uid + "\r\nDTSTART;TZID=" + Zone + ":" + Zeit +
           "\r\nEND:VEVENT\r\n";
}

// A zone of the EU rules (summer time from the last Sunday of March to the last Sunday of
// October), as Outlook writes it: its parts start in 1601.
QByteArray ZonenEu(const QByteArray &Name)
{
    return "BEGIN:VTIMEZONE\r\nTZID:" + Name +
           "\r\nBEGIN:STANDARD\r\nDTSTART:16011028T030000\r\nTZOFFSETFROM:+0200\r\nTZOFFSETTO:+0100\r\n"
           "RRULE:FREQ=YEARLY;BYDAY=-1SU;BYMONTH=10\r\nEND:STANDARD\r\n"
           "BEGIN:DAYLIGHT\r\nDTSTART:16010325T020000\r\nTZOFFSETFROM:+0100\r\nTZOFFSETTO:+0200\r\n"
           "RRULE:FREQ=YEARLY;BYDAY=-1SU;BYMONTH=3\r\nEND:DAYLIGHT\r\nEND:VTIMEZONE\r\n";
}

// The computer's local time of a time written in a zone at the given offset from UTC.
TDateTime ZonenLokal(const QByteArray &Zeit, int Stunden)
{
    const QDateTime geschrieben = QDateTime::fromString(QString::fromLatin1(Zeit), QStringLiteral("yyyyMMdd'T'HHmmss"));
    return TDateTime::fromDateTime(
        QDateTime(geschrieben.date(), geschrieben.time(), QTimeZone(Stunden * 3600)).toLocalTime());
}

// This thread's processor time in nanoseconds: other programs on the machine leave it alone.
qint64 ZonenRechenzeit()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// The shortest of three readings, in processor time: a pause of the machine does not count.
double ZonenSekunden(const QByteArray &Text)
{
    qint64 kuerzeste = std::numeric_limits<qint64>::max();
    for (int i = 0; i < 3; ++i) {
        const qint64 anfang = ZonenRechenzeit();
        ZonenLesen(Text);
        kuerzeste = std::min(kuerzeste, std::max<qint64>(ZonenRechenzeit() - anfang, 1));
    }
    return kuerzeste / 1e9;
}

// Zones as Outlook writes them, their parts from 1601: the United States' rules since 2007
// (summer time from the second Sunday of March to the first Sunday of November), Sydney's and
// Auckland's (summer time from October or the last Sunday of September to the first Sunday of
// April).
QByteArray ZonenUsOst(const QByteArray &Name)
{
    return "BEGIN:VTIMEZONE\r\nTZID:" + Name +
           "\r\nBEGIN:STANDARD\r\nDTSTART:16011104T020000\r\nTZOFFSETFROM:-0400\r\nTZOFFSETTO:-0500\r\n"
           "RRULE:FREQ=YEARLY;BYDAY=1SU;BYMONTH=11\r\nEND:STANDARD\r\n"
           "BEGIN:DAYLIGHT\r\nDTSTART:16010311T020000\r\nTZOFFSETFROM:-0500\r\nTZOFFSETTO:-0400\r\n"
           "RRULE:FREQ=YEARLY;BYDAY=2SU;BYMONTH=3\r\nEND:DAYLIGHT\r\nEND:VTIMEZONE\r\n";
}

QByteArray ZonenSueden(const QByteArray &Name, const QByteArray &Normal, const QByteArray &Sommer,
                       const QByteArray &Beginn)
{
    return "BEGIN:VTIMEZONE\r\nTZID:" + Name + "\r\nBEGIN:STANDARD\r\nDTSTART:16010401T030000\r\nTZOFFSETFROM:" +
           Sommer + "\r\nTZOFFSETTO:" + Normal + "\r\nRRULE:FREQ=YEARLY;BYDAY=1SU;BYMONTH=4\r\nEND:STANDARD\r\n"
           "BEGIN:DAYLIGHT\r\nDTSTART:16010930T020000\r\nTZOFFSETFROM:" + Normal + "\r\nTZOFFSETTO:" + Sommer +
           "\r\nRRULE:FREQ=YEARLY;BYDAY=" + Beginn + "\r\nEND:DAYLIGHT\r\nEND:VTIMEZONE\r\n";
}

// New York with its history since 1992 as rules that end: summer time from the first Sunday of
// April to the last Sunday of October for 15 years (COUNT), then the rules of 2007.
QByteArray ZonenNewYork(const QByteArray &Name)
{
    return "BEGIN:VTIMEZONE\r\nTZID:" + Name +
           "\r\nBEGIN:DAYLIGHT\r\nDTSTART:19920405T020000\r\nTZOFFSETFROM:-0500\r\nTZOFFSETTO:-0400\r\n"
           "RRULE:FREQ=YEARLY;BYMONTH=4;BYDAY=1SU;COUNT=15\r\nEND:DAYLIGHT\r\n"
           "BEGIN:STANDARD\r\nDTSTART:19921025T020000\r\nTZOFFSETFROM:-0400\r\nTZOFFSETTO:-0500\r\n"
           "RRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU;COUNT=15\r\nEND:STANDARD\r\n"
           "BEGIN:DAYLIGHT\r\nDTSTART:20070311T020000\r\nTZOFFSETFROM:-0500\r\nTZOFFSETTO:-0400\r\n"
           "RRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=2SU\r\nEND:DAYLIGHT\r\n"
           "BEGIN:STANDARD\r\nDTSTART:20071104T020000\r\nTZOFFSETFROM:-0400\r\nTZOFFSETTO:-0500\r\n"
           "RRULE:FREQ=YEARLY;BYMONTH=11;BYDAY=1SU\r\nEND:STANDARD\r\nEND:VTIMEZONE\r\n";
}

}  // namespace

// The offset of each time as outside readers give it, computed once with Python's zoneinfo
// (Europe/Berlin, America/New_York, Australia/Sydney, Pacific/Auckland: the same rules as the
// zones of the file, also for 2999, and a time that summer time skips or repeats read as before
// the change, fold 0) and, for years before the zone data's rules, with dateutil's reading of the
// EU rules (tz.tzstr "CET-1CEST,M3.5.0,M10.5.0/3"). Neither the file's length, the order of its
// zones nor a far date changes a time, a zone is found by its TZID in any character set, and a
// zone the file does not hold by its name in the zone data.
TEST(VCalendarZonen, EventTimesAreWhatOutsideReadersGive)
{
    ScopedEnvironment berlin("TZ", "Europe/Berlin");
    struct Zeit {
        QByteArray Zone;
        QByteArray Geschrieben;
        int Stunden;  // offset; 0: not checked (outside the years readers agree on)
    };
    const QByteArray ostkueste = "Ostk\xfcste";  // Windows-1252
    const auto eu = [](const QByteArray &Geschrieben, int Stunden) { return Zeit{"EU", Geschrieben, Stunden}; };
    const struct {
        const char *Name;
        QByteArray Zonen;
        QList<Zeit> Zeiten;
        QByteArray Text;  // more text of the file
    } faelle[] = {
        {"EU, nur 2026", ZonenEu("EU"), {}, {}},
        {"EU, 1900 und 2100", ZonenEu("EU"), {eu("19000615T100000", 2), eu("21000615T100000", 2), eu("19001215T100000", 1)}, {}},
        {"EU, 1800", ZonenEu("EU"), {eu("18000615T100000", 2), eu("18000331T100000", 2), eu("18000329T100000", 1)}, {}},
        {"EU, 2230", ZonenEu("EU"), {eu("22300615T100000", 2)}, {}},
        {"EU, 1900 bis 2999", ZonenEu("EU"),
         {eu("19000615T100000", 2), eu("24000615T100000", 2), eu("29990615T100000", 2), eu("29991231T100000", 1)}, {}},
        {"EU, Jahr 1", ZonenEu("EU"), {eu("00010615T100000", 0)}, {}},
        {"zwei EU-Zonen, Platzhalter 2999", ZonenEu("EU") + ZonenEu("EU2"),
         {eu("29991231T000000", 1), {"EU2", "20260610T100000", 2}, {"EU2", "29991231T000000", 1}}, {}},
        {"dieselben mit 100 kB Text", ZonenEu("EU") + ZonenEu("EU2"),
         {eu("29991231T000000", 1), {"EU2", "20260610T100000", 2}, {"EU2", "29991231T000000", 1}},
         QByteArray(100000, 'x')},
        {"US-Ostküste, Platzhalter 2999", ZonenEu("EU") + ZonenUsOst("Ost"),
         {eu("29991231T000000", 1), {"Ost", "20260610T100000", -4}, {"Ost", "20260110T100000", -5},
          {"Ost", "29991231T000000", -5}}, {}},
        {"Sydney und Auckland", ZonenEu("EU") + ZonenSueden("Syd", "+1000", "+1100", "1SU;BYMONTH=10") +
                                    ZonenSueden("Akl", "+1200", "+1300", "-1SU;BYMONTH=9"),
         {{"Syd", "20260610T100000", 10}, {"Syd", "20260110T100000", 11}, {"Syd", "29991231T100000", 11},
          {"Akl", "20260610T100000", 12}, {"Akl", "20260110T100000", 13}, {"Akl", "29991231T100000", 13}}, {}},
        {"New York seit 1992 (COUNT=15)", ZonenEu("EU") + ZonenNewYork("NY"),
         {{"NY", "19920401T100000", -5}, {"NY", "19920410T100000", -4}, {"NY", "20000320T100000", -5},
          {"NY", "20000410T100000", -4}, {"NY", "20061020T100000", -4}, {"NY", "20061101T100000", -5},
          {"NY", "20070320T100000", -4}, {"NY", "29990610T100000", -4}, {"NY", "29991231T100000", -5}}, {}},
        {"TZID in Windows-1252", ZonenEu("EU") + ZonenUsOst(ostkueste), {{ostkueste, "20260610T100000", -4}}, {}},
        {"Zonen der Zonendaten, beim Namen und am Ende eines Pfades genannt", ZonenEu("EU"),
         {{"America/New_York", "20260610T100000", -4},
          {"/freeassociation.sourceforge.net/Tzfile/Australia/Sydney", "20260610T100000", 10}}, {}},
        {"übersprungene und doppelte Stunde", ZonenEu("EU"), {eu("20260329T023000", 1), eu("20261025T023000", 2)}, {}},
    };
    for (const auto &f : faelle) {
        SCOPED_TRACE(f.Name);
        // The 2026 times around the beginning of summer time and in winter.
        QList<Zeit> zeiten = {eu("20260615T100000", 2), eu("20260329T013000", 1), eu("20260329T030000", 2),
                              eu("20261215T100000", 1)};
        zeiten += f.Zeiten;
        QByteArray termine;
        for (qsizetype i = 0; i < zeiten.size(); ++i)
            termine += ZonenTermin("t" + QByteArray::number(i), zeiten.at(i).Zone, zeiten.at(i).Geschrieben);
        const QByteArray text = f.Text.isEmpty() ? QByteArray() : "BEGIN:VEVENT\r\nUID:text\r\nDESCRIPTION:" + f.Text +
                                                                      "\r\nEND:VEVENT\r\n";
        const ZonenGelesen g = ZonenLesen(ZonenKalender(f.Zonen + termine + text));
        EXPECT_EQ(g.Hinweise, QStringList());
        ASSERT_EQ(g.Termine.size(), zeiten.size() + (text.isEmpty() ? 0 : 1));
        // As written in the file: Berlin keeps the EU rules.
        EXPECT_EQ(g.Termine.at(0).DTSTART, TDateTime::encodeDate(2026, 6, 15) + TDateTime::encodeTime(10, 0, 0).value());
        for (qsizetype i = 0; i < zeiten.size(); ++i) {
            if (zeiten.at(i).Stunden != 0) {
                EXPECT_EQ(g.Termine.at(i).DTSTART, ZonenLokal(zeiten.at(i).Geschrieben, zeiten.at(i).Stunden))
                    << zeiten.at(i).Geschrieben.constData() << " in " << zeiten.at(i).Zone.constData();
            }
        }
    }
}

namespace {

// The bytes the heap holds more while the reader hands on the first event of Text, when the
// whole calendar is read: what reading it takes.
qint64 ZonenSpeicher(const QByteArray &Text)
{
    struct Stand {
        size_t Vorher;
        qint64 Mehr = -1;
    } stand{mallinfo2().uordblks};
    ReadVCalendarText(
        Text, [](void *Data, TvzkVCalendarRecord &, bool &Stop) {
            auto *s = static_cast<Stand *>(Data);
            s->Mehr = qint64(mallinfo2().uordblks) - qint64(s->Vorher);
            Stop = true;
        },
        &stand);
    return stand.Mehr;
}

// A calendar of one zone and events of the given size, to weigh another against.
QByteArray ZonenSchlicht(qsizetype Groesse)
{
    QByteArray text = ZonenEu("EU");
    for (int i = 0; text.size() < Groesse; ++i)
        text += ZonenTermin("s" + QByteArray::number(i), "EU", "20260610T100000");
    return ZonenKalender(text);
}

}  // namespace

// A rule that occurs once in 28 years (29 February on a Monday) in the forms that kept its start
// in year 0 or 1: with a COUNT, beside a second rule, starting in year 0, and in a zone with a
// time in year 1. libical went through such a rule year by year from its start: 100 such zones
// took seconds where a plain calendar of the same size takes a fraction of one. Each form at two
// sizes ten times apart costs what a plain calendar of its size costs, within a few times, in any
// build and on a loaded machine (the bounds leave room for both), and nothing is left out.
TEST(VCalendarZonen, RareRulesFromYearZeroOrOneCostTheirLength)
{
    const QByteArray selten = "FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=29;BYDAY=MO";
    const auto zonen = [](int Anzahl, const QByteArray &Sommer, bool JahrEins) {
        QByteArray text;
        for (int i = 0; i < Anzahl; ++i)
            text += "BEGIN:VTIMEZONE\r\nTZID:Z" + QByteArray::number(i) +
                    "\r\nBEGIN:DAYLIGHT\r\nTZOFFSETFROM:+0100\r\nTZOFFSETTO:+0200\r\n" + Sommer +
                    "END:DAYLIGHT\r\nBEGIN:STANDARD\r\nTZOFFSETFROM:+0200\r\nTZOFFSETTO:+0100\r\n"
                    "DTSTART:19701025T030000\r\nRRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU\r\nEND:STANDARD\r\n"
                    "END:VTIMEZONE\r\n";
        for (int i = 0; i < Anzahl; ++i) {
            const QByteArray zone = "Z" + QByteArray::number(i);
            text += ZonenTermin("z" + QByteArray::number(i), zone, "20260610T100000");
            if (JahrEins)
                text += ZonenTermin("e" + QByteArray::number(i), zone, "00010610T100000");
        }
        return ZonenKalender(text);
    };
    const struct {
        const char *Name;
        QByteArray Sommer;
        bool JahrEins;
    } formen[] = {
        {"COUNT", "DTSTART:00010101T020000\r\nRRULE:" + selten + ";COUNT=2000\r\n", false},
        {"zweite Regel", "DTSTART:00010101T020000\r\nRRULE:" + selten + "\r\nRRULE:" + selten + ";BYHOUR=3\r\n", false},
        {"ab Jahr 0", "DTSTART:00000101T020000\r\nRRULE:" + selten + "\r\n", false},
        {"Termin im Jahr 1", "DTSTART:00010101T020000\r\nRRULE:" + selten + "\r\n", true},
    };
    for (const auto &f : formen) {
        SCOPED_TRACE(f.Name);
        const QByteArray klein = zonen(10, f.Sommer, f.JahrEins);
        const QByteArray gross = zonen(100, f.Sommer, f.JahrEins);
        const double tKlein = ZonenSekunden(klein);
        const double tGross = ZonenSekunden(gross);
        const double tSchlicht = ZonenSekunden(ZonenSchlicht(gross.size()));
        // libical went through every year from 0 or 1 for each zone: 110 to 270 times a plain
        // calendar of the size (17 to 21 times after a first mending); now about as much as one.
        EXPECT_LT(tGross, 30 * tKlein) << tKlein << " s, " << tGross << " s";
        EXPECT_LT(tGross, 10 * tSchlicht) << tGross << " s, plain " << tSchlicht << " s";
        const ZonenGelesen g = ZonenLesen(gross);
        EXPECT_EQ(g.Termine.size(), f.JahrEins ? 200 : 100);
        EXPECT_EQ(g.Hinweise, QStringList());
        // The June times of 2026 are in winter time: the rare rule has no change since 2016.
        for (const TvzkVCalendarRecord &r : g.Termine) {
            if (r.UID.startsWith(u'z')) {
                EXPECT_EQ(r.DTSTART, ZonenLokal("20260610T100000", 1)) << r.UID.toStdString();
            }
        }
    }
}

// Zones whose rules libical would expand at great cost or overflow on, repeated as lines of a
// part, as parts or as zones, each at two sizes ten times apart: a rule that gives the last day
// of each year from every day of it (libical took 0.2 to 0.5 ms a year for it, seconds for a
// file of 200 kB), three rules of one part every 32,767, 32,766 and 32,765 years (their common
// multiple is past 2^31), zones whose times reach to 2999, and CATEGORIES lines of 500 values of
// one letter (libical took 153 times the file's size in memory). Each costs what a plain
// calendar of its size costs, within a few times, in time and memory, and its times follow its
// rules (as dateutil expands them): the last day of 2025 begins summer time, the rules every
// 32,765 years or more have had no change since 1970.
TEST(VCalendarZonen, CostlyRulesCostTheirLength)
{
    ScopedEnvironment berlin("TZ", "Europe/Berlin");
    const QByteArray teuer = "RRULE:FREQ=YEARLY;BYMONTHDAY=1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,"
                             "25,26,27,28,29,30,31;BYMONTH=1,2,3,4,5,6,7,8,9,10,11,12;BYDAY=MO,TU,WE,TH,FR,SA,SU;"
                             "BYSETPOS=-1\r\n";
    const QByteArray intervalle = "RRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU;INTERVAL=32767\r\n"
                                  "RRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU;INTERVAL=32766\r\n"
                                  "RRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU;INTERVAL=32765\r\n";
    const QByteArray normal = "BEGIN:STANDARD\r\nTZOFFSETFROM:+0200\r\nTZOFFSETTO:+0100\r\nDTSTART:19701025T030000\r\n"
                              "RRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU\r\nEND:STANDARD\r\n";
    const auto sommer = [](const QByteArray &Regeln) {
        return "BEGIN:DAYLIGHT\r\nTZOFFSETFROM:+0100\r\nTZOFFSETTO:+0200\r\nDTSTART:19700329T020000\r\n" + Regeln +
               "END:DAYLIGHT\r\n";
    };
    // Zones of the given parts, each with an event in June 2026 and the given more times.
    const auto zonen = [&](int Anzahl, const QByteArray &Teile, const QList<QByteArray> &Mehr = {}) {
        QByteArray text;
        for (int i = 0; i < Anzahl; ++i)
            text += "BEGIN:VTIMEZONE\r\nTZID:Z" + QByteArray::number(i) + "\r\n" + Teile + normal + "END:VTIMEZONE\r\n";
        for (int i = 0; i < Anzahl; ++i) {
            text += ZonenTermin("z" + QByteArray::number(i), "Z" + QByteArray::number(i), "20260610T100000");
            for (const QByteArray &zeit : Mehr)
                text += ZonenTermin("m" + QByteArray::number(i), "Z" + QByteArray::number(i), zeit);
        }
        return ZonenKalender(text);
    };
    const struct {
        const char *Name;
        std::function<QByteArray(int)> Datei;  // at a size of Anzahl (10 or 100)
        int Stunden;  // the offset of the June events
    } formen[] = {
        {"teure Regel als Zeilen", [&](int Anzahl) { return zonen(1, sommer(teuer.repeated(Anzahl * 4))); }, 2},
        {"teure Regel als Teile", [&](int Anzahl) { return zonen(1, sommer(teuer).repeated(Anzahl * 4)); }, 2},
        {"teure Regel als Zonen", [&](int Anzahl) { return zonen(Anzahl * 2, sommer(teuer)); }, 2},
        {"teure Regel als Teile, Termine über 400 Jahre", [&](int Anzahl) {
             QList<QByteArray> zeiten;
             for (int i = 0; i < Anzahl * 4; ++i)
                 zeiten << QByteArray::number(1900 + i) + "0610T100000";
             return zonen(1, sommer(teuer).repeated(Anzahl * 4), zeiten);
         }, 2},
        {"Intervalle über 2^31", [&](int Anzahl) { return zonen(Anzahl * 2, sommer(intervalle)); }, 1},
        {"CATEGORIES mit 500 Werten", [&](int Anzahl) {
             const QByteArray zeile = "CATEGORIES:" + QByteArray("a,").repeated(499) + "a\r\n";
             return ZonenKalender(ZonenEu("EU") + "BEGIN:VEVENT\r\nUID:z\r\nDTSTART;TZID=EU:20260610T100000\r\n" +
                                  zeile.repeated(Anzahl * 10) + "END:VEVENT\r\n");
         }, 2},
        {"Zeiten bis 2999", [&](int Anzahl) {
             return zonen(Anzahl * 2, sommer("RRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU\r\n"),
                          {"19000610T100000", "29991231T000000"});
         }, 2},
    };
    for (const auto &f : formen) {
        SCOPED_TRACE(f.Name);
        const QByteArray klein = f.Datei(10);
        const QByteArray gross = f.Datei(100);
        const double tKlein = ZonenSekunden(klein);
        const double tGross = ZonenSekunden(gross);
        const double tSchlicht = ZonenSekunden(ZonenSchlicht(gross.size()));
        EXPECT_LT(tGross, 30 * tKlein) << tKlein << " s, " << tGross << " s";
        EXPECT_LT(tGross, 10 * tSchlicht) << tGross << " s, plain " << tSchlicht << " s";
        const qint64 speicher = ZonenSpeicher(gross);
        const qint64 speicherSchlicht = ZonenSpeicher(ZonenSchlicht(gross.size()));
        EXPECT_LT(speicher, 4 * speicherSchlicht) << speicher << " bytes, plain " << speicherSchlicht << " bytes";
        const ZonenGelesen g = ZonenLesen(gross);
        EXPECT_EQ(g.Hinweise, QStringList());
        for (const TvzkVCalendarRecord &r : g.Termine) {
            if (r.UID.startsWith(u'z')) {
                EXPECT_EQ(r.DTSTART, ZonenLokal("20260610T100000", f.Stunden)) << r.UID.toStdString();
            }
            // The values of a CATEGORIES line are its text.
            EXPECT_TRUE(r.CATEGORIES.isEmpty() || r.CATEGORIES == QString(QStringLiteral("a,").repeated(499) + u'a'));
        }
    }
}

// A part whose DTSTART, RDATE or UNTIL names no day of the calendar (libical takes any two digits
// as month and day) is left out and named, and the zone is read by its other parts: the summer
// part here, so every time is in winter time (+0100). No exception leaves the reader.
TEST(VCalendarZonen, PartsOnImpossibleDaysAreLeftOutAndNamed)
{
    ScopedEnvironment berlin("TZ", "Europe/Berlin");
    const QByteArray regel = "RRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU\r\n";
    const struct {
        const char *Name;
        QByteArray Sommer;  // the lines of the summer part
        const char *Tag;    // as the note names it
    } faelle[] = {
        {"Monat 13, Tag 99", "DTSTART:19701399T020000\r\n" + regel, "19701399"},
        {"Monat 13, Tag 99, Regel ohne Tag", "DTSTART:19701399T020000\r\nRRULE:FREQ=YEARLY\r\n", "19701399"},
        {"Monat 0", "DTSTART:19700029T020000\r\n" + regel, "19700029"},
        {"30. Februar", "DTSTART:19700230T020000\r\n", "19700230"},
        {"29. Februar eines Gemeinjahres", "DTSTART:19710229T020000\r\n" + regel, "19710229"},
        {"RDATE am 32. März", "DTSTART:19700329T020000\r\nRDATE:20260332T020000\r\n", "20260332"},
        {"UNTIL im Monat 13", "DTSTART:19700329T020000\r\nRRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU;UNTIL=20301301T000000Z\r\n",
         "20301301"},
    };
    for (const auto &f : faelle) {
        SCOPED_TRACE(f.Name);
        const QByteArray zone = "BEGIN:VTIMEZONE\r\nTZID:EU\r\nBEGIN:DAYLIGHT\r\nTZOFFSETFROM:+0100\r\nTZOFFSETTO:+0200\r\n" +
                                f.Sommer + "END:DAYLIGHT\r\nBEGIN:STANDARD\r\nDTSTART:19701025T030000\r\n"
                                "TZOFFSETFROM:+0200\r\nTZOFFSETTO:+0100\r\nRRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU\r\n"
                                "END:STANDARD\r\nEND:VTIMEZONE\r\n";
        ZonenGelesen g;
        EXPECT_NO_THROW(g = ZonenLesen(ZonenKalender(zone + ZonenTermin("juni", "EU", "20260615T100000") +
                                                     ZonenTermin("dezember", "EU", "20261215T100000"))));
        EXPECT_EQ(g.Hinweise, QStringList(QStringLiteral("Der Teil DAYLIGHT der Zeitzone EU nennt den unmöglichen Tag "
                                                         "%1; die Zeitzone wird ohne ihn gelesen.")
                                              .arg(QLatin1String(f.Tag))));
        ASSERT_EQ(g.Termine.size(), 2);
        EXPECT_EQ(g.Termine.at(0).DTSTART, ZonenLokal("20260615T100000", 1));
        EXPECT_EQ(g.Termine.at(1).DTSTART, ZonenLokal("20261215T100000", 1));
    }
}

// A part that cannot be read as written is left out and named, wherever in the part the bad
// value stands and whatever it is, and the zone is read by its other parts: the summer part
// here, so every time is in winter time (+0100). libical removes a DTSTART, RDATE or RRULE it
// cannot read (a year of five digits, no value, letters, 40 digits) and leaves an X-LIC-ERROR;
// it takes hour 25 and reads any text as an offset (a year for "-2147483648"). python-icalendar
// reads none of these parts. An offset of more digits than RFC 5545 writes is read as
// python-icalendar and ical.js read it, its first seven characters ("-2147483648" as -21:47:48,
// the summer part's change a day late, so June stays in summer time), and named.
TEST(VCalendarZonen, PartsNotReadAsWrittenAreLeftOutAndNamed)
{
    ScopedEnvironment berlin("TZ", "Europe/Berlin");
    const auto sommer = [](const QByteArray &Start, const QByteArray &Bis, const QByteArray &Datum, const QByteArray &Nach,
                           const QByteArray &Von) {
        return "TZOFFSETFROM:" + Von + "\r\nTZOFFSETTO:" + Nach + "\r\nDTSTART:" + Start +
               "\r\nRRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU" + (Bis.isNull() ? QByteArray() : ";UNTIL=" + Bis) + "\r\n" +
               (Datum.isNull() ? QByteArray() : "RDATE:" + Datum + "\r\n");
    };
    const QByteArray start = "19700329T020000";
    const QByteArray vierzig = QByteArray("1234567890").repeated(4);
    const auto nichtLesbar = [](const char *Art, const char *Eigenschaft, const QByteArray &Wert) {
        return QStringLiteral("hat einen Wert, den libical nicht lesen kann (%1)")
            .arg(QString::fromLatin1(Wert.isEmpty() ? QByteArray("No value for ") + Eigenschaft + " property. Removing entire property:"
                                                    : QByteArray("Can't parse as ") + Art + " value in " + Eigenschaft +
                                                          " property. Removing entire property: " + Wert));
    };
    const auto regel = [](const QByteArray &Bis) { return "FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU;UNTIL=" + Bis; };
    const struct {
        const char *Name;
        QByteArray Sommer;  // the lines of the summer part
        QString Grund;      // why it is left out as the note gives it; empty: read
        QString Gekuerzt;   // the note on an offset read shorter
        int Juni;           // the offset of 15 June 2026
    } faelle[] = {
        {"DTSTART, Jahr mit fünf Ziffern", sommer("019700329T020000", {}, {}, "+0200", "+0100"),
         nichtLesbar("DATE-TIME", "DTSTART", "019700329T020000"), {}, 1},
        {"DTSTART leer", sommer("", {}, {}, "+0200", "+0100"), nichtLesbar("DATE-TIME", "DTSTART", ""), {}, 1},
        {"DTSTART aus Buchstaben", sommer("abcdefghTijklmn", {}, {}, "+0200", "+0100"),
         nichtLesbar("DATE-TIME", "DTSTART", "abcdefghTijklmn"), {}, 1},
        {"DTSTART aus 40 Ziffern", sommer(vierzig, {}, {}, "+0200", "+0100"), nichtLesbar("DATE-TIME", "DTSTART", vierzig),
         {}, 1},
        {"DTSTART um 25 Uhr", sommer("19700329T250000", {}, {}, "+0200", "+0100"),
         QStringLiteral("nennt die unmögliche Uhrzeit 19700329T250000"), {}, 1},
        {"RDATE, Jahr mit fünf Ziffern", sommer(start, {}, "020260329T020000", "+0200", "+0100"),
         nichtLesbar("DATE-TIME", "RDATE", "020260329T020000"), {}, 1},
        {"RDATE leer", sommer(start, {}, "", "+0200", "+0100"), nichtLesbar("DATE-TIME", "RDATE", ""), {}, 1},
        {"RDATE aus Buchstaben", sommer(start, {}, "abcdefghTijklmn", "+0200", "+0100"),
         nichtLesbar("DATE-TIME", "RDATE", "abcdefghTijklmn"), {}, 1},
        {"RDATE aus 40 Ziffern", sommer(start, {}, vierzig, "+0200", "+0100"), nichtLesbar("DATE-TIME", "RDATE", vierzig),
         {}, 1},
        {"RDATE um 25 Uhr", sommer(start, {}, "20260329T250000", "+0200", "+0100"),
         QStringLiteral("nennt die unmögliche Uhrzeit 20260329T250000"), {}, 1},
        {"UNTIL, Jahr mit fünf Ziffern", sommer(start, "020300101T000000Z", {}, "+0200", "+0100"),
         nichtLesbar("RECUR", "RRULE", regel("020300101T000000Z")), {}, 1},
        {"UNTIL leer", sommer(start, "", {}, "+0200", "+0100"), nichtLesbar("RECUR", "RRULE", regel("")), {}, 1},
        {"UNTIL aus Buchstaben", sommer(start, "abcdefghTijklmnZ", {}, "+0200", "+0100"),
         nichtLesbar("RECUR", "RRULE", regel("abcdefghTijklmnZ")), {}, 1},
        {"UNTIL aus 40 Ziffern", sommer(start, vierzig, {}, "+0200", "+0100"), nichtLesbar("RECUR", "RRULE", regel(vierzig)),
         {}, 1},
        {"UNTIL um 25 Uhr", sommer(start, "20300101T250000Z", {}, "+0200", "+0100"),
         QStringLiteral("nennt die unmögliche Uhrzeit 20300101T250000"), {}, 1},
        {"TZOFFSETTO +9999", sommer(start, {}, {}, "+9999", "+0100"),
         QStringLiteral("nennt in TZOFFSETTO einen Versatz von 24 Stunden oder mehr"), {}, 1},
        {"TZOFFSETTO leer", sommer(start, {}, {}, "", "+0100"), nichtLesbar("", "TZOFFSETTO", ""), {}, 1},
        {"TZOFFSETTO aus Buchstaben", sommer(start, {}, {}, "abc", "+0100"),
         QStringLiteral("nennt in TZOFFSETTO den unlesbaren Versatz „abc“"), {}, 1},
        {"TZOFFSETTO aus 40 Ziffern", sommer(start, {}, {}, vierzig, "+0100"),
         QStringLiteral("nennt in TZOFFSETTO den unlesbaren Versatz „%1“").arg(QLatin1String(vierzig)), {}, 1},
        {"TZOFFSETTO mit Doppelpunkt", sommer(start, {}, {}, "+02:00", "+0100"),
         QStringLiteral("nennt in TZOFFSETTO den unlesbaren Versatz „+02:00“"), {}, 1},
        {"TZOFFSETTO mit mehr Ziffern", sommer(start, {}, {}, "+020000999", "+0100"), {},
         QStringLiteral("nennt in TZOFFSETTO den Versatz „+020000999“; er wird als +020000 gelesen."), 2},
        {"TZOFFSETFROM -9999", sommer(start, {}, {}, "+0200", "-9999"),
         QStringLiteral("nennt in TZOFFSETFROM einen Versatz von 24 Stunden oder mehr"), {}, 1},
        {"TZOFFSETFROM leer", sommer(start, {}, {}, "+0200", ""), nichtLesbar("", "TZOFFSETFROM", ""), {}, 1},
        {"TZOFFSETFROM aus Buchstaben", sommer(start, {}, {}, "+0200", "abc"),
         QStringLiteral("nennt in TZOFFSETFROM den unlesbaren Versatz „abc“"), {}, 1},
        {"TZOFFSETFROM aus 40 Ziffern", sommer(start, {}, {}, "+0200", vierzig),
         QStringLiteral("nennt in TZOFFSETFROM den unlesbaren Versatz „%1“").arg(QLatin1String(vierzig)), {}, 1},
        {"TZOFFSETFROM -2147483648", sommer(start, {}, {}, "+0200", "-2147483648"), {},
         QStringLiteral("nennt in TZOFFSETFROM den Versatz „-2147483648“; er wird als -214748 gelesen."), 2},
    };
    for (const auto &f : faelle) {
        SCOPED_TRACE(f.Name);
        const QByteArray zone = "BEGIN:VTIMEZONE\r\nTZID:EU\r\nBEGIN:DAYLIGHT\r\n" + f.Sommer +
                                "END:DAYLIGHT\r\nBEGIN:STANDARD\r\nDTSTART:19701025T030000\r\n"
                                "TZOFFSETFROM:+0200\r\nTZOFFSETTO:+0100\r\nRRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU\r\n"
                                "END:STANDARD\r\nEND:VTIMEZONE\r\n";
        ZonenGelesen g;
        EXPECT_NO_THROW(g = ZonenLesen(ZonenKalender(zone + ZonenTermin("juni", "EU", "20260615T100000") +
                                                     ZonenTermin("dezember", "EU", "20261215T100000"))));
        const QString teil = QStringLiteral("Der Teil DAYLIGHT der Zeitzone EU ");
        EXPECT_EQ(g.Hinweise, QStringList(f.Grund.isEmpty() ? teil + f.Gekuerzt
                                                            : teil + f.Grund + QStringLiteral("; die Zeitzone wird ohne ihn gelesen.")));
        ASSERT_EQ(g.Termine.size(), 2);
        EXPECT_EQ(g.Termine.at(0).DTSTART, ZonenLokal("20260615T100000", f.Juni));
        EXPECT_EQ(g.Termine.at(1).DTSTART, ZonenLokal("20261215T100000", 1));
    }
}

// A zone the file does not hold is looked up by its name in time linear in the name's length,
// at 80 kB and 800 kB: a name of "/" only, one of many short parts, and one whose last parts name
// a zone of the zone data (still found). The work counted (bytes of names looked up, parts of
// zones looked at) grows at most 15 times for ten times the length; looking up every name at
// the end of the path cost the square of its length (a minute for 800 kB).
TEST(VCalendarZonen, LongZoneNamesCostTheirLength)
{
    ScopedEnvironment berlin("TZ", "Europe/Berlin");
    const struct {
        const char *Name;
        std::function<QByteArray(int)> Tzid;  // of about the given length
        int Stunden;  // the offset of the June time; 0: unknown zone, the time taken as written
    } faelle[] = {
        {"nur Schrägstriche", [](int Laenge) { return QByteArray(Laenge, '/'); }, 0},
        {"kurze Teile", [](int Laenge) { return QByteArray("a/").repeated(Laenge / 2); }, 0},
        {"Zone am Ende eines langen Pfades",
         [](int Laenge) { return QByteArray("a/").repeated(Laenge / 2) + "America/New_York"; }, -4},
    };
    for (const auto &f : faelle) {
        SCOPED_TRACE(f.Name);
        QList<qsizetype> arbeit;
        for (const int laenge : {80000, 800000}) {
            const QByteArray zeit = "20260615T100000";
            const qsizetype vorher = IcsZonenArbeit();
            const ZonenGelesen g = ZonenLesen(ZonenKalender(ZonenEu("EU") + ZonenTermin("lang", f.Tzid(laenge), zeit)));
            arbeit << IcsZonenArbeit() - vorher;
            EXPECT_EQ(g.Hinweise, QStringList());
            ASSERT_EQ(g.Termine.size(), 1);
            EXPECT_EQ(g.Termine.at(0).DTSTART, f.Stunden == 0 ? TDateTime::encodeDate(2026, 6, 15) +
                                                                    TDateTime::encodeTime(10, 0, 0).value()
                                                              : ZonenLokal(zeit, f.Stunden));
        }
        EXPECT_LE(arbeit[1], 15 * arbeit[0]) << arbeit[0] << " / " << arbeit[1];
    }
}

// One zone of P different parts (the EU rules and P - 1 changes to the same offset, each at its own
// second of 1 January) under P events: parts with a yearly rule from 1970 under events in 2026,
// cycling through 40 years (1990 to 2029) and each in a year of its own (from 1980 on); parts each
// of its own year (the i-th from 1980 + i, with a rule of two changes and an RDATE two years on),
// parts with a rule every second year without end, and parts each with a yearly rule without end
// from a year of its own (the i-th from 1980 + i, on 1 or 2 January), under events each in a year
// of its own. A time's offset is searched among the changes of its year, which are sorted once per
// zone and year from the parts that reach the year, and years past the parts' beginnings and ends
// that are alike (leap year, weekdays, the place among the steps of the rules) share them. At 100
// and 1,000 parts the work counted (years of rules and parts looked at, bytes of names looked up)
// grows at most 15 times, and at most one and a half times as much as that of plain calendars of
// the same sizes read in the same run: walking every part for every time cost parts times events (a
// hundred times), and so did forgetting the years read at the 17th, reading each year anew, looking
// at parts that do not reach a year, not sharing years under rules with steps, or looking at each
// of the rules alike begun before a year. June times are in summer time, December times in winter
// time, as the EU rules say.
TEST(VCalendarZonen, ManyPartsOfOneZoneCostTheirLength)
{
    ScopedEnvironment berlin("TZ", "Europe/Berlin");
    const auto sekunde = [](int I) {
        return QString::asprintf("%02d%02d%02d", I / 3600, I / 60 % 60, I % 60).toLatin1();
    };
    const auto jaehrlich = [&](int I) {
        return "DTSTART:19700101T" + sekunde(I) + "\r\nRRULE:FREQ=YEARLY\r\n";
    };
    const auto eigenesJahr = [](int I) { return 1980 + I; };
    const struct {
        const char *Name;
        std::function<QByteArray(int)> Teil;  // the lines of the i-th part but its offsets
        std::function<int(int)> Jahr;         // of the i-th event
    } faelle[] = {
        {"alle 2026", jaehrlich, [](int) { return 2026; }},
        {"40 Jahre im Wechsel", jaehrlich, [](int I) { return 1990 + I % 40; }},
        {"jede in ihrem Jahr", jaehrlich, eigenesJahr},
        {"Teile je in ihrem Jahr",
         [&](int I) {
             const QByteArray jahr = QByteArray::number(1980 + I);
             return "DTSTART:" + jahr + "0101T" + sekunde(I) + "\r\nRRULE:FREQ=YEARLY;COUNT=2\r\nRDATE:" +
                    QByteArray::number(1982 + I) + "0101T" + sekunde(I) + "\r\n";
         },
         eigenesJahr},
        {"jedes zweite Jahr ohne Ende",
         [&](int I) { return "DTSTART:19700101T" + sekunde(I) + "\r\nRRULE:FREQ=YEARLY;INTERVAL=2\r\n"; }, eigenesJahr},
        {"jede ohne Ende ab ihrem Jahr",
         [](int I) {
             return "DTSTART:" + QByteArray::number(1980 + I) + (I % 2 == 0 ? "0101" : "0102") +
                    "T000000\r\nRRULE:FREQ=YEARLY\r\n";
         },
         eigenesJahr},
    };
    for (const auto &f : faelle) {
        SCOPED_TRACE(f.Name);
        QList<qsizetype> arbeit;
        QList<qsizetype> schlicht;
        for (const int teile : {100, 1000}) {
            QByteArray zone = "BEGIN:VTIMEZONE\r\nTZID:Viele\r\n"
                              "BEGIN:STANDARD\r\nDTSTART:19701025T030000\r\nTZOFFSETFROM:+0200\r\nTZOFFSETTO:+0100\r\n"
                              "RRULE:FREQ=YEARLY;BYDAY=-1SU;BYMONTH=10\r\nEND:STANDARD\r\n"
                              "BEGIN:DAYLIGHT\r\nDTSTART:19700329T020000\r\nTZOFFSETFROM:+0100\r\nTZOFFSETTO:+0200\r\n"
                              "RRULE:FREQ=YEARLY;BYDAY=-1SU;BYMONTH=3\r\nEND:DAYLIGHT\r\n";
            for (int i = 1; i < teile; ++i)
                zone += "BEGIN:STANDARD\r\n" + f.Teil(i) + "TZOFFSETFROM:+0100\r\nTZOFFSETTO:+0100\r\nEND:STANDARD\r\n";
            zone += "END:VTIMEZONE\r\n";
            QByteArray termine;
            QList<QByteArray> zeiten;
            for (int i = 0; i < teile; ++i) {
                zeiten << QString::asprintf("%04d%s%02dT%02d%02d00", f.Jahr(i), i % 2 == 0 ? "06" : "12", 1 + i % 28,
                                            i % 24, i % 60)
                              .toLatin1();
                termine += ZonenTermin("t" + QByteArray::number(i), "Viele", zeiten.back());
            }
            const QByteArray text = ZonenKalender(zone + termine);
            qsizetype vorher = IcsZonenArbeit();
            const ZonenGelesen g = ZonenLesen(text);
            arbeit << IcsZonenArbeit() - vorher;
            vorher = IcsZonenArbeit();
            ZonenLesen(ZonenSchlicht(text.size()));
            schlicht << IcsZonenArbeit() - vorher;
            EXPECT_EQ(g.Hinweise, QStringList());
            ASSERT_EQ(g.Termine.size(), teile);
            for (int i = 0; i < teile; ++i)
                ASSERT_EQ(g.Termine.at(i).DTSTART, ZonenLokal(zeiten.at(i), i % 2 == 0 ? 2 : 1)) << zeiten.at(i).constData();
        }
        EXPECT_LE(arbeit[1], 15 * arbeit[0]) << arbeit[0] << " / " << arbeit[1];
        EXPECT_LE(2 * arbeit[1] * schlicht[0], 3 * arbeit[0] * schlicht[1])
            << arbeit[0] << " / " << arbeit[1] << ", plain " << schlicht[0] << " / " << schlicht[1];
    }
}

namespace {

class ZonenImport : public OrganiserTest {};

}  // namespace

// The import takes the events the preview showed: a file changed while the user looks at the
// preview does not change what is stored.
TEST_F(ZonenImport, TheImportStoresWhatThePreviewShowed)
{
    const QString file = folder.filePath(QStringLiteral("vorschau.ics"));
    const auto schreiben = [&file](const QByteArray &Titel) {
        QFile datei(file);
        ASSERT_TRUE(datei.open(QIODevice::WriteOnly));
        datei.write(ZonenKalender(ZonenEu("EU") + "BEGIN:VEVENT\r\nUID:eins\r\nSUMMARY:" + Titel +
                                  "\r\nDTSTART;TZID=EU:20260615T100000\r\nEND:VEVENT\r\n"));
    };
    schreiben("Gezeigt");
    SetICSProtokollAnzeige([&](const QString &, const QList<TICSProtokollZeile> &, bool Frage) {
        if (Frage)
            schreiben("Danach geschrieben");
        return true;
    });
    EXPECT_EQ(dmTermin().ImportICS(file, true, 0), 1);
    SetICSProtokollAnzeige({});
    EXPECT_EQ(Value("SELECT KURZ FROM QJ_TERMIN WHERE ICS_UID_LONG = 'eins'").toString(), QStringLiteral("Gezeigt"));
}
