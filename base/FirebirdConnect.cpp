/*
 * Builds the names under which a Firebird database is addressed and turns a failed connect into
 * readable German text. The connection string is put together from the server name, and the
 * embedded check looks for the colon that joins the two. On the error side, the new error takes
 * its message from the text function and everything else from the error passed in.
 */
#include "FirebirdConnect.h"

#include "FbError.h"

QString FirebirdServerName(const QString &Server, const QString &Port)
{
    // A port without a server is dropped, because the server string returned here is then empty.
    if (Server.isEmpty() || Port.isEmpty())
        return Server;
    return Server + u'/' + Port;
}

QString FirebirdConnectString(const QString &Server, const QString &Port, const QString &Database)
{
    if (Server.isEmpty())
        return Database;
    return FirebirdServerName(Server, Port) + u':' + Database;
}

bool IsEmbeddedConnectString(const QString &ConnectString)
{
    // The index is -1 without a colon and 0 when nothing precedes it, and both count as embedded;
    // "srv:/db" gives 3 and does not.
    return ConnectString.indexOf(u':') <= 0;
}

QString ConnectionErrorText(const FbError &Error, const QString &Target)
{
    QString cause;
    // The first matching kind decides the text, so an error that is both in use and an I/O error
    // is reported as in use.
    if (Error.isNetworkError())
        cause = QStringLiteral("Der Datenbankserver für „%1“ ist nicht erreichbar.").arg(Target);
    else if (Error.isLoginError())
        cause = QStringLiteral("Der Datenbankserver hat Nutzer oder Paßwort nicht angenommen.");
    else if (Error.isDatabaseInUse())
        cause = QStringLiteral("Die Datenbank „%1“ wird schon von einem anderen Programm benutzt. Das Programm läuft "
                               "wohl bereits.")
                    .arg(Target);
    else if (Error.isIoError())
        cause = QStringLiteral("Die Datenbank „%1“ kann nicht geöffnet werden: die Datei fehlt oder ist nicht "
                               "zugänglich.")
                    .arg(Target);
    else
        cause = QStringLiteral("Die Verbindung zu „%1“ ist fehlgeschlagen.").arg(Target);
    return cause + QStringLiteral("\r\rMeldung des Datenbankservers:\r") + Error.message();
}

FbError ConnectionError(const FbError &Error, const QString &Target)
{
    return FbError(ConnectionErrorText(Error, Target), Error.where(), Error.sqlCode(), Error.statusCodes());
}
