#pragma once

// Who listens on a loopback TCP port, read from /proc. A test server's port is probed free and
// then bound by the server; another program may take it in between, and then a connection to
// the port reaches that program. Only a socket the server's process holds tells it apart.

#include <sys/types.h>

enum class PortListener {
    Nobody,
    Process,  // the process asked about
    Other,
};

PortListener ListenerOf(pid_t Pid, int Port);
