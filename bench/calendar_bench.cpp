// Reading a calendar file with one long line, each as a whole process:
//
//   calendar_bench prepare <folder>   writes zeile-300000.ics and zeile-3000000.ics: a Google
//                                     calendar of three events, one of them with a DESCRIPTION
//                                     line of 300,000 or 3,000,000 bytes, most of them NUL;
//                                     parameter-12000.ics and parameter-120000.ics: the same
//                                     with a SUMMARY line of 12 or 120 kB of unknown parameters
//                                     ("SUMMARY;P=1;P=1;...:x"); zonen-100.ics and
//                                     zonen-1000.ics: 100 or 1000 time zones whose summer rule
//                                     never occurs (BYDAY=-11SU), an event in each
//   calendar_bench read <file>        the file through the calendar reader of the import
//   calendar_bench plain <file>       the same file read and split into lines, its NULs counted
//
// Time "read" of the long file against "read" of the short one (ten times the size should cost
// at most fifteen times as much), and "read" against "plain" of the same file (what the reader
// adds to the bare file work). "read" also prints its own time for the reading alone.

#include "vz7_vcalendar.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include <algorithm>
#include <cstdio>

namespace {

int Usage()
{
    std::fprintf(stderr, "usage: calendar_bench prepare <folder> | read <file> | plain <file>\n");
    return 2;
}

QByteArray Termin(const QByteArray &Uid, const QByteArray &Zeile)
{
    return "BEGIN:VEVENT\r\nUID:" + Uid + "@google.com\r\nSUMMARY:Termin " + Uid + "\r\n" + Zeile +
           "\r\nDTSTART:20260610T090000Z\r\nDTEND:20260610T100000Z\r\nEND:VEVENT\r\n";
}

// A calendar whose second event has a DESCRIPTION line of Laenge bytes (without its line end).
QByteArray Kalender(qsizetype Laenge)
{
    QByteArray zeile = "DESCRIPTION:Anfang ";
    zeile += QByteArray(Laenge - zeile.size() - 5, '\0');
    zeile += " Ende";
    return "BEGIN:VCALENDAR\r\nPRODID:-//Google Inc//Google Calendar 70.9054//EN\r\nVERSION:2.0\r\n" +
           Termin("eins", "LOCATION:Saal 1") + Termin("lang", zeile) + Termin("drei", "LOCATION:Saal 3") +
           "END:VCALENDAR\r\n";
}

// A calendar of three events whose second has a SUMMARY line of Laenge bytes of parameters.
QByteArray Parameter(qsizetype Laenge)
{
    return "BEGIN:VCALENDAR\r\nPRODID:-//Google Inc//Google Calendar 70.9054//EN\r\nVERSION:2.0\r\n" +
           Termin("eins", "LOCATION:Saal 1") + Termin("lang", "SUMMARY" + QByteArray(";P=1").repeated(Laenge / 4) + ":x") +
           Termin("drei", "LOCATION:Saal 3") + "END:VCALENDAR\r\n";
}

QByteArray Zonen(int Anzahl)
{
    QByteArray text = "BEGIN:VCALENDAR\r\nPRODID:-//Google Inc//Google Calendar 70.9054//EN\r\nVERSION:2.0\r\n";
    for (int i = 0; i < Anzahl; ++i)
        text += "BEGIN:VTIMEZONE\r\nTZID:Z" + QByteArray::number(i) +
                "\r\nBEGIN:DAYLIGHT\r\nTZOFFSETFROM:+0100\r\nTZOFFSETTO:+0200\r\nDTSTART:19700329T020000\r\n"
                "RRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=-11SU\r\nEND:DAYLIGHT\r\nBEGIN:STANDARD\r\nTZOFFSETFROM:+0200\r\n"
                "TZOFFSETTO:+0100\r\nDTSTART:19701025T030000\r\nRRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU\r\n"
                "END:STANDARD\r\nEND:VTIMEZONE\r\n";
    for (int i = 0; i < Anzahl; ++i)
        text += "BEGIN:VEVENT\r\nUID:z" + QByteArray::number(i) + "\r\nSUMMARY:T\r\nDTSTART;TZID=Z" + QByteArray::number(i) +
                ":20260610T100000\r\nEND:VEVENT\r\n";
    return text + "END:VCALENDAR\r\n";
}

bool Schreiben(const QString &FileName, const QByteArray &Text)
{
    QFile file(FileName);
    return file.open(QIODevice::WriteOnly) && file.write(Text) == Text.size();
}

int Prepare(const QString &Folder)
{
    for (const qsizetype laenge : {300000, 3000000})
        if (!Schreiben(Folder + QStringLiteral("/zeile-%1.ics").arg(laenge), Kalender(laenge)))
            return 1;
    for (const qsizetype laenge : {12000, 120000})
        if (!Schreiben(Folder + QStringLiteral("/parameter-%1.ics").arg(laenge), Parameter(laenge)))
            return 1;
    for (const int anzahl : {100, 1000})
        if (!Schreiben(Folder + QStringLiteral("/zonen-%1.ics").arg(anzahl), Zonen(anzahl)))
            return 1;
    return 0;
}

int Read(const QString &FileName)
{
    QElapsedTimer timer;
    timer.start();
    int termine = 0;
    qsizetype zeichen = 0;
    ReadVCalendarFile(
        FileName,
        [&](void *, TvzkVCalendarRecord &Record, bool &) {
            ++termine;
            zeichen += Record.DESCRIPTION.size();
        },
        nullptr);
    std::printf("%d events, %lld description characters, read in %lld ms\n", termine, static_cast<long long>(zeichen),
                static_cast<long long>(timer.elapsed()));
    return termine > 0 ? 0 : 1;
}

int Plain(const QString &FileName)
{
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly))
        return 1;
    const QByteArray text = file.readAll();
    const QList<QByteArray> zeilen = text.split('\n');
    std::printf("%lld lines, %lld NUL bytes\n", static_cast<long long>(zeilen.size()),
                static_cast<long long>(std::count(text.begin(), text.end(), '\0')));
    return 0;
}

}  // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 3)
        return Usage();
    const QString mode = QString::fromLocal8Bit(argv[1]);
    const QString path = QString::fromLocal8Bit(argv[2]);
    if (mode == u"prepare")
        return Prepare(path);
    if (mode == u"read")
        return Read(path);
    if (mode == u"plain")
        return Plain(path);
    return Usage();
}
