/*
 * Brings the data of an existing database up to the build of the running program.
 * CheckBuildBeforeSchemaChange comes before the structure change: it compares the stored build
 * with the program's own, turns away newer databases and makes the repairs the new structure
 * depends on. RunBuildCorrections then works through the corrections in order and stores a mark
 * for each, so an interrupted upgrade continues with the first unmarked one. The queries share one
 * transaction, tr, so a commit or rollback covers the pending work of them all. Stand records what
 * has been stored, and TUpdateStand turns that into the text for the user.
 */
#include "dm_Korrektur.h"

#include "CaseMap.h"
#include "FbConnection.h"
#include "FbError.h"
#include "FileErrors.h"
#include "Generatoren.h"
#include "GermanFormat.h"
#include "ProgramDefinition.h"
#include "OrdnerParameter.h"
#include "ProgramExit.h"
#include "SingleInstances.h"
#include "UserInteraction.h"
#include "dm_Datenbank.h"
#include "jqn_log.h"
#include "jqnFIBDef.h"
#include "vz7_date.h"
#include "vz7_fib.h"
#include "vz7_str.h"
#include "vz7_sys.h"

#include <QDir>
#include <QFile>

#include <exception>
#include <optional>

// Does nothing by default. It is called after a correction has run but before its mark is written,
// so an exception thrown here leaves that correction unmarked.
Hook<void(int Threshold)> TdmKorrektur::AfterCorrection{"TdmKorrektur::AfterCorrection", [](int) {}};

namespace {

// A full disk is said once by the caller of the upgrade, with what is stored and what is left
// (TUpdateStand); any other error is shown here.
void ShowUnlessDiskFull(const std::exception &E, const QString &Extra)
{
    // The pointer form of dynamic_cast gives null for exceptions that are not of type Exception;
    // those cannot be asked about a full disk and are shown like other errors.
    if (const auto *failure = dynamic_cast<const Exception *>(&E); failure && FileErrors::isDiskFull(*failure))
        FehlerProtokollieren(E, Extra);
    else
        ShowFIBError(E, Extra);
}

}  // namespace

// Delegates to the constructor below with the connection of the open client database, then adds
// the two results it shares with Datenbank(). They are held as pointers, so whatever is recorded
// here is visible there as well.
TdmKorrektur::TdmKorrektur()
    : TdmKorrektur(Datenbank().dbMandant.Connection())
{
    m_generatorenGehoben = &Datenbank().GeneratorenGehoben();
    m_protokoll = &Datenbank().UpdateProtokoll();
}

// Works on any connection and does not touch Datenbank(). One transaction serves all three
// queries, which is why the methods close dt and dt2 before they end it.
TdmKorrektur::TdmKorrektur(FbConnection &Database)
    : tr(Database), qu(tr), dt(tr), dt2(tr)
{
}

TdmKorrektur::~TdmKorrektur() = default;

// Read on first use and then kept, since later calls need the same definition again.
TJqnFIBDef &TdmKorrektur::Definition()
{
    if (!m_definition) {
        m_definition = std::make_unique<TJqnFIBDef>();
        ReadProgramDefinition(*m_definition);
    }
    return *m_definition;
}

// --- Build gate and the repairs before the structure change ------------------------------

