#pragma once

// The build corrections: the data work that the structure upgrade cannot do when a database
// of an older build meets this program. A database keeps the build that last upgraded it in
// the parameter PROJEKTBUILD; this module refuses a database of a newer build, repairs what
// would stop the structure upgrade, and afterwards brings the data of an older database up to
// date, one correction per build at which the program changed.
//
// Done marks: a database keeps one parameter per correction that it has had, "KORREKTUR_"
// and the threshold (QJ_PAR, written with the correction's work in one commit). The chain
// runs every correction without its mark, so PROJEKTBUILD only tells which program opened
// the database last. A correction that needs a routine this program does not have yet
// (TKorrekturRoutinen) waits: it is not run and not marked, and a later program that has the
// routine runs it.
//
// Transactions: the module owns its transaction tr. Every correction of the chain runs in its
// own step: its work and its mark are committed when it ends, and rolled back when it fails,
// so that a failure leaves the corrections before it committed and its own work undone. The
// chain then stops and raises the error; the caller writes PROJEKTBUILD only after the whole
// chain succeeded and the address keys were added (AddAddressKeys), so the next start runs the
// failed correction (and the ones after it) again. The corrections are written so that running
// one a second time does no harm.

#include "FbDataSet.h"
#include "FbQuery.h"
#include "FbTransaction.h"
#include "Hook.h"
#include "TLand.h"
#include "UpdateProtokoll.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class FbConnection;
class TJqnFIBDef;
class TdmKorrektur;
struct TProtokollMeldung;

// What a correction of the chain gets: the module (its query qu on tr), the build stored in
// the database before the upgrade and its federal state.
struct TKorrekturLauf {
    TdmKorrektur &Module;
    FbQuery &qu;
    int StoredBuild;
    TLand Land;
};

// A routine of another module that a correction needs (TKorrekturRoutinen).
enum class TKorrekturBedarf {
    Nichts,
    ImportDruckvorlagen,
    ImportiereDruckvorlagenOrdner,
    ImportiereDruckvorlage,
};

// One correction of the chain, brought to a database once: it runs while the database lacks
// its done mark and the routine it needs is there.
struct TKorrektur {
    int Threshold;
    const char *Name;
    void (*Run)(TKorrekturLauf &Lauf);
    TKorrekturBedarf Bedarf = TKorrekturBedarf::Nichts;
    // Tells two entries of one threshold apart: a correction whose parts need different
    // routines is split, so that the part that can run is done and marked now.
    const char *Teil = nullptr;

    // The name of its done mark in QJ_PAR: "KORREKTUR_1069", "KORREKTUR_1280_VORLAGEN".
    QString Marke() const;
};

// The routines of other modules that some corrections need and that this program does not
// have yet: the print-template import (TdmOT.ImportDruckvorlagen, ImportiereDruckvorlagenOrdner,
// ImportiereDruckvorlage), installed at the program's start (TdmOT::InstallKorrekturRoutinen);
// each works with the data set and query it is handed (the correction module's dt and qu),
// inside their transaction.
struct TKorrekturRoutinen {
    // The template folders below Basisordner (with Unterordner only that one) into QJ_DRUCKV.
    static inline Hook<int(FbDataSet &DataSet, FbQuery &Query, const QString &Basisordner,
                           const QString &Unterordner, bool ListeZeigen)>
        ImportDruckvorlagen{"TKorrekturRoutinen::ImportDruckvorlagen", "dm_Korrektur",
                            "Der Import der Druckvorlagen ist nicht eingerichtet."};
    // The program's own templates (names beginning with "_") of folder Pfad renewed and released.
    static inline Hook<int(FbDataSet &DataSet, FbQuery &Query, const QString &Pfad)> ImportiereDruckvorlagenOrdner{
        "TKorrekturRoutinen::ImportiereDruckvorlagenOrdner", "dm_Korrektur",
        "Der Import eines Druckvorlagenordners ist nicht eingerichtet."};
    // One template imported again, even a protected one.
    static inline Hook<int(FbDataSet &DataSet, FbQuery &Query, const QString &Pfad, const QString &Dateiname)>
        ImportiereDruckvorlage{"TKorrekturRoutinen::ImportiereDruckvorlage", "dm_Korrektur",
                               "Der Import einer Druckvorlage ist nicht eingerichtet."};

    // True when the routine is installed; always for Nichts.
    static bool Vorhanden(TKorrekturBedarf Bedarf);
};

