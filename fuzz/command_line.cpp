// The command line (one argument per line of the input): the parameters read at start-up,
// the working date of "/Systemdatum=" with its period cache, and the connection file named
// by "-ibConf". A start never fails on its command line, and the periods of the working date
// enclose it.

#include "FuzzSupport.h"

#include "Clocks.h"
#include "jqnIBConfigFile.h"
#include "vz7_date.h"
#include "vz7_str.h"

#include <QObject>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzBegin();
    QStringList arguments{QStringLiteral("orgadesk")};
    arguments.append(FuzzUtf8(data, size).split(u'\n'));
    SetProgramArguments(arguments);
    Clocks::setRealClock([] { return TDateTime::encodeDate(2024, 3, 15) + 0.5; });
    Clocks::setWorkingDate(TDateTime());

    for (const QString &prefix : {QStringLiteral("/Systemdatum="), QStringLiteral("/Datenbank="),
                                  QStringLiteral("/BEARB_ID="), QStringLiteral("-ibConf")}) {
        GetParamValue(prefix);
        GetParamValueUpper(prefix);
        GetParamInt(prefix);
        ParamExists(prefix);
    }
    CommandLineText();
    GetAdminParam();
    GetDatenbankParam();
    IsParam8X6();

    SystemdatumFestlegen();
    const TDateTime today = GetSystemdatum();
    FUZZ_CHECK(AktDatum() == today && AktJahrAnfang() <= today && today <= AktJahrEnde() &&
                   AktKitajahrAnfang() <= today && today <= AktKitajahrEnde() && AktVorjahrAnfang() < AktJahrAnfang() &&
                   AktJahrEnde() < AktFolgejahrEnde(),
               arguments.join(u'\n'));

    QObject owner;
    TjqnIBConfigFile config(&owner);
    config.Options = cfoCommandParameter;
    config.ConfigFile = QStringLiteral("/opt/orgadesk/Orgadesk.ibconf");
    config.ReadCommandParameter();
    FuzzExpected([&] { config.FileName(); });

    SetProgramArguments({});
    Clocks::setWorkingDate(TDateTime());
    return 0;
}