bool TdmKorrektur::CheckBuildBeforeSchemaChange()
{
    // The order inside is fixed: gate first, then the generators, then the repairs. Each step may
    // commit, so a failure undoes only the work since the last commit and not the whole sequence.
    try {
        // Without the parameter table there is no stored build to compare and nothing to repair,
        // so the structure change may go ahead.
        if (!TableExists(qu, QStringLiteral("QJ_PAR"))) {
            RollbackIfActive(tr);
            return true;
        }
        bool told = false;
        const int stored = CheckBuildGate(told);
        const int own = TDatenbank::ProgrammBuild;
        // Before the first row written: rows past their generator meet none of the upgrade's.
        GeneratorenHeben(qu, *m_generatorenGehoben);
        // told means that the build was derived by BuildWithoutEntry and not read from its entry.
        // A result of 0 is not worth storing.
        if (told && stored > 0) {
            // The structure that tells it is about to change: the build told is stored first.
            SetPar(QStringLiteral("PROJEKTBUILD"), QString::number(stored));
            CommitIfActive(tr);
        }
        // The limits refer to the build the database comes from: one at 2000 skips this repair but
        // still gets the wider mail subjects below. A build of 0 passes both tests.
        if (stored < 1969)
            RepairDuplicateAttendance(stored);
        if (stored < 2251)
            WidenMailSubjects();
        MoveFacilitySubmitters();
        // Only a database already at the program's own build is repaired at this point.
        if (stored == own)
            RepairDanglingAddressReferences();
        // Last: a repair that fails leaves the database with every key it had.
        DropAddressKeysOfAnotherRule();
    } catch (const EProgramEnded &) {
        // Handlers are tried in order, so this one stands before the general one: a wanted end of
        // the program passes through without rollback or error message.
        throw;
    } catch (const std::exception &e) {
        // Rolled back before the message, so that no transaction stays open while the user reads
        // it. The exception still goes on to the caller.
        RollbackIfActive(tr);
        ShowUnlessDiskFull(e, QString());
        throw;
    }
    return true;
}

// Returns the build the database was last used with, or 0 without a parameter table. Told becomes
// true when the entry is missing or 0 and the build had to be derived.
int TdmKorrektur::CheckBuildGate(bool &Told)
{
    Told = false;
    if (!TableExists(qu, QStringLiteral("QJ_PAR"))) {
        RollbackIfActive(tr);
        return 0;
    }
    int stored = GetParInt(QStringLiteral("PROJEKTBUILD"));
    Told = stored == 0;
    if (Told)
        stored = BuildWithoutEntry();
    // Ends the reading before a message box may wait for the user.
    CommitIfActive(tr);
    const int own = TDatenbank::ProgrammBuild;
    // Only a higher stored build is refused; an equal one passes.
    if (stored > own) {
        ShowInfoBox(QStringLiteral("Die Datenbank wurde bereits mit einer neueren Programmversion (") + QString::number(stored)
                    + QStringLiteral(") benutzt\r") + QStringLiteral("und darf deshalb mit diesem Programm (")
                    + QString::number(own) + QStringLiteral(") nicht benutzt werden."));
        EndProgram(1);
    }
    return stored;
}

namespace {

// Shared by the note in the protocol and by AttendanceKeyLeftOut, which have to name the same
// index.
const QString AnwesenheitEindeutig = QStringLiteral("IDX_QJ_PLANER_EINDEUTIG");

// Attendance rows that a user entered and the repair keeps: those without person and those that
// share day, kind and person with another row (the columns of the unique index).
const QString BehalteneAnwesenheit = QStringLiteral(
    "SELECT P.ID, P.DATUM, P.ART, P.PERSON_ID, P.STATUS_ID FROM QJ_PLANER P WHERE P.PERSON_ID IS NULL "
    "OR EXISTS (SELECT 1 FROM QJ_PLANER D WHERE D.DATUM=P.DATUM AND D.ART=P.ART AND D.PERSON_ID=P.PERSON_ID "
    "AND D.ID<>P.ID) ORDER BY P.DATUM, P.ART, P.PERSON_ID, P.ID");

// "ID 7, DATUM 05.03.2019, ART K, PERSON_ID 5, STATUS_ID 9100"; an empty value as "leer".
QString AnwesenheitNennen(FbDataSet &Row)
{
    QStringList teile;
    for (const QString &spalte : {QStringLiteral("ID"), QStringLiteral("DATUM"), QStringLiteral("ART"),
                                  QStringLiteral("PERSON_ID"), QStringLiteral("STATUS_ID")}) {
        // A null has to be caught before the formatting, otherwise a missing person could not be
        // told from a real value in the file.
        const FbField field = Row.field(spalte);
        const QString wert = field.isNull()            ? QStringLiteral("leer")
                           : spalte == QLatin1String("DATUM") ? GermanFormat::formatDate(field.asDateTime())
                                                                 : field.asText();
        teile << spalte + u' ' + wert;
    }
    return teile.join(QStringLiteral(", "));
}

}  // namespace

