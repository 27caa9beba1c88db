// CSV files (bank statements, imports): the handler reads the file and every value of every
// line as the importers do. A line split into fields and joined again with quotes splits back
// into the same fields.

#include "FuzzSupport.h"

#include "vz7_CSVUtils.h"

#include <QFile>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzBegin();
    const QString file = FuzzScratchFolder() + QStringLiteral("/konto.csv");
    {
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly) || out.write(FuzzBytes(data, size)) != qint64(size))
            FuzzFail(__FILE__, __LINE__, "write", file);
    }
    for (const QChar delimiter : {QChar(u';'), QChar(u',')}) {
        TvzkCSVHandler csv;
        csv.SetDelimiter(delimiter);
        FuzzExpected([&] {
            csv.ReadFile(file, true, QStringLiteral("Datum;Betrag;"), [](TvzkCSVHandler &handler) {
                for (const QString &column : handler.Columns) {
                    handler.GetValue(column);
                    handler.GetCurrency(column);
                    handler.GetDate(column);
                }
                QStringList fields;
                QString joined;
                for (const QChar quote : {QChar(u'"'), QChar(u'\'')}) {
                    StringsToCSVLine(handler.Values, handler.Delimiter, quote, joined);
                    SplitCSVLine(joined, fields, handler.Delimiter, quote);
                    FUZZ_CHECK(fields == handler.Values, joined);
                }
            });
        });
    }
    return 0;
}
