// The online-banking CSV statement (cash book statement import), read as Windows-1252 and as
// UTF-8 text.

#include "FuzzSupport.h"

#include "Kontoauszug.h"

#include <QFile>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzBegin();
    const QString file = FuzzScratchFolder() + QStringLiteral("/umsaetze.csv");
    {
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly) || out.write(FuzzBytes(data, size)) != qint64(size))
            FuzzFail(__FILE__, __LINE__, "write", file);
    }
    for (const bool utf8 : {false, true}) {
        TKontoauszug auszug;
        FuzzExpected([&] { KontoauszugAusCSV(file, utf8, auszug); });
        FUZZ_CHECK(auszug.Format == TKontoauszugFormat::CSV, QStringLiteral("a CSV file read as another format"));
    }
    return 0;
}