// How far an upgrade got: the structure change, the chain, the repair of the references to
// addresses and the address keys, each stored when its step was committed.
struct TUpdateStand {
    bool StrukturFertig = true;
    int LetzteKorrektur = 0;  // threshold of the last correction committed
    int OffeneKorrektur = 0;  // threshold of the correction that was running
    bool KetteFertig = false;
    bool VerweiseRepariert = false;
    QStringList SchluesselAngelegt;
    QStringList SchluesselOffen;
    // Columns that must name an address ("TABLE.FIELD") whose NOT NULL is not back yet.
    QStringList PflichtspaltenOffen;

    // For an upgrade that stopped on a full disk, in the user's words: "Auf dem Datenträger ist
    // kein Platz mehr frei; das Update der Datenbank ist nicht abgeschlossen.", what is stored
    // ("Gespeichert ist: ..."), what the next start does ("Beim nächsten Start folgt: ...") and
    // what the user can do.
    QString Text() const;
    // For an upgrade that stopped on any other failure, after its message: "Das Update der
    // Datenbank ist nicht abgeschlossen.", what is stored and what the next start does.
    QString Unfertig() const;

private:
    // "Gespeichert ist: ...\rBeim nächsten Start folgt: ..."; a list of keys or columns too long
    // to read in a line is counted, its names go to the log.
    QString GespeichertUndOffen() const;
};

class TdmKorrektur {
public:
    // tr on the program's connection (Datenbank().dbMandant).
    TdmKorrektur();
    // tr on Database.
    explicit TdmKorrektur(FbConnection &Database);
    ~TdmKorrektur();

    // Called just before the structure of an existing database is changed. Nothing for a
    // database without QJ_PAR. A stored build above the program's shows "Die Datenbank wurde
    // bereits mit einer neueren Programmversion (...) benutzt ..." and ends the program with
    // exit code 1, before anything is changed. Below 1969 the duplicate attendance rows are
    // repaired, below 2251 the mail subjects widened to 255 characters. An unknown build (no
    // PROJEKTBUILD, or no number) is told from what the database holds (BuildWithoutEntry) and
    // stored first, after the generators were raised above every id that names their tables
    // (GeneratorenHeben); where it cannot be told, nothing is changed. Keys on QJ_ADR of a
    // changed rule are dropped (DropAddressKeysOfAnotherRule) and the runs of one facility keep
    // it apart from their submitter (MoveFacilitySubmitters). A database whose chain is through
    // (stored build = the program's) has its references to missing addresses repaired here,
    // so the structure change can add the keys; any other leaves them to AddAddressKeys. The
    // keys of a changed rule are dropped last: a repair that fails leaves every key there.
    // Returns true; errors are shown (ShowFIBError) and raised again.
    bool CheckBuildBeforeSchemaChange();
    // The build gate of CheckBuildBeforeSchemaChange alone, reading only: the stored build, or
    // with Told the one told by BuildWithoutEntry, whose Exception passes on; 0 without QJ_PAR. A
    // database of a newer build ends the program there.
    int CheckBuildGate(bool &Told);
    // The build of a database without PROJEKTBUILD (or none that is a number), told from what
    // it holds: with done marks (KORREKTURMARKEN_AB) the last correction marked; without, 0 for
    // a database not installed yet (not InGebrauch); else its structure and data: a column
    // that a build added and its correction filled tells whether it had that correction, rows
    // of code list 46 that it lacks the municipalities' correction (927), the rule of the key
    // FK_QJ_UNFALL_BEARBEITER whether it had correction 2503. When no correction lies between
    // the last it had and the first it lacks, the build is the one before that first (2536 for
    // a database of the releases without marks); otherwise nothing is told and an Exception says
    // so in German, before anything changed, with what was found and what the user can do.
    int BuildWithoutEntry();
    // The keys the structure change must leave out (TJqnIBDef::LeftOutOfUpgrade): while the
    // chain of a database is not through (stored build older than the program's or unknown),
    // the address keys that the database lacks (AddressKeysMissing), since corrections still
    // write their columns, and the unique index of attendance rows while the duplicates it would
    // refuse remain (AttendanceKeyLeftOut). Without the latter empty for a new database, one not
    // in use and one of the program's build.
    QStringList KeysLeftOutOfUpgrade();
    // After the chain: the address columns that must hold a value get their NOT NULL back
    // (FillRequiredAddressColumns); when the database lacks address keys, the references to missing
    // addresses are repaired (RepairDanglingAddressReferences), the short names made unique
    // (the short-name correction; after one in this run only the stand-ins' names),
    // and each missing key added, each
    // step committed; a second run after a stop anywhere finishes the same work. Errors are
    // raised (not shown).
    void AddAddressKeys();
    // The correction chain for a database of StoredBuild. StoredBuild 0 (new database):
    // nothing. Otherwise the marks begin (BeginMarks) when the database has none yet; then
    // every correction without its mark runs, in the order of Corrections(), each with its
    // mark in its own committed step (see above). The corrections that wait for a routine are
    // named in one information: "Korrekturen, die erst eine spätere Programmversion ausführen
    // kann: " and their thresholds. True when done; a failing correction is rolled back, shown
    // (ShowFIBError) and raised again.
    bool RunBuildCorrections(int StoredBuild, TLand Land);
    // The status of every child that is not archived, as of the working date (procedure
    // QJ_AKT_KINDSTATUS), with progress "Aktualisieren aller Kinder"; committed.
    void RefreshAllChildStatuses();
    // ImportAndReleaseTemplates of Folder; committed.
    void ReleaseTemplateFolder(const QString &Folder);
    // When the template import folder exists ("/Reportpfad=", else the parameter
    // DRUCKV_IMPORTPFAD, else the program folder + "Druckvorlagen/"): imports its template
    // tree (TKorrekturRoutinen::ImportDruckvorlagen, which must be installed) and releases the
    // templates of Folders (FREIGEGEBEN "J" where PFAD is the folder upper-cased). False, with
    // nothing done, when the folder does not exist.
    bool ImportAndReleaseTemplates(const QStringList &Folders);
    // The generator's next value (step 1) on the connection of tr.
    int NewGeneratorId(const QString &Generator);
    // How far the upgrade of this run got.
    TUpdateStand Stand;
    // The protocol of the upgrade: on the program's connection the start's, which names the copy
    // kept before it; on another the module's own.
    TUpdateProtokoll &Protokoll() { return *m_protokoll; }
    // Set when a short-name correction of this run made every address's short name unique and
    // gave every address its key in today's form: the other one has nothing left to do, and the
    // address keys need only the stand-ins of the repair checked. Cleared when the chain fails.
    bool KurznamenFertig = false;

