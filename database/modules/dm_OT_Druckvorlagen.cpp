// The print-template import: the template files shipped in a folder tree copied into the
// registry QJ_DRUCKV.

#include "dm_OT.h"

#include "CaseMap.h"
#include "Exceptions.h"
#include "FbDataSet.h"
#include "FbQuery.h"
#include "UserInteraction.h"
#include "dm_Datenbank.h"
#include "dm_Korrektur.h"
#include "vz7_date.h"
#include "vz7_fib.h"
#include "vz7_str.h"
#include "vz7_sys.h"
#include "vz7_sys_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace {

// The presence of this file identifies a base folder for templates; ImportDruckvorlagen refuses a
// folder without it.
const QString Marker = QStringLiteral("rd_manu.dat");
constexpr int LogbuchKategorie = 4;
// Limits only the display names BEZPFAD and BEZDATEI: a name of 75 characters is stored with its
// first 60. The key columns PFAD and DATEINAME are not shortened.
constexpr int BezeichnungMax = 60;

// The template folders in the order they are scanned: the letterhead, the cash book, the
// lists and letters, then the organiser's and the attendance planner's folders.
const char *const Ordner[] = {"Briefpapier",   "KuB_Umsätze",   "KuB_Kategorien", "KuB_Kostenstellen",
                              "KuB_BelegEA",   "KuB_Projektblatt", "VVWListen",   "AdressBlatt",
                              "Adresslisten",  "Elternbriefe",  "VersAdrlisten",  "TerminBlatt",
                              "Terminlisten2", "ToDoBlatt",     "ToDolisten2",    "NotizBlatt",
                              "Planer",        "Planer_Jahresliste"};

// The file masks of every template folder, in this order.
const char *const Masken[] = {"*.vor",
                              "*.txt",
                              "*.bmp",
                              "*.jpg",
                              "*.LumoFastReport",
                              "_Lumo_*.xls",
                              "_Lumo_*.pdf",
                              "Lumo_Anmeldung_*.pdf",
                              "Lumo_Kind_*.pdf",
                              "Lumo_Vertrag_*.pdf",
                              "Lumo_Zusatzvertrag_*.pdf",
                              "Lumo_MonatlicheKostenProKind_*.pdf"};

// In this folder any PDF is taken, while elsewhere a PDF needs one of the Lumo prefixes from
// Masken.
const QString PdfAnhaenge = QStringLiteral("PDF_Anhaenge");

// A template is identified by kind, folder key and file key together. The two names must pass
// through Schluessel, just as they do when the row is written.
const QString SucheSQL =
    QStringLiteral("SELECT * FROM QJ_DRUCKV WHERE ART=:ART AND PFAD=:PFAD AND DATEINAME=:DATEINAME");
const QString InsertSQL = QStringLiteral(
    "INSERT INTO QJ_DRUCKV ( ID,ART,PFAD,DATEINAME,FREIGEGEBEN,INHALT,BEZDATEI,BEZPFAD,BITMAP,READONLY) "
    "VALUES  (:ID,:ART,:PFAD,:DATEINAME,:FREIGEGEBEN,:INHALT,:BEZDATEI,:BEZPFAD,:BITMAP,:READONLY)");
// FREIGEGEBEN and READONLY are left out on purpose of the key rule: an import over an existing row
// replaces its content but keeps its release state and protection.
const QString UpdateSQL = QStringLiteral(
    "UPDATE QJ_DRUCKV SET  ART = :ART, PFAD = :PFAD, DATEINAME = :DATEINAME, INHALT = :INHALT, "
    "BEZDATEI = :BEZDATEI, BEZPFAD = :BEZPFAD,  BITMAP = :BITMAP  WHERE ID = :ID");

// A registry key: upper case, double quotes as blanks.
QString Schluessel(const QString &Name)
{
    QString key = UpperChars(Name);
    key.replace(u'"', u' ');
    return key;
}

