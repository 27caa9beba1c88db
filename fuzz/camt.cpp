// camt.052 bank reports (cash book statement import): one report file read as the import reads
// every file of its archive. A file that cannot be read adds no line at all.

#include "FuzzSupport.h"

#include "dm_SepaCamt.h"

#include <QFile>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzBegin();
    const QString file = FuzzScratchFolder() + QStringLiteral("/bericht.xml");
    {
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly) || out.write(FuzzBytes(data, size)) != qint64(size))
            FuzzFail(__FILE__, __LINE__, "write", file);
    }
    TdmSepaCamt camt;
    bool gelesen = false;
    FuzzExpected([&] { gelesen = camt.LoadCamtFile(file); });
    int zeilen = 0;
    FuzzExpected([&] {
        camt.ForEachUmsatz([&zeilen](const TvzkSepaCamtKuBEARecord &) {
            ++zeilen;
            return true;
        });
    });
    FUZZ_CHECK(gelesen || zeilen == 0, QStringLiteral("%1 lines of a file that could not be read").arg(zeilen));
    return 0;
}
