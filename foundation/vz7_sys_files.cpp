// Paths, existence, size and date, folders.
#include "vz7_sys.h"

#include "Exceptions.h"
#include "jqnShellFolder.h"
#include "vz7_str.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include <filesystem>
#include <system_error>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool hasWildcard(const QString &name)
{
    return name.contains(u'*') || name.contains(u'?');
}

// The first directory entry that matches the name, as the platform's find-first gives it:
// wildcards allowed, case ignored.
QFileInfo firstMatch(const QString &FileName)
{
    const QString native = NativePath(FileName);
    if (native.isEmpty())
        return QFileInfo();
    // Without wildcards one path lookup is enough. A link whose target is missing has exists()
    // false but is still an entry, hence the isSymLink test; FileSizeOf and FileDateOf check
    // exists() again and treat it as missing.
    if (!hasWildcard(native)) {
        QFileInfo info(ResolvePathCase(native));
        return (info.exists() || info.isSymLink()) ? info : QFileInfo();
    }
    const QString folder = FilePathOf(native);
    const QString pattern = native.mid(folder.size());
    // Qt takes "*.*" literally and would miss names without a dot such as "README", so it becomes
    // "*". Folders and hidden entries match too, and sorting by name fixes which entry is first.
    const QFileInfoList entries =
        QDir(folder.isEmpty() ? QStringLiteral(".") : folder)
            .entryInfoList({pattern == QStringLiteral("*.*") ? QStringLiteral("*") : pattern},
                           QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                           QDir::Name | QDir::IgnoreCase);
    return entries.isEmpty() ? QFileInfo() : entries.first();
}

// The path without a trailing "/" (but "/" stays), "." and ".." resolved.
QString cleanNative(const QString &Path)
{
    return QDir::cleanPath(NativePath(Path));
}

// Removes the folder or file itself; a symbolic link is removed, never followed.
bool removeTree(const QString &Path)
{
    // cleanNative must cut the trailing "/" first: "/a/link/" would lead the system through the
    // link to its target, while "/a/link" names the link itself.
    const std::filesystem::path path(QFile::encodeName(cleanNative(Path)).toStdString());
    std::error_code error;
    std::filesystem::remove_all(path, error);
    // The result rests on what is left, not on the error of remove_all, so a path that was already
    // missing counts as removed. symlink_status looks at the link itself, so a dangling link still
    // counts as present.
    return !std::filesystem::exists(std::filesystem::symlink_status(path, error));
}

}  // namespace

// --- Path helpers -----------------------------------------------------------------------

QString NativePath(const QString &Path)
{
    QString result = Path;
    result.replace(u'\\', u'/');
    return result;
}

QString IncludeTrailingDelimiter(const QString &Path)
{
    const QString native = NativePath(Path);
    // An empty path must not turn into "/", which would name the root folder.
    if (native.isEmpty() || native.endsWith(u'/'))
        return native;
    return native + u'/';
}

// Walks down from the root or the working folder and replaces each level by its spelling on disk:
// "/Data/IN/x.csv" becomes "/data/in/X.CSV" when that is what exists. An exact hit on the whole
// path returns at once, without listing folders.
QString ResolvePathCase(const QString &Path)
{
    const QString native = NativePath(Path);
    if (native.isEmpty() || QFileInfo::exists(native))
        return native;
    const bool absolute = native.startsWith(u'/');
    const bool trailing = native.endsWith(u'/') && native.size() > 1;
    const QStringList parts = native.split(u'/', Qt::SkipEmptyParts);
    QString current = absolute ? QStringLiteral("/") : QString();
    for (const QString &part : parts) {
        const QString exact = current + part;
        QString found;
        // An exact spelling wins over one that differs in case. "." and ".." are taken as they
        // are, because the listing below leaves them out.
        if (part == QStringLiteral(".") || part == QStringLiteral("..") || QFileInfo::exists(exact)) {
            found = part;
        } else {
            const QStringList names = QDir(current.isEmpty() ? QStringLiteral(".") : current)
                                          .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                                     QDir::Name);
            // The names come sorted, so when several differ only in case, the first in that order
            // is taken.
            for (const QString &name : names) {
                if (name.compare(part, Qt::CaseInsensitive) == 0) {
                    found = name;
                    break;
                }
            }
            // One level without a match gives back the whole path as passed in, never a
            // half-corrected one.
            if (found.isEmpty())
                return native;
        }
        current += found + u'/';
    }
    // Each level was added with a "/" behind it; the last one goes unless the caller's path ended
    // in "/".
    if (!trailing && current.size() > 1)
        current.chop(1);
    return current;
}

// --- Existence, size and date -----------------------------------------------------------

