#include "FileErrors.h"

#include <QFileDevice>

#include <cerrno>

namespace FileErrors {

QString diskFullMessage()
{
    return QStringLiteral("Auf dem Datenträger ist kein Platz mehr frei; es wurde nichts gespeichert. Bitte schaffen "
                          "Sie Platz auf dem Datenträger und wiederholen Sie den Vorgang.");
}

bool isDiskFull(int errorNumber)
{
    return errorNumber == ENOSPC || errorNumber == EDQUOT;
}

EFileError writeFailed(const QString &fileName, const QFileDevice &file)
{
    const QString text = QStringLiteral("Die Datei ") + fileName + QStringLiteral(" kann nicht geschrieben werden.");
    // Qt reports a write that found no room (ENOSPC) as ResourceError.
    if (file.error() == QFileDevice::ResourceError)
        return EFileError(diskFullMessage() + u'\r' + text);
    return EFileError(text);
}

}  // namespace FileErrors
