#pragma once

// The copy that a start keeps of a database on a Firebird server before it changes the
// database's structure: a backup that the server writes beside the database (the program's own
// backup, through the engine's services). Its marker is the hold of the database (UpdateSperre),
// which names the backup's file name: the backup lies beside the database.

#include <QString>

struct FbConnectionParams;
class TjqnFIBDatabase;

namespace UpdateSicherung {

// "<database>_Build2536_vor_Update_auf_2539_20261216-230102.fbk" in the database's folder on
// the server: its folders cannot be listed from here, so the time makes the name new.
QString Name(const QString &DatenbankPfad, int Gespeichert, int Programm);
// How the messages name the backup Pfad of the database Datenbank: the path and the server.
QString Ort(const QString &Datenbank, const QString &Pfad);

// Backs the open Database up into Pfad; false with the reason in Fehler.
bool Anlegen(TjqnFIBDatabase &Database, const QString &Pfad, QString &Fehler);
// The path of the backup named Name beside the database of Params.
QString Daneben(const FbConnectionParams &Params, const QString &Name);
// Restores the backup Pfad over the database of Params, which this program must have closed;
// false with the reason in Grund. A restore refused for another attachment changes nothing.
bool Zurueckspielen(const FbConnectionParams &Params, const QString &Pfad, QString &Grund);

}  // namespace UpdateSicherung
