#include "qj_admin.h"

#include "Exceptions.h"
#include "FbTransaction.h"
#include "FileErrors.h"
#include "GermanFormat.h"
#include "IdSpalten.h"
#include "ProgramDefinition.h"
#include "ProgramExit.h"
#include "SingleInstances.h"
#include "UpdateKopie.h"
#include "UpdateProtokoll.h"
#include "dm_Datenbank.h"
#include "dm_Korrektur.h"
#include "dm_Korrektur_repairs.h"
#include "jqnFIBDatabase.h"
#include "jqnIBDef_references.h"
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

// The correction module for one call, released afterwards.
struct KorrekturFreigabe {
    ~KorrekturFreigabe() { SingleInstance<TdmKorrektur>::release(); }
};

// Def's check, keeping a copy of the database before its structure changes (TUpdateKopie): a
// structure step that fails puts the copy back before any box that could end the program. The
// copy of a step that succeeds is handed to Kopie, which the start finishes once it has written
// its build. The notes of the step go to Protokoll, which names the copy.
TibDBOpenResult OpenKeepingCopy(TJqnFIBDef &Def, TjqnFIBDatabase &Database, FbTransaction &Transaction,
                                std::unique_ptr<TUpdateKopie> &kopie, TUpdateProtokoll &Protokoll)
{
    bool ohneKopie = false;  // none could be made: nothing was changed
    Def.OnBeforeStructureChange = [&](TJqnIBDef *) {
        ohneKopie = true;
        {
            // A database the build gate refuses is not changed: no copy is made of it.
            KorrekturFreigabe freigabe;
            bool erkannt = false;
            dmKorrektur().CheckBuildGate(erkannt);
        }
        kopie = TUpdateKopie::Anlegen(Database, Transaction, TDatenbank::ProgrammBuild);
        Protokoll.SetKopie(kopie ? kopie->Ort() : QString());
        ohneKopie = false;
    };
    // The protocol names the copy: what the upgrade leaves out or deletes is there as it was.
    Def.OnUpgradeNotes = [&](TJqnIBDef *Sender) { Protokoll.Add(Sender->UpgradeNotes(), Sender->UpgradeDetails()); };
    try {
        return Def.OpenDatabase(false, ProgramDate());
    } catch (const EProgramEnded &) {
        throw;
    } catch (const std::exception &e) {
        if (ohneKopie) {
            ShowErrorBoxClipboard(QString::fromUtf8(e.what()));
            EndProgram(1);
        }
        if (!kopie)
            throw;
        ShowErrorBoxClipboard(kopie->Zurueckholen(UpdateFehlerText(e)));
        EndProgram(1);
    }
}

}  // namespace

QString UpdateFehlerText(const std::exception &Fehler)
{
    // A full disk is said in the user's words; what an error box said is among the boxes held back.
    const auto *fehler = dynamic_cast<const Exception *>(&Fehler);
    if (fehler && FileErrors::isDiskFull(*fehler))
        return FileErrors::diskFullCause() + u'.';
    if (dynamic_cast<const EAbort *>(&Fehler))
        return QString();
    return QString::fromUtf8(Fehler.what());
}

void BindProgramDefinition(TJqnFIBDef &Def, TjqnFIBDatabase &Database, FbTransaction &Transaction)
{
    ReadProgramDefinition(Def);
    for (const TSpalteOhneSchluessel &spalte : SpaltenOhneSchluessel())
        for (const QString &ziel : spalte.Ziele)
            Def.KeylessReferences.insert(spalte.Spalte.Tabelle + u'.' + spalte.Spalte.Feld, ziel);
    Def.SetDatabase(&Database);
    Def.SetTransaction(&Transaction);
}

void RunBuildCheck(TJqnIBDef &Def)
{
    KorrekturFreigabe freigabe;
    dmKorrektur().CheckBuildBeforeSchemaChange();
    Def.LeftOutOfUpgrade = dmKorrektur().KeysLeftOutOfUpgrade();
}

