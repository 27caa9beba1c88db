// Time zones of calendars read through libical: a zone's real rules hold whatever years the
// calendar's times span, a zone whose rules libical would go through year by year over
// centuries costs what its length costs, and the import reads a file once.

#include "dm_Termin.h"
#include "vz7_vcalendar.h"

#include "ScopedEnvironment.h"
#include "support/OrganiserTest.h"

#include <QDateTime>
#include <QFile>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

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

}  // namespace

// The offsets come from the EU rules themselves: summer time (+2) from 02:00 on the last Sunday
// of March (29 March 2026, 30 March 1800) to 03:00 on the last Sunday of October, else +1.
// Readers such as ical.js give the same.
TEST(VCalendarZonen, EventTimesFollowTheRulesWhateverYearsTheCalendarSpans)
{
    ScopedEnvironment berlin("TZ", "Europe/Berlin");
    struct Zeit {
        QByteArray Geschrieben;
        int Stunden;  // offset by the rules; 0: not checked (outside the years readers agree on)
    };
    const struct {
        const char *Name;
        QList<Zeit> Weitere;
    } faelle[] = {
        {"nur 2026", {}},
        {"1900 und 2100", {{"19000615T100000", 2}, {"21000615T100000", 2}, {"19001215T100000", 1}}},
        {"1800", {{"18000615T100000", 2}, {"18000331T100000", 2}, {"18000329T100000", 1}}},
        {"2230", {{"22300615T100000", 2}}},
        {"2999", {{"29990615T100000", 0}}},
        {"Jahr 1", {{"00010615T100000", 0}}},
    };
    for (const auto &f : faelle) {
        SCOPED_TRACE(f.Name);
        // The 2026 times around the beginning of summer time and in winter.
        QList<Zeit> zeiten = {{"20260615T100000", 2}, {"20260329T013000", 1}, {"20260329T030000", 2},
                              {"20261215T100000", 1}};
        zeiten += f.Weitere;
        QByteArray termine;
        for (qsizetype i = 0; i < zeiten.size(); ++i)
            termine += ZonenTermin("t" + QByteArray::number(i), "EU", zeiten.at(i).Geschrieben);
        const ZonenGelesen g = ZonenLesen(ZonenKalender(ZonenEu("EU") + termine));
        EXPECT_EQ(g.Hinweise, QStringList());
        ASSERT_EQ(g.Termine.size(), zeiten.size());
        // As written in the file: Berlin keeps the EU rules.
        EXPECT_EQ(g.Termine.at(0).DTSTART, TDateTime::encodeDate(2026, 6, 15) + TDateTime::encodeTime(10, 0, 0).value());
        for (qsizetype i = 0; i < zeiten.size(); ++i) {
            if (zeiten.at(i).Stunden != 0) {
                EXPECT_EQ(g.Termine.at(i).DTSTART, ZonenLokal(zeiten.at(i).Geschrieben, zeiten.at(i).Stunden))
                    << zeiten.at(i).Geschrieben.constData();
            }
        }
    }
}

// A rule that occurs once in 28 years (29 February on a Monday) in the forms that kept its start
// in year 0 or 1: with a COUNT, beside a second rule, starting in year 0, and in a zone with a
// time in year 1. libical goes through such a rule year by year from its start: 100 such zones
// took seconds where a plain calendar of the same size takes a fraction of one. Each form at two
// sizes ten times apart costs what a plain calendar of its size costs, within a few times; the
// zones read from a later year on are named.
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
    // A calendar of one zone and events of the same size.
    const auto schlicht = [](qsizetype Groesse) {
        QByteArray text = ZonenEu("EU");
        for (int i = 0; text.size() < Groesse; ++i)
            text += ZonenTermin("s" + QByteArray::number(i), "EU", "20260610T100000");
        return ZonenKalender(text);
    };
    const struct {
        const char *Name;
        QByteArray Sommer;
        bool JahrEins;
        bool Hinweise;  // whether something is left out and named
    } formen[] = {
        {"COUNT", "DTSTART:00010101T020000\r\nRRULE:" + selten + ";COUNT=2000\r\n", false, true},
        {"zweite Regel", "DTSTART:00010101T020000\r\nRRULE:" + selten + "\r\nRRULE:" + selten + ";BYHOUR=3\r\n",
         false, false},
        {"ab Jahr 0", "DTSTART:00000101T020000\r\nRRULE:" + selten + "\r\n", false, false},
        {"Termin im Jahr 1", "DTSTART:00010101T020000\r\nRRULE:" + selten + "\r\n", true, true},
    };
    for (const auto &f : formen) {
        SCOPED_TRACE(f.Name);
        const QByteArray klein = zonen(10, f.Sommer, f.JahrEins);
        const QByteArray gross = zonen(100, f.Sommer, f.JahrEins);
        const double tKlein = ZonenSekunden(klein);
        const double tGross = ZonenSekunden(gross);
        const double tSchlicht = ZonenSekunden(schlicht(gross.size()));
        // Before, libical went through every year from 0 or 1 for each zone: 110 to 270 times a
        // plain calendar of the size; now 5 to 8 times.
        EXPECT_LT(tGross, 15 * tKlein) << tKlein << " s, " << tGross << " s";
        EXPECT_LT(tGross, 15 * tSchlicht) << tGross << " s, plain " << tSchlicht << " s";
        const ZonenGelesen g = ZonenLesen(gross);
        EXPECT_EQ(g.Termine.size(), f.JahrEins ? 200 : 100);
        EXPECT_EQ(!g.Hinweise.isEmpty(), f.Hinweise) << g.Hinweise.join(u'\n').toStdString();
        // The June times of 2026 are in winter time: the rare rule has no change since 2016.
        for (const TvzkVCalendarRecord &r : g.Termine) {
            if (r.UID.startsWith(u'z')) {
                EXPECT_EQ(r.DTSTART, ZonenLokal("20260610T100000", 1)) << r.UID.toStdString();
            }
        }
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
