#pragma once

// The restore dialog "Rücksichern der Datenbank (Restore)": replaces the program's database
// with a backup (".gbk", or a zip archive whose first entry is one) through the services
// manager. The restore never destroys the only good database: it restores into a new file
// beside the database, checks it, writes the restore mark into it and only then puts it in
// place, keeping the old file under the name "<name>.alt.<ext>". A failed restore leaves the
// old database as it was and the program on it.

#include "FbConnection.h"
#include "dFormF2.h"

#include <functional>

class QLineEdit;
class QToolButton;

// The backup file a restore reads: File itself, or for a ".zip" (any case) the archive's first
// entry extracted into the archive's folder (a name that would leave that folder is refused
// with EFileError). Extracted is set when a file was extracted.
QString RestoreQuelle(const QString &Datei, bool &Extrahiert);

// Restores Backup into a new file beside the database of Params (a local database or one on a
// server of this machine), checks that the program's parameter table opens, writes
// DATENSICHERUNG_RESTORE = Kennung into it and replaces the database. It refuses, before the
// restore and again just before the swap, while others are attached to the database
// (KeineAnderenArbeitsplaetze). Protokoll receives every service line. Raises Exception
// (German) or FbError; the old database then stays untouched and the new file is removed.
void RunRestore(const FbConnectionParams &Params, const QString &Backup, const QString &Kennung,
                const std::function<void(const QString &)> &Protokoll);
// The other attachments to the database of Verbindung (not Verbindung itself, not the
// engine's own), each as "remote host / user / remote process" with the parts the engine knows.
QStringList AndereArbeitsplaetze(FbConnection &Verbindung);
// Raises Exception "Die Datenbank wird noch von <n> Arbeitsplätzen benutzt:" (for one: "von 1
// Arbeitsplatz") followed by one line per attachment (AndereArbeitsplaetze) when there are any.
void KeineAnderenArbeitsplaetze(FbConnection &Verbindung);
// The local file of a connection string: the path of an embedded database or of one on this
// machine's server; empty otherwise.
QString LokaleDatei(const QString &Database);

class Tam_Restore : public Td_FormF2 {
    Q_OBJECT
public:
    explicit Tam_Restore(QWidget *parent = nullptr);

    QLineEdit *ed_Restore;
    QToolButton *ax_Select;
    QStringList sl_Meldung;

    // Shows the dialog; true when the restore succeeded (the program must end then). A failed
    // restore reconnects the program to its old database and says so.
    bool Execute();

private:
    bool Ruecksichern();
    void Log(const QString &Label, const QString &Wert);

    bool FOk = false;
};

// The single dialog, created on first use.
Tam_Restore &am_Restore();
