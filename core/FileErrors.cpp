/*
 * Builds the German texts for failed writes and recognises a full disk from an error number, a Qt
 * file's error state or the text of an earlier exception. An EFileError carries no flag for the
 * cause: diskFullMessage() at the start of its message is the mark, so writeFailed and withCause
 * put it first.
 */
#include "FileErrors.h"

#include <QFileDevice>

#include <cerrno>

namespace FileErrors {

QString diskFullCause()
{
    return QStringLiteral("Auf dem Datenträger ist kein Platz mehr frei");
}

QString diskFullMessage()
{
    return diskFullCause() + QStringLiteral("; es wurde nichts gespeichert. Bitte schaffen Sie Platz auf dem "
                                            "Datenträger und wiederholen Sie den Vorgang.");
}

bool isDiskFull(int errorNumber)
{
    return errorNumber == ENOSPC || errorNumber == EDQUOT;
}

bool isDiskFull(const QFileDevice &file)
{
    // Qt reports a write that found no room (ENOSPC) as ResourceError.
    return file.error() == QFileDevice::ResourceError;
}

bool isDiskFull(const Exception &failure)
{
    // Words placed before diskFullMessage(), or diskFullCause() used alone, make the failure read
    // as an ordinary one.
    return failure.message().startsWith(diskFullMessage());
}

EFileError writeFailed(const QString &fileName, const QFileDevice &file)
{
    const QString text = QStringLiteral("Die Datei ") + fileName + QStringLiteral(" kann nicht geschrieben werden.");
    if (isDiskFull(file))
        return EFileError(diskFullMessage() + u'\r' + text);
    return EFileError(text);
}

QString withCause(const Exception &failure, const QString &text)
{
    return isDiskFull(failure) ? diskFullMessage() + u'\r' + text : text;
}

}  // namespace FileErrors