// The kind letter of a file by its extension; empty for none of the template kinds.
QString Art(const QString &Datei)
{
    // Only the part after the last dot counts, in any case: Brief.alt.VOR yields V.
    const QString ext = QFileInfo(Datei).suffix().toLower();
    if (ext == u"vor")
        return QStringLiteral("V");
    if (ext == u"lumofastreport")
        return QStringLiteral("F");
    if (ext == u"txt")
        return QStringLiteral("T");
    if (ext == u"jpg")
        return QStringLiteral("J");
    if (ext == u"bmp")
        return QStringLiteral("B");
    if (ext == u"xls")
        return QStringLiteral("X");
    if (ext == u"pdf")
        return QStringLiteral("P");
    return QString();
}

// Decides the storage column: V, T and F go into INHALT as text, while J, B, X and P go into
// BITMAP as bytes.
bool IstText(const QString &Art)
{
    return Art == u"V" || Art == u"T" || Art == u"F";
}

bool IstTest(const QString &Datei)
{
    // The whole base name must match: _test.vor is a test file, _Test2.vor is not. Test files get
    // past the write protection and are neither logged nor counted as imported.
    return QFileInfo(Datei).completeBaseName().compare(QStringLiteral("_TEST"), Qt::CaseInsensitive) == 0;
}

// The direct sub-folders of Basis to scan: the template folders in their order, then every other
// folder by name (the corrections release folders of their own); with Unterordner only that one.
// Names are matched ignoring case.
QStringList Vorlagenordner(const QString &Basis, const QString &Unterordner)
{
    QDir dir(Basis);
    const QStringList vorhanden =
        dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    QStringList result;
    // Adds the folder as spelled on disk, not as asked for, because the result is later used to
    // build file paths. The contains() check keeps a folder from being listed twice.
    auto nehmen = [&](const QString &Name) {
        for (const QString &folder : vorhanden)
            if (folder.compare(Name, Qt::CaseInsensitive) == 0 && !result.contains(folder))
                result << folder;
    };
    // A requested folder that does not exist gives an empty list, and the import then ends with 0.
    // A blank name counts as no restriction and scans everything.
    if (!Unterordner.trimmed().isEmpty()) {
        nehmen(Unterordner.trimmed());
        return result;
    }
    // Decoded as UTF-8 because KuB_Umsätze contains an umlaut; the file masks are plain ASCII, so
    // Latin-1 is enough for them.
    for (const char *name : Ordner)
        nehmen(QString::fromUtf8(name));
    for (const QString &folder : vorhanden)
        if (!result.contains(folder))
            result << folder;
    return result;
}

// The template files of one folder (plain files, by mask then by name), each once.
QStringList Vorlagendateien(const QString &Folder, const QString &FolderName)
{
    QStringList masks;
    for (const char *mask : Masken)
        masks << QString::fromLatin1(mask);
    if (FolderName.compare(PdfAnhaenge, Qt::CaseInsensitive) == 0)
        masks << QStringLiteral("*.pdf");
    QDir dir(Folder);
    QStringList result;
    for (const QString &mask : masks) {
        // One mask at a time, since a single listing with all masks would be sorted by name alone
        // and lose the mask order.
        dir.setNameFilters({mask});
        const QStringList files = dir.entryList(QDir::Files | QDir::NoSymLinks, QDir::Name | QDir::IgnoreCase);
        // Masks can overlap: in PDF_Anhaenge, Lumo_Kind_1.pdf matches its own mask and *.pdf, but
        // is listed once. A mask added for an extension that Art does not know would find nothing
        // until Art gets a letter for it.
        for (const QString &file : files)
            if (!result.contains(file) && !Art(file).isEmpty())
                result << file;
    }
    return result;
}

QByteArray LeseDatei(const QString &Path)
{
    QFile file(Path);
    // The separate exception type lets the import pass a file problem on without presenting it as
    // a database error.
    if (!file.open(QIODevice::ReadOnly))
        throw EFileError(QStringLiteral("Die Datei %1 kann nicht gelesen werden.").arg(Path));
    return file.readAll();
}

}  // namespace

