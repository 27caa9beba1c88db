// Reading a calendar file with one long line, each as a whole process:
//
//   calendar_bench prepare <folder>   writes zeile-300000.ics and zeile-3000000.ics: a Google
//                                     calendar of three events, one of them with a DESCRIPTION
//                                     line of 300,000 or 3,000,000 bytes, most of them NUL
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

int Prepare(const QString &Folder)
{
    for (const qsizetype laenge : {300000, 3000000}) {
        QFile file(Folder + QStringLiteral("/zeile-%1.ics").arg(laenge));
        if (!file.open(QIODevice::WriteOnly) || file.write(Kalender(laenge)) < 0)
            return 1;
    }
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
    return termine == 3 ? 0 : 1;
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