// Rows of one person, kind, day and facility (the person's facility) are duplicates. One equal
// to the row with the highest id in every other column holds nothing that row does not, and
// goes; every other row a user entered stays (one that differs, one without person) and is named
// in the repair's file and in the upgrade's protocol. While rows of one person, kind and day
// remain, the unique index of attendance rows is left out (KeysLeftOutOfUpgrade).
void TdmKorrektur::RepairDuplicateAttendance(int StoredBuild)
{
    Q_UNUSED(StoredBuild);
    // Two halves, because PERSON_ID points to QJ_KIND for Art K and to QJ_ADR for Art M. MAXID is
    // the row the others are measured against. The sort uses column positions, as is usual after a
    // UNION: facility, kind, short name, day. Text in double quotes is a string here, as in SQL
    // dialect 1.
    const QString groups = QStringLiteral(
        "SELECT P.DATUM, P.ART, P.PERSON_ID, K.KITA_ID, K.KURZ, MAX(P.ID) AS MAXID FROM QJ_PLANER P "
        "JOIN QJ_KIND K ON K.ID=P.PERSON_ID WHERE P.ART=\"K\" "
        "GROUP BY P.DATUM, P.ART, P.PERSON_ID, K.KITA_ID, K.KURZ HAVING COUNT(*) > 1 "
        "UNION ALL "
        "SELECT P.DATUM, P.ART, P.PERSON_ID, A.KITA_ID, A.KURZ, MAX(P.ID) AS MAXID FROM QJ_PLANER P "
        "JOIN QJ_ADR A ON A.ID=P.PERSON_ID WHERE P.ART=\"M\" "
        "GROUP BY P.DATUM, P.ART, P.PERSON_ID, A.KITA_ID, A.KURZ HAVING COUNT(*) > 1 "
        "ORDER BY 4, 2, 5, 1");
    // Every column the database has, so that a row goes only when it holds nothing of its own.
    QStringList gleich;
    // System names are padded with blanks, hence the TRIM. Reading the columns from the database
    // also covers ones this program does not know. IS NOT DISTINCT FROM treats two nulls as equal;
    // with a plain = a row with a null would never count as a duplicate.
    OpenSQL(dt2, QStringLiteral("SELECT TRIM(RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME='QJ_PLANER' "
                                "AND RDB$FIELD_NAME<>'ID'"));
    for (; !dt2.eof(); dt2.next())
        gleich << QStringLiteral("P.%1 IS NOT DISTINCT FROM M.%1").arg(dt2.field(0).asText());
    dt2.close();
    // With rows 7, 9 and 12 of one group MAXID is 12: row 7, equal in all other columns, is
    // deleted, while row 9 with a different STATUS_ID stays. Row 12 itself is excluded by
    // P.ID<>:MAXID.
    const QString deleteSql = QStringLiteral("DELETE FROM QJ_PLANER P WHERE P.DATUM=:DATUM AND P.ART=:ART AND "
                                             "P.PERSON_ID=:PERSON_ID AND P.ID<>:MAXID AND EXISTS (SELECT 1 FROM "
                                             "QJ_PLANER M WHERE M.ID=:MAXID AND %1)")
                                  .arg(gleich.join(QStringLiteral(" AND ")));
    OpenSQL(dt, groups);
    // Reads all groups before the first DELETE, so the loop does not depend on a cursor over the
    // table it changes, and recordCount gives the full number for the progress display.
    dt.fetchAll();
    const QString fileName = IncludeTrailingDelimiter(GetDocumentsDir()) + ExtractFileNameOnly(GetExeFileName())
                           + QStringLiteral("_update_1969.txt");
    QStringList zeilen;
    QStringList notes;
    // Becomes true as soon as a kept row has a person, which is the case in which the unique index
    // cannot be created.
    bool doppelt = false;
    // Write errors are ignored: the upgrade's protocol names the rows kept too.
    const auto schreiben = [&] {
        QFile protocol(fileName);
        // Appends, so the entries of an earlier run remain. With no lines the file is not even
        // created.
        if (!zeilen.isEmpty() && protocol.open(QIODevice::Append | QIODevice::Text))
            protocol.write((zeilen.join(u'\n') + u'\n').toLocal8Bit());
    };
    try {
        // Optional, so that no progress display appears when there are no groups. The loop body
        // runs only if there are some, so progress is set whenever step is called.
        std::optional<ProgressScope> progress;
        if (dt.recordCount() > 0)
            progress.emplace(QString(), QString(), dt.recordCount());
        for (dt.first(); !dt.eof(); dt.next()) {
            const TDateTime datum = dt.field(QStringLiteral("DATUM")).asDateTime();
            const int kita = dt.field(QStringLiteral("KITA_ID")).asInt();
            // The facility is padded to four digits, 7 becoming 0007.
            zeilen << QStringLiteral("Doppelte Anwesenheit korrigiert: ") + QStringLiteral("%1").arg(kita, 4, 10, QLatin1Char(u'0'))
                          + u' ' + dt.field(QStringLiteral("ART")).asText() + u' ' + GermanFormat::formatDate(datum) + u' '
                          + dt.field(QStringLiteral("KURZ")).asText();
            SetSQL(qu, deleteSql);
            qu.param(QStringLiteral("DATUM")).setDate(datum);
            qu.param(QStringLiteral("ART")).setText(dt.field(QStringLiteral("ART")).asText());
            qu.param(QStringLiteral("PERSON_ID")).setInt(dt.field(QStringLiteral("PERSON_ID")).asInt());
            qu.param(QStringLiteral("MAXID")).setInt(dt.field(QStringLiteral("MAXID")).asInt());
            ExecQuery(qu);
            progress->step();
        }
        dt.close();
        // Asked only after the deletions, so it finds the rows that really remain. It runs in the
        // same transaction and therefore sees the uncommitted deletes.
        OpenSQL(dt, BehalteneAnwesenheit);
        for (; !dt.eof(); dt.next()) {
            const bool ohnePerson = dt.field(QStringLiteral("PERSON_ID")).isNull();
            // Rows without a person do not count here: they are kept and named, but do not stand
            // in the way of the index. AttendanceKeyLeftOut draws the same line with PERSON_ID IS
            // NOT NULL.
            doppelt = doppelt || !ohnePerson;
            const QString zeile = (ohnePerson ? QStringLiteral("Anwesenheit ohne Person behalten: ")
                                              : QStringLiteral("Doppelte Anwesenheit behalten: "))
                                + AnwesenheitNennen(dt);
            zeilen << zeile;
            notes << QStringLiteral("QJ_PLANER.PERSON_ID: ") + zeile;
        }
        if (doppelt)
            notes << QStringLiteral("QJ_PLANER.PERSON_ID: eindeutiger Index %1 ausgelassen, Anwesenheiten mehrfach "
                                    "vorhanden")
                         .arg(AnwesenheitEindeutig);
        dt.close();
        // Nothing removed and nothing kept: the user sees neither file nor message.
        if (zeilen.isEmpty()) {
            CommitIfActive(tr);
            return;
        }
        schreiben();
        Protokoll().Add(notes);
    } catch (...) {
        // Writes the lines collected up to the failure, so that the file the message points to
        // exists.
        schreiben();
        if (!zeilen.isEmpty())
            ShowInfoBox(QStringLiteral("Bitte kontrollieren Sie die Datei \r") + fileName + QStringLiteral("\r")
                        + QStringLiteral("wegen korrigierter doppelter Anwesenheiten."));
        dt.close();
        RollbackIfActive(tr);
        throw;
    }
    ShowInfoBox(QStringLiteral("Bitte kontrollieren Sie die Datei \r") + fileName + QStringLiteral("\r")
                + QStringLiteral("wegen korrigierter doppelter Anwesenheiten."));
    CommitIfActive(tr);
}

