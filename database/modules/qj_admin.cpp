#include "qj_admin.h"

#include "EventGuard.h"
#include "GermanFormat.h"
#include "ProgramDefinition.h"
#include "ProgramExit.h"
#include "SingleInstances.h"
#include "dm_Datenbank.h"
#include "dm_Korrektur.h"
#include "jqnFIBDatabase.h"
#include "vz7_sys.h"
#include "vz7_sys_files.h"

#include <QProgressBar>
#include <QPushButton>

namespace {

// The date of the definition: the program's date (a stored script of a later date belongs to
// a newer program, which the check refuses to undo).
TDateTime ProgramDate()
{
    TDateTime date;
    GermanFormat::tryParseDate(TDatenbank::ProgrammDatumText, date);
    return date;
}

void RunBuildCheck()
{
    struct Release {
        ~Release() { SingleInstance<TdmKorrektur>::release(); }
    } release;
    dmKorrektur().CheckBuildBeforeSchemaChange();
}

void BindDefinition(TJqnFIBDef &Def, TjqnFIBDatabase &Database, FbTransaction &Transaction)
{
    ReadProgramDefinition(Def);
    Def.SetDatabase(&Database);
    Def.SetTransaction(&Transaction);
}

}  // namespace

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
    BindDefinition(Def, Database, trans);
    Def.OnBeforeChangeDatabase = [this](TJqnIBDef *Sender) { DefBeforeChangeDatabase(Sender); };
}

Tam_Admin::~Tam_Admin() = default;

void Tam_Admin::btnStartClick()
{
    try {
        Def.OpenDatabase(false, TDateTime());
    } catch (const Exception &e) {
        MessageDlgDef(QStringLiteral("Datenbank konnte nicht geöffnet werden.\r\r") + e.message(), mtWarning, {mbOK}, 0,
                      mrOk);
    }
    close();
}

void Tam_Admin::DefBeforeChangeDatabase(TJqnIBDef *)
{
    RunBuildCheck();
}

TibDBOpenResult CheckDatabaseAtStartup(TjqnFIBDatabase &Database, bool Developer, QStringList *TableDescription)
{
    // The form itself is not made: it would only show the progress, which goes through the
    // user interaction, so the check also runs where there are no windows.
    FbTransaction trans(Database.Connection());
    TJqnFIBDef Def;
    TibDBOpenResult result = iboNone;
    try {
        BindDefinition(Def, Database, trans);
        Def.OnBeforeChangeDatabase = [](TJqnIBDef *) { RunBuildCheck(); };
        if (Developer)
            Def.ScriptDumpFolder = GetProgTempDir();
        result = Def.OpenDatabase(false, ProgramDate());
    } catch (const EProgramEnded &) {
        throw;
    } catch (const Exception &e) {
        ShowErrorBoxClipboard(QStringLiteral("Eine Verbindung zur Datenbank konnte nicht hergestellt werden.\r"
                                             "Das Programm wird beendet.\r")
                              + e.message());
        EndProgram(1);
    }
    AddTableList(&Def.Table(), TableDescription);
    return result;
}

void AddTableList(const TIBdefTableCollection *Tables, QStringList *List)
{
    if (!Tables || !List)
        return;
    for (int i = 0; i < Tables->Count(); ++i) {
        const TTableItem *table = Tables->Items(i);
        List->append(table->Name() + u';' + table->Description() + u';');
    }
}
