#pragma once

// A private Firebird server of a test program (Debian's firebird3.0-server, SuperServer):
// its own configuration, security database with a SYSDBA password made for the run, a free
// loopback port, its own lock and temporary folders, all in one temporary folder. Started on
// first use, stopped after the program's last test.
//
//   FirebirdServer *server = FirebirdServer::instance();
//   if (!server) SKIP_WITHOUT_COMPONENT() << FirebirdServer::unavailableReason().toStdString();
//   FbConnection connection(server->params(server->databasePath("a.fdb")));
//
// Databases on it are addressed as "127.0.0.1/<port>:<path>"; their files lie in folder().

#include "FbConnection.h"

#include <QString>
#include <QTemporaryDir>

#include <sys/types.h>

class FirebirdServer {
public:
    // The running server, started on the first call; nullptr when it cannot start (the
    // reason then says why, for SKIP_WITHOUT_COMPONENT in MissingComponent.h).
    static FirebirdServer *instance();
    static QString unavailableReason();

    int port() const { return m_port; }
    QString password() const { return m_password; }
    // The folder of the server's files; databases may be created in it.
    QString folder() const { return m_folder.path(); }
    // A path for a database file in folder().
    QString databasePath(const QString &fileName) const;
    // Firebird's connection string of a file on this server: "127.0.0.1/port:path".
    QString connectString(const QString &path) const;
    // SYSDBA with the server's password on the given file.
    FbConnectionParams params(const QString &path, const QString &charset = QStringLiteral("UTF8")) const;
    bool isRunning() const { return m_pid > 0; }

    // Ends the server in an orderly way (SIGTERM) and waits for it.
    void stop();
    // Kills the server at once (SIGKILL), as a crash would.
    void kill();
    // Freezes the server (SIGSTOP): connections stay open but get no answer; resume() thaws it.
    void freeze();
    void resume();
    // Starts it again after stop() or kill(), on the same port and files.
    void start();

    // Stops the server; called once after the last test.
    static void shutdown();

private:
    FirebirdServer();
    ~FirebirdServer();
    void writeConfiguration();
    // firebird.conf, with the port.
    void writeServerConfiguration();
    void createSecurityDatabase();
    void launch();
    // Waits until the server listens; false when it ended or another program has its port
    // (the server is then ended).
    bool waitUntilListening();
    void waitForExit();

    QTemporaryDir m_folder;
    int m_port = 0;
    QString m_password;
    pid_t m_pid = 0;
};