// Asks the data afresh instead of relying on the repair, so the answer also holds when the repair
// did not run or the user has since cleared the duplicates. An empty list means that the index can
// be created.
QStringList TdmKorrektur::AttendanceKeyLeftOut()
{
    if (!TableExists(qu, QStringLiteral("QJ_PLANER")))
        return {};
    // RDB$DATABASE has exactly one row, so the count is 1 or 0. EXISTS lets the search end at the
    // first duplicate group instead of counting all of them.
    const int doppelt = ExecSelectInteger(qu, QStringLiteral("SELECT COUNT(*) FROM RDB$DATABASE WHERE EXISTS (SELECT 1 "
                                                             "FROM QJ_PLANER WHERE PERSON_ID IS NOT NULL GROUP BY "
                                                             "DATUM, ART, PERSON_ID HAVING COUNT(*) > 1)"));
    return doppelt > 0 ? QStringList{AnwesenheitEindeutig} : QStringList();
}

void TdmKorrektur::WidenMailSubjects()
{
    // QJ_MAIL decides for all three tables: without it the other two are not looked at.
    if (!TableExists(qu, QStringLiteral("QJ_MAIL"))) {
        CommitIfActive(tr);
        return;
    }
    // The index uses the column that is about to change, so it is dropped and the drop committed
    // first.
    DropIndexIfExists(qu, QStringLiteral("IDX_QJ_MAIL_BETRIFFT"));
    CommitIfActive(tr);
    // QJ_MAILX and QJ_MAILK may be missing one by one and are then skipped.
    for (const QString &table : {QStringLiteral("QJ_MAIL"), QStringLiteral("QJ_MAILX"), QStringLiteral("QJ_MAILK")}) {
        if (!TableExists(qu, table))
            continue;
        // A C_TEMP column that is already present is removed and the removal committed before the
        // type change starts on this table.
        DropFieldIfExists(qu, table, QStringLiteral("C_TEMP"));
        CommitIfActive(tr);
        ChangeFieldToVarchar(qu, table, QStringLiteral("BETRIFFT"), 255);
    }
    CommitIfActive(tr);
}

