#include "jqnFIBDatabase.h"

#include "FbServices.h"
#include "NameValueLines.h"
#include "jqn_log.h"

#include <QCoreApplication>

namespace {

const QString OpenLogName = QStringLiteral("datenbank.open.log");

}  // namespace

TjqnFIBDatabase::TjqnFIBDatabase(QObject *AOwner)
    : QObject(AOwner), FConfigFile(std::make_unique<TjqnIBConfigFile>(this))
{
    FbConnectionParams params = this->params();
    params.dialect = 3;
    setParams(params);
}

TjqnFIBDatabase::~TjqnFIBDatabase()
{
    detach();
}

void TjqnFIBDatabase::Loaded()
{
    Loaded(QCoreApplication::instance() ? QCoreApplication::arguments() : QStringList());
}

void TjqnFIBDatabase::Loaded(const QStringList &Arguments)
{
    if (FConfigFile->ReadCommandParameter(Arguments))
        OnChangeDatabaseName = nullptr;
    ApplyConfigFile();
}

void TjqnFIBDatabase::ApplyConfigFile()
{
    if (FConfigFile->Options.testFlag(cfoNotConfigFile) || isConnected())
        return;
    if (!FConfigFile->LoadFromFile())
        return;
    LibraryName = FConfigFile->LibraryName;
    if (OnChangeDatabaseName) {
        QString name = FConfigFile->DBName;
        OnChangeDatabaseName(this, name);
        FConfigFile->DBName = name;
    }
    FbConnectionParams params = this->params();
    params.database = FConfigFile->DB_URL();
    params.charset = FConfigFile->CharSet();
    if (!FConfigFile->UserName.isEmpty()) {
        params.user = FConfigFile->UserName;
        if (!FConfigFile->Password.isEmpty())
            params.password = FConfigFile->Password;
    }
    setParams(params);
}

void TjqnFIBDatabase::Open()
{
    if (isConnected())
        return;
    WriteLog(OpenLogName, QStringLiteral("Open: ") + FConfigFile->ConfigFile, false);
    ApplyConfigFile();
    attach();
    WriteLog(OpenLogName, QStringLiteral("Datenbank geoeffnet"), false);
}

void ConfigFileToService(FbConnectionParams &Service, const QStringList &Values, TConfigFileOptions Options)
{
    const QString port = GetFirebirdInstancePort(NameValueGet(Values, QStringLiteral("Instance")));
    const QString path = FbServices(Service).databasePath();
    const QString server = NameValueGet(Values, QStringLiteral("SERVER"));
    if (server.isEmpty()) {
        Service.database = path;
        return;
    }
    const QString serverName = port.isEmpty() ? server : server + u'/' + port;
    Service.database = serverName + u':' + path;
    if (Options.testFlag(cfoUseUser))
        Service.user = NameValueGet(Values, QStringLiteral("USER_NAME"));
    if (Options.testFlag(cfoUsePassword)) {
        const QString password = NameValueGet(Values, QStringLiteral("PASSWORD"));
        Service.password = NameValueGet(Values, QStringLiteral("isKey")).toLower() == u"ja"
                             ? DecodeConfigPassword(password)
                             : password;
    }
}