// Checks the base folder, collects the files, then looks up each one in the registry and skips,
// updates or inserts it. DataSet and Query are both reused throughout, so the caller must not keep
// results open in them. The return value is the length of the list; the number of imported
// templates comes through Importiert.
int TdmOT::ImportDruckvorlagen(FbDataSet &DataSet, FbQuery &Query, const QString &Basisordner,
                               const QString &Unterordner, bool ListeZeigen, int *Importiert)
{
    if (Importiert)
        *Importiert = 0;
    const QString basis = IncludeTrailingDelimiter(Basisordner);
    if (!QFileInfo(ResolvePathCase(basis + Marker)).isFile()) {
        ShowInfoBox(QStringLiteral("Das Verzeichnis \r") + basis
                    + QStringLiteral("\rist kein Grundverzeichnis für Druckvorlagen.") + u'\r'
                    + QStringLiteral("\rBitte wählen Sie ein Verzeichnis aus, welches die Datei") + u'\r' + Marker
                    + QStringLiteral(" enthält."));
        return 0;
    }
    struct Datei {
        QString Ordner;
        QString Name;
    };
    // Collected completely before the loop, which gives the progress display its total and lets an
    // empty selection return before the database is changed.
    QList<Datei> dateien;
    for (const QString &folder : Vorlagenordner(basis, Unterordner))
        for (const QString &file : Vorlagendateien(basis + folder, folder))
            dateien.push_back({folder, file});
    if (dateien.isEmpty())
        return 0;

    // Rows without a flag become protected first, so the READONLY test in the loop treats them
    // like the others marked J.
    ExecSQL(Query, QStringLiteral("UPDATE QJ_DRUCKV SET READONLY='J' WHERE READONLY IS NULL"));
    // Has to be asked before the loop: after the first insert the registry would no longer count
    // as empty, and the release and protection rules below would change midway.
    const bool leer = OpenSelectInteger(DataSet, QStringLiteral("SELECT COUNT(*) FROM QJ_DRUCKV")) == 0;
    DataSet.close();
    // Used for new rows only: they are released at once on a first fill or on a developer machine,
    // otherwise they start with N.
    const bool freigeben = leer || IsDeveloperMachine();
    // Protection is ignored when filling an empty registry and where demo data is allowed.
    const bool schutzPruefen = !leer && !Datenbank().DemodatenErlaubt();

    ProgressScope progress(QString(), QStringLiteral("Bitte warten..."), static_cast<int>(dateien.size()));
    QStringList liste;
    int anzahl = 0;
    for (const Datei &datei : dateien) {
        const QString art = Art(datei.Name);
        const QString bez = QFileInfo(datei.Name).completeBaseName();
        const bool test = IstTest(datei.Name);
        if (art == u"V" && !bez.startsWith(QStringLiteral("_Test"), Qt::CaseInsensitive))
            progress.step(QStringLiteral("Druckvorlage: ") + bez);
        else if (art == u"P" && !bez.startsWith(QStringLiteral("_Test"), Qt::CaseInsensitive))
            progress.step(QStringLiteral("PDF-Vorlage: ") + bez);
        else
            progress.step();

        SetSelectSQL(DataSet, SucheSQL);
        DataSet.param(QStringLiteral("ART")).setText(art);
        DataSet.param(QStringLiteral("PFAD")).setText(Schluessel(datei.Ordner));
        DataSet.param(QStringLiteral("DATEINAME")).setText(Schluessel(datei.Name));
        OpenDataSetWithParams(DataSet);
        const bool vorhanden = !DataSet.eof();
        const int id = vorhanden ? DataSet.field(QStringLiteral("ID")).asInt() : 0;
        // Trimmed so that a value padded with blanks still compares equal to J.
        const bool geschuetzt =
            vorhanden && DataSet.field(QStringLiteral("READONLY")).asText().trimmed() == u"J";
        DataSet.close();
        // A skipped file leaves an empty entry, so the list grows by one for each file handled,
        // imported or not.
        if (schutzPruefen && !test && geschuetzt) {
            liste << QString();
            continue;
        }

        const QString kontext = datei.Ordner + u';' + datei.Name + u';' + art + u';';
        try {
            if (!vorhanden) {
                // The ID is drawn before the insert text is set because both use the same Query.
                // RDB$DATABASE holds exactly one row, so the generator advances by one.
                const int neu = ExecSelectInteger(Query, QStringLiteral("SELECT GEN_ID(QJ_DRUCKV,1) FROM RDB$DATABASE"));
                SetSQL(Query, InsertSQL);
                Query.param(QStringLiteral("ID")).setInt(neu);
                Query.param(QStringLiteral("FREIGEGEBEN")).setText(freigeben ? QStringLiteral("J") : QStringLiteral("N"));
                // New templates start protected, so a later import with the protection check
                // active leaves them alone unless the flag is lifted first.
                Query.param(QStringLiteral("READONLY")).setText(QStringLiteral("J"));
            } else {
                SetSQL(Query, UpdateSQL);
                Query.param(QStringLiteral("ID")).setInt(id);
            }
            Query.param(QStringLiteral("ART")).setText(art);
            Query.param(QStringLiteral("PFAD")).setText(Schluessel(datei.Ordner));
            Query.param(QStringLiteral("DATEINAME")).setText(Schluessel(datei.Name));
            Query.param(QStringLiteral("BEZPFAD")).setText(datei.Ordner.left(BezeichnungMax));
            Query.param(QStringLiteral("BEZDATEI")).setText(bez.left(BezeichnungMax));
            // The path uses the names as found on disk; the upper-case keys would miss the file on
            // a case-sensitive file system.
            const QByteArray inhalt = LeseDatei(basis + datei.Ordner + u'/' + datei.Name);
            // One of the two content columns is filled and the other set to NULL, so each row
            // carries its content in the column belonging to its kind.
            if (IstText(art)) {
                // The file's bytes as they are: each byte one character of the column's code page.
                Query.param(QStringLiteral("INHALT")).setBlobText(QString::fromLatin1(inhalt));
                Query.param(QStringLiteral("BITMAP")).setNull();
            } else {
                Query.param(QStringLiteral("INHALT")).setNull();
                Query.param(QStringLiteral("BITMAP")).setBlob(inhalt);
            }
            ExecQuery(Query);
        } catch (const EFileError &) {
            throw;
        } catch (const std::exception &e) {
            // The context names folder, file and kind of the failing template. Rethrowing ends the
            // whole import, so the remaining files are not tried.
            ShowFIBError(e, kontext);
            throw;
        }
        if (test) {
            liste << QString();
            continue;
        }
        // Reached only after the statement succeeded, so neither the log nor the count includes a
        // failed or skipped file.
        Datenbank().Logbuch(Query, LogbuchKategorie, AktDatumZeit(), kontext);
        ++anzahl;
        liste << kontext;
    }
    if (anzahl > 0)
        Datenbank().Logbuch(Query, LogbuchKategorie, AktDatumZeit(),
                            QString::number(anzahl) + QStringLiteral(" Druckvorlagen importiert."));
    if (Importiert)
        *Importiert = anzahl;
    if (ListeZeigen) {
        liste.removeAll(QString());
        ZeigeListe(liste, QStringLiteral("Importierte Druckvorlagen"));
    }
    // Example with three files, one protected and one named _TEST: Importiert gets 1 and the list
    // has three entries. If the list was shown, its empty entries are already removed and 1 is
    // returned.
    return static_cast<int>(liste.size());
}

