/*
 * Provides small services around the open database: generator numbers, log entries, stored
 * parameters, the Kita filter, data folders and messages to the main window. Writes through the
 * module's own query qu are committed at once, while a query handed in by a caller is left for the
 * caller to commit. GenID supplies the IDs for Logbuch and WriteParDirect. SetKitaID sets the
 * state that GetKitaFilter later turns into SQL, so it has to run first.
 */
#include "dm_Datenbank.h"
#include "dm_OT.h"

#include "MainForm.h"
#include "ProgramDefinition.h"
#include "WindowMessage.h"
#include "jqnFIBDef.h"
#include "vz7_const.h"
#include "vz7_fib.h"
#include "vz7_str.h"
#include "vz7_sys.h"

#include <QDir>

namespace {

constexpr int LogbuchMeldungMax = 128;

const QString LogbuchInsertSQL = QStringLiteral(
    "INSERT INTO QJ_LOGBUCH ( ID, KATEGORIE, HOSTNAME, USERNAME, ZEITPUNKT, MELDUNG, ART_ID, BEARBEITER_ID ) "
    "VALUES  (:ID,:KATEGORIE,:HOSTNAME,:USERNAME,:ZEITPUNKT,:MELDUNG,:ART_ID,:BEARBEITER_ID )");
const QString ParUpdateSQL = QStringLiteral("UPDATE QJ_PAR SET WERT=:WERT WHERE NAME=:NAME");
const QString ParInsertSQL = QStringLiteral("INSERT INTO QJ_PAR ( ID,NAME,WERT ) VALUES  (:ID,:NAME,:WERT)");

}  // namespace

// Statements through the module's own query are committed at once, keeping the transaction.
static void CommitOwnQuery(FbQuery &Query, FbQuery &Own)
{
    // The addresses are compared, so this holds only for the very same query object, not for
    // another one with equal SQL.
    if (&Query == &Own)
        CommitRetainingIfActive(Query.transaction());
}

int TDatenbank::GenID(const QString &Generator, int MinWert)
{
    // Firebird generators stand outside transactions: a number drawn here is not given back by a
    // rollback, so IDs can have gaps.
    const int value = static_cast<int>(dbMandant.Connection().genId(Generator, 1));
    if (MinWert > value) {
        ExecSQL(qu, QStringLiteral("SET GENERATOR ") + Generator + QStringLiteral(" TO ") + QString::number(MinWert));
        CommitOwnQuery(qu, qu);
    }
    return value;
}

// Returns an empty string for a category that LogbuchArten does not list.
QString TDatenbank::LogbuchKategorieText(int Kategorie)
{
    for (const TLogbuch_Record &art : LogbuchArten) {
        if (art.Nr == Kategorie)
            return art.Text.toString();
    }
    return QString();
}

int TDatenbank::Logbuch(FbQuery &Query, int Kategorie, TDateTime Zeitpunkt, const QString &Meldung, int ArtId)
{
    const int id = GenID(QStringLiteral("QJ_LOGBUCH"));
    SetSQL(Query, LogbuchInsertSQL);
    Query.param(QStringLiteral("ID")).setInt(id);
    Query.param(QStringLiteral("KATEGORIE")).setInt(Kategorie);
    SetParamString(Query, QStringLiteral("HOSTNAME"), GetComputerNameStr(), 60);
    SetParamString(Query, QStringLiteral("USERNAME"), GetWindowsUserName(), 60);
    SetParamDate(Query, QStringLiteral("ZEITPUNKT"), Zeitpunkt);
    // Longer messages are cut without notice: of 200 characters the first 128 are stored.
    SetParamString(Query, QStringLiteral("MELDUNG"), Meldung.left(LogbuchMeldungMax));
    Query.param(QStringLiteral("ART_ID")).setInt(ArtId);
    Query.param(QStringLiteral("BEARBEITER_ID")).setInt(FBearbeiterID);
    ExecQuery(Query);
    // With qu the entry is kept even if later work fails; with a caller's query it shares the fate
    // of that caller's transaction.
    CommitOwnQuery(Query, qu);
    return id;
}

void TDatenbank::WriteParDirect(const QString &Name, const QString &Wert)
{
    TSqlWerte werte;
    ExecSQL(qu, QStringLiteral("SELECT * FROM QJ_PAR WHERE NAME=") + werte.Platzhalter(QStringLiteral("NAME"), Name), werte);
    // A row whose ID is 0 counts as missing and leads to an insert.
    const bool exists = !qu.eof() && qu.field(QStringLiteral("ID")).asInt() != 0;
    // The result is evaluated before this, because qu is used again for the write below.
    qu.close();
    if (exists) {
        SetSQL(qu, ParUpdateSQL);
    } else {
        // GenID can run a statement of its own through qu, so the number must be drawn before the
        // insert text is set.
        const int id = GenID(QStringLiteral("QJ_PAR"));
        SetSQL(qu, ParInsertSQL);
        qu.param(QStringLiteral("ID")).setInt(id);
    }
    // Both statements have NAME and WERT: the update uses NAME to find the row, the insert stores
    // it. Only ID belongs to the insert alone.
    qu.param(QStringLiteral("NAME")).setText(Name);
    qu.param(QStringLiteral("WERT")).setText(Wert);
    ExecQuery(qu);
    CommitOwnQuery(qu, qu);
}

