/*
 * Connects to Firebird with parameters from a configuration file and carries such a file's values
 * over to service parameters. Loaded and Open both go through ApplyConfigFile, which copies the
 * parameters of FConnection, changes them and sets them back, so a login the file leaves out keeps
 * its earlier value. Once the connection stands, ApplyConfigFile returns at once.
 */
#include "jqnFIBDatabase.h"

#include "FbError.h"
#include "FbServices.h"
#include "FirebirdConnect.h"
#include "NameValueLines.h"
#include "jqn_log.h"

#include <QCoreApplication>

namespace {

const QString OpenLogName = QStringLiteral("datenbank.open.log");

}  // namespace

TjqnFIBDatabase::TjqnFIBDatabase(QObject *AOwner)
    : QObject(AOwner), FConfigFile(std::make_unique<TjqnIBConfigFile>(this))
{
    FbConnectionParams params = FConnection.params();
    params.dialect = 3;
    FConnection.setParams(params);
}

TjqnFIBDatabase::~TjqnFIBDatabase()
{
    // DetachConnection can be replaced and may throw anything, hence the catch-all; an exception
    // leaving a destructor would end the program.
    try {
        DetachConnection(FConnection);
    } catch (const Exception &e) {
        qWarning("Datenbankverbindung beim Beenden verloren: %s", e.what());
    } catch (...) {
        qWarning("Datenbankverbindung beim Beenden verloren");
    }
}

void TjqnFIBDatabase::Loaded()
{
    // The arguments can be asked for only while an application object exists; without one the list
    // is empty.
    Loaded(QCoreApplication::instance() ? QCoreApplication::arguments() : QStringList());
}

void TjqnFIBDatabase::Loaded(const QStringList &Arguments)
{
    // Has to come before ApplyConfigFile, which calls the handler when one is set.
    if (FConfigFile->ReadCommandParameter(Arguments))
        OnChangeDatabaseName = nullptr;
    ApplyConfigFile();
}

void TjqnFIBDatabase::ApplyConfigFile()
{
    if (FConfigFile->Options.testFlag(cfoNotConfigFile) || FConnection.isConnected())
        return;
    if (!FConfigFile->LoadFromFile())
        return;
    LibraryName = FConfigFile->LibraryName;
    // The handler runs before DB_URL() is called below; later its new name would miss
    // params.database.
    if (OnChangeDatabaseName) {
        QString name = FConfigFile->DBName;
        OnChangeDatabaseName(this, name);
        FConfigFile->DBName = name;
    }
    FbConnectionParams params = FConnection.params();
    params.database = FConfigFile->DB_URL();
    params.charset = FConfigFile->CharSet();
    // A password counts only together with a user name; one without a user is ignored.
    if (!FConfigFile->UserName.isEmpty()) {
        params.user = FConfigFile->UserName;
        if (!FConfigFile->Password.isEmpty())
            params.password = FConfigFile->Password;
    }
    FConnection.setParams(params);
}

void TjqnFIBDatabase::Open()
{
    if (FConnection.isConnected())
        return;
    WriteLog(OpenLogName, QStringLiteral("Open: ") + FConfigFile->ConfigFile, false);
    ApplyConfigFile();
    try {
        FConnection.attach();
    } catch (const FbError &e) {
        throw ConnectionError(e, FConnection.params().database);
    }
    WriteLog(OpenLogName, QStringLiteral("Datenbank geoeffnet"), false);
}

void ConfigFileToService(FbConnectionParams &Service, const QStringList &Values, TConfigFileOptions Options)
{
    const QString port = GetFirebirdInstancePort(NameValueGet(Values, QStringLiteral("Instance")));
    // The path has to be taken out of Service.database before that string is overwritten below.
    const QString path = FbServices(Service).databasePath();
    const QString server = NameValueGet(Values, QStringLiteral("SERVER"));
    Service.database = FirebirdConnectString(server, port, path);
    // For the local engine the login already in Service stays as it is.
    if (server.isEmpty())
        return;
    if (Options.testFlag(cfoUseUser))
        Service.user = NameValueGet(Values, QStringLiteral("USER_NAME"));
    if (Options.testFlag(cfoUsePassword)) {
        // The text is decoded only when isKey is "ja" in any letter case, so "JA" counts too; with
        // another value it is used as it stands.
        const QString password = NameValueGet(Values, QStringLiteral("PASSWORD"));
        Service.password = NameValueGet(Values, QStringLiteral("isKey")).toLower() == u"ja"
                             ? DecodeConfigPassword(password)
                             : password;
    }
}
