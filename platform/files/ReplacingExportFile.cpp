#include "ReplacingExportFile.h"

#include "Exceptions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include <fcntl.h>
#include <sys/file.h>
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

// The hidden name of a new file for the file Name: "." + Name + "." and the six letters or
// digits mkstemp puts in place of "XXXXXX".
QString NewFilePrefix(const QString &Name) { return QStringLiteral(".") + Name + QStringLiteral("."); }

bool IsNewFileOf(const QString &Entry, const QString &Prefix)
{
    if (Entry.size() != Prefix.size() + 6 || !Entry.startsWith(Prefix))
        return false;
    return std::all_of(Entry.end() - 6, Entry.end(), [](QChar c) {
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
    });
}

// Removes the new files of the file Name in Folder that earlier exports left: files of this
// user's that no running export holds locked. Other files stay, also one named alike.
void RemoveLeftovers(const QString &Folder, const QString &Name)
{
    const QString prefix = NewFilePrefix(Name);
    for (const QString &entry : QDir(Folder).entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (!IsNewFileOf(entry, prefix))
            continue;
        const QByteArray path = QFile::encodeName(Folder + u'/' + entry);
        struct stat info {};
        if (::lstat(path.constData(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid())
            continue;
        const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
            continue;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlink(path.constData());
        ::close(fd);
    }
}

QString NotCreated(const QString &Target)
{
    return QStringLiteral("Die Datei %1 kann nicht erstellt werden.").arg(Target);
}

}  // namespace

ReplacingExportFile::ReplacingExportFile(const QString &Target) : FTarget(Target), FReplaced(Resolved(Target))
{
    const QFileInfo replaced(FReplaced);
    RemoveLeftovers(replaced.absolutePath(), replaced.fileName());
    // mkstemp makes the name unique and the file owner-only, in one step.
    QByteArray pattern =
        QFile::encodeName(replaced.absolutePath() + u'/' + NewFilePrefix(replaced.fileName()) + QStringLiteral("XXXXXX"));
    FHandle = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (FHandle < 0)
        throw EFileError(NotCreated(FTarget));
    // The lock tells the next export that this file is still being written.
    ::flock(FHandle, LOCK_EX);
    FNewPath = QFile::decodeName(pattern);
}

ReplacingExportFile::~ReplacingExportFile()
{
    if (!FCommitted)
        QFile::remove(FNewPath);
    ::close(FHandle);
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