bool FileExistsMsg(const QString &FileName, bool ShowMsg)
{
    if (FileName.isEmpty())
        return false;
    // The spelling must be exact here, as in DirExists; only the lookups through firstMatch ignore
    // case.
    const QFileInfo info(NativePath(FileName));
    if (info.exists() && !info.isDir())
        return true;
    if (ShowMsg)
        ShowErrorBox(QStringLiteral("Datei\r") + FileName + QStringLiteral("\rnicht vorhanden."));
    return false;
}

bool DirExists(const QString &Dir)
{
    const QString native = IncludeTrailingDelimiter(Dir);
    return !native.isEmpty() && QFileInfo(native).isDir();
}

bool DirExistsMsg(const QString &Dir, bool ShowMsg)
{
    if (DirExists(Dir))
        return true;
    if (ShowMsg)
        ShowDirNotFound(Dir);
    return false;
}

qint64 FileSizeOf(const QString &FileName)
{
    const QFileInfo info = firstMatch(FileName);
    return (info.exists() && !info.isDir()) ? info.size() : 0;
}

bool ReadFileStamp(const QString &FileName, FileStamp &Stamp)
{
    struct stat info {};
    if (::stat(QFile::encodeName(FileName).constData(), &info) != 0)
        return false;
    Stamp.Size = qint64(info.st_size);
    // Seconds and nanoseconds in one 64-bit number: 1700000000 s and 5 ns give
    // 1700000000000000005. Two changes within the same second can thus still differ. When stat
    // fails, Stamp keeps its old contents.
    Stamp.ModifiedNs = qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    return true;
}

QString FileSizeText(const QString &FileName)
{
    return ByteSizeText(FileSizeOf(FileName));
}

TDateTime FileDateOf(const QString &FileName)
{
    const QFileInfo info = firstMatch(FileName);
    if (!info.exists())
        return TDateTime(-1);
    return TDateTime::fromDateTime(info.lastModified());
}

TDateTime FileDateByStream(const QString &FileName)
{
    QFile file(NativePath(FileName));
    if (!file.open(QIODevice::ReadOnly))
        return TDateTime();
    return TDateTime::fromDateTime(file.fileTime(QFileDevice::FileModificationTime));
}

void SetFileDateTime(const QString &FileName, TDateTime DateTime)
{
    const QString native = NativePath(FileName);
    if (!QFileInfo::exists(native))
        return;
    const qint64 msecs = DateTime.toDateTime().toMSecsSinceEpoch();
    timespec times[2];
    times[0].tv_sec = 0;
    times[0].tv_nsec = UTIME_OMIT;  // the access time stays
    times[1].tv_sec = static_cast<time_t>(msecs / 1000);
    times[1].tv_nsec = static_cast<long>((msecs % 1000) * 1000000);
    // Division rounds toward zero, so times before 1970 leave a negative rest, while utimensat
    // wants 0 to 999999999 ns. -1500 ms gives -1 s and -500000000 ns, which becomes -2 s and
    // 500000000 ns.
    if (times[1].tv_nsec < 0) {
        times[1].tv_sec -= 1;
        times[1].tv_nsec += 1000000000L;
    }
    ::utimensat(AT_FDCWD, QFile::encodeName(native).constData(), times, 0);
}

QString GetVolumeName(const QString &Path)
{
    const QStorageInfo storage(NativePath(Path));
    if (!storage.isValid())
        return QString();
    return storage.name().left(12);
}

// --- Folders ----------------------------------------------------------------------------

bool ForceDirMsg(const QString &Dir, bool ShowMsg)
{
    const QString trimmed = TrimBlanks(Dir);
    if (trimmed.isEmpty())
        return false;
    const QString dir = IncludeTrailingDelimiter(trimmed);
    if (DirExists(dir))
        return true;
    // The return value of mkpath is not used; the check after it decides, so a folder that another
    // program made meanwhile counts as success.
    QDir().mkpath(dir);
    if (DirExists(dir))
        return true;
    if (ShowMsg)
        ShowInfoBox(QStringLiteral("Das Verzeichnis\r") + dir + QStringLiteral("\rkonnte nicht erstellt werden."));
    return false;
}

bool ForceFileDir(const QString &FileName)
{
    // An empty folder part gives false, because ForceDirMsg refuses an empty name.
    return ForceDirMsg(FilePathOf(NativePath(FileName)), false);
}

bool CanWriteToDir(const QString &Dir, bool ShowMsg)
{
    // Called silently so that the user sees one message, not two. A folder created here stays,
    // even when the write test then fails.
    if (!ForceDirMsg(Dir, false)) {
        if (ShowMsg)
            ShowDirNotFound(Dir);
        return false;
    }
    const QString dir = IncludeTrailingDelimiter(TrimBlanks(Dir));
    QFile probe(dir + UniqueFileStem(dir, QStringLiteral(".tmp")) + QStringLiteral(".tmp"));
    // NewOnly makes the open fail if the name was taken after UniqueFileStem looked, so no foreign
    // file is emptied. The removal runs only after a successful open, for the same reason.
    bool ok = probe.open(QIODevice::WriteOnly | QIODevice::NewOnly);
    probe.close();
    ok = ok && probe.remove();
    if (!ok && ShowMsg)
        ShowErrorBox(QStringLiteral("Sie haben keine Schreibrechte für das Verzeichnis\r") + dir);
    return ok;
}

