#include "ReplacingExportFile.h"

#include "Exceptions.h"

#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <cstdlib>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// The file Target names: a chain of symbolic links followed to its end (also to a target
// that does not exist yet, which the export then creates).
QString Resolved(const QString &Target)
{
    QString path = QFileInfo(Target).absoluteFilePath();
    for (int hop = 0; hop < 40 && QFileInfo(path).isSymLink(); ++hop)
        path = QFileInfo(path).symLinkTarget();
    return path;
}

QString NotCreated(const QString &Target)
{
    return QStringLiteral("Die Datei %1 kann nicht erstellt werden.").arg(Target);
}

}  // namespace

ReplacingExportFile::ReplacingExportFile(const QString &Target) : FTarget(Target), FReplaced(Resolved(Target))
{
    const QFileInfo replaced(FReplaced);
    // mkstemp makes the name unique and the file owner-only, in one step.
    QByteArray pattern = QFile::encodeName(replaced.absolutePath() + QStringLiteral("/.") + replaced.fileName()
                                           + QStringLiteral(".XXXXXX"));
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0)
        throw EFileError(NotCreated(FTarget));
    ::close(fd);
    FNewPath = QFile::decodeName(pattern);
}

ReplacingExportFile::~ReplacingExportFile()
{
    if (!FCommitted)
        QFile::remove(FNewPath);
}

void ReplacingExportFile::Commit()
{
    if (QFileInfo(FNewPath).size() == 0)
        throw EFileError(QStringLiteral("Die Datei %1 wurde nicht geschrieben.").arg(FTarget));
    const QByteArray replaced = QFile::encodeName(FReplaced);
    const QByteArray fresh = QFile::encodeName(FNewPath);
    // What the replaced file allowed stays allowed; a new file stays its owner's only.
    struct stat old {};
    if (::stat(replaced.constData(), &old) == 0 && ::chmod(fresh.constData(), old.st_mode & 07777) != 0)
        throw EFileError(QStringLiteral("Die Datei %1 kann nicht ersetzt werden.").arg(FTarget));
    // rename() replaces the file in one step; there is no moment without it.
    if (std::rename(fresh.constData(), replaced.constData()) != 0)
        throw EFileError(QStringLiteral("Die Datei %1 kann nicht ersetzt werden.").arg(FTarget));
    FCommitted = true;
}
