#pragma once

// The build corrections: the data work that the structure upgrade cannot do when a database
// of an older build meets this program. A database keeps the build that last upgraded it in
// the parameter PROJEKTBUILD; this module refuses a database of a newer build, repairs what
// would stop the structure upgrade, and afterwards brings the data of an older database up to
// date, one correction per build at which the program changed.
//
// Transactions: the module owns its transaction tr. Every correction of the chain runs in its
// own step: its work is committed when it ends, and rolled back when it fails, so that a
// failure leaves the corrections before it committed and its own work undone. The chain then
// stops and raises the error; the caller writes PROJEKTBUILD only after the whole chain
// succeeded, so the next start runs the failed correction (and the ones after it) again. The
// corrections are written so that running one a second time does no harm.

#include "FbDataSet.h"
#include "FbQuery.h"
#include "FbTransaction.h"
#include "TLand.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class FbConnection;
class TdmKorrektur;

// What a correction of the chain gets: the module (its query qu on tr), the build stored in
// the database before the upgrade and its federal state.
struct TKorrekturLauf {
    TdmKorrektur &Module;
    FbQuery &qu;
    int StoredBuild;
    TLand Land;
};

// One correction of the chain: it runs for a database whose stored build is below Threshold.
struct TKorrektur {
    int Threshold;
    const char *Name;
    void (*Run)(TKorrekturLauf &Lauf);
};

class TdmKorrektur {
public:
    // tr on the program's connection (Datenbank().dbMandant).
    TdmKorrektur();
    // tr on Database.
    explicit TdmKorrektur(FbConnection &Database);
    ~TdmKorrektur();

    // Called just before the structure of an existing database is changed. Nothing for a
    // database without QJ_PAR or without a stored build. A stored build above the program's
    // shows "Die Datenbank wurde bereits mit einer neueren Programmversion (...) benutzt ..."
    // and ends the program with exit code 1, before anything is changed. Below 1969 the
    // duplicate attendance rows are repaired, below 2251 the mail subjects widened to 255
    // characters. Returns true; errors are shown (ShowFIBError) and raised again.
    bool CheckBuildBeforeSchemaChange();
    // The correction chain for a database of StoredBuild: every correction whose threshold is
    // above StoredBuild, in the order of Corrections(), each in its own committed step (see
    // above). StoredBuild 0 (new database): nothing. True when done; a failing correction is
    // rolled back, shown (ShowFIBError) and raised again.
    bool RunBuildCorrections(int StoredBuild, TLand Land);
    // The status of every child that is not archived, as of the working date (procedure
    // QJ_AKT_KINDSTATUS), with progress "Aktualisieren aller Kinder"; committed.
    void RefreshAllChildStatuses();
    // Releases the templates of Folder (FREIGEGEBEN "J" for the QJ_DRUCKV rows whose PFAD is
    // Folder upper-cased) when the template import folder exists ("/Reportpfad=", else the
    // parameter DRUCKV_IMPORTPFAD, else the program folder + "Druckvorlagen/"); committed.
    void ReleaseTemplateFolder(const QString &Folder);
    // The generator's next value (step 1) on the connection of tr.
    int NewGeneratorId(const QString &Generator);

    // The chain in its order of thresholds.
    static const std::vector<TKorrektur> &Corrections();
    // For tests: called with the threshold after a correction's work and before its commit;
    // an exception thrown here fails that correction.
    static std::function<void(int Threshold)> AfterCorrection;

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
    // The template import folder with a trailing delimiter (see ReleaseTemplateFolder).
    QString TemplateImportFolder();

    FbTransaction tr;
    FbQuery qu;
    FbDataSet dt;
    FbDataSet dt2;

private:
    void RepairDuplicateAttendance(int StoredBuild);
    void WidenMailSubjects();
    void LiftParameterGenerator();
};

// The module on the program's connection, created on first use; the callers release it
// (SingleInstance<TdmKorrektur>::release()) after their one call.
TdmKorrektur &dmKorrektur();

// The family's steps that stand apart from the chain table.
#include "dm_Korrektur_repairs.h"
