#pragma once

// How both programs name a Firebird database and how they report a failed connect.

#include <QString>

class FbError;

// Firebird's name of a server: "host", "host/port" when a port is given, "" without a server
// (the embedded engine).
QString FirebirdServerName(const QString &Server, const QString &Port);
// Firebird's connection string: the bare path without a server (the embedded engine opens the
// file), "host:path" or "host/port:path" for a server.
QString FirebirdConnectString(const QString &Server, const QString &Port, const QString &Database);
// True for a connection string that the embedded engine opens as a local file: no "host:" in
// front of the path (Firebird reads everything before the first ":" as the server).
bool IsEmbeddedConnectString(const QString &ConnectString);

// The German text of a failed connect to Target (a connection string or a server name): the
// cause in words (server not reachable, login refused, database file missing or not
// accessible, in use by another program, anything else), then "\r\rMeldung des Datenbankservers:\r" and the engine's
// message.
QString ConnectionErrorText(const FbError &Error, const QString &Target);
// The error to raise for a failed connect: ConnectionErrorText as its message, the engine's
// codes and the failed call kept, so that callers still tell the causes apart.
FbError ConnectionError(const FbError &Error, const QString &Target);