// --- The chain -------------------------------------------------------------------------

bool TdmKorrektur::RunBuildCorrections(int StoredBuild, TLand Land)
{
    // A build of 0 means there is no older data to correct, so the chain counts as finished and no
    // marks are written.
    if (StoredBuild == 0) {
        Stand.KetteFertig = true;
        return true;
    }
    // Names the correction in progress for the error message; it stays empty while the marks are
    // being prepared.
    QString current;
    std::vector<const TKorrektur *> waiting;
    try {
        // Comes first, because new parameter rows take their ids from this generator.
        LiftParameterGenerator();
        BeginMarks(StoredBuild);
        CommitIfActive(tr);
        // Read once before the loop; marks written in this run are not needed again, as each
        // correction comes up once.
        const QSet<QString> done = ReadMarks();
        TKorrekturLauf lauf{*this, qu, StoredBuild, Land};
        for (const TKorrektur &korrektur : Corrections()) {
            if (done.contains(korrektur.Marke()))
                continue;
            // A correction whose routines are not available is passed over without a mark, so the
            // next run tries it again. Later corrections still run, and the waiting ones are
            // reported together at the end.
            if (!TKorrekturRoutinen::Vorhanden(korrektur.Bedarf)) {
                waiting.push_back(&korrektur);
                continue;
            }
            current = QStringLiteral("Korrektur ") + QString::number(korrektur.Threshold);
            // Set before Run, so that after a failure Stand names the correction at which the next
            // start continues.
            Stand.OffeneKorrektur = korrektur.Threshold;
            korrektur.Run(lauf);
            AfterCorrection(korrektur.Threshold);
            dt.close();
            dt2.close();
            // Written in the transaction that is committed next: the mark and whatever Run left
            // uncommitted are stored together or not at all. A mark committed earlier would let a
            // failed correction pass as done.
            WriteMark(qu, korrektur.Marke());
            CommitIfActive(tr);
            // Moves on only after the commit, because TUpdateStand reports this number to the user
            // as stored.
            Stand.LetzteKorrektur = korrektur.Threshold;
        }
        Stand.KetteFertig = true;
    } catch (const std::exception &e) {
        // Both datasets may still be open from the correction that failed and are closed before
        // their transaction is rolled back.
        dt.close();
        dt2.close();
        RollbackIfActive(tr);
        KurznamenFertig = false;
        ShowUnlessDiskFull(e, current);
        throw;
    }
    if (!waiting.empty())
        ShowWaiting(waiting);
    return true;
}

void TdmKorrektur::LiftParameterGenerator()
{
    // With a highest id of 120 and a generator at 95, the next inserts would meet ids already in
    // use; set to 120, it gives 121 next. A generator that is already higher is not lowered.
    const int maxId = ExecSelectInteger(qu, QStringLiteral("SELECT MAX(ID) FROM QJ_PAR"));
    if (GetGeneratorValue(qu, QStringLiteral("QJ_PAR")) < maxId)
        ExecSQL(qu, QStringLiteral("SET GENERATOR QJ_PAR TO ") + QString::number(maxId));
    CommitIfActive(tr);
}

