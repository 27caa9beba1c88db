#include "ReplacingExportFile.h"

#include "Exceptions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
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

// The hidden name of a new file for the file Name: "." + Name + ".orgadesk-" and six letters or
// digits. The mark tells an export's new file from a user's hidden file named alike, which stays.
QString NewFilePrefix(const QString &Name) { return QStringLiteral(".") + Name + QStringLiteral(".orgadesk-"); }

constexpr int SuffixLength = 6;

bool IsNewFileOf(const QString &Entry, const QString &Prefix)
{
    if (Entry.size() != Prefix.size() + SuffixLength || !Entry.startsWith(Prefix))
        return false;
    return std::all_of(Entry.end() - SuffixLength, Entry.end(), [](QChar c) {
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
    });
}

QString RandomSuffix()
{
    static const char Letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QString suffix;
    for (int i = 0; i < SuffixLength; ++i)
        suffix += QLatin1Char(Letters[QRandomGenerator::system()->bounded(int(sizeof Letters) - 1)]);
    return suffix;
}

bool SameFile(int Handle, const QByteArray &Path)
{
    struct stat held {}, named {};
    return ::fstat(Handle, &held) == 0 && ::lstat(Path.constData(), &named) == 0 && held.st_dev == named.st_dev &&
           held.st_ino == named.st_ino;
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
        // The name must still be the file locked: another export may have put its own there.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && SameFile(fd, path))
            ::unlink(path.constData());
        ::close(fd);
    }
}

// Makes the new file in Folder, locked before another export's cleanup can see it: a file
// without a name (O_TMPFILE) is locked and then linked under its name. Where the file system
// has no such files, it is made by name and locked, and made again when a cleanup removed it
// before the lock. Returns the handle and sets Path, or -1.
int CreateLocked(const QString &Folder, const QString &Prefix, QString &Path)
{
    constexpr int Attempts = 100;
    int fd = ::open(QFile::encodeName(Folder).constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd >= 0) {
        ::flock(fd, LOCK_EX);
        const QByteArray handlePath = "/proc/self/fd/" + QByteArray::number(fd);
        for (int attempt = 0; attempt < Attempts; ++attempt) {
            const QString candidate = Folder + u'/' + Prefix + RandomSuffix();
            if (::linkat(AT_FDCWD, handlePath.constData(), AT_FDCWD, QFile::encodeName(candidate).constData(),
                         AT_SYMLINK_FOLLOW) == 0) {
                Path = candidate;
                return fd;
            }
            if (errno != EEXIST)
                break;
        }
        ::close(fd);
    }
    for (int attempt = 0; attempt < Attempts; ++attempt) {
        QByteArray pattern = QFile::encodeName(Folder + u'/' + Prefix + QStringLiteral("XXXXXX"));
        // mkostemp makes the name unique and the file owner-only, in one step.
        fd = ::mkostemp(pattern.data(), O_CLOEXEC);
        if (fd < 0)
            return -1;
        ::flock(fd, LOCK_EX);
        if (SameFile(fd, pattern)) {
            Path = QFile::decodeName(pattern);
            return fd;
        }
        ::close(fd);
    }
    return -1;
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
    // The lock tells the next export that this file is still being written.
    FHandle = CreateLocked(replaced.absolutePath(), NewFilePrefix(replaced.fileName()), FNewPath);
    if (FHandle < 0)
        throw EFileError(NotCreated(FTarget));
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
