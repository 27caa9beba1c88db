/*
 * Packs one file through a ZipWriter and turns a file error on the way into the program's internal
 * error.
 */
#include "vz9_zip.h"

#include "Clocks.h"
#include "Exceptions.h"
#include "GermanFormat.h"
#include "ZipWriter.h"
#include "vz7_sys.h"

#include <QFileInfo>

bool ZipEineDatei(const QString &Quelle, const QString &Archiv)
{
    try {
        ZipWriter zip(Archiv);
        zip.addFile(Quelle, QFileInfo(Quelle).fileName(), 5);
        zip.setComment(GermanFormat::formatDate(Clocks::workingDate()));
        zip.commit();
    } catch (const EFileError &e) {
        // Carriage returns in the reason become spaces, so the message keeps its own \r as a line
        // break.
        RaiseInternalError(QStringLiteral("vz9_zip"), QStringLiteral("Fehler [%1] \rbeim Packen in ZIP-File %2")
                                                          .arg(QString(e.message()).replace(u'\r', u' '), Archiv));
    }
    return true;
}
