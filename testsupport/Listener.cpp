/*
 * Finds out which process listens on a TCP port by matching the socket inodes in /proc/net/tcp
 * with the descriptors of a process. StartListening() builds on this: it probes a free port,
 * starts the server with it and polls until the server's own process holds the listening socket,
 * moving to another port when that fails.
 */
#include "Listener.h"

#include "Patience.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSet>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace {

// The inodes of the sockets listening on Port ("0A" in /proc/net/tcp, the port in hex).
QSet<QByteArray> ListeningInodes(int Port)
{
    QSet<QByteArray> inodes;
    QFile table(QStringLiteral("/proc/net/tcp"));
    if (!table.open(QIODevice::ReadOnly))
        return inodes;
    table.readLine();  // the heading
    // The table has ports as four upper-case hex digits: 3050 becomes "0BEA".
    const QByteArray port = QByteArray::number(Port, 16).toUpper().rightJustified(4, '0');
    while (!table.atEnd()) {
        const QList<QByteArray> fields = table.readLine().simplified().split(' ');
        // Split at single spaces, field 1 is the local address with its port, field 3 the state
        // and field 9 the inode. Only the port is compared, so a listener on any IPv4 address
        // counts.
        if (fields.size() > 9 && fields[1].endsWith(':' + port) && fields[3] == "0A")
            inodes.insert(fields[9]);
    }
    return inodes;
}

}  // namespace

PortListener ListenerOf(pid_t Pid, int Port)
{
    const QSet<QByteArray> inodes = ListeningInodes(Port);
    if (inodes.isEmpty())
        return PortListener::Nobody;
    // Only the descriptors of Pid itself are read; a socket held by a child process alone, or a
    // folder that cannot be read, gives Other.
    const QDir descriptors(QStringLiteral("/proc/%1/fd").arg(Pid));
    // The links to sockets point at no existing file, and QDir lists such links only with the
    // System filter.
    for (const QString &name : descriptors.entryList(QDir::System | QDir::NoDotAndDotDot)) {
        // Qt makes the target absolute, as in "/proc/123/fd/socket:[4567]", hence the comparison
        // of the end only.
        const QByteArray target = QFile::encodeName(QFileInfo(descriptors.filePath(name)).symLinkTarget());
        for (const QByteArray &inode : inodes)
            if (target.endsWith("socket:[" + inode + ']'))
                return PortListener::Process;
    }
    return PortListener::Other;
}

int FreeLoopbackPort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose; getsockname then tells which port it was.
    address.sin_port = 0;
    socklen_t length = sizeof address;
    const bool ok = fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0
                    && ::getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length) == 0;
    if (fd >= 0)
        ::close(fd);
    if (!ok)
        throw std::runtime_error("no free loopback port");
    return ntohs(address.sin_port);
}

int StartListening(QProcess &Server, const std::function<QStringList(int)> &Arguments)
{
    for (int attempt = 0; attempt < 5; ++attempt) {
        const int port = FreeLoopbackPort();
        Server.setArguments(Arguments(port));
        Server.start();
        // A program that cannot be started will not start on another port either, so there is no
        // further attempt.
        if (!Server.waitForStarted(PatienceMs))
            return 0;
        QElapsedTimer timer;
        timer.start();
        PortListener listener = PortListener::Nobody;
        // waitForFinished(20) paces the loop and also lets QProcess notice that the server has
        // ended.
        while (Server.state() == QProcess::Running && timer.elapsed() < PatienceMs
               && (listener = ListenerOf(pid_t(Server.processId()), port)) == PortListener::Nobody)
            Server.waitForFinished(20);
        if (listener == PortListener::Process)
            return port;
        Server.kill();
        // The process must have ended before QProcess can be started again in the next round.
        Server.waitForFinished();
        // A server that used up its time is not tried again; only a lost port or an early end
        // leads to another attempt.
        if (timer.elapsed() >= PatienceMs)
            return 0;
    }
    return 0;
}
