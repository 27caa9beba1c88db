#pragma once

#include "FbConnection.h"
#include "jqnIBConfigFile.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

// Called before the connection file's database name is used; may change it (the new name is
// written back into ConfigFile().DBName).
using TjqnChangeDatabaseNameEvent = std::function<void(QObject *Sender, QString &DatabaseName)>;

// The program's database component: a Firebird connection that owns its connection file
// (TjqnIBConfigFile) and takes the connection string, character set and login from it before
// every open, so that the file named at start-up is read anew each time. SQL dialect 3.
//
// Open() is the way to connect: it applies the file and logs the open to
// "datenbank.open.log". Transactions, queries and data sets bind to Connection().
class TjqnFIBDatabase : public QObject {
    Q_OBJECT

public:
    explicit TjqnFIBDatabase(QObject *AOwner = nullptr);
    // Detaches when connected and never throws: a connection the server has already dropped
    // is given up with a warning (qWarning), so that ending the program cannot fail on it.
    ~TjqnFIBDatabase() override;

    TjqnIBConfigFile &ConfigFile() { return *FConfigFile; }
    const TjqnIBConfigFile &ConfigFile() const { return *FConfigFile; }
    // The connection that transactions and data sets bind to. Its parameters may be set
    // directly (with cfoNotConfigFile); attach through Open, which applies the file first.
    FbConnection &Connection() { return FConnection; }
    const FbConnection &Connection() const { return FConnection; }

    TjqnChangeDatabaseNameEvent OnChangeDatabaseName;
    // How Close and the destructor detach the connection (FbConnection::detach). Tests put a
    // failing one in its place to stand in for a server that has dropped the connection.
    std::function<void(FbConnection &Connection)> DetachConnection = [](FbConnection &Connection) {
        Connection.detach();
    };
    // The client library the connection file names. The client library of this program is
    // linked in, so the name is kept for information only.
    QString LibraryName;

    // After the owner has set the component up: when "-ibConf <name>" on the command line
    // replaced the connection file (cfoCommandParameter), OnChangeDatabaseName is removed so
    // that this file is used as it is; then the file is applied.
    void Loaded();
    void Loaded(const QStringList &Arguments);
    // Nothing when connected. Otherwise logs "Open: " + the connection file's name, applies the
    // file, connects and logs "Datenbank geoeffnet". A failing connect raises the FbError of
    // ConnectionError (FirebirdConnect.h: the cause in German, the engine's codes kept) after
    // the first line.
    void Open();
    // Detaches (rolling back open transactions); raises FbError when the server reports an
    // error, the connection is closed all the same. Nothing when not connected.
    void Close() { DetachConnection(FConnection); }
    bool Connected() const { return FConnection.isConnected(); }

    // Applies the connection file (read anew) unless cfoNotConfigFile is set or the file gives
    // no lines: database := DB_URL, character set := CharSet, user and password when the file
    // gives them. Only while not connected.
    void ApplyConfigFile();

private:
    std::unique_ptr<TjqnIBConfigFile> FConfigFile;
    FbConnection FConnection;
};

// The connection file's values for a backup or restore service (FbServices's parameters):
// with an empty SERVER the local engine on the path of Service.database; otherwise the server
// "SERVER" or "SERVER/port" (the port of the file's Instance) and, with cfoUseUser and
// cfoUsePassword, the login of the file (the password descrambled when isKey is "ja").
// Values are the file's lines (the key rule of NameValueLines.h). Raises EConvertError for a
// malformed scrambled password.
void ConfigFileToService(FbConnectionParams &Service, const QStringList &Values, TConfigFileOptions Options);