// Tries the /Reportpfad= value or, without one, the Druckvorlagen folder beside the program. Only
// if that folder is missing is the stored DRUCKV_IMPORTPFAD asked. The result is empty or an
// existing folder with a trailing delimiter, which callers test before importing.
QString TdmOT::DruckvorlagenImportordner(FbQuery &Query)
{
    const QString standard = IncludeTrailingDelimiter(GetProgramDir()) + QStringLiteral("Druckvorlagen/");
    QString folder = GetParamValue(QStringLiteral("/Reportpfad="));
    if (folder.isEmpty())
        folder = standard;
    if (!QDir(folder).exists()) {
        QString par;
        GetParOrdner(Query, QStringLiteral("DRUCKV_IMPORTPFAD"), par, folder);
        folder = par;
    }
    if (folder.isEmpty() || !QDir(folder).exists())
        return QString();
    return IncludeTrailingDelimiter(folder);
}

int TdmOT::ImportiereDruckvorlage(FbDataSet &DataSet, FbQuery &Query, const QString &Pfad, const QString &Dateiname)
{
    const QString folder = DruckvorlagenImportordner(Query);
    if (folder.isEmpty())
        return 0;
    HourGlassOn();
    try {
        const QString freigeben =
            QStringLiteral("UPDATE QJ_DRUCKV SET   READONLY = 'N' WHERE PFAD=:PFAD AND DATEINAME=:DATEINAME");
        // Lifts the protection of this one file through the same keys the import writes. If no row
        // matches, the update changes nothing.
        auto unprotect = [&] {
            SetSQL(Query, freigeben);
            Query.param(QStringLiteral("PFAD")).setText(Schluessel(Pfad));
            Query.param(QStringLiteral("DATEINAME")).setText(Schluessel(Dateiname));
            ExecQuery(Query);
        };
        // Before the import, so that an existing protected row is updated instead of skipped.
        unprotect();
        // Scans the whole folder Pfad, not just Dateiname; other protected templates in it stay
        // untouched while the protection check is active. An empty Pfad would widen the scan to
        // all folders.
        const int result = ImportDruckvorlagen(DataSet, Query, folder, Pfad, false);
        // Needed again because a row inserted just now carries READONLY J. In the end the template
        // is unprotected whether it was new or already there.
        unprotect();
        HourGlassOff();
        return result;
    } catch (...) {
        HourGlassOff();
        throw;
    }
}

