/*
 * Reads a zip archive through libzip and unpacks its entries below a target folder. The methods
 * share one read-only handle, opened by the constructor and discarded by the destructor. An
 * entry's name is checked first, then its folders are made one by one, and its bytes go through a
 * QSaveFile that takes the final name only after the whole entry was read. Failures are thrown as
 * EFileError with a German message.
 */
#include "ZipArchive.h"

#include "Exceptions.h"
#include "Win1252.h"
#include "ZipErrorText.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <zip.h>

namespace {

// The target folder as a clean absolute path without trailing "/".
QString cleanFolder(const QString &folder)
{
    // With the working directory /home/u, " out\a/../b/ " becomes /home/u/out/b. A blank folder
    // becomes the working directory itself, and "/" keeps its slash.
    QString path = folder.trimmed();
    path.replace(u'\\', u'/');
    return QDir::cleanPath(QDir(path).absolutePath());
}

bool isInside(const QString &path, const QString &folder)
{
    // The added "/" keeps a sibling out: for /a/out, /a/out/x is inside and /a/outside/x is not.
    // The root already ends in "/"; a second one would match nothing.
    return path == folder || path.startsWith(folder.endsWith(u'/') ? folder : folder + u'/');
}

}  // namespace

ZipArchive::ZipArchive(const QString &fileName, const QString &password) : m_fileName(fileName)
{
    int code = 0;
    // A failed zip_open leaves no handle to ask, so its reason comes through code.
    m_zip = zip_open(QFile::encodeName(fileName).constData(), ZIP_RDONLY, &code);
    if (!m_zip) {
        throw EFileError(QStringLiteral("Das Archiv\r%1\rkann nicht geöffnet werden:\r%2")
                             .arg(fileName, ZipErrorTextForCode(code)));
    }
    // Without a password none is set, so an encrypted entry fails with ZIP_ER_NOPASSWD. A wrong
    // one is not noticed here but when an entry is opened or read.
    if (!password.isEmpty())
        zip_set_default_password(m_zip, Win1252::encode(password).constData());
}

ZipArchive::~ZipArchive()
{
    if (m_zip)
        zip_discard(m_zip);  // read-only: nothing to write back
}

int ZipArchive::entryCount() const
{
    const zip_int64_t count = zip_get_num_entries(m_zip, 0);
    return count < 0 ? 0 : static_cast<int>(count);
}

QString ZipArchive::entryName(int index) const
{
    // Must come before the cast below, which would turn a negative index into a huge one.
    checkIndex(index);
    const char *name = zip_get_name(m_zip, static_cast<zip_uint64_t>(index), ZIP_FL_ENC_GUESS);
    if (!name)
        throwArchiveError(QString::number(index));
    QString result = QString::fromUtf8(name);
    // The checks for folders and unsafe names look only at "/", so this comes before them: "..\x"
    // becomes "../x" and is refused.
    result.replace(u'\\', u'/');
    return result;
}

bool ZipArchive::isDirectory(int index) const
{
    return entryName(index).endsWith(u'/');
}

bool ZipArchive::isSafeEntryName(const QString &name)
{
    if (name.isEmpty() || name.startsWith(u'/') || name.contains(QChar(0)))
        return false;
    if (name.size() >= 2 && name.at(1) == u':')
        return false;  // "C:..." names a drive, not a place below the folder
    // Only whole parts count: "a..b/c" passes, while "a/../b" is refused although it would end
    // inside. Links on the disk are makeFolders' concern.
    const QStringList parts = name.split(u'/');
    for (const QString &part : parts) {
        if (part == QStringLiteral(".."))
            return false;
    }
    return true;
}

void ZipArchive::checkIndex(int index) const
{
    // Indexes count from 0, the message from 1: with 5 entries, index 5 is refused as "Nr. 6".
    if (index < 0 || index >= entryCount()) {
        throw EFileError(QStringLiteral("Das Archiv\r%1\rhat keinen Eintrag Nr. %2.")
                             .arg(m_fileName)
                             .arg(index + 1));
    }
}

void ZipArchive::checkSafe(const QString &name, const QString &targetFolder) const
{
    if (!isSafeEntryName(name))
        throwUnsafe(name, targetFolder);
}

void ZipArchive::throwUnsafe(const QString &name, const QString &targetFolder) const
{
    throw EFileError(QStringLiteral("Das Archiv\r%1\renthält den Eintrag \"%2\", der außerhalb des "
                                    "Zielverzeichnisses\r%3\rläge. Er wird nicht entpackt.")
                         .arg(m_fileName, name, targetFolder));
}

void ZipArchive::throwArchiveError(const QString &entry) const
{
    // The handle holds the error of the last failed call, so call this right after the failure,
    // before other libzip calls.
    zip_error_t *error = zip_get_error(m_zip);
    const int code = zip_error_code_zip(error);
    if (code == ZIP_ER_WRONGPASSWD)
        throw EFileError(QStringLiteral("Das Kennwort für das Archiv\r%1\rist falsch.").arg(m_fileName));
    if (code == ZIP_ER_NOPASSWD) {
        throw EFileError(
            QStringLiteral("Das Archiv\r%1\rist mit einem Kennwort geschützt; es wurde keines angegeben.")
                .arg(m_fileName));
    }
    throw EFileError(QStringLiteral("Der Eintrag \"%1\" im Archiv\r%2\rkann nicht gelesen werden:\r%3")
                         .arg(entry, m_fileName, ZipErrorText(error)));
}

