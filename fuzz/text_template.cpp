// Dot-command text templates (letters, lists, forms): one template printed onto a report with
// a host that answers every placeholder and walks three records and two detail records.

#include "FuzzSupport.h"

#include "ReportWriter.h"
#include "vzk_TXTVorlage.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The report lays out its text with fonts, which need the application of the GUI.
    static int argc = 1;
    static char name[] = "orgadesk-fuzz";
    static char *argv[] = {name, nullptr};
    static QGuiApplication application(argc, argv);
    FuzzBegin();

    const QString vorlagen = FuzzScratchFolder() + QStringLiteral("/Vorlagen/");
    QDir().mkpath(vorlagen);
    const QString file = vorlagen + QStringLiteral("vorlage.txt");
    {
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly) || out.write(FuzzBytes(data, size)) != qint64(size))
            FuzzFail(__FILE__, __LINE__, "write", file);
    }
    ReportWriter report;
    TvzkTXTVorlage vorlage;
    vorlage.BaseReport = &report;
    int satz = 0, detail = 0;
    vorlage.OnVariable = [](QObject *, const QString &Name, QString &Wert) { Wert = Name.size() % 2 ? Name : QStringLiteral("1,5"); };
    vorlage.OnNextRecord = [&satz](QObject *, const QString &, bool First, bool &Ende) {
        satz = First ? 0 : satz + 1;
        Ende = satz >= 3;
    };
    vorlage.OnNextDetailRecord = [&detail](QObject *, const QString &, bool First, bool &Ende) {
        detail = First ? 0 : detail + 1;
        Ende = detail >= 2;
    };
    report.OnPrint = [&](ReportWriter &) { vorlage.DruckeDatei(file); };
    FuzzExpected([&] { report.Execute(); });
    return 0;
}
