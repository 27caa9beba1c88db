/*
 * Attaches to a Firebird database or asks a server for its version, and rethrows the engine's
 * errors as ConnectionError. Open first lets ApplyConfigFile overwrite the public settings, then
 * builds the parameters from them, so a value set by hand lasts only where the connection file
 * does not replace it. TjqnServerProperties has no such file and uses its fields as they stand.
 */
#include "jqnIBDACConnection.h"

#include "FbConnection.h"
#include "FbError.h"
#include "FbServices.h"
#include "FirebirdConnect.h"

TjqnIBCConnection::TjqnIBCConnection(QObject *aOwner)
    : QObject(aOwner), FConfigFile(std::make_unique<TjqnIBConfigFile>(this))
{
}

TjqnIBCConnection::~TjqnIBCConnection() = default;

void TjqnIBCConnection::ApplyConfigFile()
{
    TjqnIBConfigFile &file = *FConfigFile;
    if (file.Options.testFlag(cfoNotConfigFile))
        return;
    // With UseCache set the file is not read and the values in memory count. A failed load leaves
    // all settings as they were.
    if (!file.UseCache && !file.LoadFromFile())
        return;
    ClientLibrary = file.LibraryName;
    // The hook must run before Database is assigned below, which takes the rewritten name from
    // DBName.
    if (OnChangeDatabaseName) {
        QString name = file.DBName;
        OnChangeDatabaseName(this, name);
        file.DBName = name;
    }
    Server = file.DBServer;
    Database = file.DBName;
    Port = file.DBPort;
    CharSet = file.CharSet();
    // An empty user name keeps the login set on the component.
    if (!file.UserName.isEmpty()) {
        // The password is taken only along with a user name. A file that names a user but no
        // password keeps the Password already set here.
        Username = file.UserName;
        if (!file.Password.isEmpty())
            Password = file.Password;
    }
}

QString TjqnIBCConnection::ConnectString() const
{
    return FirebirdConnectString(Server, Port, Database);
}

void TjqnIBCConnection::Open()
{
    // Done before the connected check, so a second Open refreshes the settings but leaves the
    // existing attachment alone.
    ApplyConfigFile();
    if (Connected())
        return;
    FbConnectionParams params;
    params.database = ConnectString();
    params.user = Username;
    params.password = Password;
    params.charset = CharSet;
    auto connection = std::make_unique<FbConnection>(params);
    try {
        connection->attach();
    } catch (const FbError &e) {
        throw ConnectionError(e, params.database);
    }
    // Stored only after attach succeeded; on failure the new object is destroyed with the local
    // pointer.
    FConnection = std::move(connection);
}

void TjqnIBCConnection::Close()
{
    if (!FConnection)
        return;
    // The attachment is gone even when detaching reports an error.
    std::unique_ptr<FbConnection> connection = std::move(FConnection);
    connection->detach();
}

bool TjqnIBCConnection::Connected() const
{
    // The pointer is null before the first successful Open and after Close; a held object must
    // still report itself connected.
    return FConnection && FConnection->isConnected();
}

TjqnServerProperties::TjqnServerProperties(QObject *aOwner) : QObject(aOwner) {}

void TjqnServerProperties::FetchServerVersion()
{
    FbConnectionParams params;
    // The services layer takes the server from a connection string; the path is not used.
    params.database = FirebirdConnectString(Server, Port, QString());
    params.user = Username;
    params.password = Password;
    FbServices services(params);
    try {
        ServerVersion = services.serverVersion();
    } catch (const FbError &e) {
        // "lokal" only labels the error text when no server is set.
        throw ConnectionError(e, Server.isEmpty() ? QStringLiteral("lokal") : Server);
    }
}
