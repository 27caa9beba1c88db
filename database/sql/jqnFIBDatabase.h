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
// Open() (not attach()) is the way to connect: it applies the file and logs the open to
// "datenbank.open.log".
class TjqnFIBDatabase : public QObject, public FbConnection {
    Q_OBJECT

public:
    explicit TjqnFIBDatabase(QObject *AOwner = nullptr);
    ~TjqnFIBDatabase() override;

    TjqnIBConfigFile &ConfigFile() { return *FConfigFile; }
    const TjqnIBConfigFile &ConfigFile() const { return *FConfigFile; }

    TjqnChangeDatabaseNameEvent OnChangeDatabaseName;
    // The client library the connection file names. The client library of this program is
    // linked in, so the name is kept for information only.
    QString LibraryName;

    // After the owner has set the component up: when "-ibConf <name>" on the command line
    // replaced the connection file (cfoCommandParameter), OnChangeDatabaseName is removed so
    // that this file is used as it is; then the file is applied.
    void Loaded();
    void Loaded(const QStringList &Arguments);
    // Nothing when connected. Otherwise logs "Open: " + the connection file's name, applies the
    // file, connects and logs "Datenbank geoeffnet". A failing connect passes its error on
    // after the first line.
    void Open();
    void Close() { detach(); }
    bool Connected() const { return isConnected(); }

    // Applies the connection file (read anew) unless cfoNotConfigFile is set or the file gives
    // no lines: database := DB_URL, character set := CharSet, user and password when the file
    // gives them. Only while not connected.
    void ApplyConfigFile();

private:
    std::unique_ptr<TjqnIBConfigFile> FConfigFile;
};

// The connection file's values for a backup or restore service (FbServices's parameters):
// with an empty SERVER the local engine on the path of Service.database; otherwise the server
// "SERVER" or "SERVER/port" (the port of the file's Instance) and, with cfoUseUser and
// cfoUsePassword, the login of the file (the password descrambled when isKey is "ja").
// Values are the file's lines (the key rule of NameValueLines.h). Raises EConvertError for a
// malformed scrambled password.
void ConfigFileToService(FbConnectionParams &Service, const QStringList &Values, TConfigFileOptions Options);