void ZipArchive::makeFolders(const QString &name, const QString &base, const QString &targetFolder) const
{
    if (!QDir().mkpath(base))
        throw EFileError(QStringLiteral("Das Verzeichnis\r%1\rkonnte nicht erstellt werden.").arg(base));
    // One folder at a time, each checked before the next is made in it: a link already lying
    // in the target folder must not carry the entry, or any folder of it, elsewhere.
    const QString realBase = QFileInfo(base).canonicalFilePath();
    const QStringList parts = name.split(u'/', Qt::SkipEmptyParts);
    // The last part is a folder only when the name ends in "/": "a/b/c.txt" gives 2 folders,
    // "a/b/" also 2, "c.txt" none.
    const qsizetype folders = name.endsWith(u'/') ? parts.size() : parts.size() - 1;
    QString current = realBase;
    for (qsizetype i = 0; i < folders; ++i) {
        const QString next = current + u'/' + parts.at(i);
        const QFileInfo info(next);
        // A link to nowhere does not "exist" but is a link: it gets no mkdir, and its empty
        // canonical path is refused below.
        if (!info.exists() && !info.isSymLink() && !QDir(current).mkdir(parts.at(i)))
            throw EFileError(QStringLiteral("Das Verzeichnis\r%1\rkonnte nicht erstellt werden.").arg(next));
        // Resolving each step shows where a link leads: if out/a points to /etc, current becomes
        // /etc and the entry is refused. A link that stays inside the base is followed.
        current = QFileInfo(next).canonicalFilePath();
        if (current.isEmpty() || !isInside(current, realBase) || !QFileInfo(current).isDir())
            throwUnsafe(name, targetFolder);
    }
}

QString ZipArchive::extractEntry(int index, const QString &targetFolder)
{
    const QString name = entryName(index);
    // Before makeFolders, so a refused name does not even create the target folder.
    checkSafe(name, targetFolder);

    const QString base = cleanFolder(targetFolder);
    const QString path = base + u'/' + name;
    makeFolders(name, base, targetFolder);
    if (name.endsWith(u'/'))
        return path;

    // QSaveFile follows a link and would replace the file it points to; remove() takes away the
    // link itself.
    if (QFileInfo(path).isSymLink())
        QFile::remove(path);

    zip_file_t *entry = zip_fopen_index(m_zip, static_cast<zip_uint64_t>(index), 0);
    if (!entry)
        throwArchiveError(name);

    const QString writeError = QStringLiteral("Die Datei\r%1\rkann nicht geschrieben werden.").arg(path);
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly)) {
        zip_fclose(entry);
        throw EFileError(writeError);
    }
    char buffer[65536];
    // A checksum error shows only at the end of the data, as a negative n, so nothing may be
    // committed before a read returns 0.
    for (;;) {
        const zip_int64_t n = zip_fread(entry, buffer, sizeof buffer);
        if (n < 0) {
            // Text and code are fetched before zip_fclose, which frees the entry together with its
            // error.
            const QString detail = ZipErrorText(zip_file_get_error(entry));
            const int code = zip_error_code_zip(zip_file_get_error(entry));
            out.cancelWriting();
            zip_fclose(entry);
            if (code == ZIP_ER_WRONGPASSWD)
                throw EFileError(QStringLiteral("Das Kennwort für das Archiv\r%1\rist falsch.").arg(m_fileName));
            throw EFileError(QStringLiteral("Der Eintrag \"%1\" im Archiv\r%2\rkann nicht gelesen werden:\r%3")
                                 .arg(name, m_fileName, detail));
        }
        if (n == 0)
            break;
        if (out.write(buffer, n) != n) {
            out.cancelWriting();
            zip_fclose(entry);
            throw EFileError(writeError);
        }
    }
    zip_fclose(entry);

    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(m_zip, static_cast<zip_uint64_t>(index), 0, &stat) == 0 && (stat.valid & ZIP_STAT_MTIME)) {
        // Bytes still buffered would reset the date when written later, so they go out first. The
        // rename in commit() keeps the date.
        out.flush();
        out.setFileTime(QDateTime::fromSecsSinceEpoch(stat.mtime), QFileDevice::FileModificationTime);
    }
    if (!out.commit())
        throw EFileError(writeError);
    return path;
}

int ZipArchive::extractAll(const QString &targetFolder)
{
    const int count = entryCount();
    // A first pass over the names: if the last of three entries is "../x", the first two are not
    // written either. Later failures, such as a damaged entry, leave the files already extracted
    // in place.
    for (int i = 0; i < count; ++i)
        checkSafe(entryName(i), targetFolder);
    int files = 0;
    for (int i = 0; i < count; ++i) {
        const bool folder = isDirectory(i);
        extractEntry(i, targetFolder);
        // "a/", "a/x.txt" and "b.txt" count as 2.
        if (!folder)
            ++files;
    }
    return files;
}