    // The chain in its order of thresholds.
    static const std::vector<TKorrektur> &Corrections();

    // --- Done marks ---------------------------------------------------------------------
    // Marks every correction of the chain done, in Transaction, not committed: a new database
    // needs none of them (it gets its templates from the template import of its
    // initialisation). The parameter KORREKTURMARKEN_AB := the program's build.
    static void MarkNewDatabase(FbTransaction &Transaction);
    // The marks of a database that has none yet, StoredBuild being its build: every
    // correction up to StoredBuild is marked, because the program that wrote that build ran
    // them, except, on a database of build 2536, the ones of CorrectionsRunEmptyBeforeMarks.
    // KORREKTURMARKEN_AB := StoredBuild. Nothing when KORREKTURMARKEN_AB exists. In tr, not
    // committed.
    void BeginMarks(int StoredBuild);
    // The marks (see TKorrektur::Marke) of the corrections that the releases of build 2536
    // before the marks ran without their routine: they left a database at 2536 without them.
    static const QStringList &CorrectionsRunEmptyBeforeMarks();
    // For tests: called with the threshold after a correction's work and before its commit;
    // an exception thrown here fails that correction. Does nothing in the program.
    static Hook<void(int Threshold)> AfterCorrection;

    // --- Global parameters (QJ_PAR) through qu, in tr ------------------------------------
    // WERT of the row Name, Default when there is none.
    QString GetPar(const QString &Name, const QString &Default = QString());
    int GetParInt(const QString &Name, int Default = 0);
    // As the settings read a switch: Default when the row is missing, else true for a
    // yes-text (IsJaText: "J", "Ja", "True", "Wahr", "Yes", "1") and false for any other.
    bool GetParBool(const QString &Name, bool Default = false);
    bool ParExists(const QString &Name);
    // Inserts or updates the row Name; a blank Value is stored as NULL.
    void SetPar(const QString &Name, const QString &Value);
    void DeletePar(const QString &Name);
    // The id of the code-list row of list TitelID whose KURZ is exactly Kurz; inserted with
    // Bez when missing, left unchanged when present.
    int UniversID(int TitelID, const QString &Kurz, const QString &Bez);
    // The template import folder with a trailing delimiter (see ImportAndReleaseTemplates).
    QString TemplateImportFolder();