void TdmKorrektur::RefreshAllChildStatuses()
{
    OpenSQL(dt2, QStringLiteral("SELECT ID FROM QJ_KIND WHERE ARCHIVIERT=0 ORDER BY KURZ, ID"));
    // The list is read completely first, because the procedure called in the loop works on the
    // same data and the progress display needs the total.
    dt2.fetchAll();
    {
        ProgressScope progress(QString(), QStringLiteral("Aktualisieren aller Kinder"), dt2.recordCount());
        // Set once before the loop; afterwards only the two parameters change from child to child.
        SetSQL(qu, QStringLiteral("EXECUTE PROCEDURE QJ_AKT_KINDSTATUS(:AKIND_ID,:ASTICHTAG)"));
        for (dt2.first(); !dt2.eof(); dt2.next()) {
            qu.param(QStringLiteral("AKIND_ID")).setInt(dt2.field(QStringLiteral("ID")).asInt());
            qu.param(QStringLiteral("ASTICHTAG")).setDate(GetSystemdatum());
            ExecQuery(qu);
            progress.step();
        }
    }
    dt2.close();
    CommitIfActive(tr);
}

// A folder given on the command line has priority. Otherwise the stored parameter applies, with
// the Druckvorlagen folder beside the program as its default. The result ends in a delimiter in
// each case.
QString TdmKorrektur::TemplateImportFolder()
{
    QString folder = GetParamValue(QStringLiteral("/Reportpfad="));
    if (folder.isEmpty()) {
        const QString standard = GetExeDir() + QStringLiteral("Druckvorlagen/");
        folder = OrdnerParameter::Gelesen(GetPar(QStringLiteral("DRUCKV_IMPORTPFAD"), standard), standard);
    }
    return IncludeTrailingDelimiter(folder);
}

// Commits whether or not the import folder exists, since the result of the import is not looked
// at.
void TdmKorrektur::ReleaseTemplateFolder(const QString &Folder)
{
    ImportAndReleaseTemplates({Folder});
    CommitIfActive(tr);
}

bool TdmKorrektur::ImportAndReleaseTemplates(const QStringList &Folders)
{
    // Folders does not say where to import from: the import reads this one folder, and Folders
    // only names the PFAD values released afterwards. A missing folder returns false before
    // anything is changed.
    const QString folder = TemplateImportFolder();
    if (!QDir(folder).exists())
        return false;
    TKorrekturRoutinen::ImportDruckvorlagen(dt, qu, folder, QString(), false);
    SetSQL(qu, QStringLiteral("UPDATE QJ_DRUCKV SET FREIGEGEBEN=\"J\" WHERE PFAD=:PFAD"));
    for (const QString &released : Folders) {
        // PFAD is compared in upper case, so the name given is converted first: "Briefe" is looked
        // for as "BRIEFE".
        qu.param(QStringLiteral("PFAD")).setText(UpperChars(released));
        ExecQuery(qu);
    }
    return true;
}

// For an upgrade stopped by a full disk: the cause, then what is stored and what is open, then
// what the user has to do.
QString TUpdateStand::Text() const
{
    return FileErrors::diskFullCause() + QStringLiteral("; das Update der Datenbank ist nicht abgeschlossen.\r")
         + GespeichertUndOffen() + QStringLiteral("\r")
         + QStringLiteral("Bitte schaffen Sie Platz auf dem Datenträger und starten Sie das Programm dann erneut.");
}

// The same account without a cause or a request to make room, for an upgrade that is unfinished
// for another reason.
QString TUpdateStand::Unfertig() const
{
    return QStringLiteral("Das Update der Datenbank ist nicht abgeschlossen.\r") + GespeichertUndOffen();
}

