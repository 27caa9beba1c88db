#include "Listener.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace {

// The inodes of the sockets listening on Port ("0A" in /proc/net/tcp, the port in hex).
QSet<QByteArray> ListeningInodes(int Port)
{
    QSet<QByteArray> inodes;
    QFile table(QStringLiteral("/proc/net/tcp"));
    if (!table.open(QIODevice::ReadOnly))
        return inodes;
    table.readLine();  // the heading
    const QByteArray port = QByteArray::number(Port, 16).toUpper().rightJustified(4, '0');
    while (!table.atEnd()) {
        const QList<QByteArray> fields = table.readLine().simplified().split(' ');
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
    const QDir descriptors(QStringLiteral("/proc/%1/fd").arg(Pid));
    for (const QString &name : descriptors.entryList(QDir::System | QDir::NoDotAndDotDot)) {
        const QByteArray target = QFile::encodeName(QFileInfo(descriptors.filePath(name)).symLinkTarget());
        for (const QByteArray &inode : inodes)
            if (target.endsWith("socket:[" + inode + ']'))
                return PortListener::Process;
    }
    return PortListener::Other;
}
