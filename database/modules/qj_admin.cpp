#include "qj_admin.h"

#include "FbTransaction.h"
#include "FileErrors.h"
#include "GermanFormat.h"
#include "ProgramDefinition.h"
#include "ProgramExit.h"
#include "SingleInstances.h"
#include "dm_Datenbank.h"
#include "dm_Korrektur.h"
#include "dm_Korrektur_repairs.h"
#include "jqnFIBDatabase.h"
#include "vz7_sys.h"
#include "vz7_sys_files.h"

#include <QSet>

namespace {

// The date of the definition: the program's date (a stored script of a later date belongs to
// a newer program, which the check refuses to undo).
TDateTime ProgramDate()
{
    TDateTime date;
    GermanFormat::tryParseDate(TDatenbank::ProgrammDatumText, date);
    return date;
}

}  // namespace

void BindProgramDefinition(TJqnFIBDef &Def, TjqnFIBDatabase &Database, FbTransaction &Transaction)
{
    ReadProgramDefinition(Def);
    Def.SetDatabase(&Database);
    Def.SetTransaction(&Transaction);
}

void RunBuildCheck(TJqnIBDef &Def)
{
    struct Release {
        ~Release() { SingleInstance<TdmKorrektur>::release(); }
    } release;
    dmKorrektur().CheckBuildBeforeSchemaChange();
    Def.LeftOutOfUpgrade = dmKorrektur().KeysLeftOutOfUpgrade();
}

void UpgradeProtocol(const QStringList &Notes, const QStringList &Details)
{
    // A note begins with its column ("TABLE.FIELD: ..."); a column may have more than one.
    QSet<QString> spalten;
    for (const QString &note : Notes)
        spalten.insert(note.section(u':', 0, 0));
    QStringList zeilen = Notes;
    if (!Details.isEmpty())
        zeilen << QString()
               << QStringLiteral("Texte, die sich nicht sicher als UTF-8 oder Windows-1252 lesen ließen (als UTF-8 "
                                 "unverändert gelassen, dahinter ihre Lesart als Windows-1252):")
               << Details;
    // The notes speak of domains and character sets: the user reads what it means for the data.
    KorrekturProtokoll(QStringLiteral("Quendel_Korrektur_Struktur.txt"),
                       QStringLiteral("Spalten, die die Anpassung der Datenbankstruktur umwandelt oder nicht "
                                      "vollständig anpasst:"),
                       zeilen,
                       {QStringLiteral("Beim Anpassen der Datenbank an die neue Programmversion wurden für %1 die Texte "
                                       "umgewandelt oder nicht alle Regeln übernommen, weil gespeicherte Werte sonst "
                                       "verloren gegangen wären.")
                            .arg(Anzahl(spalten.size(), "Datenfeld", "Datenfelder")),
                        QStringLiteral("Ihre Daten sind erhalten. Die Datei nennt je Datenfeld, was geschah. Nennt sie "
                                       "Texte, die sich nicht sicher lesen ließen, prüfen Sie diese Einträge und "
                                       "korrigieren Sie einen Text, der falsch angezeigt wird.")});
}

TibDBOpenResult CheckDatabaseAtStartup(TjqnFIBDatabase &Database, bool Developer, QStringList *TableDescription)
{
    // The form is not made: it would only show the progress, which goes through the user
    // interaction, so the check also runs where there are no windows.
    FbTransaction trans(Database.Connection());
    TJqnFIBDef Def;
    TibDBOpenResult result = iboNone;
    try {
        BindProgramDefinition(Def, Database, trans);
        Def.OnBeforeChangeDatabase = [](TJqnIBDef *Sender) { RunBuildCheck(*Sender); };
        Def.OnUpgradeNotes = [](TJqnIBDef *Sender) { UpgradeProtocol(Sender->UpgradeNotes(), Sender->UpgradeDetails()); };
        if (Developer)
            Def.ScriptDumpFolder = GetProgTempDir();
        result = Def.OpenDatabase(false, ProgramDate());
    } catch (const EProgramEnded &) {
        throw;
    } catch (const Exception &e) {
        if (FileErrors::isDiskFull(e)) {
            // The connection stands; the structure change stopped where the disk ran full.
            TUpdateStand stand;
            stand.StrukturFertig = false;
            ShowErrorBox(stand.Text());
        } else {
            ShowErrorBoxClipboard(QStringLiteral("Eine Verbindung zur Datenbank konnte nicht hergestellt werden.\r"
                                                 "Das Programm wird beendet.\r")
                                  + e.message());
        }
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
