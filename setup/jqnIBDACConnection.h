#pragma once

#include "jqnIBConfigFile.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class FbConnection;

// The setup tool's Firebird connection: it configures itself from a connection file. Just
// before it connects it copies server, database, port, character set, login and client
// library from its ConfigFile (unless cfoNotConfigFile is set), so a caller either points
// ConfigFile at a file (read again at every connect) or fills it from memory with
// LoadFromList (used as it is).
//
// Connection failures come back as the FbError of ConnectionError (FirebirdConnect.h): a
// German text that says what went wrong (file missing, login refused, server unreachable)
// followed by the engine's own message.
class TjqnIBCConnection : public QObject {
    Q_OBJECT
public:
    explicit TjqnIBCConnection(QObject *aOwner = nullptr);
    ~TjqnIBCConnection() override;

    TjqnIBConfigFile &ConfigFile() { return *FConfigFile; }
    const TjqnIBConfigFile &ConfigFile() const { return *FConfigFile; }

    // Lets the owner rewrite the database path before it is used; the result also goes
    // back into ConfigFile().DBName.
    std::function<void(QObject *Sender, QString &DatabaseName)> OnChangeDatabaseName;

    // The connection's own settings, as the file or the caller left them.
    QString Server;   // bare host; empty: embedded engine on a local file
    QString Database; // path as the server sees it
    QString Port;     // empty: the server's standard port
    QString CharSet = QStringLiteral("UNICODE_FSS");
    QString Username;
    QString Password;
    // The client library the file asks for. This program is linked with Firebird's client
    // library (libfbclient), which serves the embedded engine and servers alike, so the name
    // is kept for display only.
    QString ClientLibrary;

    // Copies the connection file's values onto the settings (see the class comment); does
    // nothing when cfoNotConfigFile is set or the file gives nothing. Raises EConvertError
    // for a malformed scrambled password.
    void ApplyConfigFile();
    // Firebird's connection string (FirebirdConnect.h): "server/port:path", "server:path" or
    // the bare path.
    QString ConnectString() const;

    // Applies the connection file, then attaches to the database.
    void Open();
    // Detaches; nothing when not connected.
    void Close();
    bool Connected() const;

private:
    std::unique_ptr<TjqnIBConfigFile> FConfigFile;
    std::unique_ptr<FbConnection> FConnection;
};

// The server-properties component: asks the services manager of a server (or of the
// embedded engine when Server is empty) for its version.
class TjqnServerProperties : public QObject {
    Q_OBJECT
public:
    explicit TjqnServerProperties(QObject *aOwner = nullptr);

    QString Server;
    QString Port;
    QString Username;
    QString Password;
    QString ClientLibrary; // kept for display, as on the connection

    // Attaches to the services manager, reads the version text into ServerVersion and
    // detaches. Failures as for the connection (German text first).
    void FetchServerVersion();
    QString ServerVersion;
};
