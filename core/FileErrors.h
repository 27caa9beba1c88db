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
// "Auf dem Datenträger ist kein Platz mehr frei", without what follows from it: for a text that
// says itself what was kept.
QString diskFullCause();
// A full disk or an exhausted quota (the system's error numbers ENOSPC, EDQUOT).
bool isDiskFull(int errorNumber);
// The last write, flush or close of file found no room.
bool isDiskFull(const QFileDevice &file);
// A failure raised by writeFailed (or with diskFullMessage() first) for a full disk.
bool isDiskFull(const Exception &failure);
// The failure of a write, flush or close of file (named fileName to the user): "Die Datei
// <fileName> kann nicht geschrieben werden.", with diskFullMessage() before it when the disk
// ran full.
EFileError writeFailed(const QString &fileName, const QFileDevice &file);
// Text with diskFullMessage() before it when failure came from a full disk: a caller's own
// words about a failed write keep the cause first.
QString withCause(const Exception &failure, const QString &text);

}  // namespace FileErrors
