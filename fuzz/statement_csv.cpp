// The online-banking CSV statement (cash book statement import), read as Windows-1252 and as
// UTF-8 text; its records are found looking at each character once, its columns looking at
// each of the header's names once.

#include "FuzzSupport.h"

#include "Kontoauszug.h"
#include "TextFile.h"
#include "vz7_CSVUtils.h"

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
    const QStringList zeilen = TextFile::decode(FuzzBytes(data, size)).lines;
    TKontoauszug auszug;
    QStringList fehlende;
    CsvSteps() = {};
    FuzzExpected([&] { KontoauszugAusCSVDaten(FuzzBytes(data, size), false, auszug, fehlende); });
    // A header of n characters has at most n + 1 names, each looked at once; a lookup looks at
    // one more.
    const qsizetype namen = (zeilen.isEmpty() ? 0 : zeilen.first().size() + 1) + CsvSteps().Lookups;
    FUZZ_CHECK(CsvSteps().NamesLookedAt <= namen,
               QStringLiteral("%1 header names looked at of %2").arg(CsvSteps().NamesLookedAt).arg(namen));
    qsizetype gelesen = 0;
    FuzzExpected([&] { KontoauszugCsvSaetze(zeilen, &gelesen); });
    qsizetype zeichen = 0;
    for (const QString &zeile : zeilen)
        zeichen += zeile.size();
    FUZZ_CHECK(gelesen <= zeichen, QStringLiteral("%1 characters looked at of %2").arg(gelesen).arg(zeichen));
    return 0;
}
