// The first pass of the iCalendar reader over lines whose parameters libical would copy for each
// of their values: such a line costs its parameters' bytes times its values, so it is left out
// and named, and the file costs what its size costs, in time and in memory.

#include "vz7_vcalendar.h"
#include "vz7_vcalendar_zeilen.h"

#include <QByteArray>
#include <QList>
#include <QStringList>

#include <libical/ical.h>
#include <malloc.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <functional>
#include <limits>
#include <utility>

namespace {

QByteArray Calendar(const QByteArray &Body)
{
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Google Inc//Google Calendar 70.9054//EN\r\n" + Body +
           "END:VCALENDAR\r\n";
}

QByteArray Event(int Nummer, const QByteArray &Lines = QByteArray())
{
    return "BEGIN:VEVENT\r\nUID:t" + QByteArray::number(Nummer) + "\r\nSUMMARY:Termin " + QByteArray::number(Nummer) +
           "\r\nDTSTART:20260610T080000Z\r\n" + Lines + "END:VEVENT\r\n";
}

// The bytes the heap holds for the program, taken by glibc's allocator.
qint64 Belegt()
{
    const struct mallinfo2 m = mallinfo2();
    return qint64(m.uordblks + m.hblkhd);
}

// The processor time of this thread in nanoseconds: what other programs do meanwhile leaves it
// alone.
qint64 Rechenzeit()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

struct Lesung {
    qint64 Nanosekunden = 0;  // the fastest of five readings
    qint64 Speicher = 0;      // the most the heap grew by while an event was handed over
    int Termine = 0;
    QStringList Hinweise;
};

struct Stand {
    qint64 Vorher = 0;  // the heap before the reading; 0: not measured
    qint64 Hoechstens = 0;
    int Termine = 0;
};

void Termin(void *Data, TvzkVCalendarRecord &, bool &)
{
    auto *s = static_cast<Stand *>(Data);
    if (s->Vorher > 0)
        s->Hoechstens = std::max(s->Hoechstens, Belegt() - s->Vorher);
    ++s->Termine;
}

// A calendar of plain events of about the given size, to weigh another against.
QByteArray Schlicht(qsizetype Groesse)
{
    QByteArray termine;
    for (int i = 0; termine.size() < Groesse; ++i)
        termine += Event(i, "DESCRIPTION:" + QByteArray(60, 'x') + "\r\nLOCATION:Raum " + QByteArray::number(i) + "\r\n");
    return Calendar(termine);
}

// The reader keeps libical's tree of a whole calendar while it hands its events over, so the
// heap's growth seen then is what the file cost in memory.
qint64 Speicher(const QByteArray &Datei)
{
    Stand stand{Belegt()};
    ReadVCalendarText(Datei, Termin, &stand);
    return stand.Hoechstens;
}

// The memory is measured in a reading of its own, as asking the allocator takes time.
Lesung Lesen(const QByteArray &Datei)
{
    Lesung lesung;
    for (int i = 0; i < 5; ++i) {
        Stand stand;
        lesung.Hinweise.clear();
        const qint64 anfang = Rechenzeit();
        ReadVCalendarText(Datei, Termin, &stand, &lesung.Hinweise);
        const qint64 zeit = Rechenzeit() - anfang;
        lesung.Nanosekunden = i == 0 ? zeit : std::min(lesung.Nanosekunden, zeit);
        lesung.Termine = stand.Termine;
    }
    lesung.Speicher = Speicher(Datei);
    return lesung;
}

// The properties of every kind libical knows whose values it makes a property each, found by
// reading a line of two values of each kind (the first example it reads as the kind's value):
// each name with its example.
QList<std::pair<QByteArray, QByteArray>> GeteilteArten()
{
    const char *beispiele[] = {"a", "20260101T000000", "20260101", "20260101T000000Z/PT1H", "1", "PT1H", "+0100",
                               "mailto:a@example.com", "FREQ=DAILY", "1.5"};
    QList<std::pair<QByteArray, QByteArray>> geteilt;
    // All kinds, wherever libical numbers them (ACCEPT-RESPONSE and POLL-PROPERTIES come after
    // ICAL_NO_PROPERTY).
    for (int k = ICAL_ANY_PROPERTY + 1; k <= std::numeric_limits<short>::max(); ++k) {
        const auto art = icalproperty_kind(k);
        if (!icalproperty_kind_is_valid(art) || art == ICAL_NO_PROPERTY)
            continue;
        const char *name = icalproperty_kind_to_string(art);
        const icalvalue_kind wertArt = icalproperty_kind_to_value_kind(art);
        // libical reads no value of its own X-LIC-CLASS kind.
        if (!name || !*name || qstrncmp(icalvalue_kind_to_string(wertArt), "X-", 2) == 0)
            continue;
        for (const char *beispiel : beispiele) {
            icalvalue *wert = icalvalue_new_from_string(wertArt, beispiel);
            if (!wert)
                continue;
            icalvalue_free(wert);
            const QByteArray text = "BEGIN:VCALENDAR\r\n" + QByteArray(name) + ";X-P=1:" + beispiel + "," + beispiel +
                                    "\r\nEND:VCALENDAR\r\n";
            icalcomponent *kalender = icalparser_parse_string(text.constData());
            const int anzahl = kalender ? icalcomponent_count_properties(kalender, art) : 0;
            if (kalender)
                icalcomponent_free(kalender);
            if (anzahl > 1)
                geteilt.append(std::pair<QByteArray, QByteArray>(name, beispiel));
            break;
        }
    }
    return geteilt;
}

// Files of a few events and one line whose parameters take Bytes and that has Werte values, at
// two sizes ten times apart: libical copied the parameters for each value, a hundred times the
// memory for ten times the size (100 MB for a file of 200 kB). The line is named and left out,
// the other events are read.
TEST(VCalendarPruefung, ParametersCopiedForEachValueCostTheirLineOnce)
{
    const auto werte = [](int Anzahl) { return QByteArray("a,").repeated(Anzahl - 1) + "a"; };
    const auto langerParameter = [&](int Bytes, int Werte) {
        return "CATEGORIES;X-P=" + QByteArray(Bytes, 'x') + ":" + werte(Werte) + "\r\n";
    };
    // A quoted value holds the separators that end a parameter and begin the value.
    const auto zitat = [&](int Bytes, int Werte) {
        return "CATEGORIES;X-P=\"" + QByteArray("x;y:").repeated(Bytes / 4) + "\":" + werte(Werte) + "\r\n";
    };
    // libical reads a TZID parameter up to the line's last colon.
    const auto tzid = [](int Bytes, int Werte) {
        return "RDATE;TZID=Z:" + QByteArray(Bytes, 'x') + ":" + QByteArray("20260101T000000,").repeated(Werte - 1) +
               "20260101T000000\r\n";
    };
    const struct {
        const char *Name;
        std::function<QByteArray(int, int)> Zeile;
        int Kopf;  // the parameter's bytes besides Bytes: its name, "=", quotes, the TZID's "Z:"
    } faelle[] = {
        {"ein langer X-Parameter", langerParameter, 4},
        {"ein Parameter mit \";\" und \":\" in Anführungszeichen", zitat, 6},
        {"TZID bis zum letzten Doppelpunkt", tzid, 7},
    };
    for (const auto &f : faelle) {
        SCOPED_TRACE(f.Name);
        QList<Lesung> lesungen;
        QList<qsizetype> groessen;
        for (const int faktor : {1, 10}) {
            QByteArray termine;
            for (int i = 1; i < 4 * faktor; ++i)
                termine += Event(i);
            const QByteArray datei = Calendar(Event(0, f.Zeile(20000 * faktor, 50 * faktor)) + termine);
            lesungen << Lesen(datei);
            groessen << datei.size();
            const Lesung &l = lesungen.back();
            EXPECT_EQ(l.Termine, 4 * faktor);
            EXPECT_EQ(l.Hinweise, QStringList(QStringLiteral("Zeile 8 der Datei gäbe ihren Parameter (%1 Bytes) jedem "
                                                             "ihrer bis zu %2 Werte mit und wird übergangen.")
                                                  .arg(20000 * faktor + f.Kopf)
                                                  .arg(50 * faktor)));
            // libical's tree of a plain calendar takes about ten times the file's size.
            EXPECT_LE(l.Speicher, 32 * datei.size() + 1000000) << "size " << datei.size();
        }
        // Processor time, weighed against the same reader's in the same run, with room for a loaded
        // machine: copies for each value cost a hundred times for ten times the size.
        const Lesung schlicht = Lesen(Schlicht(groessen[1]));
        EXPECT_LT(lesungen[1].Nanosekunden, 30 * lesungen[0].Nanosekunden)
            << "sizes " << groessen[0] << " / " << groessen[1];
        EXPECT_LT(lesungen[1].Nanosekunden, 10 * schlicht.Nanosekunden)
            << lesungen[1].Nanosekunden << " ns, plain " << schlicht.Nanosekunden << " ns";
    }
}

// Lines of 500 values, of every property whose values libical makes a property each but RDATE
// (which the zones read), at two sizes ten times apart: libical took 160 times the file's size
// in memory for RESOURCES, and as much for POLL-PROPERTIES and ACCEPT-RESPONSE, where CATEGORIES
// took as much as a plain calendar. Each now takes at most twice what a plain calendar of its
// size takes, and ten times the size at most 15 times the memory; the events are read.
TEST(VCalendarPruefung, EveryPropertyOfManyValuesCostsItsLength)
{
    struct Fall {
        QByteArray Name;
        QByteArray Zeile;
    };
    QList<Fall> faelle;
    for (const auto &[name, beispiel] : GeteilteArten())
        if (name != "RDATE")
            faelle.append({name, name + ":" + (beispiel + ",").repeated(499) + beispiel + "\r\n"});
    // CATEGORIES, RESOURCES, EXDATE, FREEBUSY, ACCEPT-RESPONSE and POLL-PROPERTIES in libical 3.0.
    EXPECT_GE(faelle.size(), 6);
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.Name.constData());
        QList<qint64> speicher;
        for (const int anzahl : {10, 100}) {
            QByteArray ereignisse;
            for (int i = 0; i < anzahl; ++i)
                ereignisse += Event(i, f.Zeile.repeated(3));
            const QByteArray datei = Calendar(ereignisse);
            QStringList hinweise;
            int gelesen = 0;
            ReadVCalendarText(
                datei, [](void *Data, TvzkVCalendarRecord &, bool &) { ++*static_cast<int *>(Data); }, &gelesen,
                &hinweise);
            EXPECT_EQ(gelesen, anzahl);
            EXPECT_EQ(hinweise, QStringList());
            speicher << Speicher(datei);
            const qint64 schlicht = Speicher(Schlicht(datei.size()));
            EXPECT_LE(speicher.back(), 2 * schlicht) << speicher.back() << " bytes, plain " << schlicht;
        }
        EXPECT_LE(speicher[1], 15 * speicher[0]) << speicher[0] << " / " << speicher[1];
    }
}

