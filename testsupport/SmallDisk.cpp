/*
 * Mounts a tmpfs through the system's mount command, keeps its output as the reason on failure,
 * and unmounts it on destruction.
 */
#include "SmallDisk.h"

#include "Patience.h"

#include <QDir>
#include <QFile>
#include <QProcess>

SmallDisk::SmallDisk(const QString &folder, const QString &size) : m_path(folder)
{
    QDir().mkpath(folder);
    QProcess mount;
    mount.setProcessChannelMode(QProcess::MergedChannels);
    mount.start(QStringLiteral("mount"), {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                                          QStringLiteral("size=") + size, QStringLiteral("tmpfs"), folder});
    // The order matters: exit status and code mean something once the process has finished.
    m_mounted = mount.waitForFinished(PatienceMs) && mount.exitStatus() == QProcess::NormalExit && mount.exitCode() == 0;
    if (!m_mounted)
        m_reason = QStringLiteral("a small tmpfs cannot be mounted here (needs root): ") +
                   QString::fromLocal8Bit(mount.readAll());
}

SmallDisk::~SmallDisk()
{
    // Without a mount of its own there is nothing to undo.
    if (m_mounted)
        QProcess::execute(QStringLiteral("umount"), {m_path});
}

void SmallDisk::fill() const
{
    QFile fuellung(m_path + QStringLiteral("/fuellung"));
    if (!fuellung.open(QIODevice::WriteOnly))
        return;
    const QByteArray block(4096, 'x');
    // The flush brings out the full disk: QFile buffers, so write() alone can report success for
    // bytes that do not fit.
    while (fuellung.write(block) == block.size() && fuellung.flush()) {
    }
}
