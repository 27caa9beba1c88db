// Files: deleting, copying, moving, free and temporary names, small text writes.
#include "vz7_sys.h"

#include "Exceptions.h"
#include "TextFile.h"
#include "vz7_str.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

// The three helpers build the message texts for EFileError. They put in the name as the caller
// passed it, not the converted path, so the user sees the spelling he knows.
QString openError(const QString &fileName)
{
    return QStringLiteral("Die Datei\r%1\rkann nicht geöffnet werden.").arg(fileName);
}

QString createError(const QString &fileName)
{
    return QStringLiteral("Die Datei\r%1\rkann nicht erstellt werden.").arg(fileName);
}

QString writeError(const QString &fileName)
{
    return QStringLiteral("Die Datei\r%1\rkann nicht geschrieben werden.").arg(fileName);
}

bool entryExists(const QString &path)
{
    // exists() follows links, so a link whose target is gone reports false. isSymLink() catches
    // that case, and the name counts as taken.
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

}  // namespace

// The result says whether the name is free of a file afterwards, not whether something was
// deleted: a missing file gives true, a file that is still there after the attempt gives false.
bool DeleteFileIfExists(const QString &FileName)
{
    const QString native = NativePath(FileName);
    if (QFileInfo(native).isDir())
        return true;  // a folder is no file of that name
    if (entryExists(native))
        QFile::remove(native);
    return !entryExists(native);
}

// Two ways of failing: false means nothing was tried (same name, source missing or a folder, both
// names one file), while an error in opening, reading or writing throws EFileError. Up to the
// opening of the target nothing has been changed on disk.
bool CopyFileKeepDate(const QString &Source, const QString &Target)
{
    if (SameTextTrim(Source, Target))
        return false;
    const QString source = NativePath(Source);
    const QString target = NativePath(Target);
    const QFileInfo sourceInfo(source);
    if (!sourceInfo.exists() || sourceInfo.isDir())
        return false;
    // Two spellings of one file: emptying the target would destroy the source.
    if (QFileInfo::exists(target) && QFileInfo(target).canonicalFilePath() == sourceInfo.canonicalFilePath())
        return false;

    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        throw EFileError(openError(Source));
    QFile out(target);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw EFileError(createError(Target));
    // Copying in pieces of 65536 bytes keeps the memory use independent of the file size. read()
    // gives 0 at the end and a negative value on an error, so the two must be told apart.
    char buffer[65536];
    for (;;) {
        const qint64 n = in.read(buffer, sizeof buffer);
        if (n < 0)
            throw EFileError(openError(Source));
        if (n == 0)
            break;
        if (out.write(buffer, n) != n)
            throw EFileError(writeError(Target));
    }
    // Flushed before the date is set: bytes written to disk later would give the file the current
    // time again. It also brings up write errors that buffering had held back.
    if (!out.flush())
        throw EFileError(writeError(Target));
    out.setFileTime(in.fileTime(QFileDevice::FileModificationTime), QFileDevice::FileModificationTime);
    return true;
}

// With Overwrite false an existing target gives the same false as a refused copy. Errors during
// the copy still throw.
bool CopyFileTo(const QString &Source, const QString &Target, bool Overwrite)
{
    if (!Overwrite && QFileInfo::exists(NativePath(Target)))
        return false;
    return CopyFileKeepDate(Source, Target);
}

// Creates the target's folder first and turns every Exception on the way into false, so callers
// need no handler, but they do not learn the reason either.
bool CopyFileForceDir(const QString &Source, const QString &Target)
{
    try {
        if (!ForceDirMsg(FilePathOf(NativePath(Target)), false))
            return false;
        return CopyFileKeepDate(Source, Target);
    } catch (const Exception &) {
        return false;
    }
}

// Renames within the folder by copying and then deleting. The result tells whether the copy was
// made; an original that could not be deleted is reported in a box and leaves the result true.
bool MoveFileWithPrefix(const QString &FileName, const QString &Prefix, bool Show)
{
    const QString native = NativePath(FileName);
    const QString folder = FilePathOf(native);
    const QString name = ExtractFileNameOnly(native);
    const QString ext = FileExtOf(native);
    QString target = folder + Prefix + name + ext;
    // Counts up until the name is free, because CopyFileKeepDate would empty an existing target.
    // With an empty Prefix the first candidate is the file itself, so the numbering starts at
    // once.
    for (int n = 1; entryExists(target); ++n)
        target = folder + Prefix + name + u'(' + IntToStrZ2(n) + u')' + ext;
    if (Show)
        ShowInfoBox(target);
    const bool copied = CopyFileKeepDate(native, target);
    // The original goes only after a complete copy. If CopyFileKeepDate throws, this point is not
    // reached and the original is still there.
    if (copied) {
        if (!QFile::remove(native))
            ShowErrorBox(QStringLiteral("Die Datei %1 konnte nicht gelöscht werden.").arg(FileName));
        if (Show) {
            ShowInfoBox(QStringLiteral("Die Datei \r") + FileName + QStringLiteral("\rwurde umbenannt zu\r") +
                        target);
        }
    }
    return copied;
}