// Real lines stay read: lists of dates or words with a short parameter, and a text with
// parameters, whose commas libical leaves in one value (it was left out for its parameters).
TEST(VCalendarPruefung, RealListsAndTextsWithParametersAreRead)
{
    const QByteArray lose = QByteArray("1,2,3,4,5,6,7,8,9,0,").repeated(30) + "1";
    const QByteArray datei = Calendar(Event(
        0, "RDATE;TZID=Europe/Berlin:" + QByteArray("20260101T100000,").repeated(399) + "20260101T100000\r\n" +
               "EXDATE;VALUE=DATE:" + QByteArray("20260102,").repeated(399) + "20260102\r\n" +
               "CATEGORIES;LANGUAGE=de:" + QByteArray("Arbeit,Privat,").repeated(250) + "Schule\r\n" +
               "DESCRIPTION;LANGUAGE=de;ALTREP=\"cid:teil1@example.com\";X-QUELLE=1:Lose " + lose + "\r\n"));
    QList<TvzkVCalendarRecord> termine;
    QStringList hinweise;
    ReadVCalendarText(
        datei, [](void *Data, TvzkVCalendarRecord &Record, bool &) {
            static_cast<QList<TvzkVCalendarRecord> *>(Data)->append(Record);
        },
        &termine, &hinweise);
    EXPECT_EQ(hinweise, QStringList());
    ASSERT_EQ(termine.size(), 1);
    EXPECT_EQ(termine.front().DESCRIPTION, QString::fromLatin1("Lose " + lose));
}

// The properties whose values libical splits at commas, of every kind it knows, each tried with a
// value it reads, are those whose copies of parameters the first pass counts.
TEST(VCalendarPruefung, EveryPropertyLibicalSplitsIsCounted)
{
    const QList<std::pair<QByteArray, QByteArray>> geteilt = GeteilteArten();
    for (const auto &[name, beispiel] : geteilt)
        EXPECT_TRUE(IcsMehrereWerte(name)) << name.constData();
    // CATEGORIES, RESOURCES, RDATE and EXDATE at least.
    EXPECT_GE(geteilt.size(), 4);
    // Names of no property libical splits, in any spelling.
    for (const char *name : {"SUMMARY", "description", "DTSTART", "UNBEKANNT", "RRULE"})
        EXPECT_FALSE(IcsMehrereWerte(name)) << name;
    EXPECT_TRUE(IcsMehrereWerte("resources"));
}

}  // namespace