// Replaces the folder's templates whose key starts with an underscore: delete, import, release.
// Other rows in the folder are not deleted and follow the usual protection rules.
int TdmOT::ImportiereDruckvorlagenOrdner(FbDataSet &DataSet, FbQuery &Query, const QString &Pfad)
{
    const QString folder = DruckvorlagenImportordner(Query);
    if (folder.isEmpty())
        return 0;
    HourGlassOn();
    try {
        // Deleting first avoids the protection check, since the files are then inserted as new
        // rows. They receive new IDs, so an ID remembered from before no longer fits.
        SetSQL(Query, QStringLiteral("DELETE FROM QJ_DRUCKV WHERE PFAD=:PFAD AND DATEINAME STARTING WITH '_'"));
        Query.param(QStringLiteral("PFAD")).setText(Schluessel(Pfad));
        ExecQuery(Query);
        const int result = ImportDruckvorlagen(DataSet, Query, folder, Pfad, false);
        // Fresh rows usually arrive with FREIGEGEBEN N when the registry already had content, so
        // the release is set here after the import.
        SetSQL(Query,
               QStringLiteral("UPDATE QJ_DRUCKV SET FREIGEGEBEN='J' WHERE PFAD=:PFAD AND DATEINAME STARTING WITH '_'"));
        Query.param(QStringLiteral("PFAD")).setText(Schluessel(Pfad));
        ExecQuery(Query);
        HourGlassOff();
        return result;
    } catch (...) {
        // The cursor is restored on the error path too, before the exception travels on; every
        // exit after HourGlassOn needs its HourGlassOff.
        HourGlassOff();
        throw;
    }
}

// Fills the static hooks of TKorrekturRoutinen, so code using them reaches these imports without
// calling TdmOT directly. It must run before a hook is first used. The lambdas capture nothing and
// fetch dmOT() at each call.
void TdmOT::InstallKorrekturRoutinen()
{
    TKorrekturRoutinen::ImportDruckvorlagen = [](FbDataSet &DataSet, FbQuery &Query, const QString &Basisordner,
                                                 const QString &Unterordner, bool ListeZeigen) {
        // Importiert is not passed on, so users of this hook get only the list length.
        return dmOT().ImportDruckvorlagen(DataSet, Query, Basisordner, Unterordner, ListeZeigen);
    };
    TKorrekturRoutinen::ImportiereDruckvorlagenOrdner = [](FbDataSet &DataSet, FbQuery &Query, const QString &Pfad) {
        return dmOT().ImportiereDruckvorlagenOrdner(DataSet, Query, Pfad);
    };
    TKorrekturRoutinen::ImportiereDruckvorlage = [](FbDataSet &DataSet, FbQuery &Query, const QString &Pfad,
                                                    const QString &Dateiname) {
        return dmOT().ImportiereDruckvorlage(DataSet, Query, Pfad, Dateiname);
    };
}
