#pragma once

#include "FbConnection.h"

#include <QString>
#include <QStringList>

#include <functional>

// The engine's services manager for the database of the given connection parameters:
// with a bare path the embedded engine's ("service_mgr"), with "host:path" or
// "host/port:path" the server's ("host:service_mgr", "host/port:service_mgr"). Each call
// attaches, runs and detaches.
class FbServices {
public:
    explicit FbServices(FbConnectionParams params);

    const FbConnectionParams &params() const { return m_params; }
    // The service manager name and the database path on that server.
    QString serviceName() const;
    QString databasePath() const;

    // Receives each output line of a backup or restore as it arrives.
    std::function<void(const QString &line)> onOutput;

    // The server's version text, e.g. "LI-V3.0.11.33637 Firebird 3.0".
    QString serverVersion();
    // Backs the database up into backupFile (a path on the server's machine). Returns the
    // output lines; with verbose the engine reports every step.
    QStringList backup(const QString &backupFile, bool verbose = false);
    // Backs up as backup does, verbose, and returns why it did not get through: its ERROR lines,
    // or that it was not finished. Empty when it got through.
    QStringList backupWhole(const QString &backupFile);
    // Restores backupFile into the database. replace overwrites an existing database;
    // without it an existing file is an error.
    QStringList restore(const QString &backupFile, bool replace, bool verbose = false);
    // Restores as restore does, verbose, and returns why it did not get through: its ERROR
    // lines, or for a truncated backup, which the engine ends early without an error and leaves
    // a database that opens, that it was not finished. Empty when it got through.
    QStringList restoreWhole(const QString &backupFile, bool replace);
    // The header page statistics as text.
    QString databaseStatistics();

private:
    // Runs a verbose service through run and returns its ERROR lines, or when no line held
    // finishedLine, the text unfinished.
    QStringList runWhole(const QString &finishedLine, const QString &unfinished, const std::function<void()> &run);

    FbConnectionParams m_params;
};
