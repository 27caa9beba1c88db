#pragma once

// The database check: the form "Datenbank prüfen" that carries the program's database
// definition, and the check that the database module runs once at start-up, before anything
// else touches the database. The check compares the definition with the database and creates
// or adapts it (the schema engine, jqnFIBDef.h).

#include "FbTransaction.h"
#include "JqnForm.h"
#include "jqnFIBDef.h"

#include <QStringList>

class QProgressBar;
class QPushButton;
class TjqnFIBDatabase;

// The form am_Admin: a progress bar (tacho), the hidden button "Prüfung starten" (btnStart),
// the transaction trans on the database it is made for and the definition Def, read from the
// program's own definition and bound to that database through trans. Other units create it
// only to reach Def.
class Tam_Admin : public TJqnForm {
    Q_OBJECT
public:
    explicit Tam_Admin(TjqnFIBDatabase &Database, QWidget *parent = nullptr);
    ~Tam_Admin() override;

    QProgressBar *tacho;
    QPushButton *btnStart;
    FbTransaction trans;
    TJqnFIBDef Def;

    // Checks the database with the program file's date as the definition date. A failure
    // shows "Datenbank konnte nicht geöffnet werden." with its message in a warning box; in
    // every case the form closes afterwards.
    void btnStartClick();
    // Def's OnBeforeChangeDatabase: the build check of the correction module before the
    // structure changes (CheckBuildBeforeSchemaChange: a database of a newer build ends the
    // program there); the module is released afterwards. Its errors pass on, so the structure
    // change does not run.
    void DefBeforeChangeDatabase(TJqnIBDef *Sender);
};

// The check at start-up: reads the program's definition, checks Database with it on a
// transaction of its own (the program's date as the definition date; progress through
// UserInteraction::current(), so it needs no window) and creates or adapts the structure,
// running DefBeforeChangeDatabase's build check before a change. Developer: the upgrade script
// is also written to the program's temporary folder ("update_sql.txt"). With TableDescription,
// the table list (AddTableList) is appended to it. Returns the engine's result.
// When the check fails (the database cannot be opened, a refused structure change) the error
// box shows "Eine Verbindung zur Datenbank konnte nicht hergestellt werden.\rDas Programm wird
// beendet.\r" + the message, and the program ends with exit code 1 (EndProgram).
TibDBOpenResult CheckDatabaseAtStartup(TjqnFIBDatabase &Database, bool Developer, QStringList *TableDescription);

// One line per table of Tables, in definition order: name + ";" + description + ";". Nothing
// when either is nullptr.
void AddTableList(const TIBdefTableCollection *Tables, QStringList *List);
