#pragma once

// The copy that a start keeps of a database on a Firebird server before it changes the
// database's structure: a backup that the server writes beside the database (the program's own
// backup, through the engine's services). Its marker is the hold of the database (UpdateSperre),
// which names the backup's file name: the backup lies beside the database. Backup and put back
// show their progress, table by table.
//
// A put back first restores the backup into a database of its own beside the database
// ("<database>_Rueckholung.fdb"), which proves the backup whole before the database is touched
// and, holding the hold as the backup does, keeps the knowledge that the backup must go back
// while the database itself is replaced: a restore over the database that breaks off (the server
// ended, a full disk) leaves a database that does not open or has no hold, and the next start
// finds the backup's name beside it. Meanwhile the hold of the database beside names the start
// that replaces the database, so that other starts wait for it. The database beside goes only
// once the database is whole again, before its hold is lifted.

#include "UpdateSperre.h"

#include <QString>

#include <functional>

struct FbConnectionParams;
class TjqnFIBDatabase;

namespace UpdateSicherung {

// "<database>_Build2536_vor_Update_auf_2539_20261216-230102.fbk" in the database's folder on
// the server: its folders cannot be listed from here, so the time makes the name new.
QString Name(const QString &DatenbankPfad, int Gespeichert, int Programm);
// The database beside DatenbankPfad that a put back restores the backup into first.
QString RueckholungsPfad(const QString &DatenbankPfad);
// How the messages name the backup Pfad of the database Datenbank: the path, its size where it
// is known (the backup was made by this program run, or the server is this machine) and the
// server.
QString Ort(const QString &Datenbank, const QString &Pfad);

// Backs the open Database up into Pfad, showing the progress; false with the reason in Fehler.
bool Anlegen(TjqnFIBDatabase &Database, const QString &Pfad, QString &Fehler);
// The path of the backup named Name beside the database of Params.
QString Daneben(const FbConnectionParams &Params, const QString &Name);

// The hold of the database beside the database of Params, its Kopie the backup's path: a put
// back over the database that broke off has yet to bring that backup back; one that runs
// (Laeuft) is waited for. Not Gesetzt when there is none.
UpdateSperre::Stand Unterbrochen(const FbConnectionParams &Params);

enum class Rueckgabe {
    Zurueck,      // the database is the backup again (with the backup's hold)
    Unbrauchbar,  // the backup is damaged or cannot be read: the database was not touched
    Abgebrochen,  // not done or broken off; the next start puts the backup back
};
// Restores the backup Pfad over the database of Params, showing the progress; with the reason in
// Grund unless it is back. Geprueft: the backup was proven whole by a put back that broke off
// after it (Unterbrochen), whose database beside is then kept until the database is whole.
// Schliessen closes this program's attachment to the database once it is to be replaced: until
// then the attachment the hold names shows other starts that the put back runs. Halten, where
// given, holds the database put back on to this start before the database beside goes (false
// with the reason: the database beside stays, and the next start puts the backup back). A restore
// refused for another attachment changes nothing.
Rueckgabe Zurueckspielen(FbConnectionParams Params, const QString &Pfad, bool Geprueft, QString &Grund,
                         const std::function<void()> &Schliessen,
                         const std::function<bool(QString &Grund)> &Halten = {});

}  // namespace UpdateSicherung
