// Typed dates and times: the short-date conversion of files and input fields, the date fields'
// completion of a day or day and month, and dates in list fields. A date read is written
// and read back to itself.

#include "FuzzSupport.h"

#include "Clocks.h"
#include "GermanFormat.h"
#include "jqnDatumAusText.h"
#include "vz7_date.h"
#include "vz7_str.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzBegin();
    if (size == 0)
        return 0;
    // The first byte chooses today: an ordinary day or the last day of the calendar.
    static const TDateTime days[] = {TDateTime::encodeDate(2024, 3, 15), TDateTime::encodeDate(2024, 12, 31),
                                     TDateTime::encodeDate(9999, 12, 31), TDateTime::encodeDate(1, 1, 1)};
    const TDateTime today = days[data[0] % 4] + 0.5;
    Clocks::setRealClock([today] { return today; });
    const QString text = FuzzUtf8(data + 1, size - 1);

    TDateTime date;
    if (GermanFormat::tryParseDate(text, date)) {
        const QString written = GermanFormat::formatDate(date);
        TDateTime back;
        FUZZ_CHECK(GermanFormat::tryParseDate(written, back) && back == date, text + QStringLiteral(" -> ") + written);
    }
    TDateTime time;
    if (GermanFormat::tryParseTime(text, time)) {
        const QString written = GermanFormat::formatTime(time);
        TDateTime back;
        FUZZ_CHECK(GermanFormat::tryParseTime(written, back) && back == time, text + QStringLiteral(" -> ") + written);
    }
    TDateTime stamp;
    GermanFormat::tryParseDateTime(text, stamp);
    for (bool future : {false, true}) {
        FuzzExpected([&] {
            const TDateTime completed = DatumAusText(text, future);
            DatumAufRichtigerSeite(completed, future);
        });
    }
    GetSemicolonFieldDate(text, 1);
    GetSemicolonFieldDate(text, 2);
    FuzzExpected([&] { GermanFormat::parseDate(text); });
    Clocks::setRealClock({});
    return 0;
}
