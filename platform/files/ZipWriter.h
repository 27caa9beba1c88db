#pragma once

#include <QString>

struct zip;

// A new zip archive written with libzip. Nothing is on disk until commit(); an archive left
// uncommitted (an error on the way) is discarded, so no half-written archive stays behind.
class ZipWriter {
public:
    // Starts a new archive, replacing an existing file of that name on commit. Throws EFileError.
    explicit ZipWriter(const QString &fileName);
    ~ZipWriter();
    ZipWriter(const ZipWriter &) = delete;
    ZipWriter &operator=(const ZipWriter &) = delete;

    // Adds the file under entryName, deflated with the level (1-9). Throws EFileError.
    void addFile(const QString &sourceFile, const QString &entryName, int level);
    void setComment(const QString &comment);
    // Compresses and writes the archive, readable by its owner only (it holds copies of the
    // program's data). Throws EFileError (with libzip's reason) when a source cannot be read or
    // the archive cannot be written.
    void commit();

private:
    [[noreturn]] void fail(const QString &what);

    QString m_fileName;
    struct zip *m_zip = nullptr;
};