namespace {

// Few names are said; more are counted, and their names go to the log.
QString Aufzaehlung(const QString &Einige, const QString &Viele, const QStringList &Namen, const QString &Stand)
{
    // Three names are still listed in the message; with four the user reads only the number, and
    // the log receives the names.
    constexpr int Lesbar = 3;
    if (Namen.size() <= Lesbar)
        return Einige.arg(Namen.join(QStringLiteral(", ")));
    WriteLog(DatenbankfehlerLog, QStringLiteral("Update der Datenbank, %1: %2").arg(Stand, Namen.join(QStringLiteral(", "))), true);
    return Viele.arg(Namen.size());
}

// Stand is used only for the log entry, where it tells created keys from open ones.
QString Schluessel(const QStringList &Namen, const QString &Stand)
{
    return Aufzaehlung(QStringLiteral("die Schlüssel %1"), QStringLiteral("%1 Schlüssel der Adressen"), Namen, Stand);
}

}  // namespace

// Builds two lists from the recorded state, one of stored and one of open work. Neither can be
// empty: the structure always gives an entry to the first, and the program build always closes the
// second.
QString TUpdateStand::GespeichertUndOffen() const
{
    QStringList gespeichert;
    QStringList offen;
    if (StrukturFertig) {
        gespeichert << QStringLiteral("die Anpassung der Datenbankstruktur");
    } else {
        gespeichert << QStringLiteral("die Anpassung der Datenbankstruktur bis zu ihrem letzten Zwischenstand");
        offen << QStringLiteral("die übrige Anpassung der Datenbankstruktur");
    }
    if (LetzteKorrektur > 0)
        gespeichert << QStringLiteral("die Korrekturen der Daten bis %1").arg(LetzteKorrektur);
    // With LetzteKorrektur 2100 and OffeneKorrektur 2150 the text says that corrections up to 2100
    // are stored and those from 2150 follow. If none was begun, the open part names no number.
    if (!KetteFertig)
        offen << (OffeneKorrektur > 0 ? QStringLiteral("die Korrekturen der Daten ab %1").arg(OffeneKorrektur)
                                      : QStringLiteral("die Korrekturen der Daten"));
    if (VerweiseRepariert)
        gespeichert << QStringLiteral("die Reparatur der Verweise auf fehlende Adressen");
    if (!SchluesselAngelegt.isEmpty())
        gespeichert << Schluessel(SchluesselAngelegt, QStringLiteral("angelegt"));
    // While the chain is unfinished the keys are still to come, even if none has been recorded as
    // open; they are then named in general terms.
    if (!KetteFertig || !SchluesselOffen.isEmpty()) {
        if (!VerweiseRepariert)
            offen << QStringLiteral("die Reparatur der Verweise auf fehlende Adressen");
        offen << (SchluesselOffen.isEmpty() ? QStringLiteral("die Schlüssel der Adressen")
                                            : Schluessel(SchluesselOffen, QStringLiteral("offen")));
    }
    if (!PflichtspaltenOffen.isEmpty())
        offen << Aufzaehlung(QStringLiteral("die Pflichtangabe der Spalten %1"),
                             QStringLiteral("die Pflichtangabe von %1 Spalten mit Verweisen auf Adressen"),
                             PflichtspaltenOffen, QStringLiteral("offen"));
    // Unconditional, because the text describes an upgrade that has not been completed, and the
    // build entry is its last step.
    offen << QStringLiteral("der Eintrag der Programmversion %1").arg(TDatenbank::ProgrammBuild);
    return QStringLiteral("Gespeichert ist: ") + gespeichert.join(QStringLiteral("; ")) + QStringLiteral(".\r")
         + QStringLiteral("Beim nächsten Start folgt: ") + offen.join(QStringLiteral("; ")) + u'.';
}

// Generators stand outside the transaction: after a rollback the number is not given out again, so
// gaps in the ids are normal.
int TdmKorrektur::NewGeneratorId(const QString &Generator)
{
    return static_cast<int>(tr.connection().genId(Generator, 1));
}

// --- Parameters ----------------------------------------------------------------------------

QString TdmKorrektur::GetPar(const QString &Name, const QString &Default)
{
    SetSQL(qu, QStringLiteral("SELECT WERT FROM QJ_PAR WHERE NAME=:NAME"));
    qu.param(QStringLiteral("NAME")).setText(Name);
    ExecQuery(qu);
    // Default applies only when the row is missing. An entry with an empty value gives the empty
    // text.
    const QString value = qu.eof() ? Default : qu.field(0).asText();
    qu.close();
    return value;
}

