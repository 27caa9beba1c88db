// The run's "# " protocol file.

#include "dm_DTALauf_Intern.h"

#include "FileErrors.h"
#include "TextFile.h"
#include "vz7_sys.h"

#include <QFile>
#include <QFileInfo>

void TDTAProtokoll::Schliessen()
{
    if (FDatei.isEmpty() || FGeschrieben == FZeilen.size())
        return;
    const QString datei = NativePath(FDatei);
    if (!FGeprueft) {
        FWarDa = QFileInfo::exists(datei);
        FGeprueft = true;
    }
    const TextFile::Encoding encoding = TextFile::encodingOf(datei);
    QByteArray bytes;
    for (int i = FGeschrieben; i < FZeilen.size(); ++i)
        bytes += TextFile::encodeLine(FZeilen.at(i) + QStringLiteral("\r\n"), encoding);
    QFile file(datei);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        throw EFileError(QStringLiteral("Die Protokolldatei ") + FDatei +
                         QStringLiteral(" kann nicht geschrieben werden."));
    if (file.write(bytes) != bytes.size() || !file.flush())
        throw FileErrors::writeFailed(FDatei, file);
    FGeschrieben = FZeilen.size();
}

QStringList TDTAProtokoll::Inhalt() const
{
    TextFile::Content content;
    if (!FDatei.isEmpty() && TextFile::read(NativePath(FDatei), content))
        return content.lines;
    return FZeilen;
}

void TDTAProtokoll::Loeschen()
{
    if (!FDatei.isEmpty() && FGeprueft && !FWarDa)
        QFile::remove(NativePath(FDatei));
}
