// iCalendar files (appointment import): every event of every calendar read as the import reads
// it, and every line read on its own as a property line. No event ends before it starts, no
// text of an event holds NUL, and the producer check looks at each PRODID a few times only.

#include "FuzzSupport.h"

#include "vz7_vcalendar.h"

namespace {

void PruefeOhneNul(const TvzkVCalendarRecord &R)
{
    for (const QString *text : {&R.SUMMARY, &R.DESCRIPTION, &R.LOCATION, &R.CATEGORIES, &R.URL, &R.UID})
        FUZZ_CHECK(!text->contains(QChar(0)), R.UID + QStringLiteral(" holds NUL"));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzBegin();
    const QByteArray bytes = FuzzBytes(data, size);
    int termine = 0;
    QString prodId;
    // Each PRODID is trimmed and compared once per calendar (a few times its length).
    const auto linear = [&bytes](qsizetype Vorher) {
        FUZZ_CHECK(VCalendarProdIdZeichen() - Vorher <= 8 * bytes.size() + 64,
                   QStringLiteral("the producer check looks at the PRODID once per property"));
    };
    qsizetype vorher = VCalendarProdIdZeichen();
    FuzzExpected([&] {
        ReadVCalendarText(bytes, [&termine, &prodId](void *, TvzkVCalendarRecord &r, bool &Stop) {
            FUZZ_CHECK(r.DTSTART.value() <= 0 || r.DTEND.value() <= 0 || r.DTEND >= r.DTSTART,
                       r.UID + QStringLiteral(" ends before it starts"));
            PruefeOhneNul(r);
            prodId = r.PRODID;
            Stop = ++termine >= 1000;
        }, nullptr);
    });
    linear(vorher);
    ICSEndeExklusiv(prodId);
    vorher = VCalendarProdIdZeichen();
    TvzkVCalendarRecord zeile;
    for (const QString &line : FuzzUtf8(data, size).split(u'\n')) {
        FuzzExpected([&] { ParseVCalendarLine(line, zeile); });
        PruefeOhneNul(zeile);
        FuzzExpected([&] { ICSDateTime(line); });
    }
    FuzzExpected([&] { CheckVCalendarRecord(zeile); });
    linear(vorher);
    return 0;
}