    FbTransaction tr;
    FbQuery qu;
    FbDataSet dt;
    FbDataSet dt2;

private:
    // The program's definition, read at the first use and kept for the module's life.
    TJqnFIBDef &Definition();
    // Every key of the definition that guards addresses and the database lacks: the foreign
    // keys that reference QJ_ADR and the unique indexes of QJ_ADR (the short-name key).
    QStringList AddressKeysMissing();
    // For a database with marks: the later of KORREKTURMARKEN_AB and the last correction
    // marked; 0 without marks.
    int BuildOfMarks();
    // True when the database holds what a used one holds: code-list rows, addresses,
    // facilities or children.
    bool InGebrauch();
    // The done marks of the database, read through qu.
    QSet<QString> ReadMarks();
    // Writes the mark through Query; nothing when it is there.
    static void WriteMark(FbQuery &Query, const QString &Marke);
    // "Korrekturen, die erst eine spätere Programmversion ausführen kann: ..." for Waiting.
    static void ShowWaiting(const std::vector<const TKorrektur *> &Waiting);
    void RepairDuplicateAttendance(int StoredBuild);
    // The unique index of attendance rows while rows of one person, kind and day remain: the
    // structure change leaves it out.
    QStringList AttendanceKeyLeftOut();
    // For every foreign key on QJ_ADR of the program's definition that the database lacks:
    // its column's values that name no address are repaired so that the key can be added and
    // no row is lost; a column that must hold a value keeps its NOT NULL, one that may be
    // empty by the definition may be empty live. A missing id that a column that must hold a
    // value names gets a stand-in address "Gelöschte Adresse <id>" of kind "S", and every
    // reference to that id keeps it; any other missing id is emptied everywhere. 0 (nobody,
    // in older data) is emptied where a column may be empty; where it must hold a value, it
    // names the stand-in "Gelöschte Adresse 0", which has an id of its own. Every
    // repaired row is listed in the protocol "Quendel_Korrektur_Adressverweise.txt" in the
    // documents folder, which is written before the repair is committed (a failed write
    // rolls the repair back) and shown after it.
    void RepairDanglingAddressReferences();
    // Every address column the definition wants a value in that the database lets be empty (an
    // earlier form of the repair made it so) gets its NOT NULL back; its empty rows name the
    // stand-in "Gelöschte Adresse 0" (nobody) and are listed in the protocol
    // "Quendel_Korrektur_Pflichtverweise.txt", written before their commit.
    void FillRequiredAddressColumns();
    // The stand-in of nobody: the one an earlier repair made, else a new one, named in Angelegt,
    // whose id no address nor any column that names one holds; the generator of QJ_ADR follows.
    int ErsatzFuerNiemand(QStringList &Angelegt);
    // Writes the protocol Datei of Zeilen under Ueberschrift, then commits and shows it; a
    // protocol that cannot be written rolls back.
    void CommitWithProtocol(const QString &Datei, const QString &Ueberschrift, const QStringList &Zeilen,
                            const TProtokollMeldung &Meldung);
    // Every foreign key on QJ_ADR whose rule on delete in the database is not the definition's
    // is dropped, so that the upgrade adds it anew. Committed.
    void DropAddressKeysOfAnotherRule();
    // While QJ_DTA has no key on EINREICHER_ID: the runs of one facility (no DTAART, or the
    // finance system MPS-BTSN or A4O) move their facility from EINREICHER_ID into
    // EINREICHER_KITA (added when missing), so that EINREICHER_ID names addresses only. Every
    // run moved is listed in "Quendel_Korrektur_Einreicher.txt", written before the commit.
    void MoveFacilitySubmitters();
    void WidenMailSubjects();
    void LiftParameterGenerator();

    std::unique_ptr<TJqnFIBDef> m_definition;
    // The generators raised in this start (GeneratorenHeben): on the program's connection the
    // start's, so that the start does not read them again; on another the module's own.
    QSet<QString> m_eigeneGehoben;
    QSet<QString> *m_generatorenGehoben = &m_eigeneGehoben;
    TUpdateProtokoll m_eigenesProtokoll;
    TUpdateProtokoll *m_protokoll = &m_eigenesProtokoll;
};

// The module on the program's connection, created on first use; the callers release it
// (SingleInstance<TdmKorrektur>::release()) after their one call.
TdmKorrektur &dmKorrektur();

// The family's steps that stand apart from the chain table.
#include "dm_Korrektur_repairs.h"
