#pragma once

#include "Exceptions.h"

#include <QString>

class QFileDevice;

// A file or a database that cannot be written, in the words the user reads: one text for a
// full disk, whichever layer meets it.
namespace FileErrors {

// "Auf dem Datenträger ist kein Platz mehr frei; es wurde nichts gespeichert. Bitte schaffen
// Sie Platz auf dem Datenträger und wiederholen Sie den Vorgang."
QString diskFullMessage();
// A full disk or an exhausted quota (the system's error numbers ENOSPC, EDQUOT).
bool isDiskFull(int errorNumber);
// The failure of a write, flush or close of file (named fileName to the user): "Die Datei
// <fileName> kann nicht geschrieben werden.", with diskFullMessage() before it when the disk
// ran full.
EFileError writeFailed(const QString &fileName, const QFileDevice &file);

}  // namespace FileErrors