// With two or more rows in QJ_KITA the filter takes KitaId; with one row or none it is switched
// off and FKitaMaxID takes the highest ID instead. For KitaId 2, three rows give filter 2 and a
// single row gives filter 0.
void TDatenbank::SetKitaID(int KitaId)
{
    // A read that starts the module's transaction ends it, so that no write stays open.
    const bool offen = qu.transaction().isActive();
    FKitaID = KitaId;
    FEineKita = ExecSelectInteger(qu, QStringLiteral("SELECT COUNT(*) FROM QJ_KITA")) < 2;
    if (!FEineKita) {
        FKitaFilterID = FKitaAktiv = KitaId;
        FKitaMaxID = 0;
    } else {
        FKitaFilterID = FKitaAktiv = 0;
        FKitaMaxID = ExecSelectInteger(qu, QStringLiteral("SELECT MAX(ID) FROM QJ_KITA"));
    }
    if (!offen)
        CommitIfActive(qu.transaction());
}

// The text begins with AND, so it must follow an existing condition. Filter 2 on field KITA_ID
// gives " AND KITA_ID=2"; filter 0 adds nothing.
QString TDatenbank::GetKitaFilter(const QString &FieldName) const
{
    if (FKitaFilterID == 0)
        return QString();
    return QStringLiteral(" AND ") + FieldName + u'=' + QString::number(FKitaFilterID);
}

QString TDatenbank::GetProgrammTitel() const
{
    return FProgrammName + u' ' + FVersion + u'.' + QString::number(FBuild);
}

// Names the configuration only when its file name differs from the program name; upper and lower
// case and outer blanks do not matter.
QString TDatenbank::GetIBConfZusatz() const
{
    const QString name = ExtractFileNameOnly(GetIBConfFileName());
    if (name.trimmed().compare(FProgrammName.trimmed(), Qt::CaseInsensitive) == 0)
        return QString();
    return QStringLiteral(" [") + name + QStringLiteral("] ");
}

QString TDatenbank::GetDBName() const
{
    return dbMandant.Connection().params().database;
}

QString TDatenbank::GetClientLibrary() const
{
    return dbMandant.LibraryName;
}

// Asks the server only while connected and otherwise returns an empty string.
QString TDatenbank::GetServerVersion()
{
    if (!dbMandant.Connected())
        return QString();
    return dbMandant.Connection().serverVersion();
}

QString TDatenbank::GetICSExportDir()
{
    // The folder name is appended directly, so FDatenPfad must end with a delimiter; the other two
    // export and update folders rely on this too.
    QString folder = FDatenPfad + QStringLiteral("ICS_Export/");
    ForceDataSubDir(folder);
    return folder;
}

QString TDatenbank::GetOnlineUpdateDir()
{
    QString folder = FDatenPfad + QStringLiteral("OnlineUpdate/");
    ForceDataSubDir(folder);
    return folder;
}

QString TDatenbank::GetPDFExportDir()
{
    QString folder = FDatenPfad + QStringLiteral("PDF_Export/");
    ForceDataSubDir(folder);
    return folder;
}

// Folder is changed in place: it has its trailing delimiter even when the result is false.
bool TDatenbank::ForceDataSubDir(QString &Folder)
{
    Folder = IncludeTrailingDelimiter(Folder);
    // ".." must not lead out of the data folder.
    const QString clean = IncludeTrailingDelimiter(QDir::cleanPath(Folder));
    // With FDatenPfad "/daten/", the folder "/daten/../x/" is cleaned to "/x/" and refused. The
    // trailing delimiter matters, since "/daten" alone would also match "/daten2/". Upper and
    // lower case must agree.
    if (FDatenPfad.isEmpty() || !clean.startsWith(FDatenPfad))
        return false;
    return ForceDirMsg(Folder, false);
}

void TDatenbank::PostNavigation(int Code, int Index)
{
    PostWindowMessage(mainForm(), WM_NAVIGATE, Code, Index);
}

void TDatenbank::PostZurueckZumAnfang()
{
    PostNavigation(1, 0);
}

void TDatenbank::PostDatenGeaendert(int Param)
{
    PostWindowMessage(mainForm(), WM_DATACHANGED, Param, 0);
}

void TDatenbank::PostParameterGeaendert()
{
    PostWindowMessage(mainForm(), WM_SETTINGSCHANGED, 0, 0);
}

void TDatenbank::PostTermineGeaendert(int Param)
{
    PostWindowMessage(mainForm(), WM_APPOINTMENTSCHANGED, Param, 0);
}

// The schema is read from the program definition on each call. Nothing is committed here, so that
// remains with the owner of Query.
void TDatenbank::DeleteAllTables(FbQuery &Query)
{
    TJqnFIBDef definition;
    ReadProgramDefinition(definition);
    DeleteAllTablesOfSchema(&definition, &Query);
}

// Fills the field only when it is blank, so a number already entered is kept. Returns true only if
// a number was set; a null Field or scheme 0 gives false.
bool TDatenbank::SetAutoAktenzeichen(FbField *Field)
{
    if (!Field || !Field->asText().trimmed().isEmpty())
        return false;
    // Read directly until the parameter store is built; a missing or unreadable value is 0.
    const auto number = [this](const char *Name) { return ReadParameter(QLatin1String(Name)).trimmed().toInt(); };
    const int scheme = number("BV_AUTOAKTENZ");
    if (scheme == 0)
        return false;
    QString account;
    dmOT().NeuesPersonenkonto(scheme, ReadParameter(QStringLiteral("BV_AUTOMASKE")), account,
                              number("BV_AUTOGRUPPIERUNG"), number("BV_AUTOBIS"), number("BV_AUTOVON"));
    Field->setText(account);
    return true;
}
