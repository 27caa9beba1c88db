#pragma once

#include <QString>

// Packs one file into a new zip archive (replacing an archive of that name): the entry is the
// file's name without its folder, deflated at level 5, the archive comment the working date
// (dd.mm.yyyy). True when packed. A failure is reported as an internal error of "vz9_zip"
// ("Fehler [<reason>] \rbeim Packen in ZIP-File <archive>": shown, copied to the clipboard and
// raised as EInternalError); the old archive then stays as it was.
bool ZipEineDatei(const QString &Quelle, const QString &Archiv);
