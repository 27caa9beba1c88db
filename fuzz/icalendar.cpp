// iCalendar files (appointment import): every event of every calendar read as the import reads
// it, and every line read on its own as a property line. No event ends before it starts.

#include "FuzzSupport.h"

#include "vz7_vcalendar.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzBegin();
    const QByteArray bytes = FuzzBytes(data, size);
    int termine = 0;
    FuzzExpected([&] {
        ReadVCalendarText(bytes, [&termine](void *, TvzkVCalendarRecord &r, bool &Stop) {
            FUZZ_CHECK(r.DTSTART.value() <= 0 || r.DTEND.value() <= 0 || r.DTEND >= r.DTSTART,
                       r.UID + QStringLiteral(" ends before it starts"));
            ICSEndeExklusiv(r.PRODID);
            Stop = ++termine >= 1000;
        }, nullptr);
    });
    TvzkVCalendarRecord zeile;
    for (const QString &line : FuzzUtf8(data, size).split(u'\n')) {
        FuzzExpected([&] { ParseVCalendarLine(line, zeile); });
        FuzzExpected([&] { ICSDateTime(line); });
    }
    FuzzExpected([&] { CheckVCalendarRecord(zeile); });
    return 0;
}