int TdmKorrektur::GetParInt(const QString &Name, int Default)
{
    int value = Default;
    // Default is returned explicitly, so that nothing a failed conversion may have left in value
    // gets out. Blanks around a stored number do no harm.
    return GermanFormat::tryParseInt(TrimBlanks(GetPar(Name)), value) ? value : Default;
}

bool TdmKorrektur::GetParBool(const QString &Name, bool Default)
{
    // Default stands only for a missing entry. One that exists but does not read as yes gives
    // false, even if Default is true.
    return ParExists(Name) ? IsJaText(GetPar(Name)) : Default;
}

bool TdmKorrektur::ParExists(const QString &Name)
{
    SetSQL(qu, QStringLiteral("SELECT COUNT(*) FROM QJ_PAR WHERE NAME=:NAME"));
    qu.param(QStringLiteral("NAME")).setText(Name);
    ExecQuery(qu);
    // COUNT returns a row even when nothing matches, so no test for the end of the result is
    // needed.
    const bool exists = qu.field(0).asInt() > 0;
    qu.close();
    return exists;
}

void TdmKorrektur::SetPar(const QString &Name, const QString &Value)
{
    // Tries the update first and inserts only if no row was hit. The database counts rows that
    // match, so writing the value already stored does not lead to a second row.
    SetSQL(qu, QStringLiteral("UPDATE QJ_PAR SET WERT=:WERT WHERE NAME=:NAME"));
    qu.param(QStringLiteral("NAME")).setText(Name);
    SetParamString(qu, QStringLiteral("WERT"), Value);
    ExecQuery(qu);
    if (qu.rowsAffected() > 0)
        return;
    SetSQL(qu, QStringLiteral("INSERT INTO QJ_PAR (ID,NAME,WERT) VALUES (:ID,:NAME,:WERT)"));
    // Depends on a generator that is not behind the table, which LiftParameterGenerator ensures at
    // the start of the chain.
    qu.param(QStringLiteral("ID")).setInt(NewGeneratorId(QStringLiteral("QJ_PAR")));
    qu.param(QStringLiteral("NAME")).setText(Name);
    SetParamString(qu, QStringLiteral("WERT"), Value);
    ExecQuery(qu);
}

// Deleting a name that does not exist changes nothing. Like SetPar, it leaves the commit to the
// caller.
void TdmKorrektur::DeletePar(const QString &Name)
{
    SetSQL(qu, QStringLiteral("DELETE FROM QJ_PAR WHERE NAME=:NAME"));
    qu.param(QStringLiteral("NAME")).setText(Name);
    ExecQuery(qu);
}

// Finds or creates the row and therefore does not return 0 for a missing key, unlike the method of
// the same name in TdmInit. The key is compared without UPPER, and Bez matters only for a new row:
// the text of an existing one is not touched.
int TdmKorrektur::UniversID(int TitelID, const QString &Kurz, const QString &Bez)
{
    SetSQL(qu, QStringLiteral("SELECT ID FROM QJ_UNIVERS WHERE TITEL_ID=:TITEL_ID AND KURZ=:KURZ ORDER BY ID"));
    qu.param(QStringLiteral("TITEL_ID")).setInt(TitelID);
    qu.param(QStringLiteral("KURZ")).setText(Kurz);
    ExecQuery(qu);
    if (!qu.eof()) {
        const int id = qu.field(0).asInt();
        qu.close();
        return id;
    }
    // Drawn before the insert, because the id is needed both for the statement and as the result.
    const int id = NewGeneratorId(QStringLiteral("QJ_UNIVERS"));
    SetSQL(qu, QStringLiteral("INSERT INTO QJ_UNIVERS (ID,TITEL_ID,KURZ,BEZ) VALUES (:ID,:TITEL_ID,:KURZ,:BEZ)"));
    qu.param(QStringLiteral("ID")).setInt(id);
    qu.param(QStringLiteral("TITEL_ID")).setInt(TitelID);
    qu.param(QStringLiteral("KURZ")).setText(Kurz);
    qu.param(QStringLiteral("BEZ")).setText(Bez);
    ExecQuery(qu);
    return id;
}

// Gives access to the one instance kept by SingleInstance, so that callers share its Stand and its
// transaction.
TdmKorrektur &dmKorrektur()
{
    return SingleInstance<TdmKorrektur>::get();
}
