#pragma once

// Test servers on loopback ports. A port is probed free and then bound by the server; another
// program may take it in between, and a connection to the port then reaches that program. So a
// server counts as started only once a socket its own process holds listens there (read from
// /proc), and otherwise it is tried on another port.

#include <QStringList>

#include <sys/types.h>

#include <functional>

class QProcess;

enum class PortListener {
    Nobody,
    Process,  // the process asked about
    Other,
};

PortListener ListenerOf(pid_t Pid, int Port);

// A loopback port nobody listens on now.
int FreeLoopbackPort();

// Starts Server (its program set) with Arguments(port) on a free loopback port and waits until
// its own process listens there; when another program took the port, or the server ended, it
// is tried on another. The port, or 0 when the server did not listen.
int StartListening(QProcess &Server, const std::function<QStringList(int)> &Arguments);
