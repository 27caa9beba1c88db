#pragma once

#include "FbTransaction.h"
#include "JqnForm.h"
#include "jqnFIBDef.h"

class QProgressBar;
class QPushButton;
class TjqnFIBDatabase;

// The form "Datenbank prüfen" (am_Admin): a progress bar (tacho), the hidden button "Prüfung
// starten" (btnStart), the transaction trans on the database it is made for and the definition
// Def, read from the program's own definition and bound to that database through trans. Other
// units create it only to reach Def; the check at start-up (CheckDatabaseAtStartup, qj_admin.h)
// runs without it.
class Tam_Admin : public TJqnForm {
    Q_OBJECT
public:
    explicit Tam_Admin(TjqnFIBDatabase &Database, QWidget *parent = nullptr);
    ~Tam_Admin() override;

    QProgressBar *tacho;
    QPushButton *btnStart;
    FbTransaction trans;
    TJqnFIBDef Def;

    // Checks the database with the program file's date as the definition date. A failure shows
    // "Datenbank konnte nicht geöffnet werden." with its message in a warning box; in every
    // case the form closes afterwards.
    void btnStartClick();
    // Def's OnBeforeChangeDatabase: the build check before the structure changes (RunBuildCheck).
    void DefBeforeChangeDatabase(TJqnIBDef *Sender);
};