bool CanWriteFile(const QString &FileName, bool ShowMsg)
{
    const QString native = NativePath(FileName);
    const QString folder = FilePathOf(native);
    if (!folder.isEmpty() && !DirExists(folder)) {
        if (ShowMsg)
            ShowDirNotFound(folder);
        return false;
    }
    QFile file(native);
    bool ok = file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.close();
    // Removal is tried only when the open succeeded; a file that could not be opened stays as it
    // was. After true, no file of that name is left and the caller has to write it anew.
    ok = ok && file.remove();
    if (!ok && ShowMsg) {
        ShowErrorBox(QStringLiteral("Sie haben keine Schreibrechte für die Datei\r") + FileName +
                     QStringLiteral("\rEventuell wird die Datei von einem anderen Programm benutzt."));
    }
    return ok;
}

int PathDepth(const QString &Path)
{
    // Drive and share paths name no absolute place on Linux ("C:/a" would be relative).
    if (Path.startsWith(QStringLiteral("\\\\")))
        return -1;
    const QString native = NativePath(Path);
    if (!native.startsWith(u'/'))
        return -1;
    QString clean = QDir::cleanPath(native);
    // Without this case "/" would get a second "/" below and count as 1, which would let ClearDir
    // pass its depth check.
    if (clean == QStringLiteral("/"))
        return 0;
    // cleanPath drops the trailing "/", yet it counts toward the depth: "/a/b/../c/" cleans to
    // "/a/c", becomes "/a/c/" again and gives 2.
    if (native.endsWith(u'/'))
        clean += u'/';
    return static_cast<int>(clean.count(u'/')) - 1;
}

bool DeleteDirTree(const QString &Dir)
{
    // The trailing "/" matters: "/home/x" has depth 1 and is refused, "/home/x/" has depth 2 and
    // is deleted. Relative paths give -1 and are refused too.
    if (PathDepth(Dir) <= 1)
        return false;
    return removeTree(Dir);
}

bool ClearDir(const QString &Dir)
{
    if (PathDepth(Dir) <= 0)
        return false;
    const bool removed = removeTree(Dir);
    // ForceDirMsg stands first so that the folder is made again even when the deletion failed in
    // part. If Dir was a symbolic link, a real folder takes its place.
    return ForceDirMsg(Dir, false) && removed;
}

QString GetExeFileName()
{
    // applicationFilePath needs the application object; before that exists, the link in /proc
    // leads to the running program.
    if (QCoreApplication::instance())
        return QCoreApplication::applicationFilePath();
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
}

QString GetExeDir()
{
    return IncludeTrailingDelimiter(QFileInfo(GetExeFileName()).absolutePath());
}

QString GetProgramDir()
{
    return GetExeDir();
}

QString GetDocumentsDir()
{
    QString path;
    GetMyDocumentsFolder(path);
    return path;
}

QString GetProgTempDir()
{
    QString temp;
    GetTempFolder(temp);
    // A program "tool" run by user id 1000 gets "tool-1000/" below the system's temporary folder.
    const QString dir = temp + ExtractFileNameOnly(GetExeFileName()) + u'-' + QString::number(::getuid()) + u'/';
    if (!DirExists(dir))
        ::mkdir(QFile::encodeName(dir).constData(), 0700);  // private: exports hold personal data
    return dir;
}

QString NewTempSubDir()
{
    const QString temp = GetProgTempDir();
    for (qint64 n = 0;; ++n) {
        const QString path = temp + QStringLiteral("@vzk") + IntToStrZ4(n);
        // mkdir fails on any existing entry, so a folder is never shared with another program.
        if (::mkdir(QFile::encodeName(path).constData(), 0700) == 0)
            return path + u'/';
        // Only a taken name moves on to the next number. Another error, such as a missing parent
        // folder, would come back for every number and keep the loop running forever.
        if (errno != EEXIST)
            throw EFileError(QStringLiteral("Der Ordner %1 kann nicht angelegt werden.").arg(path));
    }
}

void VerzeichnisseToItems(const QString &Dir, QStringList &List)
{
    List.clear();
    // Plain names without the path, hidden folders included; a missing Dir leaves the list empty.
    List.append(QDir(NativePath(Dir)).entryList(QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                                QDir::Name | QDir::IgnoreCase));
}
