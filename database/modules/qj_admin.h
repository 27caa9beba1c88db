#pragma once

// The database check that the database module runs once at start-up, before anything else
// touches the database: it compares the program's database definition with the database and
// creates or adapts it (the schema engine, jqnFIBDef.h). The form "Datenbank prüfen"
// (Tam_Admin, am_Admin.h) carries the same definition.

#include "jqnFIBDef.h"

#include <QStringList>

#include <memory>

class FbTransaction;
class TjqnFIBDatabase;
class TUpdateKopie;
class TUpdateProtokoll;

// The check at start-up: reads the program's definition, checks Database with it on a
// transaction of its own (the program's date as the definition date; progress through
// UserInteraction::current(), so it needs no window) and creates or adapts the structure,
// running the build check (RunBuildCheck) before a change. Developer: the upgrade script
// is also written to the program's temporary folder ("update_sql.txt"). With TableDescription,
// the table list (AddTableList) is appended to it. Returns the engine's result.
// When the check fails (the database cannot be opened, a refused structure change) the error
// box shows "Eine Verbindung zur Datenbank konnte nicht hergestellt werden.\rDas Programm wird
// beendet.\r" + the message, and the program ends with exit code 1 (EndProgram). With Kopie, the
// copy kept before a structure change (nullptr when there was none) is handed there, still
// holding the database, for the start to finish once it has written its build; without, the
// check finishes it. The notes of the structure change go to Protokoll (with the copy), where the
// corrections that follow add theirs, and the start shows it (TUpdateProtokoll::Zeigen); without,
// to a protocol of the check's own, shown at its end.
TibDBOpenResult CheckDatabaseAtStartup(TjqnFIBDatabase &Database, bool Developer, QStringList *TableDescription,
                                       std::unique_ptr<TUpdateKopie> *Kopie = nullptr,
                                       TUpdateProtokoll *Protokoll = nullptr);

// What the message of a put back says of the failure Fehler that ended an upgrade.
QString UpdateFehlerText(const std::exception &Fehler);

// Def reads the program's definition, with its columns that name rows without a key
// (SpaltenOhneSchluessel), and is bound to Database through Transaction.
void BindProgramDefinition(TJqnFIBDef &Def, TjqnFIBDatabase &Database, FbTransaction &Transaction);

// The definition's OnBeforeChangeDatabase: the build check of the correction module before the
// structure changes (CheckBuildBeforeSchemaChange: a database of a newer build ends the
// program there), and the keys Def's upgrade leaves out while the database's corrections are
// not through (KeysLeftOutOfUpgrade); the module is released afterwards. Its errors pass on,
// so the structure change does not run.
void RunBuildCheck(TJqnIBDef &Def);

// The definition's OnUpgradeNotes: the notes of the upgrade script (TJqnIBDef::UpgradeNotes),
// and after them its details (TJqnIBDef::UpgradeDetails) and, when one was kept, where the copy
// of the database from before the upgrade lies (Kopie, TUpdateKopie::Ort), in the protocol
// "Quendel_Korrektur_Struktur.txt" of the documents folder, shown as a short summary, before the
// structure changes; when it cannot be written, the structure change does not run.
void UpgradeProtocol(const QStringList &Notes, const QStringList &Details, const QString &Kopie);
// UpgradeProtocol in two steps, for an upgrade that tells the user once at its end: the
// protocol written (returns where it went; raises EFileError when it cannot be written), then
// the user shown the box naming that path.
QString WriteUpgradeProtocol(const QStringList &Notes, const QStringList &Details, const QString &Kopie);
void ShowUpgradeProtocol(const QString &Pfad, const QStringList &Notes, const QStringList &Details, const QString &Kopie);

// One line per table of Tables, in definition order: name + ";" + description + ";". Nothing
// when either is nullptr.
void AddTableList(const TIBdefTableCollection *Tables, QStringList *List);