// "TMP" becomes ".TMP", and ".TMP" stays as it is.
QString EnsureDotExt(const QString &Ext)
{
    return Ext.startsWith(u'.') ? Ext : u'.' + Ext;
}

// Returns the stem alone, without folder and extension. Only names with this extension are
// checked, and nothing is reserved: whoever needs the name for certain must create the file and be
// ready to ask again, as GetTempFileWithExt does.
QString UniqueFileStem(const QString &Dir, const QString &Ext)
{
    const QString dir = IncludeTrailingDelimiter(Dir);
    const QString ext = EnsureDotExt(Ext);
    for (qint64 n = 0;; ++n) {
        const QString stem = QStringLiteral("@vzk") + IntToStrZ4(n);
        if (!entryExists(dir + stem + ext))
            return stem;
    }
}

// Returns Name unchanged if it is free, otherwise Name with an underscore and the first free
// number from 1. Folder and extension serve only for the check and are not part of the result.
QString FreeNumberedName(const QString &Dir, const QString &Name, const QString &Ext)
{
    const QString dir = IncludeTrailingDelimiter(Dir);
    const QString ext = EnsureDotExt(Ext);
    if (!entryExists(dir + Name + ext))
        return Name;
    for (qint64 n = 1;; ++n) {
        const QString name = Name + u'_' + IntToStrZ4(n);
        if (!entryExists(dir + name + ext))
            return name;
    }
}

QString FreeNumberedFileName(const QString &FileName)
{
    const QString native = NativePath(FileName);
    // A free name comes back exactly as given; only a numbered one is built from the converted
    // path.
    if (!entryExists(native))
        return FileName;
    const QString folder = FilePathOf(native);
    const QString ext = FileExtOf(native);
    return folder + FreeNumberedName(folder, ExtractFileNameOnly(native), ext) + ext;
}

QString GetTempFileWithExt(const QString &Ext)
{
    // Two programs of one user share the folder: the name is claimed by creating the file
    // exclusively, so that a second program cannot pick it between look and write.
    const QString dir = GetProgTempDir();
    for (;;) {
        // Ext must bring its own dot here, as in NewTempFileName: UniqueFileStem checks the name
        // with a dot, and both have to mean the same file.
        const QString name = dir + UniqueFileStem(dir, Ext) + Ext;
        // Mode 0600 leaves the file readable and writable for its owner only. O_CLOEXEC keeps the
        // descriptor out of programs started meanwhile.
        const int fd = ::open(QFile::encodeName(name).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) {
            ::close(fd);
            // The file now exists and is empty. It stays until the caller deletes it.
            return name;
        }
        // EEXIST means another program took the name first, so the next round looks for a new
        // number. Any other error, such as a missing folder, would come back in each round and has
        // to end the loop.
        if (errno != EEXIST)
            throw EFileError(QStringLiteral("Die Datei %1 kann nicht angelegt werden.").arg(name));
    }
}

QString NewTempFileName()
{
    return GetTempFileWithExt(QStringLiteral(".TMP"));
}

// Without Create, or if the name is already taken, the result only says whether the folder is
// there; otherwise it says whether the file exists now. Existing content is not touched, so
// FirstLine reaches new files only.
bool EnsureFileExists(const QString &FileName, bool Create, const QString &FirstLine)
{
    const QString native = NativePath(FileName);
    const bool folder = ForceFileDir(native);
    if (!folder || !Create || entryExists(native))
        return folder;
    QFile file(native);
    if (file.open(QIODevice::WriteOnly)) {
        if (!FirstLine.isEmpty())
            file.write(TextFile::encode({FirstLine}, TextFile::Encoding::Windows1252));
        file.close();
    }
    return QFileInfo::exists(native);
}

void AppendLineToFile(const QString &FileName, const QString &Line)
{
    const QString native = NativePath(FileName);
    // Determined before opening, from the file as it stands, so that the added line is written in
    // the same encoding as the lines before it.
    const TextFile::Encoding encoding = TextFile::encodingOf(native);
    QFile file(native);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    // A new file gets no mark: Windows-1252 is the default.
    file.write(TextFile::encodeLine(Line + QStringLiteral("\r\n"), encoding));
}

// The caller sets the file name beforehand. On success the file stays open, and closing it is up
// to the caller.
void ResetTextReadOnly(QFile &TextFile)
{
    if (!TextFile.open(QIODevice::ReadOnly))
        throw EFileError(openError(TextFile.fileName()));
}

// Counterpart of ResetTextReadOnly for writing: previous content is gone as soon as the file is
// open.
void RewriteTextFile(QFile &TextFile)
{
    if (!TextFile.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw EFileError(createError(TextFile.fileName()));
}
