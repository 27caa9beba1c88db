/*
 * Collects files and a comment in a libzip handle and writes them all in commit(), which ends the
 * handle's life: no other call may follow a successful one.
 */
#include "ZipWriter.h"

#include "Exceptions.h"
#include "OwnerOnlyFile.h"
#include "ZipErrorText.h"

#include <QFile>

#include <zip.h>

ZipWriter::ZipWriter(const QString &fileName) : m_fileName(fileName)
{
    int code = 0;
    m_zip = zip_open(QFile::encodeName(fileName).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!m_zip) {
        throw EFileError(QStringLiteral("Das Archiv\r%1\rkann nicht angelegt werden:\r%2")
                             .arg(fileName, ZipErrorTextForCode(code)));
    }
}

ZipWriter::~ZipWriter()
{
    if (m_zip)
        zip_discard(m_zip);
}

void ZipWriter::fail(const QString &what)
{
    throw EFileError(QStringLiteral("%1\r%2:\r%3").arg(what, m_fileName, ZipErrorText(zip_get_error(m_zip))));
}

void ZipWriter::addFile(const QString &sourceFile, const QString &entryName, int level)
{
    // The range 0, -1 means the whole file. It is read only in commit(), so it must stay in place
    // until then.
    zip_source_t *source = zip_source_file(m_zip, QFile::encodeName(sourceFile).constData(), 0, -1);
    if (!source)
        fail(QStringLiteral("Die Datei %1 kann nicht gepackt werden").arg(sourceFile));
    const zip_int64_t index = zip_file_add(m_zip, entryName.toUtf8().constData(), source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
    if (index < 0) {
        // The archive takes over the source only when the add succeeds; after a failure it is
        // still ours to free.
        zip_source_free(source);
        fail(QStringLiteral("Die Datei %1 kann nicht gepackt werden").arg(sourceFile));
    }
    if (zip_set_file_compression(m_zip, zip_uint64_t(index), ZIP_CM_DEFLATE, zip_uint32_t(level)) < 0)
        fail(QStringLiteral("Die Packstufe %1 wird nicht unterstützt").arg(level));
}

void ZipWriter::setComment(const QString &comment)
{
    const QByteArray bytes = comment.toUtf8();
    if (zip_set_archive_comment(m_zip, bytes.constData(), zip_uint16_t(bytes.size())) < 0)
        fail(QStringLiteral("Der Kommentar kann nicht gesetzt werden"));
}

void ZipWriter::commit()
{
    // A failed zip_close keeps the handle, so fail() can read the reason and the destructor
    // discards it.
    if (zip_close(m_zip) < 0)
        fail(QStringLiteral("Das Archiv kann nicht geschrieben werden"));
    // Already freed by zip_close; null keeps the destructor from discarding it again.
    m_zip = nullptr;
    RestrictToOwner(m_fileName);
}
