/*
 * Builds the form for checking a database and ties a definition to that database through the
 * form's own transaction. The button handler opens the database through Def, which reports back
 * through two callbacks, one before the structure changes and one with the upgrade notes.
 */
#include "am_Admin.h"

#include "EventGuard.h"
#include "jqnFIBDatabase.h"
#include "qj_admin.h"
#include "vz7_sys.h"

#include <QProgressBar>
#include <QPushButton>

Tam_Admin::Tam_Admin(TjqnFIBDatabase &Database, QWidget *parent)
    : TJqnForm(parent, Qt::Dialog),
      tacho(new QProgressBar(this)),
      btnStart(new QPushButton(QStringLiteral("Prüfung starten"), this)),
      trans(Database.Connection())
{
    setObjectName(QStringLiteral("am_Admin"));
    setWindowTitle(QStringLiteral("Datenbank prüfen"));
    setFixedSize(370, 96);
    SetFormParentFont(this);
    tacho->setObjectName(QStringLiteral("tacho"));
    tacho->setGeometry(8, 8, 353, 16);
    btnStart->setObjectName(QStringLiteral("btnStart"));
    btnStart->setGeometry(137, 40, 97, 25);
    btnStart->setVisible(false);
    connect(btnStart, &QPushButton::clicked, this, guarded([this](bool) { btnStartClick(); }));
    BindProgramDefinition(Def, Database, trans);
    // The callback captures this, so Def must not outlive the form; as a member it does not.
    Def.OnBeforeChangeDatabase = [this](TJqnIBDef *Sender) { DefBeforeChangeDatabase(Sender); };
    Def.OnUpgradeNotes = [](TJqnIBDef *Sender) { UpgradeProtocol(Sender->UpgradeNotes(), Sender->UpgradeDetails(), QString()); };
}

Tam_Admin::~Tam_Admin() = default;

void Tam_Admin::btnStartClick()
{
    // The exception ends here in a warning box, so that the form is closed after a failure too.
    try {
        Def.OpenDatabase(false, TDateTime());
    } catch (const Exception &e) {
        MessageDlgDef(QStringLiteral("Datenbank konnte nicht geöffnet werden.\r\r") + e.message(), mtWarning, {mbOK}, 0,
                      mrOk);
    }
    close();
}

void Tam_Admin::DefBeforeChangeDatabase(TJqnIBDef *Sender)
{
    RunBuildCheck(*Sender);
}
