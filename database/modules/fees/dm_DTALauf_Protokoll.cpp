// The run's "# " protocol file.

#include "dm_DTALauf_Intern.h"

#include "FileErrors.h"
#include "TextFile.h"
#include "vz7_sys.h"

#include <QFile>
#include <QFileInfo>

// Encodes the lines from FGeschrieben on and appends them in one write; with no file name, or with
// nothing new since the last call, the disk is not touched.
void TDTAProtokoll::Schliessen()
{
    if (FDatei.isEmpty() || FGeschrieben == FZeilen.size())
        return;
    const QString datei = NativePath(FDatei);
    // Asked once, ahead of the first write: that write creates the file, and a later look would
    // take it for one that was there before the run.
    if (!FGeprueft) {
        FWarDa = QFileInfo::exists(datei);
        FGeprueft = true;
    }
    const TextFile::Encoding encoding = TextFile::encodingOf(datei);
    QByteArray bytes;
    for (int i = FGeschrieben; i < FZeilen.size(); ++i)
        bytes += TextFile::encodeLine(FZeilen.at(i) + QStringLiteral("\r\n"), encoding);
    QFile file(datei);
    const bool geschrieben = file.open(QIODevice::WriteOnly | QIODevice::Append) &&
                             file.write(bytes) == bytes.size() && file.flush();
    if (!geschrieben) {
        const QString grund = FileErrors::isDiskFull(file) ? QStringLiteral(": ") + FileErrors::diskFullCause() : QString();
        throw EFileError(QStringLiteral("Die Protokolldatei ") + FDatei + QStringLiteral(" kann nicht geschrieben werden") +
                         grund + u'.');
    }
    // Moved on only after a full write, so a call after a failure offers the same lines again.
    FGeschrieben = FZeilen.size();
}

bool TDTAProtokoll::SchliessenGebucht(const QString &Lauf, const QString &Datei)
{
    try {
        Schliessen();
        return true;
    } catch (const EFileError &e) {
        ShowErrorBox(Lauf + QStringLiteral(" ist gebucht") +
                     (Datei.isEmpty() ? QString() : QStringLiteral(" und seine Datei ") + Datei + QStringLiteral(" geschrieben")) +
                     QStringLiteral("; nur das Protokoll fehlt.\r") + e.message());
        return false;
    }
}

void TDTAProtokoll::Loeschen()
{
    // Without an earlier Schliessen() FGeprueft is still false and the file stays.
    if (!FDatei.isEmpty() && FGeprueft && !FWarDa)
        QFile::remove(NativePath(FDatei));
}