namespace {

const QString StrukturProtokoll = QStringLiteral("Quendel_Korrektur_Struktur.txt");

QStringList UpgradeProtocolLines(const QStringList &Notes, const QStringList &Details, const QString &Kopie)
{
    QStringList zeilen = Notes;
    if (!Details.isEmpty())
        zeilen << QString()
               << QStringLiteral("Texte, die sich nicht sicher als UTF-8 oder Windows-1252 lesen ließen (als UTF-8 "
                                 "unverändert gelassen, dahinter ihre Lesart als Windows-1252):")
               << Details;
    if (!Kopie.isEmpty())
        zeilen << QString() << QStringLiteral("Die Datenbank, wie sie vor der Anpassung war, liegt als Kopie unter:")
               << Kopie;
    return zeilen;
}

// The notes speak of domains and character sets: the user reads what it means for the data.
TProtokollMeldung UpgradeProtocolMessage(const QStringList &Notes, const QString &Kopie)
{
    // A note begins with its column ("TABLE.FIELD: ..."); a column may have more than one.
    QSet<QString> spalten;
    bool geloescht = false;  // rows that belonged to a row that is gone
    for (const QString &note : Notes) {
        spalten.insert(note.section(u':', 0, 0));
        geloescht = geloescht || note.endsWith(DanglingRowsDeleted);
    }
    return {QStringLiteral("Beim Anpassen der Datenbank an die neue Programmversion wurden für %1 die Texte "
                           "umgewandelt oder nicht alle Regeln übernommen, weil gespeicherte Werte sonst "
                           "verloren gegangen wären.")
                .arg(Anzahl(spalten.size(), "Datenfeld", "Datenfelder")),
            (geloescht ? QStringLiteral("Zeilen, die zu nicht mehr vorhandenen Einträgen gehörten, wurden "
                                        "gelöscht; die Datei nennt sie%1. Ihre übrigen Daten sind erhalten. ")
                                 .arg(Kopie.isEmpty() ? QString()
                                                      : QStringLiteral(", die Kopie der Datenbank unter %1 "
                                                                       "enthält sie noch")
                                                            .arg(Kopie))
                       : QStringLiteral("Ihre Daten sind erhalten. "))
                + QStringLiteral("Die Datei nennt je Datenfeld, was geschah. Nennt sie Texte, die sich "
                                 "nicht sicher lesen ließen, prüfen Sie diese Einträge und korrigieren "
                                 "Sie einen Text, der falsch angezeigt wird.")};
}

}  // namespace

QString WriteUpgradeProtocol(const QStringList &Notes, const QStringList &Details, const QString &Kopie)
{
    return KorrekturProtokollSchreiben(StrukturProtokoll,
                                       QStringLiteral("Spalten, die die Anpassung der Datenbankstruktur umwandelt "
                                                      "oder nicht vollständig anpasst:"),
                                       UpgradeProtocolLines(Notes, Details, Kopie));
}

void ShowUpgradeProtocol(const QString &Pfad, const QStringList &Notes, const QStringList &Details, const QString &Kopie)
{
    KorrekturProtokollMelden(Pfad, UpgradeProtocolMessage(Notes, Kopie), UpgradeProtocolLines(Notes, Details, Kopie));
}

void UpgradeProtocol(const QStringList &Notes, const QStringList &Details, const QString &Kopie)
{
    if (!Notes.isEmpty() || !Details.isEmpty())
        ShowUpgradeProtocol(WriteUpgradeProtocol(Notes, Details, Kopie), Notes, Details, Kopie);
}

TibDBOpenResult CheckDatabaseAtStartup(TjqnFIBDatabase &Database, bool Developer, QStringList *TableDescription,
                                       std::unique_ptr<TUpdateKopie> *Kopie, TUpdateProtokoll *Protokoll)
{
    // The form is not made: it would only show the progress, which goes through the user
    // interaction, so the check also runs where there are no windows.
    FbTransaction trans(Database.Connection());
    TJqnFIBDef Def;
    TibDBOpenResult result = iboNone;
    std::unique_ptr<TUpdateKopie> kopie;
    TUpdateProtokoll eigenes;
    try {
        BindProgramDefinition(Def, Database, trans);
        TUpdateKopie::NachAbbruchZurueckholen(Database, TDatenbank::ProgrammBuild);
        Def.OnBeforeChangeDatabase = [](TJqnIBDef *Sender) { RunBuildCheck(*Sender); };
        if (Developer)
            Def.ScriptDumpFolder = GetProgTempDir();
        result = OpenKeepingCopy(Def, Database, trans, kopie, Protokoll ? *Protokoll : eigenes);
        if (!kopie)
            TUpdateKopie::OhneAnpassung(Database);
        // Without the start's protocol the check is the whole upgrade: its box comes now.
        if (!Protokoll)
            eigenes.Zeigen();
        if (Kopie)
            *Kopie = std::move(kopie);
        else if (kopie)
            kopie->Fertig();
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
